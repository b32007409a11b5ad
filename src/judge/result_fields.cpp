/*
 * Keeps the result form's prize and amount fields consistent. Prize texts are checked against each
 * rank's limit by comparing digit strings. Texts from outside that are over a limit or negative
 * are emptied. Won amounts per rank, and their total, come from the prizes and winner counts and
 * are grouped by thousands. The resets empty the document's fields and then recompute the amounts,
 * which also marks the document modified.
 */
#include "judge/result_fields.h"

#include "common/textnum.h"
#include "judge/judge_texts.h"
#include "judge/judgement.h"

namespace tsumugi {

namespace {

// Only commas are removed; any other character stays, so the caller's digit check still sees it.
std::string withoutCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',')
            out += c;
    return out;
}

} // namespace

std::string groupThousands(std::string_view digits) {
    // A sign stays in front of the groups: "-100000" -> "-100,000".
    std::string out;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        out += digits.front();
        digits.remove_prefix(1);
    }
    if (digits.size() <= 3)
        return out.append(digits);
    out.reserve(out.size() + digits.size() + digits.size() / 3);
    // lead is the number of digits before the first comma, 0 meaning a full group: "1234567" has
    // lead 1 and takes commas before indices 1 and 4, giving "1,234,567"; "123456" takes one
    // before index 3.
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0 && i >= lead)
            out += ',';
        out += digits[i];
    }
    return out;
}

bool isAcceptablePrizeText(int rank, std::string_view text) {
    const std::string plain = withoutCommas(text);
    for (char c : plain)
        if (c < '0' || c > '9')
            return false;
    // Compare digit strings so that a long run of digits cannot overflow.
    std::size_t first = plain.find_first_not_of('0');
    // An empty or all-zero text is worth 0, which every rank accepts.
    if (first == std::string::npos)
        return true;
    const std::string significant = plain.substr(first);
    // rank must be 1 to 5, as it indexes PrizeLimit. For rank 5 the limit is "10000": "10,001" has
    // as many digits and sorts above it, so it fails; "9,999" is shorter and passes.
    const std::string limit = std::to_string(PrizeLimit[static_cast<std::size_t>(rank - 1)]);
    if (significant.size() != limit.size())
        return significant.size() < limit.size();
    return significant <= limit;
}

bool exceedsPrizeLimit(int rank, std::string_view text) {
    std::string plain = withoutCommas(text);
    // A negative amount ("-150,000,000") is no prize, as a typed one is refused.
    if (plain.size() > 1 && plain.front() == '-' &&
        plain.find_first_not_of("0123456789", 1) == std::string::npos)
        return true;
    // Commas are dropped first, so "-150,000,000" is seen as a minus followed by digits; a lone
    // "-" is neither and passes.
    if (plain.empty() || plain.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return !isAcceptablePrizeText(rank, plain);
}

int refuseOversizedPrizes(std::array<std::string, 5>& prizeTexts) {
    int refused = 0;
    for (std::size_t k = 0; k < prizeTexts.size(); ++k) {
        if (exceedsPrizeLimit(static_cast<int>(k) + 1, prizeTexts[k])) {
            prizeTexts[k].clear();
            ++refused;
        }
    }
    return refused;
}

std::array<std::string, 6> computeWinAmounts(const std::array<std::string, 5>& prizeTexts,
                                             const std::array<std::int32_t, 5>& winnerCounts) {
    std::array<std::string, 6> amounts;
    std::int64_t total = 0;
    bool totalKnown = true;
    for (std::size_t k = 0; k < 5; ++k) {
        // A rank won whose prize was left empty: 5等 pays its fixed prize, any other rank an
        // amount not known yet.
        if (winnerCounts[k] > 0 && prizeTexts[k].find_first_not_of(' ') == std::string::npos) {
            if (k == 4) {
                const std::int64_t amount = FifthPrize * winnerCounts[k];
                total += amount;
                amounts[k] = groupThousands(std::to_string(amount));
            } else {
                amounts[k] = judge_text::UnknownAmount;
                totalKnown = false;
            }
            continue;
        }
        // A rank nobody won still goes through here with whatever text it has; multiplied by 0
        // winners, its amount is 0.
        std::int64_t prize = atoi64Rule(withoutCommas(prizeTexts[k]));
        if (prize < 0 || prize > PrizeLimit[k])
            prize = 0;
        // Within the limits the largest total, every rank's limit times 2^31 winners, is
        // about 1.6e18: it fits in 64 bits.
        const std::int64_t amount = prize * winnerCounts[k];
        total += amount;
        amounts[k] = groupThousands(std::to_string(amount));
    }
    amounts[5] = totalKnown ? groupThousands(std::to_string(total)) : std::string(judge_text::UnknownAmount);
    return amounts;
}

void recomputeWinAmounts(CDocument& doc) {
    doc.m_winAmountText = computeWinAmounts(doc.m_prizeAmountText, doc.m_winnerCount);
    doc.setModified();
}

void resetResult(CDocument& doc) {
    doc.m_prizeRanks.clear();
    doc.m_resultText.clear();
    for (auto& text : doc.m_winningNumberText)
        text.clear();
    doc.m_bonusNumberText.clear();
    for (auto& text : doc.m_prizeAmountText)
        text.clear();
    doc.m_winnerCount.fill(0);
    // The amounts are not cleared but recomputed from the zeroed counts, which gives "0"
    // everywhere and marks the document modified.
    recomputeWinAmounts(doc);
}

void resetForm(CDocument& doc) {
    doc.m_patterns.clear();
    doc.m_patternText.clear();
    doc.m_resultText.clear();
    doc.m_numberChecked.fill(0);
    doc.m_selectCount = 6;
    doc.m_reductionLevel = 0;
    doc.m_generationMode = Xto6;
    doc.m_groupSelectCount = 6;
    doc.m_setCount = 1;
    doc.m_countBefore = 0;
    doc.m_countAfter = 0;
    // resetResult clears the result fields and recomputes the amounts; neither step touches the
    // draw number.
    resetResult(doc);
}

} // namespace tsumugi
