/*
 * Builds the three chart tabs of the analysis window from a stored copy of AnalysisChartData and
 * saves the visible one as a PNG file. showAnalysis stores the data and rebuilds every chart;
 * setSelectedNumber rebuilds only the count chart, where the chosen bar is highlighted, and the
 * gap chart of that number. Each build makes a new QChart with fresh axes and series and hands it
 * to its view instead of updating the old one. Nothing is drawn while the data is empty.
 */
#include "ui/analysis/analysis_charts.h"

#include "analysis/analysis_texts.h"
#include "common/files.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/font_units.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace tsumugi::ui {

namespace {

QString numberText(int n) {
    // Two digits with a leading zero: 7 gives "07", 43 stays "43".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The 43 numbers as categories, in a font small enough for all of them to show.
QBarCategoryAxis* numberAxis() {
    auto* axis = new QBarCategoryAxis;
    QStringList c;
    for (int n = 1; n <= 43; ++n)
        c << numberText(n);
    axis->append(c);
    // Three quarters of the windows' font: 9 px beside the usual 12.
    QFont font = axis->labelsFont();
    // With a 16 px application font the labels get 12 px; with 10 px the three quarters, 7, is
    // raised to the floor of 9.
    font.setPixelSize(std::max(9, QFontInfo(QApplication::font()).pixelSize() * 3 / 4));
    axis->setLabelsFont(font);
    return axis;
}

// A horizontal or vertical marker drawn over a category axis.
QLineSeries* marker(const QString& name, QPointF from, QPointF to, const QColor& colour) {
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(from);
    line->append(to);
    QPen pen(colour);
    pen.setWidth(2);
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    return line;
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// A count axis from 0 with whole-number ticks, whatever the largest count.
QValueAxis* countAxis(double top) {
    auto* axis = new QValueAxis;
    // About eight ticks: the step is the top divided by 8, rounded up and at least 1, and the
    // range ends one step past the steps needed. A top of 20 gives step 3, 7 + 1 = 8 steps, an
    // axis to 24; a top of 0 gives an axis to 1, so an all-zero chart keeps a height.
    const int step = std::max(1, static_cast<int>(std::ceil(top / 8.0)));
    const int steps = static_cast<int>(std::ceil(top / step)) + 1;
    axis->setRange(0, step * steps);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    // The series goes into the chart before its axes are attached, since Qt Charts attaches only a
    // series and axes already in the same chart; callers add the axes first.
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

CAnalysisChartsDialog::CAnalysisChartsDialog() : QDialog(nullptr) {
    setUpDialog(this, 0, qtext(ui_text::charts::Title));
    setObjectName(QStringLiteral("analysisCharts"));
    // Top-level window flags give it its own minimize, maximize and close buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    m_tabs = new QTabWidget(this);
    m_tabs->setAccessibleName(qtext(ui_text::charts::Title));
    const QString names[3] = {qtext(ui_text::charts::Count), qtext(ui_text::charts::GapTab),
                              qtext(ui_text::charts::CurrentGap)};
    for (int c = 0; c < 3; ++c) {
        m_views[c] = new QChartView(m_tabs);
        // Out of the Tab order: a picture says nothing to a screen reader; the analysis
        // list and the draw table hold its figures.
        m_views[c]->setFocusPolicy(Qt::NoFocus);
        m_views[c]->setObjectName(QStringLiteral("chart%1").arg(c));
        m_views[c]->setRenderHint(QPainter::Antialiasing);
        m_views[c]->setAccessibleName(names[c]);
        m_tabs->addTab(m_views[c], names[c]);
    }
    m_saveButton = new QPushButton(qtext(ui_text::charts::Save), this);
    m_saveButton->setObjectName(QStringLiteral("savePng"));
    m_saveButton->setAutoDefault(false);
    connect(m_saveButton, &QPushButton::clicked, this, &CAnalysisChartsDialog::onSave);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(CFontUnits(font()).size(QSize(1200, 600)));
    fitToScreen(this);
}

void CAnalysisChartsDialog::showAnalysis(const AnalysisChartData& data) {
    m_data = data;
    rebuild();
}

void CAnalysisChartsDialog::setSelectedNumber(int number) {
    // Anything outside 1..43 becomes 0, which the gap chart shows as its empty chart; the
    // current-gap chart does not depend on the selection and is left as it is.
    m_selected = number >= 1 && number <= 43 ? number : 0;
    if (!m_data.empty()) {
        buildCountChart();
        buildGapChart();
    }
}

void CAnalysisChartsDialog::rebuild() {
    if (m_data.empty())
        return;
    buildCountChart();
    buildGapChart();
    buildCurrentGapChart();
}

void CAnalysisChartsDialog::buildCountChart() {
    const double expected = m_data.expectedCount();
    QChart* chart = newChart(qtext(ui_text::charts::Count));
    auto* set = new QBarSet(qtext(ui_text::charts::Count));
    for (int k = 0; k < 43; ++k)
        *set << m_data.stats.m_count[static_cast<std::size_t>(k)];
    set->setSelectedColor(QColor(220, 40, 40));
    // selectBar takes a zero-based index, so number 5 is bar 4, drawn in the selected red.
    if (m_selected)
        set->selectBar(m_selected - 1);
    auto* bars = new QBarSeries;
    bars->append(set);
    QBarCategoryAxis* x = numberAxis();
    const int top = *std::max_element(m_data.stats.m_count.begin(), m_data.stats.m_count.end());
    // The axis also covers the expected count, so the marker stays inside when every count lies
    // below it.
    QValueAxis* y = countAxis(std::max<double>(top, expected));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, bars, x, y);
    attach(chart,
           marker(qtext(ui_text::charts::Expected).arg(expected, 0, 'f', 2), QPointF(-0.5, expected),
                  QPointF(42.5, expected), QColor(30, 120, 30)),
           x, y);
    m_views[CountChart]->setChart(chart);
}

void CAnalysisChartsDialog::buildGapChart() {
    const int k = m_selected - 1;
    // k is -1 with no selection; that and a number without a histogram both get the empty titled
    // chart.
    if (k < 0 || static_cast<std::size_t>(k) >= m_data.gapHistograms.size()) {
        m_views[GapChart]->setChart(newChart(qtext(ui_text::charts::GapNone)));
        return;
    }
    const GapHistogram& h = m_data.gapHistograms[static_cast<std::size_t>(k)];
    const double cycle = m_data.stats.m_cycle[static_cast<std::size_t>(k)];
    QChart* chart =
        newChart(qtext(ui_text::charts::GapTitle).arg(numberText(m_selected)).arg(cycle, 0, 'f', 2));
    // Gaps from 1 (0 only when a draw number repeats) to the largest seen under 100.
    int first = h[0] ? 0 : 1, last = 1;
    // If only gaps 3 and 9 were seen, categories run 1..9, empty gaps kept as zero bars so the
    // axis reads evenly.
    for (int g = 0; g < 100; ++g)
        if (h[static_cast<std::size_t>(g)])
            last = std::max(last, g);
    auto* set = new QBarSet(qtext(ui_text::charts::GapCount));
    QStringList categories;
    for (int g = first; g <= last; ++g) {
        *set << h[static_cast<std::size_t>(g)];
        categories << QString::number(g);
    }
    // Index 100 gathers every gap of 100 or more, shown as a last "100+" bar only when nonzero.
    if (h[100]) {
        *set << h[100];
        categories << QStringLiteral("100+");
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    const int top = *std::max_element(h.begin(), h.end());
    QValueAxis* y = countAxis(top);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, bars, x, y);
    if (cycle > 0) {
        // Category 0 stands for gap first, so the cycle is shifted by it: with first 1 and cycle
        // 7.30 the line stands at 6.30, just right of the bar for gap 7.
        const double at = cycle - first;
        attach(chart,
               marker(qtext(ui_text::charts::MeanCycle), QPointF(at, 0), QPointF(at, std::max(1, top) * 1.05),
                      QColor(220, 40, 40)),
               x, y);
    }
    m_views[GapChart]->setChart(chart);
}

void CAnalysisChartsDialog::buildCurrentGapChart() {
    QChart* chart = newChart(qtext(ui_text::charts::CurrentGap));
    auto* gaps = new QBarSet(qtext(ui_text::charts::CurrentGap));
    auto* cycles = new QBarSet(qtext(ui_text::charts::MeanCycle));
    // Starting at 1 keeps the axis from collapsing when every gap and cycle is 0.
    double top = 1;
    for (int k = 0; k < 43; ++k) {
        const double gap = m_data.currentGap(k);
        const double cycle = m_data.stats.m_cycle[static_cast<std::size_t>(k)];
        *gaps << gap;
        *cycles << cycle;
        top = std::max({top, gap, cycle});
    }
    auto* bars = new QBarSeries;
    // Two sets in one series put each number's current gap beside its mean cycle.
    bars->append(gaps);
    bars->append(cycles);
    QBarCategoryAxis* x = numberAxis();
    QValueAxis* y = countAxis(top);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, bars, x, y);
    m_views[CurrentGapChart]->setChart(chart);
}

bool CAnalysisChartsDialog::saveChart(int chart, const QString& path) {
    // Made in memory, then saved as every file is (the old file stays whole on a failure).
    const QPixmap picture = m_views[chart]->grab();
    QBuffer png;
    bool ok = png.open(QIODevice::WriteOnly) && picture.save(&png, "PNG");
    if (ok) {
        try {
            const QByteArray& bytes = png.data();
            writeFileAtomically(std::filesystem::path(path.toStdU16String()),
                                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        } catch (const FileError&) {
            // A failed write counts like a failed encoding: one warning below, and false returned.
            ok = false;
        }
    }
    if (!ok)
        warningBox(this, qtext(analysis_text::ExportFailed));
    return ok;
}

void CAnalysisChartsDialog::onSave() {
    const QString path = CFileDialogs::current().exportFileName(
        this, qtext(ui_text::charts::Save), qtext(ui_text::charts::PngFilter), QStringLiteral("png"));
    // An empty path means the file dialog was cancelled; the tab index matches the chart constants
    // because the tabs were added in that order.
    if (!path.isEmpty())
        saveChart(m_tabs->currentIndex(), path);
}

} // namespace tsumugi::ui
