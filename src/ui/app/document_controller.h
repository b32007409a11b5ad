#pragma once

#include "patterns/document.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace tsumugi::ui {

class CSettingsStore;

// New, open, save, save as and the recent files of the one document, with the save
// prompt and the failure messages. The window title follows the document's file.
class CDocumentController : public QObject {
    Q_OBJECT
public:
    CDocumentController(CDocument& doc, CSettingsStore& settings, QWidget* window);

    // Each returns false when it did not complete (cancelled or failed).
    bool newDocument();
    bool openWithDialog();
    // The recent files, the command line and a dropped file. The file of the open
    // document is read again from disk like any other.
    bool openPath(const QString& path);
    bool save();
    bool saveAs();
    // Asks "save the changes?" for a modified document; false when the user cancelled
    // or the save failed, so the caller must not replace the document.
    bool saveModified();

    // "無題" for a new document, otherwise the file's name.
    QString title() const;
    QString windowTitle() const { return title() + QStringLiteral(" - Tsumugi"); }
    QString path() const { return m_path; }
    QStringList recentFiles() const;

signals:
    // The document was made new or read: the form must show it.
    void documentReplaced();
    void titleChanged();
    void recentFilesChanged();
    // The document, or something its commands depend on (a job, the analysis), may have
    // changed: the commands take their states afresh. The controller emits it for new,
    // open and save; the form's changes are connected to it.
    void changed();

private:
    bool saveTo(const QString& path);
    void setPath(const QString& path);
    void addRecent(const QString& path);
    void removeRecent(const QString& path);

    CDocument& m_doc;
    CSettingsStore& m_settings;
    QWidget* m_window;
    QString m_path;
};

} // namespace tsumugi::ui
