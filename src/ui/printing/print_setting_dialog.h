#pragma once

#include "common/records.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tsumugi::ui {

class CUpDown;

// "印刷設定": the sheet's orientation, the shift of the whole print and the optional
// marks. Holds a copy of all ten settings; the caller takes them back on OK.
class CPrintSettingDialog : public QDialog {
    Q_OBJECT
public:
    explicit CPrintSettingDialog(const PrintSettings& settings, QWidget* parent = nullptr);

    const PrintSettings& settings() const { return m_settings; }
    // Called with the values being edited when プレビュー is pressed and they are valid.
    void setPreviewHandler(std::function<void(const PrintSettings&)> handler) {
        m_preview = std::move(handler);
    }

    void accept() override;

private:
    void showValues();
    bool takeValues();
    void onRestoreDefaults();
    void onPreview();

    PrintSettings m_settings;
    std::function<void(const PrintSettings&)> m_preview;

    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QLineEdit* m_offsetX = nullptr;
    QLineEdit* m_offsetY = nullptr;
    QCheckBox* m_unitMark = nullptr;
    QLineEdit* m_unitCount = nullptr;
    QCheckBox* m_continuationMark = nullptr;
    QLineEdit* m_continuationCount = nullptr;
    QCheckBox* m_index = nullptr;
};

} // namespace tsumugi::ui
