#pragma once

#include "ui/mainform/form_panel.h"

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

namespace tsumugi::ui {

// The form's right panel, パターン: 買い目 or 結果 in the pane, the counts before and after
// reduction, the guarantee of a reduction template, and the rows for 削除, 抽出 and
// 軸数字抽出.
class CPatternPanel : public CFormPanel {
    Q_OBJECT
public:
    explicit CPatternPanel(QWidget* form);

    QRadioButton* buyRadio = nullptr;
    QRadioButton* resultRadio = nullptr;
    QLineEdit* countBeforeEdit = nullptr;
    QLineEdit* countAfterEdit = nullptr;
    QLabel* templateLabel = nullptr;
    QPlainTextEdit* pane = nullptr;
    QLineEdit* deleteNumberEdit = nullptr;
    QPushButton* deleteButton = nullptr;
    QLineEdit* extractCountEdit = nullptr;
    QPushButton* extractButton = nullptr;
    QPushButton* axisButton = nullptr;
    QCheckBox* preferUnpopularCheck = nullptr;
};

} // namespace tsumugi::ui
