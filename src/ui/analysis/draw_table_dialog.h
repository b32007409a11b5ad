#pragma once

#include "analysis/draw_table.h"

#include <QDialog>
#include <vector>

class QTableView;

namespace tsumugi::ui {

class CDrawTableModel;

// "出目表": one row per stored draw, a column per number with "●" for the main numbers
// and "B" for the bonus. A window of its own, resizable and maximisable; it tells the
// analysis dialog when it closes.
class CDrawTableDialog : public QDialog {
    Q_OBJECT
public:
    // The draws' eight text arrays are copied; the store may change afterwards.
    explicit CDrawTableDialog(const CDrawDatabase& draws);
    ~CDrawTableDialog() override;

    QTableView* list() const { return m_list; }

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    CDrawDatabase m_draws;
    CDrawTableModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    bool m_closed = false;
};

} // namespace tsumugi::ui
