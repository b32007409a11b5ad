// Pattern generation from the form: validation, the options dialog, the job and its
// two completion steps.
#include <memory>
#include <new>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "judge/result_fields.h"
#include "ui/busy_indicator.h"
#include "ui/delete_option_dialog.h"
#include "ui/job_runner.h"
#include "ui/message_boxes.h"
#include "ui/tsumugi_view.h"
#include "ui/view_texts.h"

namespace tsumugi::ui {

namespace {

// Joined to the template folder from m_dataFolders by loadTemplates, which is only reached when
// the reduction level is not zero.
const char* const kTemplateFile = "Zazo6PA.dat";

} // namespace

// Order matters: form values are read and checked, the document takes the settings, the ticked
// numbers are collected and checked, the options dialog is asked, and only then are the old result
// and (outside add mode) the old list cleared and the job started.
void CTsumugiView::onCreatePatterns() {
    const ViewTexts& t = viewTexts();
    takeValues(); // a refused field has been reported; go on with the values we have
    GenerationRequest request;
    request.mode = m_generationMode;
    request.selectCount = m_selectCount;
    request.groupSelectCount = m_groupSelectCount;
    request.reductionLevel = m_reductionLevel;
    request.setCount = m_setCount;
    // An empty message means the values passed; otherwise the warning is shown and the document is
    // left exactly as it was.
    if (const std::string message = checkGenerationValues(request); !message.empty()) {
        warningBox(this, QString::fromStdString(message));
        return;
    }

    // The settings reach the document after the first check passes, so a later refusal on the
    // selected count or a cancelled dialog still leaves them stored.
    for (std::size_t i = 0; i < 43; ++i)
        m_doc.m_numberChecked[i] = m_numberFlags[i];
    m_doc.m_selectCount = m_selectCount;
    m_doc.m_reductionLevel = m_reductionLevel;
    m_doc.m_generationMode = m_generationMode;
    m_doc.m_groupSelectCount = m_groupSelectCount;
    m_doc.m_setCount = m_setCount;

    // Flags are indexed from 0 and numbers from 1, so a set flag at index 6 adds 7; the list comes
    // out in ascending order.
    for (int n = 1; n <= 43; ++n)
        if (m_numberFlags[static_cast<std::size_t>(n - 1)] != 0)
            request.selected.push_back(n);
    if (const std::string message = checkSelectedCount(request); !message.empty()) {
        warningBox(this, QString::fromStdString(message));
        return;
    }

    CLotoDeleteOptionDialog options(this);
    // Cancelling returns before the result reset, so the pattern list and the judgement stay
    // untouched.
    if (options.exec() != QDialog::Accepted)
        return;
    request.rules = options.options();

    resetResult();

    request.addMode = m_addModeCheck->isChecked();
    // Outside add mode the list, its text, both counts and the pane are emptied before the job; in
    // add mode the job receives a copy of the current list to extend.
    if (!request.addMode) {
        m_doc.m_patterns.clear();
        m_doc.m_patternText.clear();
        m_countBefore = 0;
        m_countAfter = 0;
        m_countBeforeEdit->setText(QStringLiteral("0"));
        m_countAfterEdit->setText(QStringLiteral("0"));
        m_pane->clear();
    }

    m_busy->begin(5);
    // 0 is outside 1 to 3, so the guarantee label is hidden for the length of the run.
    showTemplateGuarantee(0);
    // The && means a level of 0 never reads the file; a failed load has already shown its message
    // and leaves templateLoaded false, so the job is handed a null table.
    request.templateLoaded = m_reductionLevel != 0 && loadTemplates();

    // The job works on copies and hands back the new list; the form applies it.
    auto templates = std::make_shared<const PatternTemplateTable>(std::move(m_templates));
    // The table is moved into a shared const copy owned by the job; resetting the member
    // afterwards leaves the form with a defined empty table.
    m_templates = PatternTemplateTable{};
    auto result = std::make_shared<GenerationResult>();
    m_jobs->start(
        [existing = request.addMode ? m_doc.m_patterns : PatternList{}, request, templates,
         total = m_generation.candidateTotal, result, &progress = m_busy->progress()]() mutable {
            RandomSource random = RandomSource::fromClock();
            *result = generatePatterns(std::move(existing), request, request.templateLoaded ? templates.get() : nullptr,
                                       total, random, progress);
        },
        [this, result] {
            // Runs on completion with the job's result; the outcome is kept so
            // onGenerationFinished can show the guarantee level.
            m_doc.m_patterns = std::move(result->patterns);
            m_generation.candidateTotal = result->candidateTotal;
            m_lastOutcome = {result->usedTemplate, result->guaranteeLevel};
            // The job's two messages, list ready then finished, in that order.
            onListReady();
            onGenerationFinished();
        });

    // Set after start so the state field reads "creating" while the job runs.
    m_stateText = t.creating;
    m_paneMode = 0;
    showValues();
}

// Returns true unless the file is reported missing or memory runs out; each failure shows its own
// message box first.
bool CTsumugiView::loadTemplates() {
    // The table is substituted in place by a run, so it is read afresh every time.
    try {
        // Emptied first so a failed or partial read does not leave the previous table behind.
        m_templates = PatternTemplateTable{};
        const std::filesystem::path file = templateFolder(m_dataFolders) / kTemplateFile;
        if (loadPatternTemplates(file, m_templates) == TemplateLoad::Missing) {
            plainBox(this, viewTexts().fileOpenFailed);
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        plainBox(this, viewTexts().outOfMemory);
        return false;
    }
}

void CTsumugiView::onListReady() {
    // The candidate total becomes the before-reduction count on both the form and the document.
    m_busy->progress() = 90;
    renderPatterns();
    m_countBefore = m_generation.candidateTotal;
    m_doc.m_countBefore = m_countBefore;
    m_stateText = viewTexts().reducing;
    m_paneMode = 0;
    showValues();
    m_busy->setProgressBar(0);
}

void CTsumugiView::onGenerationFinished() {
    m_stateText = viewTexts().done;
    m_paneMode = 0;
    showValues();
    m_busy->end();
    showTemplateGuarantee(m_lastOutcome.guaranteeLevel);
    m_doc.setModified();
    emit commandStateChanged();
}

// Only levels 1 to 3 are shown, picking guarantee[level - 1], so level 2 shows guarantee[1]; 0 and
// any other value clear and hide the label.
void CTsumugiView::showTemplateGuarantee(int level) {
    if (level < 1 || level > 3) {
        m_templateLabel->clear();
        m_templateLabel->hide();
        return;
    }
    m_templateLabel->setText(viewTexts().guarantee[level - 1]);
    m_templateLabel->show();
}

} // namespace tsumugi::ui
