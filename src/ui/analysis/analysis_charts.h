#pragma once

#include "analysis/chart_data.h"

#include <QDialog>

class QChart;
class QChartView;
class QPushButton;
class QTabWidget;

namespace tsumugi::ui {

// Three charts of the last analysis: each number's count against the count expected by
// chance, the gaps of the selected number, and every number's current gap beside its
// mean cycle. They follow each new analysis and the number selected in the list.
class CAnalysisChartsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int CountChart = 0;
    static constexpr int GapChart = 1;
    static constexpr int CurrentGapChart = 2;

    CAnalysisChartsDialog();

    void showAnalysis(const AnalysisChartData& data);
    // 1..43, or 0 for none.
    void setSelectedNumber(int number);
    int selectedNumber() const { return m_selected; }

    QTabWidget* tabs() const { return m_tabs; }
    QChartView* chartView(int chart) const { return m_views[chart]; }
    // Saves the chart on show as a PNG file; false (after the warning) when it failed.
    bool saveChart(int chart, const QString& path);

private:
    void rebuild();
    void buildCountChart();
    void buildGapChart();
    void buildCurrentGapChart();
    void onSave();

    AnalysisChartData m_data;
    int m_selected = 0;
    QTabWidget* m_tabs = nullptr;
    QChartView* m_views[3] = {};
    QPushButton* m_saveButton = nullptr;
};

} // namespace tsumugi::ui
