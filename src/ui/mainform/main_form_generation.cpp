// Pattern generation from the form: validation, the options dialog, the job and its
// two completion steps.
#include "form/form_commands.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"
#include "ui/mainform/exclusion_rules_dialog.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/main_form.h"
#include "ui/mainform/number_panel.h"
#include "ui/mainform/pattern_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace tsumugi::ui {

// A copy of the form's values, with add mode read straight from its box.
FormValues CMainForm::formValues() const {
    FormValues form = m_form;
    // The box as it stands: a refused field ends the reading before the box is taken.
    form.addMode = m_numberPanel->addModeCheck->isChecked();
    return form;
}

// Validation, the options dialog, the clearing and then the job: cancelling the options dialog
// returns before clearForGeneration, so the document stays untouched.
void CMainForm::onCreatePatterns() {
    takeValues(); // a refused field has been reported; go on with the values we have
    Outcome<GenerationRequest> start = startGeneration(m_doc, formValues());
    if (!start) {
        warningBox(this, QString::fromStdString(start.message()));
        return;
    }
    CExclusionRulesDialog options(this);
    if (options.exec() != QDialog::Accepted)
        return;
    GenerationRequest& request = *start;
    request.rules = options.options();
    request.addMode = m_numberPanel->addModeCheck->isChecked();

    clearForGeneration(m_doc, request.addMode);
    m_judgement->showResultReset();
    // Without add mode the old list and both counts are emptied at once, before the job starts.
    if (!request.addMode) {
        m_form.countBefore = 0;
        m_form.countAfter = 0;
        m_patternPanel->countBeforeEdit->setText(QStringLiteral("0"));
        m_patternPanel->countAfterEdit->setText(QStringLiteral("0"));
        m_patternPanel->pane->clear();
    }

    showTemplateGuarantee(0);
    std::shared_ptr<const PatternTemplateTable> templates;
    // Level 0 needs no templates. If they cannot be read, a message box says why and generation
    // goes on without them; templateLoaded records which case applied.
    if (m_form.reductionLevel != 0) {
        if (auto read = readReductionTemplates(templateFolder(m_dataFolders)))
            templates = std::move(*read);
        else
            plainBox(this, QString::fromStdString(read.message()));
    }
    request.templateLoaded = templates != nullptr;

    // The job works on copies and hands back the new list; the form applies it.
    m_jobs->start(
        [job = generationJob(m_doc, request, std::move(templates), m_generation.candidateTotal),
         &progress = m_jobs->progress()]() mutable {
            RandomSource random = RandomSource::fromClock();
            return runGenerationJob(std::move(job), random, progress);
        },
        [this](GenerationResult result) {
            // The candidate total is kept for the next generation's job, and the guarantee level
            // is kept for onGenerationFinished.
            m_generation.candidateTotal = result.candidateTotal;
            m_lastOutcome = {result.usedTemplate, result.guaranteeLevel};
            applyGeneration(m_doc, result);
            // The job's two messages, list ready then finished, in that order.
            onListReady();
            onGenerationFinished();
        },
        5);

    m_form.stateText = qtext(form_text::Creating);
    m_form.pane = PaneContent::Patterns;
    showValues();
}

void CMainForm::onListReady() {
    showPatternList();
    m_form.countBefore = m_doc.m_countBefore;
    m_form.stateText = qtext(form_text::Reducing);
    m_form.pane = PaneContent::Patterns;
    showValues();
}

void CMainForm::onGenerationFinished() {
    m_form.stateText = qtext(form_text::PatternsCreated);
    m_form.pane = PaneContent::Patterns;
    showValues();
    // Example: 120 patterns made from 120 before reduction announces Generated with 120; 80 left
    // of 120 announces GeneratedReduced with 80 and 120.
    showTemplateGuarantee(m_lastOutcome.guaranteeLevel);
    const auto made = static_cast<qulonglong>(m_doc.m_patterns.size());
    announce(this, made == static_cast<qulonglong>(m_doc.m_countBefore)
                       ? qtext(ui_text::announce::Generated).arg(made)
                       : qtext(ui_text::announce::GeneratedReduced).arg(made).arg(m_doc.m_countBefore));
    m_doc.setModified();
    emit changed();
}

// Levels 1 to 3 select Guarantee[0] to Guarantee[2], so level 2 shows the second text. Level 0, or
// any other value, clears and hides the label.
void CMainForm::showTemplateGuarantee(int level) {
    if (level < 1 || level > 3) {
        m_patternPanel->templateLabel->clear();
        m_patternPanel->templateLabel->hide();
        return;
    }
    m_patternPanel->templateLabel->setText(qtext(form_text::Guarantee[level - 1]));
    m_patternPanel->templateLabel->show();
}

} // namespace tsumugi::ui
