/*
 * Builds six-number pattern candidates from ranked numbers in the plain, slow way the rules
 * describe, then narrows them down. The ranked numbers become patterns by combinations or template
 * lists. Shape rules and past draws remove some, and the best-scored are taken.
 * runPatternPrediction runs score, adjust, rank, exclude, build, filter, prune, de-duplicate and
 * select in that order, reporting progress from 10 to 80. The steps poll the shared keepRunning
 * flag and stop early once it turns false; the run then returns no patterns and marks itself
 * stopped. runPredictionExtraction applies only the scoring and selection to a list it is given.
 */
#include "reference/reference_prediction.h"

#include "common/textnum.h"

#include <algorithm>
#include <set>

namespace tsumugi::reference {

namespace {

bool running(const std::atomic<bool>& keepRunning) {
    return keepRunning.load();
}

// Appends every six-number combination of r in index order, so 24 numbers give C(24,6) = 134596
// patterns and fewer than six give none. The stop flag is read once per first index, so a stop
// still finishes the combinations starting at the current one.
void appendCombinations(const NumberList& r, PatternList& out, const std::atomic<bool>& keepRunning) {
    const int n = static_cast<int>(r.size());
    for (int i0 = 0; i0 < n; ++i0) {
        if (!running(keepRunning))
            return;
        for (int i1 = i0 + 1; i1 < n; ++i1)
            for (int i2 = i1 + 1; i2 < n; ++i2)
                for (int i3 = i2 + 1; i3 < n; ++i3)
                    for (int i4 = i3 + 1; i4 < n; ++i4)
                        for (int i5 = i4 + 1; i5 < n; ++i5)
                            out.push_back(
                                Pattern(r[static_cast<std::size_t>(i0)], r[static_cast<std::size_t>(i1)],
                                        r[static_cast<std::size_t>(i2)], r[static_cast<std::size_t>(i3)],
                                        r[static_cast<std::size_t>(i4)], r[static_cast<std::size_t>(i5)]));
    }
}

// True when four or more numbers share one of the decades 1–9, 10–19, 20–29 and 30–39; numbers of
// 40 and above are not counted. Example: 11, 13, 15, 18, 22, 30 has four in the tens and fails.
bool failsTens(const Pattern& p) {
    for (int tens = 0; tens <= 3; ++tens) {
        int same = 0;
        for (int i = 0; i < 6; ++i)
            if (p[i] >= 1 && p[i] <= 39 && p[i] / 10 == tens)
                ++same;
        if (same >= 4)
            return true;
    }
    return false;
}

bool failsSmallest(const Pattern& p) {
    std::int32_t smallest = p[0];
    for (int i = 1; i < 6; ++i)
        smallest = std::min(smallest, p[i]);
    // Fails when every number is above 18.
    return smallest > 18;
}

bool failsLargest(const Pattern& p) {
    std::int32_t largest = p[0];
    for (int i = 1; i < 6; ++i)
        largest = std::max(largest, p[i]);
    // Fails when every number is below 25.
    return largest < 25;
}

// Counts the pairs where one number is the next of another, which for six distinct numbers is the
// count of adjacent pairs. More than one fails: 3, 4, 10, 11 gives two, and so does the run 3, 4,
// 5.
bool failsConsecutive(const Pattern& p) {
    int pairs = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            if (p[j] == p[i] + 1)
                ++pairs;
    return pairs > 1;
}

} // namespace

// Runs the four rules one after another, each as a full walk that erases failing candidates in
// place and keeps the rest in order. Once the flag turns false the current walk stops and the
// later ones end at once.
void filterByShape(PatternList& candidates, const std::atomic<bool>& keepRunning) {
    for (bool (*fails)(const Pattern&) : {failsTens, failsSmallest, failsLargest, failsConsecutive}) {
        std::size_t i = 0;
        while (i < candidates.size() && running(keepRunning)) {
            if (fails(candidates[i]))
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
}

// For k = 6, then 5, then 4, walks the draws from the last row back and erases each candidate
// sharing exactly k numbers with a draw. A pass ends once 1000 or fewer candidates remain, checked
// after each candidate, so a later k finding the list already that small removes at most its first
// candidate.
void PruneByHistory(PatternList& candidates, const CDrawDatabase& db, const std::atomic<bool>& keepRunning) {
    for (int k = 6; k >= 4; --k) {
        bool passEnded = false;
        for (std::size_t d = db.size(); d-- > 0 && !passEnded && running(keepRunning);) {
            const DrawRecord draw = db.row(d);
            const Pattern drawn(atoiRule(draw.mainNumbers[0]), atoiRule(draw.mainNumbers[1]),
                                atoiRule(draw.mainNumbers[2]), atoiRule(draw.mainNumbers[3]),
                                atoiRule(draw.mainNumbers[4]), atoiRule(draw.mainNumbers[5]));
            bool removed = true;
            // An erase moves the next candidate into slot i, which the loop then steps past; the
            // walk repeats until it removes nothing, so skipped candidates are still checked.
            while (removed && !passEnded) {
                removed = false;
                for (std::size_t i = 0; i < candidates.size(); ++i) {
                    if (CommonCount(candidates[i], drawn) == k) {
                        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                        removed = true;
                    }
                    if (candidates.size() <= 1000) {
                        passEnded = true;
                        break;
                    }
                }
            }
        }
    }
}

// Walks score values from the highest down to 0, moving candidates of each value into the result
// in list order until count are taken; taken ones leave candidates. The walk starts at 420 or
// higher. Example: scores 300, 420, 300 with count 2 give the second, then the first. Negative
// scores are never taken; a count of 0 or less gives nothing.
PatternList SelectByScore(PatternList& candidates, const NumberScores& scores, const ReferenceDraw& reference,
                          int count, const std::atomic<bool>& keepRunning) {
    std::vector<std::int32_t> patternScores;
    std::int32_t top = 420;
    for (const Pattern& p : candidates) {
        patternScores.push_back(ScorePattern(p, scores, reference));
        top = std::max(top, patternScores.back());
    }
    PatternList result;
    for (std::int32_t s = top; s >= 0; --s) {
        if (!running(keepRunning) || static_cast<int>(result.size()) >= count)
            break;
        std::size_t i = 0;
        while (i < candidates.size()) {
            if (patternScores[i] == s) {
                result.push_back(candidates[i]);
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                patternScores.erase(patternScores.begin() + static_cast<std::ptrdiff_t>(i));
                if (static_cast<int>(result.size()) == count)
                    break;
            } else {
                ++i;
            }
        }
    }
    return result;
}

PatternList buildPatternCandidates(const RankedNumbers& ranking, const PatternPredictionRequest& request,
                                   const std::atomic<bool>& keepRunning) {
    PatternList candidates;
    // Groups of three consecutive ranked numbers; a remainder joins none, so 43 ranked numbers
    // give 14 groups.
    const int G = static_cast<int>(ranking.size()) / 3;
    std::vector<NumberList> groups;
    for (int g = 0; g < G; ++g)
        groups.push_back({ranking[static_cast<std::size_t>(3 * g)],
                          ranking[static_cast<std::size_t>(3 * g + 1)],
                          ranking[static_cast<std::size_t>(3 * g + 2)]});
    NumberList F = ranking;
    NumberList R = ranking;
    if (R.size() > 24)
        R.resize(24);

    if (request.predictionRead) {
        PatternList list = request.predictionTemplates.lists[0];
        for (Pattern& p : list) {
            for (int i = 0; i < 6; ++i) {
                for (int Y = 0; Y < 24 && Y < static_cast<int>(R.size()); ++Y) {
                    // A template entry 100 + Y stands for R's number at position Y; other entries
                    // stay as they are.
                    if (p[i] == 100 + Y) {
                        p.set(i, R[static_cast<std::size_t>(Y)]);
                        break;
                    }
                }
            }
            candidates.push_back(p);
        }
    } else {
        appendCombinations(R, candidates, keepRunning);
    }

    if (request.reductionRead) {
        // Outside 6–20 groups the reduction is skipped and the full-ranking combinations are not
        // added either.
        if (G < 6 || G > 20)
            return candidates;
        // 6 groups use list 30 and 20 groups use list 44; list 12 is expanded for every pattern of
        // it.
        const PatternList& W = request.reductionTemplates.lists[static_cast<std::size_t>(30 + (G - 6))];
        const PatternList& E = request.reductionTemplates.lists[12];
        for (const Pattern& w : W) {
            NumberList L;
            bool valid = true;
            for (int j = 0; j < 6; ++j) {
                // Entry 100 + g names group g; the six named groups give L its 18 numbers in
                // order, and a pattern naming a missing group is skipped.
                const int g = w[j] - 100;
                if (g < 0 || g >= G) {
                    valid = false;
                    break;
                }
                for (std::int32_t v : groups[static_cast<std::size_t>(g)])
                    L.push_back(v);
            }
            if (!valid)
                continue;
            PatternList expansion = E;
            for (Pattern& e : expansion) {
                for (int i = 0; i < 6; ++i) {
                    const std::int32_t original = e[i];
                    // Entries 100–117 index L, so 100 becomes the first number of the first named
                    // group.
                    if (original >= 100 && original < 118)
                        e.set(i, L[static_cast<std::size_t>(original - 100)]);
                }
            }
            // Drops expanded patterns whose six numbers all appear in one candidate, including
            // candidates added for earlier patterns of W.
            for (std::size_t c = 0; c < candidates.size() && running(keepRunning); ++c) {
                std::size_t j = 0;
                while (j < expansion.size()) {
                    if (CommonCount(candidates[c], expansion[j]) == 6)
                        expansion.erase(expansion.begin() + static_cast<std::ptrdiff_t>(j));
                    else
                        ++j;
                }
            }
            if (!running(keepRunning))
                break;
            candidates.insert(candidates.end(), expansion.begin(), expansion.end());
        }
    } else {
        // Erasing position 11 until 15 remain keeps the 11 best-ranked and 4 last-ranked; 43
        // numbers leave ranks 1–11 and 40–43, adding C(15,6) = 5005 combinations, repeats of
        // earlier ones included.
        while (F.size() > 15)
            F.erase(F.begin() + 11);
        appendCombinations(F, candidates, keepRunning);
    }
    return candidates;
}

PatternPredictionResult runPatternPrediction(const CDrawDatabase& db, const PatternPredictionRequest& request,
                                             RandomSource& random, std::atomic<int>& progress,
                                             const std::atomic<bool>& keepRunning) {
    PatternPredictionResult result;
    progress = 10;
    const PredictionInput input{db, request.target, request.reference, request.options};
    NumberScores scores{};
    ScoreEachNumber(input, scores);
    progress = 20;
    AdjustScores(input, scores);
    progress = 30;
    RankedNumbers ranking = RankNumbers(scores, random);
    ApplyExclusions(ranking, input);
    progress = 40;
    PatternList candidates = reference::buildPatternCandidates(ranking, request, keepRunning);
    progress = 50;
    filterByShape(candidates, keepRunning);
    progress = 60;
    reference::PruneByHistory(candidates, db, keepRunning);
    // The first of candidates holding the same numbers stays.
    std::set<std::array<std::int32_t, 6>> seen;
    std::erase_if(candidates, [&seen](const Pattern& p) {
        std::array<std::int32_t, 6> numbers = p.numbers();
        std::sort(numbers.begin(), numbers.end());
        return !seen.insert(numbers).second;
    });
    progress = 80;
    result.patterns =
        reference::SelectByScore(candidates, scores, request.reference, request.count, keepRunning);
    if (!running(keepRunning)) {
        result.patterns.clear();
        result.stopped = true;
    }
    return result;
}

PatternList runPredictionExtraction(const CDrawDatabase& db, const PatternList& patterns,
                                    const PredictionExtractionRequest& request, std::atomic<int>& progress) {
    progress = 20;
    // Only the cycle and elimination methods come from the request; the other options keep their
    // defaults.
    PredictionOptions options;
    options.m_cycleMethod = request.cycleMethod;
    options.m_eliminationMethod = request.eliminationMethod;
    const PredictionInput input{db, request.target, request.reference, options};
    const NumberScores scores = ScoreNumbers(input);
    PatternList candidates = patterns;
    // The flag never turns false, so the copied list is always scored and selected to the end.
    const std::atomic<bool> always{true};
    return reference::SelectByScore(candidates, scores, request.reference, request.count, always);
}

} // namespace tsumugi::reference
