/*
 * Builds the small controls the prediction dialogs share. Each is created as a child of the given
 * parent, named by its control id where it has one, and placed at pixel geometry. addCountEdit
 * composes an edit, an up-down tied to it and a unit label to its right, while the other helpers
 * make one control each. The remaining functions convert data for the dialogs: a store without its
 * last-draw records, and std::string text to QString.
 */
#include "ui/predict_dialog_parts.h"

#include "ui/dialog_chrome.h"
#include "ui/value_exchange.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace tsumugi::ui {

const PredictDialogTexts& predictDialogTexts() {
    // One set of texts, built on first use and shared by every caller.
    static const PredictDialogTexts t;
    return t;
}

QLabel* addStatic(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QCheckBox* addCheck(QWidget* parent, int id, const QString& text, const QRect& geometry) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(controlName(id));
    check->setGeometry(geometry);
    return check;
}

QLineEdit* addCountEdit(QWidget* parent, int editId, int spinId, const QRect& geometry, int lo, int hi,
                        CUpDown** spinOut) {
    QLineEdit* edit = addDigitsEdit(parent, editId, geometry);
    edit->setAlignment(Qt::AlignRight);
    auto* spin = new CUpDown(edit, parent);
    spin->setObjectName(controlName(spinId));
    // The up-down sits one pixel right of the edit, 16 wide and as tall, and the label starts 22
    // past the edit's right edge. For example, an edit at x 126 and width 60 has its right edge at
    // 185, so the spin is at 186 and the label at 207.
    spin->setGeometry(geometry.right() + 1, geometry.top(), 16, geometry.height());
    spin->setRange(lo, hi);
    addStatic(parent, predictDialogTexts().pieces,
              QRect(geometry.right() + 22, geometry.top(), 24, geometry.height()));
    if (spinOut)
        *spinOut = spin;
    return edit;
}

QProgressBar* addProgressBar(QWidget* parent, const QRect& geometry) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(controlName(1065));
    bar->setGeometry(geometry);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

CLotoDataBase predictionStoreCopy(const CLotoDataBase& analysisStore) {
    CLotoDataBase copy = analysisStore;
    // Only the last-draw records are cleared; everything else is copied from the analysis store.
    copy.m_lastDraw.clear();
    return copy;
}

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

QString paneText(const std::string& rendered) {
    QString shown = QString::fromStdString(rendered);
    // CR LF pairs become line feeds and one trailing line feed is dropped, so text that ends in CR
    // LF shows no blank last line in the pane.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    return shown;
}

} // namespace tsumugi::ui
