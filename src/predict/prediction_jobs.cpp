/*
 * Runs the three prediction jobs. Number prediction scores every number, adjusts the scores, ranks
 * the numbers with the random source, applies the exclusions and keeps the head of the ranking.
 * Pattern prediction ranks the same way, builds candidate tickets from templates or from
 * combinations of ranked numbers, filters them by shape and by history, drops repeated tickets,
 * scores each one and selects the best. It reads the stop flag between stages and returns an
 * empty, stopped result once the flag is cleared. Extraction scores the given patterns with the
 * options it carries and selects from them with no stop flag.
 */
#include "predict/prediction_jobs.h"

#include "predict/list_ops.h"
#include "predict/predict_texts.h"

#include <algorithm>

namespace tsumugi {

namespace {

// A relaxed load: the flag is only polled to end work early.
bool running(const std::atomic<bool>& keepRunning) {
    return keepRunning.load(std::memory_order_relaxed);
}

// Every 6-combination of the positions of numbers, in lexicographic order of the
// positions, each pattern in position order. The stop flag is read before each new
// first position.
void appendCombinations(const NumberList& numbers, PatternList& out, const std::atomic<bool>& keepRunning) {
    const int n = static_cast<int>(numbers.size());
    if (n >= 6) {
        // total is C(n,6), built as a running product in which each partial value is C(n-6+i, i),
        // so every division is exact: for n = 8 it goes 3, 6, 10, 15, 21, 28.
        std::size_t total = 1;
        for (int i = 1; i <= 6; ++i)
            total = total * static_cast<std::size_t>(n - 6 + i) / static_cast<std::size_t>(i);
        out.reserve(out.size() + total);
    }
    auto at = [&numbers](int i) { return numbers[static_cast<std::size_t>(i)]; };
    // a runs up to n - 6, so five larger positions remain; with fewer than six numbers no loop
    // runs and nothing is appended.
    for (int a = 0; a < n - 5; ++a) {
        // When stopped part-way, out keeps the combinations appended so far.
        if (!running(keepRunning))
            return;
        for (int b = a + 1; b < n - 4; ++b)
            for (int c = b + 1; c < n - 3; ++c)
                for (int d = c + 1; d < n - 2; ++d)
                    for (int e = d + 1; e < n - 1; ++e)
                        for (int f = e + 1; f < n; ++f)
                            out.emplace_back(at(a), at(b), at(c), at(d), at(e), at(f));
    }
}

// A copy of list with every entry code + j (j < values.size()) replaced by values[j]; the
// test reads the original entries, so no entry is replaced twice.
PatternList substitute(const PatternList& list, const NumberList& values) {
    PatternList out;
    out.reserve(list.size());
    for (const Pattern& p : list) {
        std::array<std::int32_t, 6> numbers = p.numbers();
        // Codes from 100 stand for positions in values: 100 becomes values[0] and 101 becomes
        // values[1]; a code past the end of values, or any number below 100, stays as it is.
        for (std::int32_t& v : numbers)
            if (v >= 100 && v < 100 + static_cast<std::int32_t>(values.size()))
                v = values[static_cast<std::size_t>(v - 100)];
        out.emplace_back(numbers);
    }
    return out;
}

// The candidates appended so far, for the duplicate test of the secondary stage: regular
// patterns by mask, the others kept aside and compared entry by entry.
class CandidateSet {
public:
    explicit CandidateSet(const PatternList& candidates) : m_masks(candidates.size() + 4096) {
        for (const Pattern& p : candidates)
            add(p);
    }
    void add(const Pattern& p) {
        // A regular pattern is found by its mask alone, so only irregular ones need the
        // entry-by-entry scan.
        if (p.isRegular())
            m_masks.insert(p.mask());
        else
            m_irregular.push_back(p);
    }
    // Some candidate has all six numbers in common with p.
    bool holds(const Pattern& p, const PatternList& candidates) const {
        // An irregular p has no usable mask, so it is compared with every candidate passed in; the
        // caller passes the list this set mirrors.
        if (!p.isRegular())
            return std::any_of(candidates.begin(), candidates.end(),
                               [&p](const Pattern& c) { return CommonCount(c, p) == 6; });
        if (m_masks.contains(p.mask()))
            return true;
        // A regular p can still equal an irregular candidate entry by entry, so those are scanned
        // too.
        return std::any_of(m_irregular.begin(), m_irregular.end(),
                           [&p](const Pattern& c) { return CommonCount(c, p) == 6; });
    }

private:
    MaskSet m_masks;
    PatternList m_irregular;
};

// Keeps the first of candidates holding the same numbers (in any order): regular ones
// by mask, the others by their sorted entries.
void removeRepeatedTickets(PatternList& candidates) {
    MaskSet masks(candidates.size());
    std::vector<std::array<std::int32_t, 6>> irregular;
    std::size_t out = 0;
    // Compacts in place: out never passes i, so each kept pattern is written over a slot that has
    // already been read.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Pattern& p = candidates[i];
        if (p.isRegular()) {
            if (masks.contains(p.mask()))
                continue;
            masks.insert(p.mask());
        } else {
            // Sorting makes the same numbers in another order compare equal; the lookup is linear,
            // so the time grows with the square of the number of irregular tickets.
            std::array<std::int32_t, 6> sorted = p.numbers();
            std::sort(sorted.begin(), sorted.end());
            if (std::find(irregular.begin(), irregular.end(), sorted) != irregular.end())
                continue;
            irregular.push_back(sorted);
        }
        candidates[out++] = p;
    }
    candidates.resize(out);
}

} // namespace

NumberPredictionResult runNumberPrediction(const CDrawDatabase& db, const NumberPredictionRequest& request,
                                           RandomSource& random, std::atomic<int>& progress) {
    NumberPredictionResult result;
    // progress moves in steps (20, 40, 60, 80); this job never sets 100 itself.
    progress = 20;
    const PredictionInput input{db, request.target, request.reference, request.options};
    ScoreEachNumber(input, result.scores);
    progress = 40;
    AdjustScores(input, result.scores);
    progress = 60;
    result.ranking = RankNumbers(result.scores, random);
    progress = 80;
    ApplyExclusions(result.ranking, input);
    // A negative count keeps nothing, and a count above the ranking's length keeps the whole
    // ranking; count 6 over a 30-number ranking keeps its first 6.
    const std::size_t count = static_cast<std::size_t>(std::max(request.count, 0));
    result.predicted.assign(result.ranking.begin(),
                            result.ranking.begin() +
                                static_cast<std::ptrdiff_t>(std::min(count, result.ranking.size())));
    return result;
}

PredictionTemplateLoad loadPredictionTemplates(const std::filesystem::path& folder,
                                               PatternTemplateTable& reduction, bool& reductionRead,
                                               PatternTemplateTable& prediction, bool& predictionRead) {
    PredictionTemplateLoad load;
    // read returns whether the table may be used; each failure adds exactly one message.
    auto read = [&load, &folder](const char* name, PatternTemplateTable& table) {
        try {
            // A read error after opening keeps what was read and counts as read.
            if (loadPatternTemplates(folder / name, table) != TemplateLoad::Missing)
                return true;
            load.messages.emplace_back(predict_text::FileOpenFailed);
        } catch (const std::bad_alloc&) {
            // On running out of memory every list in the table is emptied, so no half-read table
            // is left, and the file counts as unread.
            for (PatternList& list : table.lists)
                list = PatternList();
            load.messages.emplace_back(predict_text::OutOfMemory);
        }
        return false;
    };
    // The reduction file is read first, so its message comes first.
    reductionRead = read(predict_text::ReductionTemplateFile, reduction);
    predictionRead = read(predict_text::PredictionTemplateFile, prediction);
    return load;
}

std::vector<NumberList> numberGroups(const RankedNumbers& ranking) {
    // Only whole groups of three are made: a 20-number ranking gives 6 groups, and numbers 18 and
    // 19 belong to none.
    std::vector<NumberList> groups(ranking.size() / 3);
    for (std::size_t g = 0; g < groups.size(); ++g)
        groups[g] = {ranking[3 * g], ranking[3 * g + 1], ranking[3 * g + 2]};
    return groups;
}

PatternList buildPatternCandidates(const RankedNumbers& ranking, const PatternPredictionRequest& request,
                                   const std::atomic<bool>& keepRunning) {
    PatternList candidates;
    const std::vector<NumberList> groups = numberGroups(ranking);
    const auto G = static_cast<int>(groups.size());
    // best is the first 24 of the ranking, or all of it when the ranking is shorter.
    const NumberList best(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min<std::size_t>(24, ranking.size())));

    // Primary stage: with the prediction template, the codes in its first list are replaced by
    // numbers from best; without it, every 6-combination of best is used (C(24,6) = 134596 tickets
    // for a full 24).
    if (request.predictionRead)
        candidates = substitute(request.predictionTemplates.lists[0], best);
    else
        appendCombinations(best, candidates, keepRunning);

    if (request.reductionRead) {
        // With the reduction templates but a group count outside 6..20, only the primary
        // candidates are returned; the combination fallback below is not used either.
        if (G < 6 || G > 20)
            return candidates; // no level-3 list for this many groups
        // W is the level-3 list for G groups and E the level-1 list for 18; E is laid over the 18
        // numbers that each entry of W selects.
        const PatternList& W = request.reductionTemplates.forLevel(3, G);
        const PatternList& E = request.reductionTemplates.forLevel(1, 18);
        // present mirrors candidates and is updated with it, so each expansion is also compared
        // with the expansions added before it.
        CandidateSet present(candidates);
        for (const Pattern& w : W) {
            if (!running(keepRunning))
                break;
            // Six group codes give 18 numbers; a template entry that names no group gives
            // no expansion.
            NumberList L;
            for (int j = 0; j < 6; ++j) {
                // Entries are group codes from 100, so 100 is group 0; the first code out of range
                // ends the loop short of 18 numbers.
                const std::int32_t g = w[j] - 100;
                if (g < 0 || g >= G)
                    break;
                const NumberList& group = groups[static_cast<std::size_t>(g)];
                L.insert(L.end(), group.begin(), group.end());
            }
            if (L.size() != 18)
                continue;
            PatternList expansion = substitute(E, L);
            // Each expansion is compared only with the candidates already appended; two equal
            // tickets within one expansion both pass and are left for removeRepeatedTickets.
            std::erase_if(expansion, [&](const Pattern& e) { return present.holds(e, candidates); });
            // A stop here drops the expansion just filtered instead of appending only part of it.
            if (!running(keepRunning))
                break;
            for (const Pattern& e : expansion) {
                present.add(e);
                candidates.push_back(e);
            }
        }
    } else {
        // The 11 best and the 4 worst.
        NumberList ends(ranking.begin(), ranking.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min<std::size_t>(11, ranking.size())));
        if (ranking.size() >= 15)
            ends.insert(ends.end(), ranking.end() - 4, ranking.end());
        appendCombinations(ends, candidates, keepRunning);
    }
    return candidates;
}

PatternPredictionResult runPatternPrediction(const CDrawDatabase& db, const PatternPredictionRequest& request,
                                             RandomSource& random, std::atomic<int>& progress,
                                             const std::atomic<bool>& keepRunning) {
    PatternPredictionResult result;
    progress = 10;
    const PredictionInput input{db, request.target, request.reference, request.options};
    // scores is kept, unlike in the number job's result, because ScorePattern reads it later.
    NumberScores scores{};
    ScoreEachNumber(input, scores);
    progress = 20;
    AdjustScores(input, scores);
    progress = 30;
    RankedNumbers ranking = RankNumbers(scores, random);
    ApplyExclusions(ranking, input);

    progress = 40;
    PatternList candidates = buildPatternCandidates(ranking, request, keepRunning);

    progress = 50;
    // From here each stage runs only while the flag holds; a skipped stage leaves candidates as
    // they were, and the check at the end turns the result into a stopped one.
    if (running(keepRunning))
        std::erase_if(candidates, [](const Pattern& p) { return !PassesShapeRules(p); });

    progress = 60;
    PruneByHistory(candidates, db, keepRunning);
    // A ticket proposed twice is paid twice for one chance: the first of identical
    // candidates stays (it scores the same, and ties go in list order), and the next
    // candidates fill the list. Without the reduction templates the 11 best numbers'
    // combinations come in both stages.
    if (running(keepRunning))
        removeRepeatedTickets(candidates);

    progress = 70;
    std::vector<std::int32_t> patternScores;
    // Later stages index patternScores behind the same check, so they rely on the flag staying
    // cleared once it is cleared.
    if (running(keepRunning)) {
        patternScores.resize(candidates.size());
        for (std::size_t i = 0; i < candidates.size(); ++i)
            patternScores[i] = ScorePattern(candidates[i], scores, request.reference);
    }

    if (running(keepRunning) && request.preferUnpopular) {
        // The selection keeps ties in list order, so list them least popular first.
        const std::vector<std::size_t> order = leastPopularOrder(candidates, *request.preferUnpopular);
        PatternList sorted;
        std::vector<std::int32_t> sortedScores;
        sorted.reserve(order.size());
        sortedScores.reserve(order.size());
        for (std::size_t i : order) {
            sorted.push_back(candidates[i]);
            sortedScores.push_back(patternScores[i]);
        }
        candidates = std::move(sorted);
        patternScores = std::move(sortedScores);
    }

    progress = 80;
    if (running(keepRunning))
        result.patterns = selectByPatternScores(candidates, patternScores, request.count, keepRunning);
    // This check comes after the selection, so a stop during selectByPatternScores also empties
    // the result instead of returning part of it.
    if (!running(keepRunning)) {
        result.patterns.clear();
        result.stopped = true;
    }
    return result;
}

PatternList runPredictionExtraction(const CDrawDatabase& db, const PatternList& patterns,
                                    const PredictionExtractionRequest& request, std::atomic<int>& progress) {
    progress = 20;
    // Only the two method switches come from the request; every other option keeps the defaults of
    // PredictionOptions.
    PredictionOptions options;
    options.m_cycleMethod = request.cycleMethod;
    options.m_eliminationMethod = request.eliminationMethod;
    const PredictionInput input{db, request.target, request.reference, options};
    NumberScores scores{};
    ScoreEachNumber(input, scores);
    progress = 40;
    AdjustScores(input, scores);

    progress = 50;
    // The given patterns are copied whole: extraction applies no shape, history or repeat
    // filtering.
    PatternList candidates = patterns;

    progress = 70;
    std::vector<std::int32_t> patternScores(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        patternScores[i] = ScorePattern(candidates[i], scores, request.reference);

    progress = 90;
    // This flag is never cleared because extraction has no stop, so the selection always runs to
    // its end.
    const std::atomic<bool> always{true};
    return selectByPatternScores(candidates, patternScores, request.count, always);
}

} // namespace tsumugi
