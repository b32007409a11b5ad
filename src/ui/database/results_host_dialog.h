#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace tsumugi::ui {

class CSettingsStore;

// "結果ページの取得先": the results server, HOST or HOST:PORT, as the download reads it.
// Empty means no server.
class CResultsHostDialog : public QDialog {
    Q_OBJECT
public:
    explicit CResultsHostDialog(const QString& host, QWidget* parent = nullptr);

    QString host() const { return m_host; }
    void accept() override;

private:
    QString m_host;
    QLineEdit* m_edit = nullptr;
};

// Runs the dialog on the setting in settings and saves what was accepted.
void editResultsHost(QWidget* parent, CSettingsStore& settings);

} // namespace tsumugi::ui
