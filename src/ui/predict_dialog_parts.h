#pragma once

#include "drawdb/database.h"

#include <QRect>
#include <QString>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace tsumugi::ui {

class CUpDown;

// The pieces the three prediction dialogs share: their control ids, the labels around
// their controls, and the copy of the analysis store they work on.
namespace predict_ids {
inline constexpr int Pane = 1000;
inline constexpr int Stop = 1002;
inline constexpr int Progress = 1065;
inline constexpr int TargetDraw = 1076;
inline constexpr int Picture = 1107;
inline constexpr int ExcludePrevious = 1126;
inline constexpr int ResultList = 1127;
inline constexpr int ExcludeFrequent = 1129;
inline constexpr int ExcludeRare = 1130;
inline constexpr int FrequentCount = 1131;
inline constexpr int RareCount = 1132;
inline constexpr int FrequentSpin = 1133;
inline constexpr int RareSpin = 1134;
inline constexpr int PredictCount = 1135;
inline constexpr int PredictSpin = 1136;
inline constexpr int Run = 1137;
inline constexpr int EliminationMethod = 1156;
inline constexpr int CycleMethod = 1190;
inline constexpr int NumberDialog = 151;
inline constexpr int ExtractionDialog = 156;
inline constexpr int PatternDialog = 163;
} // namespace predict_ids

struct PredictDialogTexts {
    QString numberTitle = QStringLiteral("数字予想");
    QString patternTitle = QStringLiteral("パターン予想");
    QString extractionTitle = QStringLiteral("予想データによる抽出");
    QString options = QStringLiteral("予想オプション");
    QString progress = QStringLiteral("進行状況");
    QString excludePrevious = QStringLiteral("前回の数字は除外する");
    QString excludeFrequent = QStringLiteral("出現回数が多い数字を除外する");
    QString excludeRare = QStringLiteral("出現回数が少ない数字を除外する");
    QString cycleMethod = QStringLiteral("周期予想法");
    QString eliminationMethod = QStringLiteral("消去予想法");
    QString pieces = QStringLiteral("個");
    QString drawPrefix = QStringLiteral("第");
    QString drawSuffix = QStringLiteral("回");
    QString numberCount = QStringLiteral("予想数字数：");
    QString patternCount = QStringLiteral("予想パターン数：");
    QString extractCount = QStringLiteral("抽出パターン数：");
    QString result = QStringLiteral("予想結果：");
    QString patterns = QStringLiteral("パターン：");
    QString option = QStringLiteral("オプション：");
    QString predict = QStringLiteral("予想");
    QString stop = QStringLiteral("予想停止");
    QString extract = QStringLiteral("抽出");
    QString applyAndClose = QStringLiteral("予想を適用して終了");
    QString apply = QStringLiteral("適用して終了");
    QString cancel = QStringLiteral("キャンセル");
    QString numberColumn = QStringLiteral("数字");
    QString markColumn = QStringLiteral("予想結果");
};

const PredictDialogTexts& predictDialogTexts();

// A static text of a prediction dialog.
QLabel* addStatic(QWidget* parent, const QString& text, const QRect& geometry);
QCheckBox* addCheck(QWidget* parent, int id, const QString& text, const QRect& geometry);
// An edit with its up-down control and unit text; the spin range only bounds the arrows.
QLineEdit* addCountEdit(QWidget* parent, int editId, int spinId, const QRect& geometry, int lo, int hi,
                        CUpDown** spin = nullptr);
QProgressBar* addProgressBar(QWidget* parent, const QRect& geometry);

// The store a prediction dialog works on: the analysis store's draws and statistics, all
// but the last appearances, which prediction does not use.
CLotoDataBase predictionStoreCopy(const CLotoDataBase& analysisStore);

QString qtext(const std::string& text);
// The pane text of a pattern list (CR LF in the document, bare line feeds on screen).
QString paneText(const std::string& rendered);

} // namespace tsumugi::ui
