/*
 * Edits a copy of the print settings that the caller reads back after OK. showValues writes the
 * held settings into the controls, and takeValues reads them back with range checks. OK and the
 * preview button both go through takeValues, so neither acts on values that fail to read. The
 * preview itself is left to a handler the caller sets, which receives the edited settings. The
 * constructor places controls at pixel positions, then moves the groups down to fit the real
 * height of their titles.
 */
#include "ui/printing/print_setting_dialog.h"

#include "output/print_settings.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace tsumugi::ui {

namespace {

QLabel* addLabel(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(geometry);
    return label;
}

// An edit with its up-down control beside it.
QLineEdit* addSpinEdit(QWidget* parent, int editId, int spinId, const QRect& geometry, SettingRange range,
                       bool digitsOnly) {
    QLineEdit* edit = nullptr;
    // Digits-only edits serve the counts; the offset edits get a plain edit here and a signed
    // validator in the constructor.
    if (digitsOnly) {
        edit = addDigitsEdit(parent, editId, geometry);
    } else {
        edit = new QLineEdit(parent);
        edit->setObjectName(controlName(editId));
        edit->setGeometry(geometry);
    }
    edit->setAlignment(Qt::AlignRight);
    auto* spin = new CUpDown(edit, parent);
    spin->setObjectName(controlName(spinId));
    spin->setGeometry(geometry.right() + 1, geometry.top(), 16, geometry.height());
    spin->setRange(range.low, range.high);
    return edit;
}

// The controls were placed for a title 20 pixels high; a taller title (the Japanese face)
// moves them down, and the group grows by as much. Returns the group's bottom edge.
int fitBelowTitle(QGroupBox* group) {
    constexpr int placedTop = 20;
    const int top = group->contentsRect().top() + 3;
    // contentsRect().top() plus 3 is where the first row can start below the real title. If that
    // gives 26, every direct child moves down 6 and the group grows by 6; a result of 20 or less
    // moves nothing.
    const int shift = std::max(0, top - placedTop);
    // The up-downs and labels from the helpers are parented to the group too, so they are direct
    // children and move with their edits.
    for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->move(control->x(), control->y() + shift);
    group->resize(group->width(), group->height() + shift);
    // bottom() is top plus height minus 1, the last pixel row inside the group.
    return group->geometry().bottom();
}

} // namespace

CPrintSettingDialog::CPrintSettingDialog(const PrintSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    namespace t = ui_text::printing;
    setUpDialog(this, ids::dlg::PrintSettings, qtext(t::PrintSettingsTitle));

    auto* orientation = new QGroupBox(qtext(t::SheetOrientationGroup), this);
    orientation->setGeometry(12, 8, 416, 52);
    m_portrait = new QRadioButton(qtext(t::Portrait), orientation);
    m_portrait->setObjectName(controlName(ids::printSettings::Portrait));
    m_portrait->setGeometry(16, 22, 80, 22);
    m_landscape = new QRadioButton(qtext(t::Landscape), orientation);
    m_landscape->setObjectName(controlName(ids::printSettings::Landscape));
    m_landscape->setGeometry(110, 22, 80, 22);
    auto* orientations = new QButtonGroup(this);
    orientations->addButton(m_portrait);
    orientations->addButton(m_landscape);

    auto* position = new QGroupBox(qtext(t::PositionGroup), this);
    position->setGeometry(12, 68, 416, 128);
    addLabel(position, qtext(t::OffsetXLabel), QRect(12, 20, 300, 22));
    m_offsetX = addSpinEdit(position, ids::printSettings::OffsetXEdit, ids::printSettings::OffsetXSpin,
                            QRect(320, 20, 60, 22), OffsetXRange, false);
    addLabel(position, qtext(t::OffsetXNote), QRect(24, 42, 300, 18));
    addLabel(position, qtext(t::OffsetYLabel), QRect(12, 72, 300, 22));
    m_offsetY = addSpinEdit(position, ids::printSettings::OffsetYEdit, ids::printSettings::OffsetYSpin,
                            QRect(320, 72, 60, 22), OffsetYRange, false);
    addLabel(position, qtext(t::OffsetYNote), QRect(24, 94, 300, 18));
    // Offsets may be negative: a sign, then digits.
    for (QLineEdit* edit : {m_offsetX, m_offsetY})
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*")), edit));

    auto* options = new QGroupBox(qtext(t::OptionsGroup), this);
    options->setGeometry(12, 204, 416, 112);
    m_unitMark = new QCheckBox(qtext(t::PrintUnitMark), options);
    m_unitMark->setObjectName(controlName(ids::printSettings::UnitMarkCheck));
    m_unitMark->setGeometry(12, 20, 220, 22);
    m_unitCount = addSpinEdit(options, ids::printSettings::UnitCountEdit, ids::printSettings::UnitCountSpin,
                              QRect(240, 20, 40, 22), UnitCountRange, true);
    m_continuationMark = new QCheckBox(qtext(t::PrintContinuationMark), options);
    m_continuationMark->setObjectName(controlName(ids::printSettings::ContinuationMarkCheck));
    m_continuationMark->setGeometry(12, 48, 220, 22);
    m_continuationCount = addSpinEdit(options, ids::printSettings::ContinuationCountEdit,
                                      ids::printSettings::ContinuationCountSpin, QRect(240, 48, 40, 22),
                                      ContinuationCountRange, true);
    m_index = new QCheckBox(qtext(t::PrintIndex), options);
    m_index->setObjectName(controlName(ids::printSettings::IndexCheck));
    m_index->setGeometry(12, 76, 390, 22);

    // The groups one below the other, 8 pixels apart, whatever their titles took.
    int bottom = fitBelowTitle(orientation);
    // Each group starts 9 below the inclusive bottom of the group above, which leaves 8 clear
    // pixels, and is then fitted to its own title.
    for (QGroupBox* group : {position, options}) {
        group->move(group->x(), bottom + 9);
        bottom = fitBelowTitle(group);
    }
    // The buttons go 13 below the last group but never above 328, the row they were laid out for;
    // the dialog height then follows as buttonsTop plus 38.
    const int buttonsTop = std::max(328, bottom + 13);

    auto* restore = addDialogButton(this, ids::printSettings::RestoreDefaults, qtext(t::RestoreDefaults),
                                    QRect(12, buttonsTop, 120, 26));
    connect(restore, &QPushButton::clicked, this, &CPrintSettingDialog::onRestoreDefaults);
    auto* preview =
        addDialogButton(this, ids::printSettings::Preview, qtext(t::Preview), QRect(140, buttonsTop, 90, 26));
    connect(preview, &QPushButton::clicked, this, &CPrintSettingDialog::onPreview);
    addDialogButton(this, ids::button::Ok, qtext(t::Ok), QRect(244, buttonsTop, 90, 26));
    addDialogButton(this, ids::button::Cancel, qtext(t::Cancel), QRect(338, buttonsTop, 90, 26));

    setFixedSize(440, buttonsTop + 38);
    placeInFontUnits(this);
    showValues();
}

void CPrintSettingDialog::showValues() {
    // An orientation value other than 0 or 1 leaves both radio buttons unchecked.
    m_portrait->setChecked(m_settings.sheetOrientation == 0);
    m_landscape->setChecked(m_settings.sheetOrientation == 1);
    m_offsetX->setText(QString::number(m_settings.offsetX));
    m_offsetY->setText(QString::number(m_settings.offsetY));
    m_unitMark->setChecked(m_settings.printUnitMark != 0);
    m_unitCount->setText(QString::number(m_settings.unitCount));
    m_continuationMark->setChecked(m_settings.printContinuationMark != 0);
    m_continuationCount->setText(QString::number(m_settings.continuationCount));
    m_index->setChecked(m_settings.printIndex != 0);
}

// Orientation is taken at once, and the values are then read in order. The mark flags are copied
// only when both offsets read, and the index flag only when every read succeeded, so after a
// failed offset the flags keep their old values. Returns false when any read failed.
bool CPrintSettingDialog::takeValues() {
    CValueReader reader(this);
    m_settings.sheetOrientation = m_landscape->isChecked() ? 1 : 0;
    reader.integer(m_offsetX, m_settings.offsetX, OffsetXRange.low, OffsetXRange.high);
    reader.integer(m_offsetY, m_settings.offsetY, OffsetYRange.low, OffsetYRange.high);
    if (reader.ok()) {
        m_settings.printUnitMark = m_unitMark->isChecked() ? 1 : 0;
        m_settings.printContinuationMark = m_continuationMark->isChecked() ? 1 : 0;
    }
    reader.integer(m_unitCount, m_settings.unitCount, UnitCountRange.low, UnitCountRange.high);
    reader.integer(m_continuationCount, m_settings.continuationCount, ContinuationCountRange.low,
                   ContinuationCountRange.high);
    if (reader.ok())
        m_settings.printIndex = m_index->isChecked() ? 1 : 0;
    return reader.ok();
}

void CPrintSettingDialog::onRestoreDefaults() {
    // The pitch adjustments go back to 0 too, though the dialog does not show them.
    m_settings = PrintSettings{};
    showValues();
}

void CPrintSettingDialog::onPreview() {
    // Without a handler set, the button only reads the values into the held settings.
    if (takeValues() && m_preview)
        m_preview(m_settings);
}

// OK closes only when every value reads within its range; otherwise the dialog stays open with the
// user's edits.
void CPrintSettingDialog::accept() {
    if (takeValues())
        QDialog::accept();
}

} // namespace tsumugi::ui
