#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLineEdit;

namespace tsumugi::ui {

// "軸数字設定": up to six axis numbers for 軸数字抽出, typed as digits. The values are
// handed back as typed; the form checks them.
class CAxisNumbersDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAxisNumbersDialog(const std::array<QString, 6>& axisNumberText, QWidget* parent = nullptr);

    const std::array<QString, 6>& values() const { return m_values; }

    void accept() override;

private:
    void showValues();
    void takeValues();

    std::array<QString, 6> m_values;
    std::array<QLineEdit*, 6> m_edits{};
};

} // namespace tsumugi::ui
