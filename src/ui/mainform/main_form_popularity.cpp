// The popularity of the tickets in the pattern pane: marks on the lines of popular and
// unpopular tickets, and the ticket at the cursor in the pane's description. The figures
// are the core's; a model that cannot be read leaves the pane without marks.
#include "popularity/popularity_texts.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ui_texts.h"
#include "ui/mainform/main_form.h"
#include "ui/mainform/pattern_panel.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace tsumugi::ui {

namespace {

// Beyond this many lines the marks would cost more than they tell.
constexpr std::size_t MostMarkedLines = 5000;

QString twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

} // namespace

std::shared_ptr<const PopularityModel> CMainForm::popularityModel() {
    // A file that could not be used is tried again next time: the user may have put it
    // in place meanwhile.
    if (!m_popularity) {
        auto model = readPopularityModel(popularityModelFile(m_dataFolders));
        m_popularityMessage.clear();
        if (model.ok())
            m_popularity = std::make_shared<const PopularityModel>(std::move(model).value());
        else
            m_popularityMessage = model.message();
        // The option says what it changes, and on what the model stands.
        m_patternPanel->preferUnpopularCheck->setToolTip(
            qtext(popularity_text::PreferUnpopular) + QLatin1Char('\n') +
            qtext(popularity_text::Explanation) + QLatin1Char('\n') +
            QString::fromStdString(m_popularity ? popularityModelSummary(*m_popularity)
                                                : m_popularityMessage));
    }
    return m_popularity;
}

void CMainForm::reloadPopularityModel() {
    m_popularity.reset();
    m_popularityMessage.clear();
    showPopularityMarks();
}

void CMainForm::showPopularityMarks() {
    QPlainTextEdit* pane = m_patternPanel->pane;
    pane->setExtraSelections({});
    const std::shared_ptr<const PopularityModel> model = popularityModel();
    const PatternList& patterns = m_doc.m_patterns;
    if (!model || patterns.empty()) {
        pane->setToolTip(model ? QString() : QString::fromStdString(m_popularityMessage));
        return;
    }
    pane->setToolTip(qtext(ui_text::popularity::Marks) + QLatin1Char('\n') +
                     qtext(popularity_text::PreferUnpopular) + QLatin1Char('\n') +
                     qtext(popularity_text::Explanation) + QLatin1Char('\n') +
                     QString::fromStdString(popularityModelSummary(*model)));
    if (patterns.size() <= MostMarkedLines &&
        static_cast<std::size_t>(pane->document()->blockCount()) >= patterns.size()) {
        QList<QTextEdit::ExtraSelection> marks;
        QTextBlock block = pane->document()->firstBlock();
        for (const Pattern& p : patterns) {
            const PopularityTint tint = popularityTint(ticketPopularity(*model, p));
            if (tint != PopularityTint::None) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(block);
                mark.format.setBackground(tint == PopularityTint::Popular ? QColor(255, 226, 226)
                                                                          : QColor(222, 236, 255));
                mark.format.setProperty(QTextFormat::FullWidthSelection, true);
                marks.append(mark);
            }
            block = block.next();
        }
        pane->setExtraSelections(marks);
    }
    showCursorPopularity();
}

void CMainForm::showCursorPopularity() {
    QPlainTextEdit* pane = m_patternPanel->pane;
    const std::shared_ptr<const PopularityModel> model = m_popularity;
    const PatternList& patterns = m_doc.m_patterns;
    const auto line = static_cast<std::size_t>(pane->textCursor().blockNumber());
    if (!model || m_form.pane != PaneContent::Patterns || line >= patterns.size()) {
        pane->setAccessibleDescription(QString());
        pane->setProperty("tsumugiSpokenLine", QVariant());
        return;
    }
    const double mean = summarizeListPopularity(*model, patterns).meanPopularity;
    const PayoutRatio payout = payoutRatio(*model, patterns[line], 4);
    const QString popularity =
        qtext(ui_text::popularity::AtCursor)
            .arg(line + 1)
            .arg(twoDecimals(ticketPopularity(*model, patterns[line])), twoDecimals(mean),
                 twoDecimals(payout.ratio), twoDecimals(payout.low), twoDecimals(payout.high));
    pane->setAccessibleDescription(popularity);
    // The caret moved to another ticket by the keys: the reader hears the ticket with its
    // popularity (a line of its own would be cut short by the announcement).
    const QVariant spoken = pane->property("tsumugiSpokenLine");
    pane->setProperty("tsumugiSpokenLine", static_cast<qulonglong>(line));
    if (pane->hasFocus() && (!spoken.isValid() || spoken.toULongLong() != line))
        announce(
            pane,
            qtext(ui_text::announce::TicketAndPopularity).arg(pane->textCursor().block().text(), popularity));
}

} // namespace tsumugi::ui
