/*
 * Ranks tickets against a draw and renders the result text from those ranks. A PreparedDraw is
 * built once per judgement, and a regular pattern against a regular draw is matched by one
 * popcount of the two masks; anything else falls back to comparing numbers pair by pair.
 * judgePatterns feeds the list to rankBlock in blocks, which writes one rank per pattern and adds
 * to the winner counts. renderResultText later reads those ranks back beside the same list.
 */
#include "judge/judgement.h"

#include "common/cpu_features.h"
#include "judge/judge_texts.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace tsumugi {

namespace {

// The winning numbers seen once per run: when they are six different values in 1..63
// a regular pattern is matched with one popcount.
struct PreparedDraw {
    WinningNumbers winning;
    std::uint64_t mask = 0;
    bool regular = true;
    bool bonusInMaskRange = false;
    std::uint64_t bonusBit = 0;

    // A main number outside 1..63, or one repeated, makes the draw irregular, so the popcount path
    // is never taken for it. The bonus gets a bit only inside 1..63; otherwise bonusBit stays 0
    // and matches no mask.
    explicit PreparedDraw(const WinningNumbers& w) : winning(w) {
        for (std::int32_t n : w.main) {
            if (n < 1 || n > 63) {
                regular = false;
                continue;
            }
            const std::uint64_t bit = std::uint64_t{1} << n;
            if (mask & bit)
                regular = false;
            mask |= bit;
        }
        bonusInMaskRange = w.bonus >= 1 && w.bonus <= 63;
        if (bonusInMaskRange)
            bonusBit = std::uint64_t{1} << w.bonus;
    }
};

// Counts index pairs, so a draw with a repeated main number counts a ticket's matching number once
// per repeat: against mains {1,1,2,3,4,5}, a ticket holding 1 gets two matches for it.
int matchesByPairs(const Pattern& p, const WinningNumbers& w) {
    int m = 0;
    for (int i = 0; i < 6; ++i)
        for (std::int32_t n : w.main)
            m += p[i] == n ? 1 : 0;
    return m;
}

bool holdsBonus(const Pattern& p, const PreparedDraw& d) {
    if (p.isRegular() && d.bonusInMaskRange)
        return (p.mask() & d.bonusBit) != 0;
    for (std::int32_t n : p.numbers())
        if (n == d.winning.bonus)
            return true;
    return false;
}

std::int32_t rankFromMatches(int m, const Pattern& p, const PreparedDraw& d) {
    switch (m) {
    case 6:
        return 1;
    case 5:
        return holdsBonus(p, d) ? 2 : 3;
    case 4:
        return 4;
    case 3:
        return 5;
    // Besides 0..2 matches, this also takes counts above 6, which the pair count can reach on a
    // draw with repeated numbers.
    default:
        return 0;
    }
}

std::int32_t rankPrepared(const Pattern& p, const PreparedDraw& d) {
    const int m =
        (p.isRegular() && d.regular) ? std::popcount(p.mask() & d.mask) : matchesByPairs(p, d.winning);
    return rankFromMatches(m, p, d);
}

// Twice the matches plus one for the bonus on the ticket, to the rank.
constexpr std::array<std::int32_t, 14> RankOfCode{0, 0, 0, 0, 0, 0, 5, 5, 4, 4, 3, 2, 1, 1};

// For a regular pattern on a regular draw, the rank is RankOfCode at 2 × matches + bonus, 0..13:
// five matches with the bonus give 11, rank 2, and without it 10, rank 3; three matches give 6 or
// 7, rank 5. The counts are added to what counts already holds.
TSUMUGI_POPCOUNT_CLONES
void rankBlock(const Pattern* patterns, std::size_t count, const PreparedDraw& draw, std::int32_t* ranks,
               WinnerCounts& counts) {
    std::int32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0;
    const std::uint64_t drawMask = draw.regular ? draw.mask : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Pattern& p = patterns[i];
        std::int32_t rank;
        if (p.isRegular() && draw.regular) {
            const std::uint64_t mask = p.mask();
            const int code = 2 * std::popcount(mask & drawMask) + ((mask & draw.bonusBit) != 0 ? 1 : 0);
            rank = RankOfCode[static_cast<std::size_t>(code)];
        } else {
            rank = rankPrepared(p, draw);
        }
        ranks[i] = rank;
        c1 += rank == 1;
        c2 += rank == 2;
        c3 += rank == 3;
        c4 += rank == 4;
        c5 += rank == 5;
    }
    counts[0] += c1;
    counts[1] += c2;
    counts[2] += c3;
    counts[3] += c4;
    counts[4] += c5;
}

void appendPatternLine(std::string& out, std::size_t position, const Pattern& p) {
    char buffer[64];
    // A line gives the 1-based position in five digits, then each number in two: position 12
    // holding 3 and 41 starts "00012:  [03] [41] ".
    int length = std::snprintf(buffer, sizeof buffer, "%05zu:  ", position);
    out.append(buffer, static_cast<std::size_t>(length));
    for (std::int32_t n : p.numbers()) {
        length = std::snprintf(buffer, sizeof buffer, "[%02d] ", n);
        out.append(buffer, static_cast<std::size_t>(length));
    }
    out += "\r\n";
}

} // namespace

std::int32_t rankOfPattern(const Pattern& pattern, const WinningNumbers& winning) {
    return rankPrepared(pattern, PreparedDraw(winning));
}

WinnerCounts judgePatterns(const PatternList& patterns, const WinningNumbers& winning, NumberList& prizeRanks,
                           std::atomic<int>& progress) {
    const PreparedDraw draw(winning);
    const std::size_t total = patterns.size();
    // rankBlock writes every slot, so no rank from an earlier judgement survives; an empty list
    // leaves prizeRanks empty, the counts zero and progress at 100.
    prizeRanks.resize(total);
    progress.store(0, std::memory_order_relaxed);
    // Progress is written once per block.
    WinnerCounts counts{};
    constexpr std::size_t Block = 8192;
    for (std::size_t start = 0; start < total; start += Block) {
        const std::size_t end = std::min(total, start + Block);
        rankBlock(patterns.data() + start, end - start, draw, prizeRanks.data() + start, counts);
        // Progress is the share of patterns done: 20000 patterns report 40, 81, then 100.
        progress.store(static_cast<int>(end * 100 / total), std::memory_order_relaxed);
    }
    progress.store(100, std::memory_order_relaxed);
    return counts;
}

TSUMUGI_POPCOUNT_CLONES
WinnerCounts countWinners(const std::uint64_t* masks, std::size_t count, std::uint64_t drawMask,
                          std::uint64_t bonusBit) {
    // Plain counters in registers: the compares carry no dependence through memory.
    std::int32_t three = 0, four = 0, five = 0, fiveWithBonus = 0, six = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int m = std::popcount(masks[i] & drawMask);
        const bool bonus = (masks[i] & bonusBit) != 0;
        three += m == 3;
        four += m == 4;
        five += m == 5;
        fiveWithBonus += (m == 5) & bonus;
        six += m == 6;
    }
    // Five matches with the bonus are taken out of the five-match count, giving the counts in rank
    // order 1 to 5.
    return {six, fiveWithBonus, five - fiveWithBonus, four, three};
}

WinnerCounts judgePatterns(CDocument& doc, const WinningNumbers& winning) {
    std::atomic<int> progress{0};
    return judgePatterns(doc.m_patterns, winning, doc.m_prizeRanks, progress);
}

std::string renderResultText(const PatternList& patterns, const NumberList& prizeRanks) {
    std::string text;
    // No ranks means no judgement yet, so the text stays empty instead of showing five headings
    // with なし.
    if (prizeRanks.empty())
        return text;
    // Ranks past the end of either list do not pair up and count as no prize.
    const std::size_t paired = std::min(patterns.size(), prizeRanks.size());
    // The list is scanned once per rank, so each heading lists its tickets in list order.
    for (std::int32_t rank = 1; rank <= 5; ++rank) {
        text += "\r\n<" + std::to_string(rank) + judge_text::RankHeadingSuffix + "\r\n";
        bool any = false;
        for (std::size_t i = 0; i < paired; ++i) {
            if (prizeRanks[i] != rank)
                continue;
            appendPatternLine(text, i + 1, patterns[i]);
            any = true;
        }
        if (!any)
            text += std::string(judge_text::NoTickets) + "\r\n";
    }
    return text;
}

std::string renderResultText(const CDocument& doc) {
    return renderResultText(doc.m_patterns, doc.m_prizeRanks);
}

} // namespace tsumugi
