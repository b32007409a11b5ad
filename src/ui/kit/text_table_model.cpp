/*
 * Serves rows of strings to table views, and sets up a table view as a read-only report list.
 * setRows replaces every row inside a model reset, so views reload the whole table rather than
 * tracking single changes. The column count comes from the headers, not from the rows: short rows
 * show blanks, and cells past the last header are never asked for.
 */
#include "ui/kit/text_table_model.h"

#include <QHeaderView>
#include <QTableView>

namespace tsumugi::ui {

CTextTableModel::CTextTableModel(const QStringList& headers, Qt::Alignment alignment, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers), m_alignment(alignment) {}

void CTextTableModel::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int CTextTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell's child, and a flat table has none, so both counts are zero
    // there.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CTextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant CTextTableModel::data(const QModelIndex& index, int role) const {
    // Rows past the end return an empty variant, which guards the vector index below.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole) {
        const QStringList& row = m_rows[static_cast<std::size_t>(index.row())];
        // A row shorter than the headers shows empty text in the cells it lacks.
        return index.column() < row.size() ? row.at(index.column()) : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignment | Qt::AlignVCenter);
    return {};
}

QVariant CTextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the header list get an empty variant.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers.at(section);
    if (role == Qt::AccessibleTextRole)
        return section < m_accessibleHeaders.size() ? m_accessibleHeaders.at(section) : m_headers.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignment | Qt::AlignVCenter);
    return {};
}

void setUpReportList(QTableView* list, const std::vector<int>& widths) {
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    // Rows are a fixed 20 pixels high, with the row-number column hidden.
    list->verticalHeader()->setDefaultSectionSize(20);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The narrow number columns of the draw table are narrower than the style's default minimum.
    list->horizontalHeader()->setMinimumSectionSize(16);
    // Column c gets widths[c]; columns past the end of the list keep their default width.
    for (std::size_t c = 0; c < widths.size(); ++c)
        list->setColumnWidth(static_cast<int>(c), widths[c]);
}

} // namespace tsumugi::ui
