#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class QTableView;
#include <vector>

namespace tsumugi::ui {

// A report-style list's rows of texts, read by a QTableView. Whole rows are replaced at
// once, which is all the lists of the analysis windows do.
class CTextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CTextTableModel(const QStringList& headers, Qt::Alignment alignment, QObject* parent = nullptr);

    // The headers as a screen reader hears them, where they differ from the shown ones.
    void setAccessibleHeaders(const QStringList& headers) { m_accessibleHeaders = headers; }
    void setRows(std::vector<QStringList> rows);
    const std::vector<QStringList>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QStringList m_accessibleHeaders;
    Qt::Alignment m_alignment;
    std::vector<QStringList> m_rows;
};

// Full-row selection, grid lines, no row numbers, the given column widths.
void setUpReportList(QTableView* list, const std::vector<int>& widths);

} // namespace tsumugi::ui
