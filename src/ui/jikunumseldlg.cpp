#include "ui/jikunumseldlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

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

QString ctl(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

} // namespace

CJikuNumSelDlg::CJikuNumSelDlg(const std::array<QString, 6>& axisNumberText, QWidget* parent)
    : QDialog(parent), m_values(axisNumberText) {
    setObjectName(QStringLiteral("dlg145"));
    setWindowTitle(texts().title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog and its static texts sit on the light-yellow brush.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 153));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* prompt = new QLabel(texts().prompt, this);
    prompt->setGeometry(16, 12, 320, 22);

    auto* group = new QGroupBox(this);
    group->setGeometry(16, 40, 320, 56);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(ctl(BoxIds[i]));
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setGeometry(14 + static_cast<int>(i) * 50, 18, 40, 24);
        m_edits[i] = edit;
    }

    auto* start = new QPushButton(texts().start, this);
    start->setObjectName(ctl(1));
    start->setDefault(true);
    start->setGeometry(148, 108, 90, 26);
    connect(start, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(texts().cancel, this);
    cancel->setObjectName(ctl(2));
    cancel->setGeometry(246, 108, 90, 26);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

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

void CJikuNumSelDlg::accept() {
    takeValues();
    QDialog::accept();
}

} // namespace tsumugi::ui
