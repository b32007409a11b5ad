/*
 * Edits the results server setting in a small dialog. The constructor lays out a prompt, an edit
 * holding the current host, and OK and Cancel buttons. accept checks the entry before closing, and
 * editResultsHost reads the setting, runs the dialog and writes back only a value that was
 * accepted.
 */
#include "ui/database/results_host_dialog.h"

#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
#include "ui/app/settings_store.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"

#include <QLabel>
#include <QLineEdit>

namespace tsumugi::ui {

CResultsHostDialog::CResultsHostDialog(const QString& host, QWidget* parent) : QDialog(parent), m_host(host) {
    setUpDialog(this, ids::dlg::ResultsHost, qtext(drawdb_text::HostDialogTitle));
    auto* prompt = new QLabel(qtext(drawdb_text::HostPrompt), this);
    prompt->setGeometry(16, 14, 368, 20);
    m_edit = new QLineEdit(host, this);
    m_edit->setObjectName(controlName(ids::resultsHost::Host));
    m_edit->setGeometry(16, 38, 368, 24);
    addDialogButton(this, ids::button::Ok, qtext(ui_text::common::Ok), QRect(196, 78, 90, 26));
    addDialogButton(this, ids::button::Cancel, qtext(ui_text::common::Cancel), QRect(294, 78, 90, 26));
    setFixedSize(400, 118);
    placeInFontUnits(this);
}

void CResultsHostDialog::accept() {
    // The text is trimmed before the check, so surrounding spaces neither fail parseHostSetting
    // nor get saved. An empty entry skips the check and is accepted, which clears the server.
    const QString text = m_edit->text().trimmed();
    // Checked the way the download will read it, so a setting that is saved also works.
    if (!text.isEmpty() && !parseHostSetting(text.toStdString())) {
        warningBox(this, qtext(drawdb_text::BadHostEntry));
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    m_host = text;
    QDialog::accept();
}

void editResultsHost(QWidget* parent, CSettingsStore& settings) {
    const QString current = QString::fromStdString(settings.readString(DownloadSection, HostKey, ""));
    // The stored value is trimmed before it is shown, so the edit never opens with stray spaces.
    CResultsHostDialog dialog(current.trimmed(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The setting is written and synced only on OK, so Cancel leaves the stored value as it was.
    settings.writeString(DownloadSection, HostKey, dialog.host().toStdString());
    settings.sync();
}

} // namespace tsumugi::ui
