// Pattern generation from the form: validation, the options dialog, the job and its
// two completion steps.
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

const char* const kTemplateFile = "Zazo6PA.dat";

} // namespace

void CTsumugiView::onCreatePatterns() {
    const ViewTexts& t = viewTexts();
    takeValues(); // a refused field has been reported; go on with the values we have
    GenerationRequest request;
    request.mode = m_generationMode;
    request.selectCount = m_selectCount;
    request.groupSelectCount = m_groupSelectCount;
    request.reductionLevel = m_reductionLevel;
    request.setCount = m_setCount;
    if (const std::string message = checkGenerationValues(request); !message.empty()) {
        warningBox(this, QString::fromStdString(message));
        return;
    }

    for (std::size_t i = 0; i < 43; ++i)
        m_doc.m_numberChecked[i] = m_numberFlags[i];
    m_doc.m_selectCount = m_selectCount;
    m_doc.m_reductionLevel = m_reductionLevel;
    m_doc.m_generationMode = m_generationMode;
    m_doc.m_groupSelectCount = m_groupSelectCount;
    m_doc.m_setCount = m_setCount;

    for (int n = 1; n <= 43; ++n)
        if (m_numberFlags[static_cast<std::size_t>(n - 1)] != 0)
            request.selected.push_back(n);
    if (const std::string message = checkSelectedCount(request); !message.empty()) {
        warningBox(this, QString::fromStdString(message));
        return;
    }

    CLotoDeleteOptionDialog options(this);
    if (options.exec() != QDialog::Accepted)
        return;
    request.rules = options.options();

    resetResult();

    request.addMode = m_addModeCheck->isChecked();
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
    m_runLevel = m_reductionLevel;
    showTemplateGuarantee(false, 0);
    request.templateLoaded = m_reductionLevel != 0 && loadTemplates();

    m_jobs->start(
        [this, request] {
            RandomSource random = RandomSource::fromClock();
            m_lastOutcome = runGeneration(m_doc, request, request.templateLoaded ? &m_templates : nullptr,
                                          m_generation, random, m_busy->progress());
        },
        [this] {
            // The job's two messages, list ready then finished, in that order.
            onListReady();
            onGenerationFinished();
        });

    m_stateText = t.creating;
    m_paneMode = 0;
    showValues();
}

bool CTsumugiView::loadTemplates() {
    // The table is substituted in place by a run, so it is read afresh every time.
    try {
        m_templates = PatternTemplateTable{};
        if (loadPatternTemplates(m_startFolder / kTemplateFile, m_templates) == TemplateLoad::Missing) {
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
    showTemplateGuarantee(m_lastOutcome.usedTemplate, m_runLevel);
    m_doc.setModified();
    emit commandStateChanged();
}

void CTsumugiView::showTemplateGuarantee(bool used, int level) {
    if (!used || level < 1 || level > 3) {
        m_templateLabel->clear();
        m_templateLabel->hide();
        return;
    }
    m_templateLabel->setText(viewTexts().guarantee[level - 1]);
    m_templateLabel->show();
}

} // namespace tsumugi::ui
