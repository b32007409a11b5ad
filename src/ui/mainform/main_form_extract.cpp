// Extraction, axis-number extraction and deletion by number from the form. The checks,
// the job and the deletion are the core's; the form adds the dialog, the busy state and
// the display.
#include "form/form_commands.h"
#include "popularity/popularity_texts.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/mainform/axis_numbers_dialog.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/main_form.h"

#include <QLineEdit>
#include <memory>

namespace tsumugi::ui {

void CMainForm::onExtract() {
    takeValues(); // a refused field has been reported; go on with the values we have
    const Outcome<ExtractionRequest> start = tsumugi::startExtraction(m_doc, m_form.extractCount);
    if (!start) {
        warningBox(this, qtext(start.message()));
        return;
    }
    if (m_form.preferUnpopular) {
        // Without a usable model the list is cut at random, as without the option.
        std::shared_ptr<const PopularityModel> model = popularityModel();
        if (!model)
            warningBox(this, qtext(m_popularityMessage + "\r\n" + popularity_text::ContinueWithout));
        startExtraction(*start, std::move(model));
        return;
    }
    startExtraction(*start);
}

void CMainForm::onAxisExtract() {
    takeValues();
    if (const Outcome<ExtractionRequest> start = tsumugi::startExtraction(m_doc, m_form.extractCount);
        !start) {
        warningBox(this, qtext(start.message()));
        return;
    }
    // What the user types here is for this run only; the prediction state keeps its values.
    CAxisNumbersDialog dialog(m_prediction.axisNumberTexts(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::array<std::string, 6> boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = dialog.values()[i].toStdString();
    const Outcome<ExtractionRequest> start = startAxisExtraction(m_doc, m_form.extractCount, boxes);
    if (!start) {
        warningBox(this, qtext(start.message()));
        return;
    }
    startExtraction(*start);
}

void CMainForm::startExtraction(const ExtractionRequest& request,
                                std::shared_ptr<const PopularityModel> unpopular) {
    m_jobs->start(
        [patterns = m_doc.m_patterns, request, unpopular, &progress = m_jobs->progress()]() mutable {
            if (unpopular)
                return extractLeastPopular(patterns, request.target, *unpopular);
            RandomSource random = RandomSource::fromClock();
            return runExtractionJob(std::move(patterns), request, random, progress);
        },
        [this](PatternList patterns) { onExtractionFinished(std::move(patterns)); }, 20);
    m_form.stateText = qtext(extractionRunningText(request.target));
    showValues();
}

void CMainForm::onExtractionFinished(PatternList patterns) {
    applyExtraction(m_doc, std::move(patterns));
    // A cut list no longer holds the reduction's guarantee.
    showTemplateGuarantee(0);
    m_judgement->showResultReset();
    // The reset chose the (now empty) result; the pane and its switch show the list.
    m_form.pane = PaneContent::Patterns;
    showPatternList();
    m_form.stateText = qtext(extractionFinishedText(static_cast<int>(m_doc.m_patterns.size())));
    showValues();
    announce(this, m_form.stateText);
    emit changed();
}

void CMainForm::onDelete() {
    takeValues();
    if (const Outcome<void> deleted = deletePattern(m_doc, m_form.deleteNumber); !deleted) {
        warningBox(this, qtext(deleted.message()));
        return;
    }
    showTemplateGuarantee(0);
    m_judgement->showResultReset();
    m_form.pane = PaneContent::Patterns;
    showPatternList();
    m_form.stateText = qtext(deletionText(m_form.deleteNumber));
    showValues();
    emit changed();
}

} // namespace tsumugi::ui
