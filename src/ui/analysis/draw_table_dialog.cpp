/*
 * Shows the stored draws as a table whose cells are built on demand from DrawTableRow values; the
 * dialog copies the draws, builds the rows once, keeps the list sized to the window and emits
 * closed() a single time however it is dismissed.
 */
#include "ui/analysis/draw_table_dialog.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/text_table_model.h"
#include "ui/kit/ui_texts.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace tsumugi::ui {

// Cells are made when shown, so thousands of draws open at once.
class CDrawTableModel : public QAbstractTableModel {
public:
    // The rows are taken by value and moved in, so the model owns them and never reads a store.
    CDrawTableModel(std::vector<DrawTableRow> rows, QObject* parent)
        : QAbstractTableModel(parent), m_rows(std::move(rows)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: a valid parent would be a cell, and cells have no children.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : DrawTableColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // A row past the end returns an empty value rather than indexing out of the vector.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(
                drawTableCell(m_rows[static_cast<std::size_t>(index.row())], index.column()));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        if (role == Qt::AccessibleTextRole)
            return accessibleText(m_rows[static_cast<std::size_t>(index.row())], index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= DrawTableColumnCount)
            return {};
        if (role == Qt::DisplayRole)
            return section == 0 ? qtext(ui_text::common::DrawColumn)
                                : QStringLiteral("%1").arg(section, 2, 10, QLatin1Char('0'));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }

private:
    // A screen reader reads the cell's meaning rather than its mark.
    static QString accessibleText(const DrawTableRow& row, int column) {
        const QString draw = QString::fromStdString(row.drawNumber);
        if (column == 0)
            return qtext(ui_text::common::DrawTableDraw).arg(draw);
        const QString number = QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0'));
        const char* meaning = ui_text::common::DrawTableNone;
        // The bonus is tested first; otherwise bit column − 1 of mainMask marks a main number, so
        // column 1 is bit 0 and column 43 is bit 42.
        if (row.bonus == column)
            meaning = ui_text::common::DrawTableBonus;
        else if (row.mainMask & (std::uint64_t{1} << (column - 1)))
            meaning = ui_text::common::DrawTableMain;
        return qtext(meaning).arg(draw, number);
    }

    std::vector<DrawTableRow> m_rows;
};

CDrawTableDialog::CDrawTableDialog(const CDrawDatabase& draws) : QDialog(nullptr) {
    // Copied before the model below is built, since the rows are made from m_draws and not from
    // the caller's store.
    for (std::size_t k = 0; k < 8; ++k)
        *m_draws.textArrays()[k] = *draws.textArrays()[k];
    setUpDialog(this, ids::dlg::DrawTable, qtext(ui_text::common::DrawTable));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    m_model = new CDrawTableModel(drawTableRows(m_draws), this);
    m_list = new QTableView(this);
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_list->setTabKeyNavigation(false);
    m_list->setObjectName(controlName(ids::drawTable::List));
    m_list->setAccessibleName(qtext(ui_text::common::DrawTable));
    m_list->setModel(m_model);
    std::vector<int> widths(DrawTableColumnCount, 28);
    widths[0] = 55;
    setUpReportList(m_list, widths);
    m_list->setGeometry(8, 8, 55 + 43 * 28 + 20, 560);
    // The window leaves an 8-pixel margin on each side of the list, the same margin resizeEvent
    // keeps on the right and bottom.
    resize(m_list->width() + 16, m_list->height() + 16);
    placeInFontUnits(this);
    // The latest draws are the ones looked at.
    m_list->scrollToBottom();
}

CDrawTableDialog::~CDrawTableDialog() = default;

void CDrawTableDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The list keeps its corner and follows the window's right and bottom edges.
    if (m_list) {
        const QPoint corner = m_list->pos();
        // The size is clamped at zero, so a window narrower than the list's corner plus the
        // 8-pixel margin gives an empty list rather than a negative size.
        m_list->resize(std::max(0, width() - 8 - corner.x()), std::max(0, height() - 8 - corner.y()));
    }
}

// Escape and the close box both end here (the close box through reject()).
void CDrawTableDialog::done(int result) {
    QDialog::done(result);
    // The flag keeps closed() to one emission even if done() runs again, as both Escape and
    // reject() lead here.
    if (!m_closed) {
        m_closed = true;
        emit closed();
    }
}

} // namespace tsumugi::ui
