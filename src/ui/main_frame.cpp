/*
 * Builds the main window around a CTsumugiView and a CDocumentController, and turns each command
 * id into a QAction kept in m_actions, plus a handler in m_handlers when one is registered.
 * Actions come from kCommands and four recent-file slots first; menus and the toolbar then fetch
 * them by id, so createActions must run before createMenus and createToolBar. Only commandEnabled
 * decides whether a command may run. updateActions applies that check on a 250 ms timer, when a
 * menu opens, when the view reports a change, and before every trigger. Closing is refused, and a
 * dropped file is not opened, while the view is busy.
 */
#include "ui/main_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "ui/about_dialog.h"
#include "ui/document_controller.h"
#include "ui/message_boxes.h"
#include "ui/pictures.h"
#include "ui/print_commands.h"
#include "ui/results_host_dialog.h"
#include "ui/settings_store.h"
#include "ui/tsumugi_view.h"

namespace tsumugi::ui {

namespace {

// The menu texts and the status-bar prompts ("status text\ntooltip") of the commands.
struct CommandText {
    // The id keys both m_actions and m_handlers, and it is the name menus, toolbar and
    // commandEnabled use.
    int command;
    const char16_t* text;
    // Split at the first newline in addCommand: the part before it becomes the status tip and the
    // part after it the tooltip.
    const char16_t* prompt;
};

// The table order only sets creation order; menus and the toolbar pick actions by id, not by
// position here.
const CommandText kCommands[] = {
    {57600, u"新規作成\tCtrl+N(&N)", u"新規にファイルを作成\n新規ファイル"},
    {57601, u"開く...\tCtrl+O(&O)", u"既存のファイルを開く\n開く"},
    {57603, u"上書き保存\tCtrl+S(&S)", u"開いているドキュメントを上書きして保存\n上書き保存"},
    {57604, u"名前を付けて保存(&A)...", u"開いているドキュメントを別名で保存\n名前を付けて保存"},
    {57607, u"マークシート印刷(&P)", u"マークシート印刷\nマークシート印刷"},
    {57609, u"マークシート印刷プレビュー", u"マークシート印刷プレビュー\nマークシート印刷プレビュー"},
    {160, u"購入パターンリスト印刷(&B)", u"購入パターンリスト印刷\n購入パターンリスト印刷"},
    {164, u"結果印刷(&R)", u"結果印刷\n結果印刷"},
    {166, u"購入パターンリスト(&B)", u"テキストファイルに出力\nテキストファイルに出力"},
    {167, u"結果(&R)", u"テキストファイルに出力\nテキストファイルに出力"},
    {57665, u"アプリケーションの終了(&X)", u"アプリケーションを終了し、ファイルの保存を指示\n終了"},
    {148, u"管理(&E)", u"データベースの管理\nデータベースの管理"},
    {150, u"データ分析(&A)", u"データ分析\nデータの分析"},
    {161, u"数字予想(&N)", u"数字予想\n数字予想"},
    {154, u"パターン予想(&P)", u"パターン予想\nパターン予想"},
    {157, u"予想データによる抽出(&S)", u"予想データによる抽出\n予想データによる抽出"},
    {146, u"抽選結果のダウンロード(&R)", u"抽選結果のダウンロード\n抽選結果のダウンロード"},
    {132, u"印刷設定(&P)", u"印刷設定\n印刷設定"},
    {171, u"結果ページの取得先(&H)...", u"抽選結果をダウンロードするサーバーの設定\n結果ページの取得先"},
    {57664, u"バージョン情報 Tsumugi(&A)...", u"プログラム情報、バージョン、著作権を表示します。\nバージョン情報"},
};

struct Texts {
    QString file = QStringLiteral("ファイル(&F)");
    QString print = QStringLiteral("印刷(&P)");
    QString textOutput = QStringLiteral("テキストファイルに出力(&T)");
    QString recent = QStringLiteral("最近使ったファイル");
    QString recentPrompt = QStringLiteral("指定のファイルを開く");
    QString database = QStringLiteral("データベース(&B)");
    QString download = QStringLiteral("ダウンロード(&D)");
    QString settings = QStringLiteral("設定(&O)");
    QString help = QStringLiteral("ヘルプ(&H)");
    QString ready = QStringLiteral("レディ");
    QString outOfMemory = QStringLiteral("メモリ不足エラーです。");
};

// Built once on the first call and shared by every later call.
const Texts& texts() {
    static const Texts t;
    return t;
}

// Commands that read or replace the whole document: kept away while a job writes it.
bool replacesDocument(int command) {
    // The range 57616–57619 covers the four recent-file commands made in createActions, since
    // opening one replaces the document.
    return command == 57600 || command == 57601 || command == 57603 || command == 57604 || command == 161 ||
           command == 154 || command == 157 || (command >= 57616 && command <= 57619);
}

// The print and text-output commands, which read the pattern or result lists a running job may be
// writing.
bool readsPatternLists(int command) {
    return command == 57607 || command == 57609 || command == 160 || command == 164 || command == 166 ||
           command == 167;
}

} // namespace

CMainFrame::CMainFrame(CTsumugiDoc& doc, CSettingsStore& settings) : m_doc(doc), m_settings(&settings) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(applicationIcon());
    // No resizable border, no maximise box.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(800, 600);
    // A filesystem failure is reported through error and not thrown; only an allocation failure
    // reaches the catch, which shows a box and leaves m_startFolder as it was.
    try {
        std::error_code error;
        m_startFolder = std::filesystem::absolute(std::filesystem::current_path(error), error);
    } catch (const std::bad_alloc&) {
        plainBox(this, texts().outOfMemory);
    }

    // The view must exist before any updateActions call, because commandEnabled asks it isBusy and
    // analysisAvailable.
    m_view = new CTsumugiView(doc, this);
    m_view->setSettings(&settings);
    // An installed program started from a folder without data files uses what it ships.
    const auto path = [](const QString& text) { return std::filesystem::path(text.toStdU16String()); };
    // Three folders are passed in this order: the start folder, the folder shippedDataFolder
    // derives from the executable's path, and "Tsumugi" under the user's generic data location.
    m_view->setDataFolders({m_startFolder, shippedDataFolder(path(QCoreApplication::applicationFilePath())),
                            path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                 QStringLiteral("/Tsumugi"))});
    setCentralWidget(m_view);
    // Created before createActions and updateRecentFiles, whose handlers and reads go through
    // m_documents.
    m_documents = new CDocumentController(doc, settings, this);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    new CPrintCommands(*this, doc, settings);
    // The window takes the form's size and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);

    connect(m_documents, &CDocumentController::documentReplaced, m_view, &CTsumugiView::showDocument);
    connect(m_documents, &CDocumentController::titleChanged, this, &CMainFrame::updateTitle);
    connect(m_documents, &CDocumentController::recentFilesChanged, this, &CMainFrame::updateRecentFiles);
    connect(m_view, &CTsumugiView::commandStateChanged, this, &CMainFrame::updateActions);
    // Polling picks up changes that raise no signal, such as the document becoming modified or a
    // job ending.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::updateActions);
    idle->start(250);

    // Any id without a handler stays disabled; 132 has none here, so it stays greyed until
    // setCommandHandler registers one.
    m_handlers[150] = [this] { m_view->openAnalysisDialog(); };

    updateRecentFiles();
    updateTitle();
    updateActions();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::action(int command) const {
    const auto it = m_actions.find(command);
    // Returns null for an unknown id; createMenus and createToolBar use the result unchecked, so
    // every id they name must be in kCommands.
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::setCommandHandler(int command, std::function<void()> handler) {
    m_handlers[command] = std::move(handler);
    // Re-evaluates at once so the newly handled command is enabled without waiting for the timer.
    updateActions();
}

QAction* CMainFrame::addCommand(int command, const QString& text, const QString& prompt) {
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("ctl%1").arg(command));
    const qsizetype split = prompt.indexOf(QLatin1Char('\n'));
    action->setStatusTip(prompt.left(split));
    // Example: "既存のファイルを開く\n開く" gives the status tip "既存のファイルを開く" and the tooltip "開く"; with no
    // newline, split is -1, left(-1) returns the whole text and the tooltip is the whole text too.
    action->setToolTip(split < 0 ? prompt : prompt.mid(split + 1));
    connect(action, &QAction::triggered, this, [this, command] {
        // The state is refreshed and checked again, because a shortcut can fire while the enabled
        // flag is up to 250 ms stale, for example just after a job started.
        updateActions();
        const auto it = m_handlers.find(command);
        if (it != m_handlers.end() && commandEnabled(command))
            it->second();
    });
    m_actions[command] = action;
    return action;
}

void CMainFrame::createActions() {
    for (const CommandText& c : kCommands)
        addCommand(c.command, QString::fromUtf16(c.text), QString::fromUtf16(c.prompt));
    action(57600)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    action(57601)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    action(57603)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    m_handlers[57600] = [this] { m_documents->newDocument(); };
    m_handlers[57601] = [this] { m_documents->openWithDialog(); };
    m_handlers[57603] = [this] { m_documents->save(); };
    m_handlers[57604] = [this] { m_documents->saveAs(); };
    // close() goes through closeEvent, so exiting from the menu is refused in the same cases as
    // the window's close box.
    m_handlers[57665] = [this] { close(); };
    m_handlers[57664] = [this] { onAbout(); };
    m_handlers[146] = [this] { m_view->downloadResults(); };
    m_handlers[148] = [this] { m_view->openDatabaseDialog(); };
    m_handlers[171] = [this] { editResultsHost(this, *m_settings); };
    m_handlers[161] = [this] { m_view->predictNumbers(); };
    m_handlers[154] = [this] { m_view->predictPatterns(); };
    m_handlers[157] = [this] { m_view->extractByPrediction(); };

    // Slots 57616–57619 start with empty text; updateRecentFiles fills them in. Each handler reads
    // the list when triggered, so a slot beyond the list's end does nothing.
    for (int i = 0; i < 4; ++i) {
        const int command = 57616 + i;
        QAction* recent = addCommand(command, QString(), texts().recentPrompt);
        m_handlers[command] = [this, i] {
            const QStringList files = m_documents->recentFiles();
            if (i < files.size())
                m_documents->openPath(files.at(i));
        };
        m_recentActions.push_back(recent);
    }
}

void CMainFrame::createMenus() {
    const Texts& t = texts();
    QMenu* file = menuBar()->addMenu(t.file);
    file->addAction(action(57600));
    file->addAction(action(57601));
    file->addAction(action(57603));
    file->addAction(action(57604));
    file->addSeparator();
    QMenu* print = file->addMenu(t.print);
    print->addAction(action(57607));
    print->addAction(action(57609));
    print->addAction(action(160));
    print->addAction(action(164));
    QMenu* textOutput = file->addMenu(t.textOutput);
    textOutput->addAction(action(166));
    textOutput->addAction(action(167));
    file->addSeparator();
    // A disabled entry that updateRecentFiles shows only while the recent list is empty.
    m_recentPlaceholder = file->addAction(t.recent);
    m_recentPlaceholder->setObjectName(QStringLiteral("ctl57616placeholder"));
    m_recentPlaceholder->setEnabled(false);
    for (QAction* recent : m_recentActions)
        file->addAction(recent);
    file->addSeparator();
    file->addAction(action(57665));

    QMenu* database = menuBar()->addMenu(t.database);
    for (int command : {148, 150, 161, 154, 157})
        database->addAction(action(command));
    menuBar()->addMenu(t.download)->addAction(action(146));
    QMenu* settingsMenu = menuBar()->addMenu(t.settings);
    settingsMenu->addAction(action(132));
    settingsMenu->addAction(action(171));
    menuBar()->addMenu(t.help)->addAction(action(57664));

    // findChildren searches recursively, so the print and text-output submenus also refresh their
    // items when they open.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateActions);
}

void CMainFrame::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Tsumugi"));
    bar->setObjectName(QStringLiteral("toolbar128"));
    bar->setIconSize(QSize(16, 15));
    bar->setMovable(true);
    bar->setFloatable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    // A 0 entry is a separator; every other entry is a command id whose action gets its toolbar
    // picture.
    const int layout[] = {57600, 57601, 57603, 0, 148, 150, 161, 154, 157, 0, 146, 0, 57607, 57664};
    for (int command : layout) {
        if (command == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = action(command);
        a->setIcon(QIcon(toolbarPicture(command)));
        bar->addAction(a);
    }
}

void CMainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // A plain widget rather than a message: prompts cover it and "レディ" comes back.
    auto* ready = new QLabel(texts().ready, bar);
    ready->setObjectName(QStringLiteral("readyText"));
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

// A command with no handler is always off; a busy view then blocks the document and list commands;
// the rest follow document state. Example: 57603 is enabled only when the document is modified,
// and 164 only when m_resultText is non-empty.
bool CMainFrame::commandEnabled(int command) const {
    if (m_handlers.find(command) == m_handlers.end())
        return false;
    // A running job writes the lists: nothing reads or replaces them meanwhile.
    if (m_view->isBusy() && (replacesDocument(command) || readsPatternLists(command)))
        return false;
    switch (command) {
    case 57603: return m_doc.isModified();
    case 57607:
    case 57609: return !m_doc.m_patterns.empty();
    case 160:
    case 166: return !m_doc.m_patternText.empty();
    case 164:
    case 167: return !m_doc.m_resultText.empty();
    case 161:
    case 154:
    case 157: return m_view->analysisAvailable();
    default: return true;
    }
}

void CMainFrame::updateActions() {
    for (auto& [command, action] : m_actions)
        action->setEnabled(commandEnabled(command));
}

void CMainFrame::updateRecentFiles() {
    const QStringList files = m_documents->recentFiles();
    // Example: with two recent files, slots 0 and 1 read "&1 path" and "&2 path", slots 2 and 3
    // are hidden, and so is the placeholder.
    for (std::size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* recent = m_recentActions[i];
        const bool used = static_cast<qsizetype>(i) < files.size();
        recent->setVisible(used);
        if (used)
            recent->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files.at(static_cast<qsizetype>(i)))));
    }
    m_recentPlaceholder->setVisible(files.isEmpty());
}

void CMainFrame::updateTitle() {
    setWindowTitle(m_documents->windowTitle());
}

void CMainFrame::onAbout() {
    CAboutDialog about(this);
    about.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Never under a running job, and never losing changes unasked.
    if (m_view->isBusy() || !m_documents->saveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Non-local URLs are skipped. The first local file ends the loop whether or not it is opened:
    // while the view is busy the drop is still accepted but nothing opens.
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
