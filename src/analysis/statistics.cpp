#include "analysis/statistics.h"

#include "analysis/analysis_texts.h"
#include "common/textnum.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace tsumugi {

namespace {

// The number whose two-digit text ("01".."43") text is, else 0. Only that exact form
// makes a number part of a draw; "7" is not 07.
int exactNumber(const std::string& text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return 0;
    const int v = (text[0] - '0') * 10 + (text[1] - '0');
    return v >= 1 && v <= LottoNumbers ? v : 0;
}

// One stored draw reduced to what the passes need, read once instead of once per number.
struct DrawFacts {
    std::int64_t drawNumber = 0;
    std::uint64_t mainMask = 0;     // bit n - 1: one of the six main texts is n's text
    std::array<int, 6> exact{};     // exactNumber of each main text
    std::array<int, 6> companion{}; // each main text converted, 0 when outside 1..43
    int bonus = 0;                  // exactNumber of the bonus text
};

const std::string& textAt(const std::vector<std::string>& array, std::size_t i) {
    static const std::string empty;
    // After a damaged load an array may be shorter than the draw numbers.
    return i < array.size() ? array[i] : empty;
}

DrawFacts factsOf(const CDrawDatabase& db, std::size_t i) {
    const std::array<const std::vector<std::string>*, 6> mains = {&db.m_mainNumbers1, &db.m_mainNumbers2,
                                                                  &db.m_mainNumbers3, &db.m_mainNumbers4,
                                                                  &db.m_mainNumbers5, &db.m_mainNumbers6};
    DrawFacts f;
    f.drawNumber = atoiRule(db.m_drawNumbers[i]);
    for (std::size_t j = 0; j < mains.size(); ++j) {
        const std::string& text = textAt(*mains[j], i);
        f.exact[j] = exactNumber(text);
        if (f.exact[j])
            f.mainMask |= std::uint64_t{1} << (f.exact[j] - 1);
        const std::int32_t m = atoiRule(text);
        f.companion[j] = m >= 1 && m <= LottoNumbers ? m : 0;
    }
    f.bonus = exactNumber(textAt(db.m_bonusNumbers, i));
    return f;
}

// Running state of one number's successive appearances.
struct Appearances {
    std::int32_t count = 0;
    bool any = false;
    std::int64_t previous = 0;
    double gapSum = 0.0; // held as a double, as the mean is taken from it

    // Returns the gap to the previous appearance, or -1 for the first one.
    std::int64_t add(std::int64_t drawNumber) {
        ++count;
        std::int64_t gap = -1;
        if (any) {
            gap = drawNumber - previous;
            gapSum += static_cast<double>(gap);
        }
        any = true;
        previous = drawNumber;
        return gap;
    }
    double meanGap() const { return count >= 2 ? gapSum / (count - 1) : 0.0; }
};

constexpr int GapSlots = 100;

// Gap values 0..99 by descending count, equal counts in ascending gap order; the first five.
GapRank rankGaps(const GapHistogram& histogram) {
    GapRank rank;
    std::array<bool, GapSlots> taken{};
    for (std::int32_t& slot : rank.values) {
        int best = -1;
        for (int g = 0; g < GapSlots; ++g)
            if (!taken[g] && (best < 0 || histogram[g] > histogram[best]))
                best = g;
        taken[best] = true;
        slot = best;
    }
    return rank;
}

// The three numbers with the highest co-occurrence counts; among equal counts the larger
// number ranks higher.
void rankCompanions(CompanionRow& row) {
    std::array<bool, LottoNumbers> taken{};
    for (int place = 0; place < 3; ++place) {
        int best = -1;
        for (int m = 0; m < LottoNumbers; ++m)
            if (!taken[m] && (best < 0 || row.values[m] >= row.values[best]))
                best = m;
        taken[best] = true;
        row.values[LottoNumbers + place] = best + 1;
    }
}

} // namespace

Outcome<std::size_t> findAnalysisStart(const CDrawDatabase& db, std::int32_t startDraw) {
    if (const std::optional<std::size_t> index = db.findDrawNumberValue(startDraw))
        return *index;
    return Refusal{analysis_text::StartDrawNotFound};
}

std::int32_t analysisStartDrawBound(const CDrawDatabase& db) {
    constexpr std::size_t Kept = 20;
    if (db.empty())
        return 1;
    const std::size_t index = db.size() >= Kept ? db.size() - Kept : 0;
    return std::max<std::int32_t>(1, atoiRule(db.m_drawNumbers[index]));
}

NumberStats computeNumberStats(const CDrawDatabase& db, std::size_t startIndex, std::atomic<int>& progress,
                               std::vector<GapHistogram>* gapHistograms) {
    progress = 30;
    NumberStats s;
    s.resetToZero();
    const std::size_t total = db.size();

    std::array<Appearances, LottoNumbers> mains{};
    std::array<Appearances, LottoNumbers> bonuses{};
    std::array<std::int32_t, LottoNumbers> consecutive{};
    std::vector<GapHistogram> histograms(LottoNumbers, GapHistogram{});

    // The first draw of the range has no preceding draw as far as repeats go.
    std::uint64_t previousMask = 0;
    for (std::size_t i = startIndex; i < total; ++i) {
        const DrawFacts f = factsOf(db, i);
        for (std::uint64_t bits = f.mainMask; bits; bits &= bits - 1) {
            const int k = std::countr_zero(bits);
            const std::int64_t gap = mains[k].add(f.drawNumber);
            if (gap >= 0)
                ++histograms[k][static_cast<std::size_t>(std::min<std::int64_t>(gap, GapSlots))];
            if (previousMask & (std::uint64_t{1} << k))
                ++consecutive[k];
            CompanionRow& row = s.m_companionRows[k];
            for (std::size_t j = 0; j < 6; ++j) {
                // A number is never its own companion, even when a stray one-digit text
                // of it sits beside its two-digit one.
                if (f.exact[j] == k + 1 || f.companion[j] == 0 || f.companion[j] == k + 1)
                    continue;
                ++row.values[f.companion[j] - 1];
            }
        }
        if (f.bonus)
            bonuses[f.bonus - 1].add(f.drawNumber);
        previousMask = f.mainMask;
    }

    const double allDraws = static_cast<double>(total);
    for (int k = 0; k < LottoNumbers; ++k) {
        s.m_count[k] = mains[k].count;
        s.m_bonusCount[k] = bonuses[k].count;
        s.m_consecutiveCount[k] = consecutive[k];
        s.m_rate[k] = total ? mains[k].count / allDraws * 100.0 : 0.0;
        s.m_bonusRate[k] = total ? bonuses[k].count / allDraws * 100.0 : 0.0;
        s.m_cycle[k] = mains[k].meanGap();
        s.m_gapRanks[k] = rankGaps(histograms[k]);
        s.m_bonusCycle[k] = bonuses[k].meanGap();
        s.m_consecutiveRate[k] =
            mains[k].count ? static_cast<double>(consecutive[k]) / mains[k].count * 100.0 : 0.0;
        if (mains[k].count)
            rankCompanions(s.m_companionRows[k]);
    }

    if (gapHistograms)
        *gapHistograms = histograms;

    progress = 70;
    // The last appearance is searched over the whole store, not only the range.
    std::uint64_t open = (std::uint64_t{1} << LottoNumbers) - 1;
    for (std::size_t i = total; i-- > 0 && open;) {
        const DrawFacts f = factsOf(db, i);
        for (std::uint64_t bits = f.mainMask & open; bits; bits &= bits - 1) {
            const int k = std::countr_zero(bits);
            s.m_lastDraw[k] = static_cast<std::int32_t>(f.drawNumber);
        }
        open &= ~f.mainMask;
    }
    return s;
}

AnalysisOutcome analyzeDraws(const CDrawDatabase& db, std::int32_t startDraw, std::atomic<int>& progress) {
    AnalysisOutcome outcome;
    const Outcome<std::size_t> start = findAnalysisStart(db, startDraw);
    if (!start) {
        outcome.refusal = start.refusal();
        outcome.stats.resetToZero();
        return outcome;
    }
    outcome.stats = computeNumberStats(db, *start, progress);
    return outcome;
}

void applyNumberStats(CDrawDatabase& db, const NumberStats& stats) {
    static_cast<NumberStats&>(db) = stats;
}

} // namespace tsumugi
