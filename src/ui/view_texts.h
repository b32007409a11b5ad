/*
 * Holds every caption, status text and accessibility name of the main form in one struct, so the
 * layout and generation code fetch their texts from a single shared object instead of repeating
 * literals. Most members are literals, and a few are converted from UTF-8 constants in form_text
 * and ui_text. viewTexts builds one instance the first time it is called and hands the same object
 * to every later caller.
 */
#pragma once

#include "form/form_texts.h"
#include "ui/ui_texts.h"

#include <QString>

namespace tsumugi::ui {

// Every text of the main form, in one place.
struct ViewTexts {
    QString numbers = QStringLiteral("数字");
    QString random = QStringLiteral("ランダム");
    QString xto6 = QStringLiteral("Xto6");
    QString x6 = QStringLiteral("X/6");
    QString selectCount = QStringLiteral("選択数字数：");
    QString level = QStringLiteral("削減レベル：");
    QString setCount = QStringLiteral("セット数：");
    QString addMode = QStringLiteral("追加モード");
    QString create = QStringLiteral("パターン作成");
    QString reset = QStringLiteral("リセット");
    QString state = QStringLiteral("状態");
    QString patterns = QStringLiteral("パターン");
    QString buy = QStringLiteral("買い目");
    QString result = QStringLiteral("結果");
    QString beforeArrow = QStringLiteral("通り（削減前）　⇒");
    QString ways = QStringLiteral("通り");
    QString numberSuffix = QStringLiteral("番");
    QString remove = QStringLiteral("削除");
    QString units = QStringLiteral("口");
    QString extract = QStringLiteral("抽出");
    QString axis = QStringLiteral("軸数字抽出");
    QString judgement = QStringLiteral("結果判定");
    QString ranks[5] = {QStringLiteral("1等"), QStringLiteral("2等"), QStringLiteral("3等"),
                        QStringLiteral("4等"), QStringLiteral("5等")};
    QString yenTimes = QStringLiteral("円　×");
    QString unitsEquals = QStringLiteral("口　＝");
    QString yen = QStringLiteral("円");
    QString drawPrefix = QStringLiteral("第");
    QString drawSuffix = QStringLiteral("回");
    QString bonus = QStringLiteral("ボーナス数字：");
    QString mainNumbers = QStringLiteral("本数字");
    QString total = QStringLiteral("合計");
    QString chooseNumbers = QString::fromUtf8(form_text::ChooseNumbers);
    QString copy = QStringLiteral("コピー");
    QString selectAll = QStringLiteral("すべて選択");
    QString creating = QString::fromUtf8(form_text::Creating);
    QString reducing = QString::fromUtf8(form_text::Reducing);
    QString done = QString::fromUtf8(form_text::PatternsCreated);
    // Names for assistive technology, where the screen shows no label of its own.
    QString ticked = QStringLiteral("%1 選択");
    QString unticked = QStringLiteral("%1 未選択");
    QString drawNumberName = QStringLiteral("開催回");
    QString winningName = QStringLiteral("本数字 %1");
    QString winnersName = QStringLiteral("%1 口数");
    QString amountName = QStringLiteral("%1 金額");
    QString countBeforeName = QStringLiteral("通り（削減前）");
    QString countAfterName = QStringLiteral("通り（削減後）");
    QString deleteNumberName = QStringLiteral("削除する番号");
    QString extractCountName = QStringLiteral("抽出する口数");
    QString busyPictureName = QString::fromUtf8(ui_text::common::BusyPicture);
    // Indexed by level - 1 in showTemplateGuarantee, so it covers levels 1 to 3.
    QString guarantee[3] = {QString::fromUtf8(form_text::Guarantee[0]),
                            QString::fromUtf8(form_text::Guarantee[1]),
                            QString::fromUtf8(form_text::Guarantee[2])};
};

// A function-local static is built on the first call, and C++ runs that initialisation only once
// even when first calls overlap; every caller then shares the same texts.
inline const ViewTexts& viewTexts() {
    static const ViewTexts t;
    return t;
}

} // namespace tsumugi::ui
