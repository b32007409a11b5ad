/*
 * Puts the program's file-name prompts behind a replaceable CFileDialogs. A file-scope real
 * implementation is what current() returns until install swaps in another object, which tests use
 * to hand back prepared names. Document prompts use fixed captions and filter; export and import
 * prompts take theirs from the caller. Each prompt returns an empty string when the user cancels.
 */
#include "ui/kit/file_dialogs.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ui_texts.h"

#include <QFileDialog>

namespace tsumugi::ui {

namespace {

class CRealFileDialogs : public CFileDialogs {
public:
    QString openFileName(QWidget* parent) override {
        return QFileDialog::getOpenFileName(parent, qtext(ui_text::document::OpenCaption), QString(),
                                            qtext(ui_text::document::FileFilter));
    }

    QString saveFileName(QWidget* parent, const QString& suggested) override {
        QFileDialog dialog(parent, qtext(ui_text::document::SaveAsCaption), suggested,
                           qtext(ui_text::document::FileFilter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets .tsg appended.
        dialog.setDefaultSuffix(QStringLiteral("tsg"));
        // An accepted dialog with no selection counts as a cancel, so callers only test for an
        // empty string.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

CRealFileDialogs g_real;
// Starts at the real dialogs; install never leaves it null.
CFileDialogs* g_current = &g_real;

} // namespace

QString CFileDialogs::exportFileName(QWidget* parent, const QString& caption, const QString& filter,
                                     const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString CFileDialogs::importFileName(QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

CFileDialogs& CFileDialogs::current() {
    return *g_current;
}

void CFileDialogs::install(CFileDialogs* dialogs) {
    g_current = dialogs ? dialogs : &g_real;
}

} // namespace tsumugi::ui
