#pragma once

#include <QString>

class QWidget;

namespace tsumugi::ui {

// The open and save dialogs of the document commands, the exports and the imports; tests
// install one that hands back a prepared name. An empty result means the user cancelled.
class CFileDialogs {
public:
    virtual ~CFileDialogs() = default;
    virtual QString openFileName(QWidget* parent) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& suggested) = 0;
    // The save dialog of an export: its caption, filter as "テキストファイル(*.txt)", the
    // extension added when none is typed, confirmation before overwriting.
    virtual QString exportFileName(QWidget* parent, const QString& caption, const QString& filter,
                                   const QString& defaultSuffix);
    // The open dialog of an import: its caption and filter.
    virtual QString importFileName(QWidget* parent, const QString& caption, const QString& filter);

    static CFileDialogs& current();
    // Not owned; nullptr restores the real dialogs.
    static void install(CFileDialogs* dialogs);
};

} // namespace tsumugi::ui
