/*
 * Lets the user type up to six axis numbers as text in six digit edits. When extraction is
 * started, the texts are handed back as typed, with no checks.
 */
#include "ui/jikunumseldlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/dialog_chrome.h"

namespace tsumugi::ui {

namespace {

struct Texts {
    QString title = QStringLiteral("軸数字設定");
    QString prompt = QStringLiteral("軸数字を入力してください。6個まで指定できます。");
    QString start = QStringLiteral("抽出開始");
    QString cancel = QStringLiteral("キャンセル");
};

const Texts& texts() {
    static const Texts t;
    return t;
}

// The six boxes, in the order their values are handed back.
constexpr std::array<int, 6> BoxIds = {1049, 1051, 1100, 1101, 1116, 1117};

} // namespace

CJikuNumSelDlg::CJikuNumSelDlg(const std::array<QString, 6>& axisNumberText, QWidget* parent)
    : QDialog(parent), m_values(axisNumberText) {
    setUpDialog(this, 145, texts().title);

    auto* prompt = new QLabel(texts().prompt, this);
    prompt->setGeometry(16, 12, 320, 22);

    auto* group = new QGroupBox(this);
    group->setGeometry(16, 40, 320, 56);
    // Each box sits 50 pixels right of the last inside the group, from x 14 to 14 + 5 * 50 = 264.
    // It takes its id from BoxIds at the same position its value has in m_values.
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        auto* edit = addDigitsEdit(group, BoxIds[i], QRect(14 + static_cast<int>(i) * 50, 18, 40, 24));
        edit->setAlignment(Qt::AlignRight);
        m_edits[i] = edit;
    }

    addDialogButton(this, 1, texts().start, QRect(148, 108, 90, 26));
    addDialogButton(this, 2, texts().cancel, QRect(246, 108, 90, 26));

    setFixedSize(352, 146);
    showValues();
}

void CJikuNumSelDlg::showValues() {
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(m_values[i]);
}

void CJikuNumSelDlg::takeValues() {
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_values[i] = m_edits[i]->text();
}

// An empty box comes back as an empty string. Cancel does not pass through here, so it leaves
// m_values as they were passed in.
void CJikuNumSelDlg::accept() {
    takeValues();
    QDialog::accept();
}

} // namespace tsumugi::ui
