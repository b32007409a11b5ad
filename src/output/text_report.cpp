/*
 * Builds the 購入パターンリスト and 結果 text reports from the judgement fields and the pattern list, then
 * encodes them and writes them to a file. A report is a list of string parts: each builder pushes
 * a blank line, the title, then its body parts. encodeTextReport joins the parts, turns each LF
 * into CR LF and converts the text to CP932. writeTextReport turns file and memory failures into a
 * refusal carrying the export message.
 */
#include "output/text_report.h"

#include "common/files.h"
#include "common/sjis.h"
#include "judge/judge_texts.h"
#include "judge/result_fields.h"
#include "output/output_texts.h"

#include <cstdio>

namespace tsumugi {

namespace {

// An amount and its unit; one not known stands alone.
std::string withYen(const std::string& amount) {
    // An amount equal to judge_text::UnknownAmount gets no yen suffix.
    return amount == judge_text::UnknownAmount ? amount : amount + output_text::YenSuffix;
}

// "%05d:  " then "[%02d] " per number, then "\n": the pattern pane's line.
void appendPatternLine(std::string& text, std::size_t position, const Pattern& p) {
    char buffer[32];
    // Positions are 1-based and padded to five digits: position 7 holding 3 and 15 gives "00007:
    // [03] [15] ". A six-number line is 8 + 30 + 1 = 39 characters.
    std::snprintf(buffer, sizeof buffer, "%05zu:  ", position);
    text += buffer;
    for (std::int32_t n : p.numbers()) {
        std::snprintf(buffer, sizeof buffer, "[%02d] ", static_cast<int>(n));
        text += buffer;
    }
    text += "\n";
}

} // namespace

// Copies only the fields the reports read, as the document stored them.
ReportFields reportFieldsOf(const CDocument& doc) {
    ReportFields f;
    f.drawNumberText = doc.m_drawNumberText;
    f.winningNumberText = doc.m_winningNumberText;
    f.bonusNumberText = doc.m_bonusNumberText;
    f.prizeAmountText = doc.m_prizeAmountText;
    f.winnerCount = doc.m_winnerCount;
    f.winAmountText = doc.m_winAmountText;
    return f;
}

TextReport buildPatternListReport(const ReportFields& fields, const PatternList& patterns) {
    TextReport report;
    report.push_back("\n");
    report.push_back(output_text::TitlePrefix + fields.drawNumberText + output_text::PatternListTitleSuffix);
    std::string body =
        output_text::PatternCountPrefix + std::to_string(patterns.size()) +
        output_text::PurchaseAmountPrefix +
        groupThousands(std::to_string(static_cast<unsigned long long>(patterns.size()) * 200)) +
        output_text::YenSuffix + "\n\n";
    // 39 matches the length of a six-number line, so appending the lines usually needs no
    // reallocation.
    body.reserve(body.size() + patterns.size() * 39);
    for (std::size_t i = 0; i < patterns.size(); ++i)
        appendPatternLine(body, i + 1, patterns[i]);
    report.push_back(std::move(body));
    return report;
}

TextReport buildResultReport(const ReportFields& f, const PatternList& patterns,
                             const NumberList& prizeRanks) {
    TextReport report;
    report.push_back("\n");
    report.push_back(output_text::TitlePrefix + f.drawNumberText + output_text::ResultTitleSuffix);

    std::string numbers = output_text::WinningMainPrefix;
    // The six winning-number texts are copied as typed, each in brackets and separated by spaces,
    // such as "[01] [12]".
    for (std::size_t i = 0; i < 6; ++i)
        numbers += (i ? " [" : "[") + f.winningNumberText[i] + "]";
    numbers += output_text::WinningBonusPrefix + f.bonusNumberText + "]\n\n";
    report.push_back(std::move(numbers));

    std::string table = output_text::AmountsHeading;
    for (std::size_t k = 0; k < 5; ++k)
        table += output_text::AmountIndent + std::to_string(k + 1) + output_text::RankSuffix +
                 f.prizeAmountText[k] + output_text::AmountTimes + std::to_string(f.winnerCount[k]) +
                 output_text::AmountEquals + withYen(f.winAmountText[k]) + "\n";
    // Index 5 of winAmountText is the total, not a rank.
    table += output_text::TotalPrefix + withYen(f.winAmountText[5]) + "\n\n";
    report.push_back(std::move(table));

    std::string winners;
    // With no judgement the winners part stays empty but is still pushed, so the report always has
    // the same number of parts.
    if (!prizeRanks.empty()) {
        for (std::int32_t rank = 1; rank <= 5; ++rank) {
            winners += "\n<" + std::to_string(rank) + output_text::RankHeadingSuffix + "\n";
            bool any = false;
            for (std::size_t i = 0; i < patterns.size(); ++i) {
                // A pattern past the end of the ranks was added after the judgement.
                if (i >= prizeRanks.size() || prizeRanks[i] != rank)
                    continue;
                // Positions use i + 1, the same numbering as the pattern list report.
                appendPatternLine(winners, i + 1, patterns[i]);
                any = true;
            }
            if (!any)
                winners += std::string(output_text::NoTickets) + "\n";
        }
    }
    report.push_back(std::move(winners));
    return report;
}

std::string encodeTextReport(const TextReport& report) {
    std::string text;
    for (const std::string& part : report)
        for (char c : part) {
            if (c == '\n')
                text += '\r';
            text += c;
        }
    // Line ends are converted before the encoding step, so the inserted CR bytes pass through it.
    return utf8ToCp932(text);
}

Outcome<void> writeTextReport(const std::filesystem::path& path, const TextReport& report) {
    try {
        // Encoding is inside the try, so running out of memory while building the bytes is refused
        // like a failed write.
        const std::string bytes = encodeTextReport(report);
        writeFileAtomically(path, [&](std::ostream& out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
    } catch (const FileError&) {
        // Both caught kinds give the same export message; any other exception propagates.
        return Refusal{output_text::ExportFailed};
    } catch (const std::bad_alloc&) {
        return Refusal{output_text::ExportFailed};
    }
    return {};
}

} // namespace tsumugi
