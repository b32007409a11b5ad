// The three prediction commands of the form: each opens its dialog on a copy of the
// analysis store and, when it is closed with its apply button, takes its result.
#include "patterns/extraction.h"
#include "predict/prediction.h"
#include "predict/prediction_apply.h"
#include "predict/start_checks.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/judgement_panel.h"
#include "ui/mainform/main_form.h"
#include "ui/predict/number_prediction_dialog.h"
#include "ui/predict/pattern_prediction_dialog.h"
#include "ui/predict/prediction_extraction_dialog.h"

#include <QPushButton>

namespace tsumugi::ui {

namespace {

QString targetFor(const QString& formDrawText, const CDrawDatabase& store) {
    return QString::fromStdString(proposedTargetDraw(store, formDrawText.toStdString()));
}

// Applying a prediction resets the form: a list of patterns or a judged result would go
// with it, so the dialog asks before it closes with its apply button.
QString applyQuestion(const CDocument& doc) {
    const bool holdsWork = !doc.m_patterns.empty() || !doc.m_patternText.empty() ||
                           !doc.m_resultText.empty() || !doc.m_prizeRanks.empty();
    return holdsWork ? qtext(ui_text::predict::ApplyOverWork) : QString();
}

// A prediction made from a damaged database rests on what could be read: said before the
// dialog opens, as the analysis window says it in its state line.
void warnOfDamage(QWidget* parent, const CDrawDatabase& store) {
    if (!store.m_readWarning.empty())
        warningBox(parent, qtext(store.m_readWarning));
}

} // namespace

void CMainForm::predictNumbers() {
    const CDrawDatabase* store = m_prediction.store();
    if (!store || isBusy())
        return;
    warnOfDamage(this, *store);
    takeValues();
    CNumberPredictionDialog dialog(*store, this);
    dialog.setTargetDrawText(targetFor(m_judgement->drawNumberText(), *store));
    if (m_prediction.hasLastPrediction())
        dialog.setRememberedPrediction(m_prediction.lastPrediction(), true);
    dialog.setApplyQuestion(applyQuestion(m_doc));
    const int answer = dialog.exec();
    m_prediction.setLastPrediction(dialog.predictedNumbers(), dialog.hasPrediction());
    if (answer != QDialog::Accepted)
        return;

    onReset();
    m_judgement->setDrawNumberText(dialog.targetDrawText());
    m_doc.m_drawNumberText = dialog.targetDrawText().toStdString();
    m_form.numberChecked.fill(false);
    const NumberList& predicted = m_prediction.lastPrediction();
    for (std::int32_t n : predicted)
        if (n >= 1 && n <= PredictionNumbers)
            m_form.numberChecked[static_cast<std::size_t>(n - 1)] = true;
    std::array<QString, 6> axis = m_prediction.axisNumberTexts();
    for (std::size_t i = 0; i < axis.size() && i < predicted.size(); ++i)
        axis[i] = QString::number(predicted[i]);
    m_prediction.setAxisNumberTexts(axis);
    m_form.selectCount = dialog.predictCount();
    m_form.groupSelectCount = dialog.predictCount();
    showValues();
    emit changed();
}

void CMainForm::predictPatterns() {
    const CDrawDatabase* store = m_prediction.store();
    if (!store || isBusy())
        return;
    warnOfDamage(this, *store);
    takeValues();
    CPatternPredictionDialog dialog(*store, templateFolder(m_dataFolders), this);
    dialog.setTargetDrawText(targetFor(m_judgement->drawNumberText(), *store));
    dialog.setPopularityModel(popularityModel(), QString::fromStdString(m_popularityMessage));
    dialog.setApplyQuestion(applyQuestion(m_doc));
    if (dialog.exec() != QDialog::Accepted)
        return;

    m_prediction.setHasLastPrediction(false);
    onReset();
    m_judgement->setDrawNumberText(dialog.targetDrawText());
    applyPatternPrediction(m_doc, dialog.targetDrawText().toStdString(), dialog.result());
    m_form.countBefore = m_doc.m_countBefore;
    m_generation.candidateTotal = m_doc.m_countBefore;
    showPatternList();
    m_form.stateText = qtext(form_text::PatternsCreated);
    showValues();
    m_judgementPanel->judgeButton->setEnabled(true);
    m_doc.setModified();
    emit changed();
}

void CMainForm::extractByPrediction() {
    const CDrawDatabase* store = m_prediction.store();
    if (!store || isBusy())
        return;
    warnOfDamage(this, *store);
    takeValues();
    CPredictionExtractionDialog dialog(*store, m_doc.m_patterns, this);
    dialog.setTargetDrawText(targetFor(m_judgement->drawNumberText(), *store));
    if (dialog.exec() != QDialog::Accepted)
        return;

    m_judgement->setDrawNumberText(dialog.targetDrawText());
    applyPredictionExtraction(m_doc, dialog.targetDrawText().toStdString(), dialog.result());
    m_judgement->showResultReset();
    m_form.pane = PaneContent::Patterns;
    showPatternList();
    m_form.stateText = QString::fromStdString(extractionFinishedText(dialog.inputCount()));
    showValues();
    m_judgementPanel->judgeButton->setEnabled(true);
    m_doc.setModified();
    emit changed();
}

} // namespace tsumugi::ui
