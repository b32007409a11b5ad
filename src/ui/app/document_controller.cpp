/*
 * Carries one window's document through new, open, save and save as, with a recent-file list kept
 * in the settings store. New and open call saveModified first, so unsaved changes are never
 * dropped unasked. File work goes to loadDocumentFile and saveDocumentFile. On success the path is
 * set, which emits titleChanged, the file moves to the top of the recent list, and
 * documentReplaced and changed tell the form and the commands. Each failure shows a warning box
 * and returns false.
 */
#include "ui/app/document_controller.h"

#include "output/print_settings.h"
#include "patterns/docfile.h"
#include "ui/app/settings_store.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"

#include <QFileInfo>
#include <QWidget>

namespace tsumugi::ui {

namespace {

// addRecent trims the list to this many paths, dropping the oldest.
constexpr int kRecentMax = 4;

// Goes through UTF-16, so non-Latin file names reach std::filesystem::path without a
// narrow-encoding step.
std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

CDocumentController::CDocumentController(CDocument& doc, CSettingsStore& settings, QWidget* window)
    : QObject(window), m_doc(doc), m_settings(settings), m_window(window) {}

QString CDocumentController::title() const {
    return m_path.isEmpty() ? qtext(ui_text::document::Untitled) : QFileInfo(m_path).fileName();
}

QStringList CDocumentController::recentFiles() const {
    return m_settings.recentFiles();
}

bool CDocumentController::saveModified() {
    if (!m_doc.isModified())
        return true;
    // Yes proceeds only if the save succeeds, which may mean a Save As dialog for an untitled
    // document. No discards the changes. Cancel, or closing the box, stops the caller.
    switch (CMessageBoxes::current().askYesNoCancel(m_window,
                                                    qtext(ui_text::document::SaveChanges).arg(title()))) {
    case QMessageBox::Yes:
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool CDocumentController::newDocument() {
    if (!saveModified())
        return false;
    m_doc.clearContents();
    // Cleared before the new document is set up, and then marked unmodified so the next command
    // does not prompt for it.
    m_doc.initNew(loadPrintSettingsDefaults(m_settings));
    m_doc.setModified(false);
    setPath(QString());
    emit documentReplaced();
    emit changed();
    return true;
}

bool CDocumentController::openWithDialog() {
    const QString path = CFileDialogs::current().openFileName(m_window);
    if (path.isEmpty())
        return false;
    return openPath(path);
}

bool CDocumentController::openPath(const QString& path) {
    if (!saveModified())
        return false;
    // Made absolute so one file reached through different relative paths appears only once in the
    // recent list.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const Outcome<void> result =
        loadDocumentFile(m_doc, toPath(absolute), loadPrintSettingsDefaults(m_settings));
    if (!result) {
        warningBox(m_window, QString::fromStdString(result.message()));
        // A path that failed leaves the recent list, so the menu stops offering it.
        removeRecent(absolute);
        // A file that could be opened but not read through has left a new document.
        const QFileInfo info(absolute);
        // For a missing or unreadable file, the path and the form are left as they were.
        if (info.isFile() && info.isReadable()) {
            setPath(QString());
            emit documentReplaced();
            emit changed();
        }
        return false;
    }
    m_doc.setModified(false);
    setPath(absolute);
    addRecent(absolute);
    emit documentReplaced();
    emit changed();
    return true;
}

bool CDocumentController::save() {
    if (m_path.isEmpty())
        return saveAs();
    return saveTo(m_path);
}

bool CDocumentController::saveAs() {
    // An untitled document suggests its title plus ".tsg". A saved one suggests its current path.
    QString suggested = m_path.isEmpty() ? title() + QStringLiteral(".tsg") : m_path;
    const QString path = CFileDialogs::current().saveFileName(m_window, suggested);
    if (path.isEmpty())
        return false;
    return saveTo(QFileInfo(path).absoluteFilePath());
}

bool CDocumentController::saveTo(const QString& path) {
    const Outcome<void> result = saveDocumentFile(m_doc, toPath(path));
    // On failure the path and the title stay unchanged.
    if (!result) {
        // The document stays modified; the old file is whole.
        warningBox(m_window, QString::fromStdString(result.message()));
        return false;
    }
    setPath(path);
    addRecent(path);
    // Saved: no longer modified.
    emit changed();
    return true;
}

void CDocumentController::setPath(const QString& path) {
    m_path = path;
    emit titleChanged();
}

void CDocumentController::addRecent(const QString& path) {
    QStringList files = m_settings.recentFiles();
    // Removing before prepending keeps each path once. Reopening c in [a,b,c,d] gives [c,a,b,d]. A
    // new path e gives [e,a,b,c,d], which is trimmed to [e,a,b,c].
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentMax)
        files.removeLast();
    m_settings.setRecentFiles(files);
    emit recentFilesChanged();
}

void CDocumentController::removeRecent(const QString& path) {
    QStringList files = m_settings.recentFiles();
    // The settings are written, and the menu refreshed, only when the path was listed.
    if (files.removeAll(path) > 0) {
        m_settings.setRecentFiles(files);
        emit recentFilesChanged();
    }
}

} // namespace tsumugi::ui
