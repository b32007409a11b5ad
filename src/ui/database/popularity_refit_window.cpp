/*
 * Refits the popularity model from the results record in a background job, shows how well each
 * rank's new fit scores beside the model now in use, and saves the new model into the user folder.
 * The constructor reads the in-use model into m_inUse and counts the record's known draws for the
 * intro text. startRun clears the table and hands loading, fitting and saving to jobs(); the
 * finishing callback onFinished keeps the build and saved path, redraws the table through
 * showBuild and writes the summary. m_build, m_saved and m_inUse are the state these steps share.
 */
#include "ui/database/popularity_refit_window.h"

#include "popularity/popularity_texts.h"
#include "results/results_record.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tsumugi::ui {

namespace t = ui_text::popularityRefit;
using namespace ids::popularityRefit;

// What the job hands back to onFinished. A refusal or a stop ends the run before any save is
// tried. saved or saveError is set only once a build exists. recordWarning can come with any of
// these outcomes.
struct CPopularityRefitWindow::RunResult {
    std::optional<popfit::Build> build;
    std::filesystem::path saved;
    std::string refusal;       // the fit could not be made
    std::string saveError;     // made, but not saved
    std::string recordWarning; // a part of the record could not be read
    bool stopped = false;
};

namespace {

// Three decimals, so 0.84567 shows as "0.846".
QString r2Text(double value) {
    return QString::number(value, 'f', 3);
}

} // namespace

CPopularityRefitWindow::CPopularityRefitWindow(DataFolders folders, QWidget* parent)
    : CJobWindow(parent), m_folders(std::move(folders)) {
    setUpDialog(this, ids::dlg::PopularityRefit, qtext(t::Caption));
    // A model that is missing or cannot be read leaves m_inUse empty, so the in-use column shows
    // the Unknown text for every rank.
    if (Outcome<PopularityModel> model = readPopularityModel(popularityModelFile(m_folders)); model.ok())
        m_inUse = std::move(model).value();

    // What the fit will stand on: the draws of the record with winners and prizes.
    int known = 0;
    // Holds the draw of the last known entry the loop meets; with no known draws, both this and
    // known stay 0 in the intro.
    int lastKnown = 0;
    for (const popfit::DrawFacts& f : popfit::historyFromRecord(loadResultsRecord(m_folders)).draws)
        if (f.known) {
            ++known;
            lastKnown = f.draw;
        }
    m_introLabel = new QLabel(qtext(t::Intro).arg(lastKnown).arg(known), this);
    m_introLabel->setObjectName(controlName(Intro));
    m_introLabel->setWordWrap(true);

    auto* top = new QHBoxLayout;
    m_runButton = addRunControls(top, {Run, Stop, Progress}, t::Run, t::Stop, t::Caption, 1).run;

    const QStringList columns{qtext(t::RankColumn), qtext(t::DrawsColumn), qtext(t::TicketsColumn),
                              qtext(t::PlainColumn), qtext(t::InUseColumn)};
    m_table = new QTableWidget(0, static_cast<int>(columns.size()), this);
    m_table->setObjectName(controlName(Table));
    m_table->setAccessibleName(qtext(t::TableName));
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_table->setTabKeyNavigation(false);
    m_table->setHorizontalHeaderLabels(columns);
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setObjectName(controlName(Summary));
    m_summaryLabel->setAccessibleName(qtext(t::SummaryName));
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = addDialogButton(this, ids::button::Cancel, qtext(t::Close), QRect());
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_introLabel);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_summaryLabel);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &CPopularityRefitWindow::reject);
    jobs().setControls({m_runButton});
    resize(720, 360);
}

void CPopularityRefitWindow::startRun() {
    if (isRunning())
        return;
    // Clearing the build and saved path, then calling showBuild, empties the table first, so a run
    // that is stopped or refused does not leave the previous results on screen.
    m_build.reset();
    m_saved.clear();
    showBuild();
    m_summaryLabel->clear();
    jobs().start(
        [folders = m_folders, &progress = jobs().progress(), &keepRunning = jobs().keepRunning()] {
            RunResult result;
            const ResultsRecord record = loadResultsRecord(folders);
            result.recordWarning = record.warning;
            const popfit::History history = popfit::historyFromRecord(record);
            // buildModel reports a fit it cannot make by throwing std::runtime_error, whose text
            // becomes the refusal. An empty result is taken as a stop.
            try {
                result.build =
                    popfit::buildModel(history, popfit::Method{}, popfit::todayDate(), progress, keepRunning);
            } catch (const std::runtime_error& e) {
                result.refusal = e.what();
                return result;
            }
            if (!result.build) {
                result.stopped = true;
                return result;
            }
            // Without a user folder, the build is still returned and shown, with the reason it was
            // not saved.
            if (folders.user.empty()) {
                result.saveError = popularity_text::RefitNoUserFolder;
                return result;
            }
            const std::filesystem::path file = folders.user / PopularityModelFileName;
            const Outcome<PopularityModel> saved = popfit::saveModel(result.build->model, file);
            if (saved.ok())
                result.saved = file;
            else
                result.saveError = saved.message();
            return result;
        },
        [this](RunResult result) { onFinished(std::move(result)); });
}

void CPopularityRefitWindow::onFinished(RunResult result) {
    m_build = std::move(result.build);
    m_saved = std::move(result.saved);
    showBuild();
    // The checks follow the job's own order: a stop, then a refusal (also raised in a warning
    // box), then a build with its saved or not-saved lines.
    if (result.stopped) {
        m_summaryLabel->setText(qtext(popularity_text::RefitStopped));
    } else if (!result.refusal.empty()) {
        m_summaryLabel->setText(qtext(result.refusal));
        warningBox(this, qtext(result.refusal));
    } else if (m_build) {
        const PopularityModel& m = m_build->model;
        QStringList lines;
        if (m_saved.empty())
            lines << qtext(t::NotSaved).arg(qtext(result.saveError));
        else
            lines << qtext(t::Saved)
                         .arg(m.trainFirst)
                         .arg(m.trainLast)
                         .arg(m.testFirst)
                         .arg(m.testLast)
                         .arg(qtext(m_saved.string()));
        // Prepended so the record warning reads above the saved or not-saved line.
        if (!result.recordWarning.empty())
            lines.prepend(qtext(result.recordWarning));
        const std::filesystem::path inUse = popularityModelFile(m_folders);
        // When the file popularityModelFile resolves to is not the one just written, a note names
        // that file.
        if (!m_saved.empty() && inUse != m_saved)
            lines << qtext(t::StartFolderWins).arg(qtext(inUse.string()));
        m_summaryLabel->setText(lines.join(QLatin1Char('\n')));
        // Only a saved model emits modelSaved; a build that could not be saved raises a warning
        // box with the same lines.
        if (!m_saved.empty())
            emit modelSaved();
        else
            warningBox(this, lines.join(QLatin1Char('\n')));
    }
    // Keeps the accessible description equal to the summary text, so it is read out after every
    // outcome.
    m_summaryLabel->setAccessibleDescription(m_summaryLabel->text());
}

void CPopularityRefitWindow::showBuild() {
    m_table->setRowCount(0);
    if (!m_build)
        return;
    // One row per rank report, each with five right-aligned cells. The in-use cell keeps the
    // Unknown text when there is no in-use model or its fit for that rank has no ticketR2.
    m_table->setRowCount(static_cast<int>(m_build->ranks.size()));
    for (int row = 0; row < static_cast<int>(m_build->ranks.size()); ++row) {
        const popfit::RankReport& r = m_build->ranks[static_cast<std::size_t>(row)];
        QString before = qtext(t::Unknown);
        if (m_inUse && m_inUse->fit(r.rank).ticketR2)
            before = r2Text(*m_inUse->fit(r.rank).ticketR2);
        const QStringList cells{qtext(t::RankRow).arg(r.rank), QString::number(r.tickets.draws),
                                r2Text(r.tickets.r2), r2Text(r.plain.r2), before};
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, c, item);
        }
    }
}

// The window is parented to owner and returned at once after openAndRun.
CPopularityRefitWindow* openPopularityRefitWindow(QWidget* owner, const DataFolders& folders) {
    auto* window = new CPopularityRefitWindow(folders, owner);
    window->openAndRun();
    return window;
}

} // namespace tsumugi::ui
