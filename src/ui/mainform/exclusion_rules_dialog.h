#pragma once

#include "patterns/exclusion.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tsumugi::ui {

class CUpDown;

// "削減オプション": the four exclusion rules asked for before every generation. Made
// anew each time, so every generation starts from the initial values.
class CExclusionRulesDialog : public QDialog {
    Q_OBJECT
public:
    explicit CExclusionRulesDialog(QWidget* parent = nullptr);

    const ReductionOptions& options() const { return m_options; }

    void accept() override;

private:
    struct Row {
        QCheckBox* check;
        QLineEdit* edit;
        CUpDown* spin;
    };
    Row addRow(int checkId, const QString& text, int editId, int spinId, int lo, int hi, const QString& unit,
               int y);
    void showValues();
    bool takeValues();

    ReductionOptions m_options;
    Row m_tens{};
    Row m_consecutive{};
    Row m_minimum{};
    Row m_maximum{};
};

} // namespace tsumugi::ui
