/*
 * Cuts a pattern list down to a requested count, or deletes one pattern, and holds the checks run
 * before those changes. When more than half the patterns stay, random positions are dropped;
 * otherwise random positions are taken. Both walks keep a PositionTree of the positions still
 * present and map each draw through nth, so a draw in 0..remaining-1 always lands on a live
 * starting position. keepPresent then compacts the list against that tree. With axis numbers,
 * HitCensus tracks the hit counts of the patterns still present so the walk's level stays within
 * them.
 */
#include "patterns/extraction.h"

#include "common/textnum.h"
#include "patterns/patterns_texts.h"
#include "patterns/position_tree.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace tsumugi {

namespace {

// How many remaining patterns have each hit count, to keep the walk's level within the
// counts still present.
class HitCensus {
public:
    // The table spans 0..highest, so every hit count indexes it. With no hits at all it holds a
    // single zero entry and lowest = highest = 0.
    explicit HitCensus(const NumberList& hits) {
        std::int32_t highest = 0;
        for (std::int32_t h : hits)
            highest = std::max(highest, h);
        m_count.assign(static_cast<std::size_t>(highest) + 1, 0);
        for (std::int32_t h : hits)
            ++m_count[static_cast<std::size_t>(h)];
        m_lowest = 0;
        m_highest = highest;
        settle();
    }

    void remove(std::int32_t h) {
        --m_count[static_cast<std::size_t>(h)];
        settle();
    }
    std::int32_t lowest() const { return m_lowest; }
    std::int32_t highest() const { return m_highest; }

private:
    // Moves lowest up and highest down past emptied counts without crossing. For hits {1,1,3} the
    // counts are [0,2,0,1], giving lowest 1 and highest 3. Once every count is zero, both stop at
    // the same value.
    void settle() {
        while (m_lowest < m_highest && m_count[static_cast<std::size_t>(m_lowest)] == 0)
            ++m_lowest;
        while (m_highest > m_lowest && m_count[static_cast<std::size_t>(m_highest)] == 0)
            --m_highest;
    }

    std::vector<std::int32_t> m_count;
    std::int32_t m_lowest = 0;
    std::int32_t m_highest = 0;
};

// Keeps the elements whose position is still present, in order.
template <typename T> void keepPresent(std::vector<T>& list, const PositionTree& positions) {
    // Compacts in place with two indices; out never passes i, so each kept element is copied
    // before its slot can be overwritten.
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (positions.present(i))
            list[out++] = list[i];
    list.resize(out);
}

void record(ExtractionTrace* trace, std::size_t position) {
    if (trace)
        trace->positions.push_back(position);
}

// Draws positions and drops them until `target` remain; the survivors keep their order.
void removeAtRandom(PatternList& patterns, std::size_t target, const NumberList* hits, RandomSource& random,
                    ExtractionTrace* trace) {
    const std::size_t n = patterns.size();
    PositionTree left(n);
    if (!hits) {
        while (left.remaining() != target) {
            const std::size_t at =
                left.nth(static_cast<std::size_t>(random.below(static_cast<int>(left.remaining()))));
            left.remove(at);
            record(trace, at);
        }
    } else {
        HitCensus census(*hits);
        std::int32_t level = 0;
        std::size_t misses = 0;
        while (left.remaining() != target) {
            // Exactly one draw per pass, hit or miss, so the total number of draws grows with the
            // misses.
            const auto r = static_cast<std::size_t>(random.below(static_cast<int>(left.remaining())));
            // misses is not reset by a removal, only when the level changes. If no pattern is left
            // at the current level, it takes n + 1 wasted draws to move on; with n = 100 that is
            // 101 misses.
            if (misses > n) {
                ++level;
                misses = 0;
            }
            // Past the highest count still present the level would never match again.
            level = std::min(level, census.highest());
            const std::size_t at = left.nth(r);
            const std::int32_t h = (*hits)[at];
            // Only patterns whose hit count equals the level are removed, so the fewest hits go
            // first. census.remove keeps highest() within the survivors for the cap above.
            if (h == level) {
                left.remove(at);
                census.remove(h);
                record(trace, at);
            } else {
                ++misses;
            }
        }
    }
    keepPresent(patterns, left);
}

// Moves `target` patterns, drawn at random, from work into patterns in the order drawn;
// work keeps the rest in order.
void takeAtRandom(PatternList& patterns, PatternList& work, std::size_t target, const NumberList* hits,
                  std::int32_t axisCount, RandomSource& random, ExtractionTrace* trace) {
    const std::size_t n = work.size();
    PositionTree left(n);
    patterns.reserve(target);
    if (!hits) {
        while (patterns.size() < target) {
            const std::size_t at =
                left.nth(static_cast<std::size_t>(random.below(static_cast<int>(left.remaining()))));
            patterns.push_back(work[at]);
            left.remove(at);
            record(trace, at);
        }
    } else {
        HitCensus census(*hits);
        // Starts at the number of axis numbers and steps down, so the patterns with the most hits
        // are taken first.
        std::int32_t level = axisCount;
        std::size_t misses = 0;
        while (patterns.size() < target) {
            const auto r = static_cast<std::size_t>(random.below(static_cast<int>(left.remaining())));
            if (misses > n) {
                --level;
                misses = 0;
            }
            // Below the lowest count still present the level would never match again.
            level = std::max(level, census.lowest());
            const std::size_t at = left.nth(r);
            const std::int32_t h = (*hits)[at];
            // If lowest() has risen above the level, the max above lifts the level to it on the
            // next pass.
            if (h == level) {
                patterns.push_back(work[at]);
                left.remove(at);
                census.remove(h);
                record(trace, at);
            } else {
                ++misses;
            }
        }
    }
    keepPresent(work, left);
}

} // namespace

NumberList axisHits(const PatternList& patterns, const NumberList& axisNumbers) {
    NumberList hits;
    hits.reserve(patterns.size());
    for (const Pattern& p : patterns) {
        std::int32_t count = 0;
        if (p.isRegular()) {
            // Regular entries are distinct and in 1..63: one mask bit per entry.
            for (std::int32_t a : axisNumbers)
                if (a >= 1 && a <= 63 && ((p.mask() >> a) & 1u))
                    ++count;
        } else {
            // Counts every equal (axis number, entry) pair, so a repeated entry or a repeated axis
            // number adds once per match.
            for (std::int32_t a : axisNumbers)
                for (int i = 0; i < 6; ++i)
                    count += p[i] == a ? 1 : 0;
        }
        hits.push_back(count);
    }
    return hits;
}

// The checks run in this order, so an empty list reports NoPatterns whatever the count. A count
// equal to the list size, such as 10 of 10, is refused.
Outcome<void> checkExtractionStart(const CDocument& doc, int extractCount) {
    if (doc.m_patterns.empty())
        return Refusal{patterns_text::NoPatterns};
    if (extractCount < 1)
        return Refusal{patterns_text::BadNumber};
    if (static_cast<std::size_t>(extractCount) >= doc.m_patterns.size())
        return Refusal{patterns_text::CountNotBelowPatterns};
    return {};
}

Outcome<NumberList> checkAxisNumbers(const CDocument& doc, const std::array<std::string, 6>& boxTexts) {
    if (std::all_of(boxTexts.begin(), boxTexts.end(), [](const std::string& t) { return t.empty(); }))
        return Refusal{patterns_text::NoAxisNumbers};
    std::array<std::int32_t, 6> values{};
    for (std::size_t i = 0; i < 6; ++i)
        values[i] = atoiRule(boxTexts[i]);
    const bool anyPositive = std::any_of(values.begin(), values.end(), [](std::int32_t v) { return v >= 1; });
    const bool allAbove =
        std::all_of(values.begin(), values.end(), [](std::int32_t v) { return v > HighestNumber; });
    if (!anyPositive || allAbove)
        return Refusal{patterns_text::AxisNumbersInvalid};
    // A 0 is dropped here. A negative value is kept and then refused by the tick check below, as
    // is any value above HighestNumber that sits beside an in-range one.
    NumberList axis;
    for (std::int32_t v : values)
        if (v != 0)
            axis.push_back(v);
    for (std::int32_t v : axis)
        if (v < 1 || v > HighestNumber || doc.m_numberChecked[static_cast<std::size_t>(v - 1)] == 0)
            return Refusal{patterns_text::AxisNotTicked};
    return axis;
}

PatternList extractPatterns(PatternList patterns, const ExtractionRequest& request, RandomSource& random,
                            std::atomic<int>& progress, ExtractionTrace* trace) {
    const std::size_t n = patterns.size();
    // Clamped through long long, so a negative target becomes 0 and one above n becomes n.
    const std::size_t target =
        static_cast<std::size_t>(std::clamp<long long>(request.target, 0, static_cast<long long>(n)));
    // n / 2 rounds down, so whichever walk moves fewer patterns is chosen. With n = 10, a target
    // of 6 removes 4 patterns, while a target of 5 takes 5.
    const bool removal = target > n / 2;
    if (trace) {
        trace->removal = removal;
        trace->positions.clear();
    }

    NumberList hits;
    // Hits are computed once on the full starting list and indexed by starting position, matching
    // the positions the trees hand out.
    if (request.useAxis)
        hits = axisHits(patterns, request.axisNumbers);
    const NumberList* hitList = request.useAxis ? &hits : nullptr;
    progress = 50;

    if (removal) {
        removeAtRandom(patterns, target, hitList, random, trace);
        return patterns;
    }
    PatternList taken;
    takeAtRandom(taken, patterns, target, hitList, static_cast<std::int32_t>(request.axisNumbers.size()),
                 random, trace);
    return taken;
}

void runExtraction(CDocument& doc, const ExtractionRequest& request, RandomSource& random,
                   std::atomic<int>& progress, ExtractionTrace* trace) {
    // The list is moved into the job and the result moved back, leaving doc.m_patterns replaced
    // only once the job returns.
    doc.m_patterns = extractPatterns(std::move(doc.m_patterns), request, random, progress, trace);
}

std::string extractionRunningText(int target) {
    return std::to_string(target) + patterns_text::ExtractingSuffix;
}

std::string extractionFinishedText(int remaining) {
    return std::to_string(remaining) + patterns_text::ExtractedSuffix;
}

std::string deletionText(int number) {
    return std::to_string(number) + patterns_text::DeletedSuffix;
}

// number is 1-based: 1 erases index 0, and number = size erases the last pattern.
Outcome<void> deletePatternByNumber(CDocument& doc, int number) {
    if (doc.m_patterns.empty())
        return Refusal{patterns_text::NoPatterns};
    if (number < 1 || static_cast<std::size_t>(number) > doc.m_patterns.size())
        return Refusal{patterns_text::BadNumber};
    doc.m_patterns.erase(doc.m_patterns.begin() + (number - 1));
    return {};
}

} // namespace tsumugi
