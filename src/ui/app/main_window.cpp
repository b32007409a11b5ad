/*
 * Builds the main frame around the form. Each command becomes a QAction whose trigger looks up a
 * handler in m_handlers by command id. commandEnabled decides both whether an action is enabled
 * and whether its handler may run. File commands go to the CDocumentController, the print handlers
 * come from CPrintCommands, and the rest call into the form or the ledger. The form, the print
 * commands and the controller all report through the controller's changed signal, and
 * updateActions follows that one signal to refresh every action's enabled state.
 */
#include "ui/app/main_window.h"

#include "drawdb/drawdb_texts.h"
#include "ui/app/about_dialog.h"
#include "ui/app/document_controller.h"
#include "ui/app/menu_focus.h"
#include "ui/app/settings_store.h"
#include "ui/app/shortcuts.h"
#include "ui/database/popularity_refit_window.h"
#include "ui/database/results_host_dialog.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/pictures.h"
#include "ui/kit/ui_texts.h"
#include "ui/ledger/ledger_commands.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/main_form.h"
#include "ui/printing/print_commands.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace tsumugi::ui {

namespace {

// The menu texts and the status-bar prompts ("status text\ntooltip") of the commands.
struct CommandText {
    // The command id. It names the action's object and keys both m_actions and m_handlers.
    int command;
    const char* text;
    // Text before the first newline becomes the status tip and the rest the tooltip. Without a
    // newline the whole text serves as both.
    const char* prompt;
};

// One entry per fixed command. The recent-file actions are not listed here: createActions adds
// them with empty text, and updateRecentFiles fills the text in.
const CommandText kCommands[] = {
    {ids::cmd::FileNew, ui_text::frame::FileNew, ui_text::frame::FileNewPrompt},
    {ids::cmd::FileOpen, ui_text::frame::FileOpen, ui_text::frame::FileOpenPrompt},
    {ids::cmd::FileSave, ui_text::frame::FileSave, ui_text::frame::FileSavePrompt},
    {ids::cmd::FileSaveAs, ui_text::frame::FileSaveAs, ui_text::frame::FileSaveAsPrompt},
    {ids::cmd::MarkSheetPrint, ui_text::frame::MarkSheetPrint, ui_text::frame::MarkSheetPrintPrompt},
    {ids::cmd::MarkSheetPreview, ui_text::frame::MarkSheetPreview, ui_text::frame::MarkSheetPreviewPrompt},
    {ids::cmd::PrintPatternList, ui_text::frame::PrintPatternList, ui_text::frame::PrintPatternListPrompt},
    {ids::cmd::PrintResult, ui_text::frame::PrintResult, ui_text::frame::PrintResultPrompt},
    {ids::cmd::MarkSheetPdf, ui_text::frame::MarkSheetPdf, ui_text::frame::MarkSheetPdfPrompt},
    {ids::cmd::PatternListPdf, ui_text::frame::PatternListPdf, ui_text::frame::PatternListPdfPrompt},
    {ids::cmd::ResultPdf, ui_text::frame::ResultPdf, ui_text::frame::ResultPdfPrompt},
    {ids::cmd::ExportPatternList, ui_text::frame::ExportPatternList, ui_text::frame::ExportPrompt},
    {ids::cmd::ExportResult, ui_text::frame::ExportResult, ui_text::frame::ExportPrompt},
    {ids::cmd::AppExit, ui_text::frame::AppExit, ui_text::frame::AppExitPrompt},
    {ids::cmd::Database, ui_text::frame::Database, ui_text::frame::DatabasePrompt},
    {ids::cmd::Analysis, ui_text::frame::Analysis, ui_text::frame::AnalysisPrompt},
    {ids::cmd::NumberPrediction, ui_text::frame::NumberPrediction, ui_text::frame::NumberPredictionPrompt},
    {ids::cmd::PatternPrediction, ui_text::frame::PatternPrediction, ui_text::frame::PatternPredictionPrompt},
    {ids::cmd::PredictionExtraction, ui_text::frame::PredictionExtraction,
     ui_text::frame::PredictionExtractionPrompt},
    {ids::cmd::ListAnalysis, ui_text::frame::ListAnalysis, ui_text::frame::ListAnalysisPrompt},
    {ids::cmd::PopularityRefit, ui_text::frame::PopularityRefit, ui_text::frame::PopularityRefitPrompt},
    {ids::cmd::DownloadResults, ui_text::frame::DownloadResults, ui_text::frame::DownloadResultsPrompt},
    {ids::cmd::PrintSettings, ui_text::frame::PrintSettings, ui_text::frame::PrintSettingsPrompt},
    {ids::cmd::ResultsHost, ui_text::frame::ResultsHost, ui_text::frame::ResultsHostPrompt},
    {ids::cmd::AppAbout, ui_text::frame::AppAbout, ui_text::frame::AppAboutPrompt},
    {ids::cmd::Ledger, ui_text::frame::Ledger, ui_text::frame::LedgerPrompt},
};

// Commands that read or replace the whole document: kept away while a job writes it.
bool replacesDocument(int command) {
    using namespace ids::cmd;
    // The recent-file ids form one contiguous range, RecentFirst up to RecentFirst + RecentCount -
    // 1, and each of them opens a file.
    return command == FileNew || command == FileOpen || command == FileSave || command == FileSaveAs ||
           command == NumberPrediction || command == PatternPrediction || command == PredictionExtraction ||
           (command >= RecentFirst && command < RecentFirst + RecentCount);
}

bool readsPatternLists(int command) {
    using namespace ids::cmd;
    // Printing, PDF output, text export and list analysis read the pattern lists. commandEnabled
    // blocks them during a job, alongside the commands that replace the document.
    return command == MarkSheetPrint || command == MarkSheetPreview || command == PrintPatternList ||
           command == PrintResult || command == ExportPatternList || command == ExportResult ||
           command == MarkSheetPdf || command == PatternListPdf || command == ResultPdf ||
           command == ListAnalysis;
}

} // namespace

CMainWindow::CMainWindow(CDocument& doc, CSettingsStore& settings) : m_doc(doc), m_settings(&settings) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(applicationIcon());
    // No resizable border, no maximise box.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(800, 600);
    // The error_code overloads report filesystem failures without throwing. std::bad_alloc can
    // still escape them, so it is caught and shown in a plain box.
    try {
        std::error_code error;
        m_startFolder = std::filesystem::absolute(std::filesystem::current_path(error), error);
    } catch (const std::bad_alloc&) {
        plainBox(this, qtext(drawdb_text::OutOfMemory));
    }

    // The form must exist before the actions, because several handlers and commandEnabled call
    // into m_view.
    m_view = new CMainForm(doc, this);
    m_view->setSettings(&settings);
    // An installed program started from a folder without data files uses what it ships.
    const auto path = [](const QString& text) { return std::filesystem::path(text.toStdU16String()); };
    // Three folders: the start folder, the data folder shipped with the executable, and a Tsumugi
    // folder under the user's generic data location.
    m_view->setDataFolders({m_startFolder, shippedDataFolder(path(QCoreApplication::applicationFilePath())),
                            path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                 QStringLiteral("/Tsumugi"))});
    setCentralWidget(m_view);
    // Parented to this window, so the controller is deleted with it.
    m_documents = new CDocumentController(doc, settings, this);

    // The actions come first. Menus, the toolbar, the status tips and the print handlers all look
    // actions up by id, and action() returns null for an id that has none.
    createActions();
    createMenus();
    returnFocusFromMenuBar(this);
    createToolBar();
    createStatusBar();
    auto* printing = new CPrintCommands(*this, *m_view, doc, settings);
    // Each print command registers its handler by id. Every setCommandHandler call also refreshes
    // the enabled states.
    for (auto& [command, handler] : printing->commands())
        setCommandHandler(command, std::move(handler));
    m_ledger = new CLedgerCommands(*this, doc);
    // The window takes the form's size and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A form larger than the screen (a large font on a small screen) scrolls inside a
    // window sized from the screen.
    if (const QScreen* screen = this->screen()) {
        // The room is the screen's available area less a fixed margin. If the fixed-size hint
        // exceeds it in either direction, the form moves into a scroll area and the window is
        // bounded per dimension. For example, a hint of 1200x700 against a room of 1000x720 gives
        // a 1000x700 window.
        const QSize room = screen->availableGeometry().size() - QSize(16, 48);
        const QSize wanted = sizeHint();
        if (wanted.width() > room.width() || wanted.height() > room.height()) {
            // The fixed constraint would keep the window at the form's full size and defeat the
            // scroll area.
            layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
            auto* area = new QScrollArea;
            area->setObjectName(QStringLiteral("fitToScreen"));
            // takeCentralWidget hands over the form without deleting it, so the same form lives on
            // inside the scroll area.
            area->setWidget(takeCentralWidget());
            setCentralWidget(area);
            resize(wanted.boundedTo(room));
        }
    }
    setAcceptDrops(true);

    // Each new or opened document is shown by the form. Title and recent-list changes redraw the
    // frame.
    connect(m_documents, &CDocumentController::documentReplaced, m_view, &CMainForm::showDocument);
    connect(m_documents, &CDocumentController::titleChanged, this, &CMainWindow::updateTitle);
    connect(m_documents, &CDocumentController::recentFilesChanged, this, &CMainWindow::updateRecentFiles);
    // The commands' states follow the document: the form's work, its jobs and the file
    // commands all report through the controller's one signal.
    connect(m_view, &CMainForm::changed, m_documents, &CDocumentController::changed);
    // updateActions listens only to the controller. Every other source of change, including the
    // print settings, is routed into the controller's changed signal.
    connect(printing, &CPrintCommands::printSettingsChanged, m_documents, &CDocumentController::changed);
    connect(m_documents, &CDocumentController::changed, this, &CMainWindow::updateActions);

    // Set here rather than in createActions. Any command left without a handler stays disabled,
    // because commandEnabled returns false for it.
    m_handlers[ids::cmd::Analysis] = [this] { m_view->openAnalysisDialog(); };

    // The first fill of the recent menu, the title and the enabled states. The connections above
    // keep them current from then on.
    updateRecentFiles();
    updateTitle();
    updateActions();
}

CMainWindow::~CMainWindow() = default;

QAction* CMainWindow::action(int command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainWindow::setCommandHandler(int command, std::function<void()> handler) {
    // Replaces any earlier handler for the id, then re-evaluates every action's state.
    m_handlers[command] = std::move(handler);
    updateActions();
}

QAction* CMainWindow::addCommand(int command, const QString& text, const QString& prompt) {
    auto* action = new QAction(text, this);
    action->setObjectName(controlName(command));
    // Splits the prompt at its first newline: status tip before it, tooltip after it. If there is
    // no newline, left(-1) keeps the whole prompt, and the tooltip is the whole prompt too.
    const qsizetype split = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(prompt.left(split));
    action->setToolTip(split < 0 ? prompt : prompt.mid(split + 1));
    // The handler is looked up when the action fires, so handlers set later, such as the print
    // handlers and Analysis, take effect. The state is checked again so a stale enabled flag never
    // runs a forbidden command.
    connect(action, &QAction::triggered, this, [this, command] {
        const auto it = m_handlers.find(command);
        if (it != m_handlers.end() && commandEnabled(command))
            it->second();
    });
    m_actions[command] = action;
    return action;
}

void CMainWindow::createActions() {
    for (const CommandText& c : kCommands)
        addCommand(c.command, qtext(c.text), qtext(c.prompt));
    // The three file shortcuts are fixed here. The rest come from commandShortcuts, and their
    // tooltips get the key sequence added.
    action(ids::cmd::FileNew)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    action(ids::cmd::FileOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    action(ids::cmd::FileSave)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (const Shortcut& s : commandShortcuts()) {
        QAction* a = action(s.id);
        a->setShortcut(QKeySequence(s.key));
        a->setToolTip(tipWithShortcut(a->toolTip(), a->shortcut()));
    }

    m_handlers[ids::cmd::FileNew] = [this] { m_documents->newDocument(); };
    m_handlers[ids::cmd::FileOpen] = [this] { m_documents->openWithDialog(); };
    m_handlers[ids::cmd::FileSave] = [this] { m_documents->save(); };
    m_handlers[ids::cmd::FileSaveAs] = [this] { m_documents->saveAs(); };
    m_handlers[ids::cmd::AppExit] = [this] { close(); };
    m_handlers[ids::cmd::AppAbout] = [this] { onAbout(); };
    m_handlers[ids::cmd::DownloadResults] = [this] { m_view->judgement().downloadResults(); };
    m_handlers[ids::cmd::Database] = [this] { m_view->openDatabaseDialog(); };
    m_handlers[ids::cmd::ResultsHost] = [this] { editResultsHost(this, *m_settings); };
    m_handlers[ids::cmd::NumberPrediction] = [this] { m_view->predictNumbers(); };
    m_handlers[ids::cmd::PatternPrediction] = [this] { m_view->predictPatterns(); };
    m_handlers[ids::cmd::PredictionExtraction] = [this] { m_view->extractByPrediction(); };
    m_handlers[ids::cmd::ListAnalysis] = [this] { m_view->openListAnalysis(); };
    m_handlers[ids::cmd::Ledger] = [this] { m_ledger->openWindow(); };
    m_handlers[ids::cmd::PopularityRefit] = [this] {
        // Each opening of the refit window connects its modelSaved signal to the form, so a saved
        // model reloads the form's popularity model.
        CPopularityRefitWindow* window = openPopularityRefitWindow(this, m_view->dataFolders());
        // The pane's marks and every later use take the new model.
        connect(window, &CPopularityRefitWindow::modelSaved, m_view, &CMainForm::reloadPopularityModel);
    };

    // RecentCount actions with ids from RecentFirst. Each handler reads the list when it fires, so
    // entry i opens whatever is i-th at that moment, or does nothing if the list is shorter.
    for (int i = 0; i < ids::cmd::RecentCount; ++i) {
        const int command = ids::cmd::RecentFirst + i;
        QAction* recent = addCommand(command, QString(), qtext(ui_text::frame::RecentPrompt));
        m_handlers[command] = [this, i] {
            const QStringList files = m_documents->recentFiles();
            if (i < files.size())
                m_documents->openPath(files.at(i));
        };
        m_recentActions.push_back(recent);
    }
}

void CMainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(qtext(ui_text::frame::FileMenu));
    file->addAction(action(ids::cmd::FileNew));
    file->addAction(action(ids::cmd::FileOpen));
    file->addAction(action(ids::cmd::FileSave));
    file->addAction(action(ids::cmd::FileSaveAs));
    file->addSeparator();
    QMenu* print = file->addMenu(qtext(ui_text::frame::PrintMenu));
    // Each print command with its PDF beside it, for a machine without a printer.
    print->addAction(action(ids::cmd::MarkSheetPrint));
    print->addAction(action(ids::cmd::MarkSheetPdf));
    print->addAction(action(ids::cmd::MarkSheetPreview));
    print->addSeparator();
    print->addAction(action(ids::cmd::PrintPatternList));
    print->addAction(action(ids::cmd::PatternListPdf));
    print->addSeparator();
    print->addAction(action(ids::cmd::PrintResult));
    print->addAction(action(ids::cmd::ResultPdf));
    QMenu* textOutput = file->addMenu(qtext(ui_text::frame::TextOutputMenu));
    textOutput->addAction(action(ids::cmd::ExportPatternList));
    textOutput->addAction(action(ids::cmd::ExportResult));
    file->addSeparator();
    // A disabled placeholder stands in the recent section. updateRecentFiles shows it only when
    // the list is empty.
    m_recentPlaceholder = file->addAction(qtext(ui_text::frame::Recent));
    m_recentPlaceholder->setObjectName(controlName(ids::cmd::RecentFirst) + QStringLiteral("placeholder"));
    m_recentPlaceholder->setEnabled(false);
    for (QAction* recent : m_recentActions)
        file->addAction(recent);
    file->addSeparator();
    file->addAction(action(ids::cmd::AppExit));

    QMenu* database = menuBar()->addMenu(qtext(ui_text::frame::DatabaseMenu));
    // The database menu holds the analysis and prediction commands. A separator sets list
    // analysis, the ledger and popularity refit apart from them.
    for (int command : {ids::cmd::Database, ids::cmd::Analysis, ids::cmd::NumberPrediction,
                        ids::cmd::PatternPrediction, ids::cmd::PredictionExtraction})
        database->addAction(action(command));
    database->addSeparator();
    database->addAction(action(ids::cmd::ListAnalysis));
    database->addAction(action(ids::cmd::Ledger));
    database->addAction(action(ids::cmd::PopularityRefit));
    menuBar()->addMenu(qtext(ui_text::frame::DownloadMenu))->addAction(action(ids::cmd::DownloadResults));
    QMenu* settingsMenu = menuBar()->addMenu(qtext(ui_text::frame::SettingsMenu));
    settingsMenu->addAction(action(ids::cmd::PrintSettings));
    settingsMenu->addAction(action(ids::cmd::ResultsHost));
    menuBar()->addMenu(qtext(ui_text::frame::HelpMenu))->addAction(action(ids::cmd::AppAbout));
}

void CMainWindow::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Tsumugi"));
    bar->setObjectName(QStringLiteral("toolbar128"));
    // The pictures grow with the font, drawn afresh at their size.
    const double scale = std::max(1.0, CFontUnits(font()).scaleY());
    bar->setIconSize(toolbarPicture(ids::cmd::FileNew, scale).size());
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    using namespace ids::cmd;
    // Entries of 0 become separators. The rest are command ids looked up with action().
    const int layout[] = {FileNew,
                          FileOpen,
                          FileSave,
                          0,
                          Database,
                          Analysis,
                          NumberPrediction,
                          PatternPrediction,
                          PredictionExtraction,
                          Ledger,
                          0,
                          DownloadResults,
                          0,
                          MarkSheetPrint,
                          AppAbout};
    for (int command : layout) {
        if (command == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = action(command);
        a->setIcon(QIcon(toolbarPicture(command, scale)));
        bar->addAction(a);
    }
}

void CMainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // A plain widget rather than a message: prompts cover it and "レディ" comes back.
    auto* ready = new QLabel(qtext(ui_text::frame::Ready), bar);
    ready->setObjectName(QStringLiteral("readyText"));
    // A stretch of 1 lets the ready text take all the space left of the permanent indicators.
    bar->addWidget(ready, 1);
    // The lock keys' state cannot be asked portably, so the indicators stay greyed,
    // as they show when the locks are off.
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* indicator = new QLabel(QString::fromLatin1(name), bar);
        indicator->setObjectName(QStringLiteral("indicator") + QString::fromLatin1(name));
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setMinimumWidth(40);
        indicator->setEnabled(false);
        bar->addPermanentWidget(indicator);
    }
}

// A command with no handler is disabled. Next comes the busy check, and only then the per-command
// conditions.
bool CMainWindow::commandEnabled(int command) const {
    if (m_handlers.find(command) == m_handlers.end())
        return false;
    // A running job writes the lists: nothing reads or replaces them meanwhile.
    if (m_view->isBusy() && (replacesDocument(command) || readsPatternLists(command)))
        return false;
    // Save needs unsaved changes. The mark-sheet commands need patterns, the list and result
    // outputs need their text, and the predictions need an available analysis. Everything else
    // with a handler is enabled.
    switch (command) {
    case ids::cmd::FileSave:
        return m_doc.isModified();
    case ids::cmd::MarkSheetPrint:
    case ids::cmd::MarkSheetPdf:
    case ids::cmd::MarkSheetPreview:
        return !m_doc.m_patterns.empty();
    case ids::cmd::PrintPatternList:
    case ids::cmd::PatternListPdf:
    case ids::cmd::ExportPatternList:
        return !m_doc.m_patternText.empty();
    case ids::cmd::PrintResult:
    case ids::cmd::ResultPdf:
    case ids::cmd::ExportResult:
        return !m_doc.m_resultText.empty();
    case ids::cmd::NumberPrediction:
    case ids::cmd::PatternPrediction:
    case ids::cmd::PredictionExtraction:
        return m_view->analysisAvailable();
    default:
        return true;
    }
}

void CMainWindow::updateActions() {
    for (auto& [command, action] : m_actions)
        action->setEnabled(commandEnabled(command));
}

void CMainWindow::updateRecentFiles() {
    const QStringList files = m_documents->recentFiles();
    // Entries past the list's end are hidden. Entry i reads "&" plus i+1, a space and the path
    // with native separators, so its number is its mnemonic.
    for (std::size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* recent = m_recentActions[i];
        const bool used = static_cast<qsizetype>(i) < files.size();
        recent->setVisible(used);
        if (used)
            recent->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
                QDir::toNativeSeparators(files.at(static_cast<qsizetype>(i)))));
    }
    m_recentPlaceholder->setVisible(files.isEmpty());
}

void CMainWindow::updateTitle() {
    setWindowTitle(m_documents->windowTitle());
}

void CMainWindow::onAbout() {
    CAboutDialog about(this);
    about.exec();
}

void CMainWindow::closeEvent(QCloseEvent* event) {
    // Never under a running job, and never losing changes unasked.
    if (m_view->isBusy() || !m_documents->saveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted here. Non-local URLs are skipped only at drop time.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainWindow::dropEvent(QDropEvent* event) {
    // Only the first local file is handled. While a job runs, the drop is accepted and the window
    // activated, but nothing is opened.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        event->acceptProposedAction();
        activateWindow();
        if (!m_view->isBusy())
            m_documents->openPath(url.toLocalFile());
        return; // one document at a time: the first file is opened
    }
}

} // namespace tsumugi::ui
