/*
 * Runs the ledger commands for the main window: saving the open document's entries into the ledger
 * file, and opening the window that lists that file. record takes the draw from the judgement area
 * and builds entries from the document and the results record. It opens the store, asks before
 * replacing anything already recorded, then writes and refreshes the window if one exists. The
 * window is created once, on the first openWindow, with the main window as its parent, and is
 * reused after that.
 */
#include "ui/ledger/ledger_commands.h"

#include "common/textnum.h"
#include "ledger/ledger_records.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "ui/app/document_controller.h"
#include "ui/app/main_window.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/results_source.h"
#include "ui/kit/ui_texts.h"
#include "ui/ledger/ledger_window.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/main_form.h"

#include <algorithm>

namespace tsumugi::ui {

CLedgerCommands::CLedgerCommands(CMainWindow& frame, CDocument& doc)
    : QObject(&frame), m_frame(frame), m_doc(doc) {
    // The form sends its request through this signal, so record runs only from the form's command
    // and not from any call here.
    connect(frame.view(), &CMainForm::ledgerRecordRequested, this, &CLedgerCommands::record);
}

CLedgerWindow* CLedgerCommands::window() const {
    // A null pointer until openWindow has run once, and null again after the window is destroyed,
    // because m_window is a QPointer.
    return m_window.data();
}

void CLedgerCommands::record() {
    CMainForm& view = *m_frame.view();
    // A busy form is left alone, with no message.
    if (view.isBusy())
        return;
    const QString documentPath = m_frame.documents()->path();
    // An unsaved document has no path, and entries are named after the document's file, so the
    // user is told to save first.
    if (documentPath.isEmpty()) {
        warningBox(&view, qtext(ui_text::ledger::SaveFirst));
        return;
    }
    const std::filesystem::path ledgerPath = view.ledgerPath();
    if (ledgerPath.empty()) {
        warningBox(&view, qtext(ui_text::ledger::NoFolder));
        return;
    }
    // The draw the form shows: the judged one, or the next purchase typed in.
    const std::int64_t draw = atoi64Rule(view.judgement().reportFields().drawNumberText);
    // A draw of zero or below passes no draw, so entries are built for the purchase itself rather
    // than for one judged draw.
    const Outcome<std::vector<LedgerEntry>> entries =
        entriesForDocument(m_doc, std::filesystem::path(documentPath.toStdU16String()),
                           draw > 0 ? std::optional<std::int64_t>(draw) : std::nullopt, ledgerTimestamp(),
                           loadWindowResultsRecord(view.dataFolders()));
    if (!entries.ok()) {
        warningBox(&view, qtext(entries.message()));
        return;
    }
    Outcome<LedgerStore> store = LedgerStore::open(ledgerPath);
    if (!store.ok()) {
        warningBox(&view, qtext(store.message()));
        return;
    }
    // Only entries already in the ledger for the same draws come back here, and an empty list
    // means nothing is replaced.
    const Outcome<std::vector<LedgerEntry>> stored = store->conflicts(*entries);
    if (!stored.ok()) {
        warningBox(&view, qtext(stored.message()));
        return;
    }
    // A judgement completes an entry that waited for it, and known prizes one that waited
    // for them, without asking; anything else that is there already is replaced only when the
    // user says so.
    bool replace = false;
    // Example: stored draws 100 and 101, incoming 100 completes its old entry and 101 does not.
    // Draw 100 is skipped, and 101 brings one question. Once the user answers yes, replace stays
    // true and covers every later conflict. A no stops the whole record before anything is
    // written.
    for (const LedgerEntry& old : *stored) {
        const auto incoming = std::find_if(entries->begin(), entries->end(), [&](const LedgerEntry& e) {
            return e.drawNumber == old.drawNumber;
        });
        const bool completes = incoming != entries->end() && completesEntry(old, *incoming);
        if (completes || replace)
            continue;
        const QString question = qtext(ledger_text::alreadyRecordedText(old.drawNumber, old.documentName)) +
                                 QLatin1Char('\n') + qtext(ledger_text::ReplaceQuestion);
        if (CMessageBoxes::current().askYesNo(&view, question) != QMessageBox::Yes)
            return;
        replace = true;
    }
    // All entries are written in one call, and replace tells the store whether entries already
    // there may be overwritten.
    const Outcome<std::vector<std::int64_t>> added = store->add(*entries, replace);
    if (!added.ok()) {
        warningBox(&view, qtext(added.message()));
        return;
    }
    informationBox(&view, qtext(ledger_text::Recorded));
    // An open window reads the file again so the new entries show at once.
    if (m_window)
        m_window->reload();
}

void CLedgerCommands::openWindow() {
    const std::filesystem::path path = m_frame.view()->ledgerPath();
    if (path.empty()) {
        warningBox(&m_frame, qtext(ui_text::ledger::NoFolder));
        return;
    }
    // The window is built only once; each later call shows the same one and reads the file again.
    if (!m_window)
        m_window = new CLedgerWindow(path, m_frame.view()->dataFolders(), &m_frame);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->reload();
}

} // namespace tsumugi::ui
