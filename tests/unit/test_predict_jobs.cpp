/*
 * Unit tests for the prediction jobs and for the checks that decide whether a job may start. The
 * start checks and start commands get small hand-built stores and are compared message by message.
 * The number, pattern and extraction jobs run over one shared sample store with seeded random
 * sources. They are compared against the step-by-step versions in reference, which must give
 * identical lists for the same seed. The shared fixtures are const statics built on first use, so
 * every test sees the same store and the same shipped template tables.
 */
#include "common/textnum.h"
#include "predict/predict_texts.h"
#include "predict/prediction_commands.h"
#include "predict/prediction_jobs.h"
#include "predict/start_checks.h"
#include "reference/prediction_fixture.h"
#include "reference/reference_prediction.h"
#include "support/refusals.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <thread>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

const fs::path SourceDir = TSUMUGI_SOURCE_DIR;

// Built on the first call only: the lambda loads the sample store and fills its random statistics
// from seed 7, so every test that uses it sees identical data and the seeded results repeat from
// run to run.
const CDrawDatabase& sampleStore() {
    static const CDrawDatabase db = [] {
        CDrawDatabase d = reference::loadSampleStore(SourceDir);
        reference::fillRandomStats(d, 7);
        return d;
    }();
    return db;
}

// Reads both template tables from the source tree's data folder once. The Read flags record
// whether each file was found, and MissingTemplateFiles asserts both are true before other tests
// rely on the tables.
struct ShippedTemplates {
    PatternTemplateTable reduction;
    PatternTemplateTable prediction;
    bool reductionRead = false;
    bool predictionRead = false;
    ShippedTemplates() {
        loadPredictionTemplates(SourceDir / "data", reduction, reductionRead, prediction, predictionRead);
    }
};

// A function-local static, so the template files are read on the first call only and later calls
// share the same tables.
const ShippedTemplates& shipped() {
    static const ShippedTemplates t;
    return t;
}

// Builds a pattern request for the draw after the latest stored one. A shipped table is copied in
// only when its flag is passed; otherwise the request keeps its default table, as in a run where
// that file was not read.
PatternPredictionRequest patternRequest(const CDrawDatabase& db, const PredictionOptions& options, int count,
                                        bool reduction, bool prediction) {
    PatternPredictionRequest r;
    r.target = latestDrawNumber(db) + 1;
    r.reference = FindReferenceDraw(db, r.target);
    r.options = options;
    r.count = count;
    r.reductionRead = reduction;
    r.predictionRead = prediction;
    if (reduction)
        r.reductionTemplates = shipped().reduction;
    if (prediction)
        r.predictionTemplates = shipped().prediction;
    return r;
}

// Maps k to an option set. Bits 1, 2, 4, 8 and 16 switch on cycle, elimination, previous, frequent
// and rare, and the counts come from k modulo 7. For example, k = 3 turns on cycle and elimination
// with frequentCount 3 and rareCount 15 % 7 = 1. Taking the counts modulo 7 keeps them in 0..6,
// and ChecksInOrder shows that the start checks refuse 7.
PredictionOptions optionSet(int k) {
    PredictionOptions o;
    o.m_cycleMethod = k & 1;
    o.m_eliminationMethod = k & 2;
    o.m_excludePrevious = k & 4;
    o.m_excludeFrequent = k & 8;
    o.m_frequentCount = k % 7;
    o.m_excludeRare = k & 16;
    o.m_rareCount = (k * 5) % 7;
    return o;
}

// Since 7 and 43 share no factor, the first 43 values are each of 1..43 exactly once: i = 6 gives
// 43 - 42 = 1, and i = 7 gives 43 - 49 % 43 = 37. Any n up to 43 therefore yields distinct
// numbers.
RankedNumbers rankingOf(int n) {
    RankedNumbers r;
    for (int i = 0; i < n; ++i)
        r.push_back(43 - i * 7 % 43); // a fixed order other than ascending: 43, 36, 29, ...
    return r;
}

} // namespace

// Each case fails at the first check that applies, which shows the order of the checks. An empty
// target wins over a zero count and over bad options, and a target that is not a number, abc, gets
// TargetAlreadyDrawn. Count 21 is refused for numbers but accepted for patterns, and both refuse
// 101 and -1. frequentCount 7 and rareCount -1 are refused. Target 1504 with the previous-draw
// exclusion fails because 1503 is not stored.
TEST(PredictStart, ChecksInOrder) {
    CDrawDatabase db;
    DrawRecord d{"1500", {"01", "02", "03", "04", "05", "06"}, "07"};
    db.append(d);
    d.drawNumber = "1502";
    db.append(d);
    // Sets only the previous-draw exclusion and the two counts; every other option keeps its
    // default.
    auto opts = [](bool previous, int frequent, int rare) {
        PredictionOptions o;
        o.m_excludePrevious = previous;
        o.m_frequentCount = frequent;
        o.m_rareCount = rare;
        return o;
    };
    struct Case {
        std::string target;
        int count;
        PredictionOptions options;
        std::string numbers;  // 数字予想
        std::string patterns; // パターン予想
    };
    // The empty text that refusalText is expected to give for an accepted start.
    const std::string ok;
    const std::vector<Case> cases = {
        {"", 0, opts(true, 9, 9), predict_text::NoTargetDraw, predict_text::NoTargetDraw},
        {"1502", 6, {}, predict_text::TargetAlreadyDrawn, predict_text::TargetAlreadyDrawn},
        {"abc", 6, {}, predict_text::TargetAlreadyDrawn, predict_text::TargetAlreadyDrawn},
        {"1503", 0, opts(false, 9, 0), predict_text::NoPredictCount, predict_text::NoPatternCount},
        {"1503", 21, {}, predict_text::InvalidInput, ok},
        {"1503", 101, {}, predict_text::InvalidInput, predict_text::InvalidInput},
        {"1503", -1, {}, predict_text::InvalidInput, predict_text::InvalidInput},
        {"1503", 6, opts(false, 7, 0), predict_text::InvalidInput, predict_text::InvalidInput},
        {"1503", 6, opts(false, 0, -1), predict_text::InvalidInput, predict_text::InvalidInput},
        {"1503", 3, opts(true, 6, 6), ok, ok},
        {"1504", 20, opts(true, 0, 0), predict_text::NoPreviousDraw, predict_text::NoPreviousDraw},
        {"1504", 20, opts(false, 0, 0), ok, ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::refusalText(checkNumberPredictionStart(db, c.target, c.count, c.options)), c.numbers)
            << c.target;
        EXPECT_EQ(test::refusalText(checkPatternPredictionStart(db, c.target, c.count, c.options)),
                  c.patterns)
            << c.target;
    }
    // With 1503 not stored, the reference draw for 1504 is not found, yet it still carries the
    // bonus "07" that both stored draws have.
    const Outcome<PredictionStart> start = checkNumberPredictionStart(db, "1504", 6, {});
    ASSERT_TRUE(start.ok());
    EXPECT_EQ(start->target, 1504);
    EXPECT_FALSE(start->reference.found);
    EXPECT_EQ(start->reference.bonusNumber, "07");
}

// The extraction count must be at least 1 and below the number of input tickets. 9 of 10 passes,
// while 10 of 10, 1 of 1 and -3 are refused, and 0 gets its own message. A target that is already
// stored gets a message of its own rather than TargetAlreadyDrawn.
TEST(PredictStart, ExtractionChecks) {
    CDrawDatabase db;
    db.append({"1502", {"01", "02", "03", "04", "05", "06"}, "07"});
    struct Case {
        std::string target;
        int count;
        int inputCount;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", 0, 10, predict_text::NoTargetDraw},
        {"1502", 5, 10, "今回の開催回を入力してください。\r\n"},
        {"1503", 0, 1, predict_text::NoExtractCount},
        {"1503", 1, 1, predict_text::InvalidInput},
        {"1503", 10, 10, predict_text::InvalidInput},
        {"1503", -3, 10, predict_text::InvalidInput},
        {"1503", 9, 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::refusalText(checkPredictionExtractionStart(db, c.target, c.count, c.inputCount)),
                  c.message)
            << c.target << " " << c.count;
}

// The dialogs open on a draw the checks accept: the form's while it is ahead of the store,
// else the one after the latest stored draw.
TEST(PredictStart, ProposedDrawIsOneTheChecksAccept) {
    // With an empty store, the proposal is the form's value when one is given, else draw "1".
    CDrawDatabase db;
    EXPECT_EQ(proposedTargetDraw(db, ""), "1");
    EXPECT_EQ(proposedTargetDraw(db, "7"), "7");
    db.append({"1500", {"01", "02", "03", "04", "05", "06"}, "07"});
    db.append({"1502", {"01", "02", "03", "04", "05", "06"}, "07"});
    const std::vector<std::pair<std::string, std::string>> cases = {{"", "1503"},     {"1400", "1503"},
                                                                    {"1502", "1503"}, {"abc", "1503"},
                                                                    {"1503", "1503"}, {"1510", "1510"}};
    // Each proposal must also pass the number check with default options. 1510 passes although
    // 1503..1509 are missing, because the default options do not require the previous draw.
    for (const auto& [form, proposed] : cases) {
        EXPECT_EQ(proposedTargetDraw(db, form), proposed) << form;
        EXPECT_TRUE(checkNumberPredictionStart(db, proposed, 6, {}).ok()) << form;
    }
}

// The commands refuse with their checks' message and otherwise hand the job every value
// the window or the command line gave.
TEST(PredictStart, CommandsBuildTheRequestFromTheChecks) {
    CDrawDatabase db;
    db.append({"1502", {"01", "02", "03", "04", "05", "06"}, "07"});
    PredictionOptions options;
    options.m_cycleMethod = true;
    options.m_excludeFrequent = true;
    options.m_frequentCount = 2;
    const fs::path data = SourceDir / "data";
    const fs::path nowhere = fs::temp_directory_path() / "tsumugi_no_such_dir";

    // Each command refuses with exactly the message its matching check gives.
    EXPECT_EQ(startNumberPrediction(db, "1502", 6, options).message(), predict_text::TargetAlreadyDrawn);
    EXPECT_EQ(startPatternPrediction(db, "", 1, options, data).message(), predict_text::NoTargetDraw);
    EXPECT_EQ(startPredictionExtraction(db, "1503", 0, 1, true, true).message(),
              predict_text::NoExtractCount);

    // The check's own reference serves as the expected value for every command below.
    const Outcome<PredictionStart> check = checkNumberPredictionStart(db, "1503", 7, options);
    ASSERT_TRUE(check.ok());
    const Outcome<NumberPredictionRequest> numbers = startNumberPrediction(db, "1503", 7, options);
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(numbers->target, 1503);
    EXPECT_EQ(numbers->count, 7);
    EXPECT_TRUE(numbers->options.m_cycleMethod);
    EXPECT_EQ(numbers->options.m_frequentCount, 2);
    EXPECT_EQ(numbers->reference.found, check->reference.found);
    EXPECT_EQ(numbers->reference.bonusNumber, check->reference.bonusNumber);

    // Runs once with the shipped data folder and once with a folder that does not exist. The
    // missing folder still gives a request, but with both Read flags false, an empty first
    // prediction list and one message per missing file.
    for (const auto& [folder, read] : {std::pair{data, true}, std::pair{nowhere, false}}) {
        const Outcome<PatternPredictionStart> patterns =
            startPatternPrediction(db, "1503", 5, options, folder);
        ASSERT_TRUE(patterns.ok());
        const PatternPredictionRequest& r = patterns->request;
        EXPECT_EQ(r.target, 1503);
        EXPECT_EQ(r.count, 5);
        EXPECT_EQ(r.options.m_frequentCount, 2);
        EXPECT_EQ(r.reference.bonusNumber, check->reference.bonusNumber);
        EXPECT_EQ(r.reductionRead, read);
        EXPECT_EQ(r.predictionRead, read);
        EXPECT_EQ(r.predictionTemplates.lists[0].empty(), !read);
        EXPECT_EQ(patterns->templateMessages.size(), read ? 0u : 2u);
    }

    // The arguments after the target are count 3, 10 input tickets, cycle on and elimination off.
    const Outcome<PredictionExtractionRequest> extraction =
        startPredictionExtraction(db, "1503", 3, 10, true, false);
    ASSERT_TRUE(extraction.ok());
    EXPECT_EQ(extraction->target, 1503);
    EXPECT_EQ(extraction->count, 3);
    EXPECT_TRUE(extraction->cycleMethod);
    EXPECT_FALSE(extraction->eliminationMethod);
    EXPECT_EQ(extraction->reference.bonusNumber, check->reference.bonusNumber);
}

// 検証 refuses with its checks' message, keeps every value it was given and reads the
// template files only for the pattern back-test.
TEST(PredictStart, BacktestChecksThenReadsTheTemplatesForPatterns) {
    CDrawDatabase db;
    for (const char* draw : {"1500", "1501", "1502", "1503"})
        db.append({draw, {"01", "02", "03", "04", "05", "06"}, "07"});
    const fs::path data = SourceDir / "data";
    const fs::path nowhere = fs::temp_directory_path() / "tsumugi_no_such_dir";
    BacktestRequest values;
    values.startDraw = 1500;
    values.lastDraws = 3;
    values.top = 12;
    values.patternCount = 4;
    values.seed = 99;
    values.options.m_excludeRare = true;

    // Two requests the checks refuse: four last draws, where three pass with four stored draws,
    // and a pattern back-test with a pattern count of 0. The start command must refuse each one
    // with the check's message.
    BacktestRequest tooMany = values;
    tooMany.lastDraws = 4;
    BacktestRequest noCount = values;
    noCount.patterns = true;
    noCount.patternCount = 0;
    for (const BacktestRequest& refused : {tooMany, noCount}) {
        const std::string message = checkBacktestStart(db, refused).message();
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(startBacktest(db, refused, data).message(), message);
    }

    struct Case {
        bool patterns;
        fs::path folder;
        bool read;
        std::size_t messages;
    };
    // Templates are read only when patterns is set and the folder exists. Without patterns the
    // folder is not consulted, so even the missing one adds no message; only a pattern back-test
    // with no folder gets the two missing-file messages.
    for (const Case& c : {Case{false, data, false, 0}, Case{false, nowhere, false, 0},
                          Case{true, data, true, 0}, Case{true, nowhere, false, 2}}) {
        BacktestRequest given = values;
        given.patterns = c.patterns;
        const Outcome<BacktestStart> start = startBacktest(db, given, c.folder);
        ASSERT_TRUE(start.ok()) << start.message();
        const BacktestRequest& r = start->request;
        EXPECT_EQ(r.startDraw, 1500);
        EXPECT_EQ(r.lastDraws, 3);
        EXPECT_EQ(r.top, 12);
        EXPECT_EQ(r.patterns, c.patterns);
        EXPECT_EQ(r.patternCount, 4);
        EXPECT_EQ(r.seed, 99u);
        EXPECT_TRUE(r.options.m_excludeRare);
        EXPECT_EQ(r.reductionRead, c.read);
        EXPECT_EQ(r.predictionRead, c.read);
        EXPECT_EQ(r.predictionTemplates.lists[0].empty(), !c.read);
        EXPECT_EQ(start->templateMessages.size(), c.messages);
    }
}

// k runs over all 32 combinations of the five option flags. The same seed must give the same
// prediction, and the ranking must hold at least 24 numbers, or all 43 when no exclusion is on.
TEST(PredictNumbers, PredictedAreTheFirstOfTheRankingAndRepeatable) {
    const CDrawDatabase& db = sampleStore();
    for (int k = 0; k < 32; ++k) {
        NumberPredictionRequest r;
        r.target = latestDrawNumber(db) + 1;
        r.reference = FindReferenceDraw(db, r.target);
        r.options = optionSet(k);
        r.count = 20;
        RandomSource random(static_cast<std::uint32_t>(k));
        std::atomic<int> progress{0};
        const NumberPredictionResult result = runNumberPrediction(db, r, random, progress);
        ASSERT_GE(result.ranking.size(), 24u);
        EXPECT_EQ(result.predicted, NumberList(result.ranking.begin(), result.ranking.begin() + 20));
        RandomSource again(static_cast<std::uint32_t>(k));
        EXPECT_EQ(runNumberPrediction(db, r, again, progress).predicted, result.predicted);
        if (!r.options.m_excludePrevious && !r.options.m_excludeFrequent && !r.options.m_excludeRare) {
            EXPECT_EQ(result.ranking.size(), 43u);
        }
    }
}

// 26 ranks give 8 groups of three, covering r[0] to r[23]; the last two ranks fill no group. 43
// ranks give 14 groups, with r[42] left over.
TEST(PredictPatterns, NumberGroupsAreConsecutiveRanks) {
    const RankedNumbers r = rankingOf(26);
    const std::vector<NumberList> groups = numberGroups(r);
    ASSERT_EQ(groups.size(), 8u);
    EXPECT_EQ(groups[0], (NumberList{r[0], r[1], r[2]}));
    EXPECT_EQ(groups[7], (NumberList{r[21], r[22], r[23]}));
    EXPECT_EQ(numberGroups(rankingOf(43)).size(), 14u);
}

// Without template files: the 134 596 combinations of the 24 best in rank order, then
// the 5005 of the 11 best and the 4 worst.
TEST(PredictPatterns, CandidatesWithoutTemplates) {
    // With 30 ranks, the 24 best are r[0..23] and the 4 worst are r[26..29]. 134 596 is 24 choose
    // 6, and 5005 is 15 choose 6, from the 11 best plus the 4 worst. The second block starts again
    // at r[0..5] and ends with the last combination of the indices 0..10 and 26..29.
    const RankedNumbers r = rankingOf(30);
    PatternPredictionRequest request;
    const std::atomic<bool> keep{true};
    const PatternList candidates = buildPatternCandidates(r, request, keep);
    ASSERT_EQ(candidates.size(), 134596u + 5005u);
    EXPECT_EQ(candidates[0], Pattern(r[0], r[1], r[2], r[3], r[4], r[5]));
    EXPECT_EQ(candidates[134595], Pattern(r[18], r[19], r[20], r[21], r[22], r[23]));
    EXPECT_EQ(candidates[134596], Pattern(r[0], r[1], r[2], r[3], r[4], r[5]));
    EXPECT_EQ(candidates.back(), Pattern(r[9], r[10], r[26], r[27], r[28], r[29]));
    EXPECT_EQ(candidates, reference::buildPatternCandidates(r, request, keep));

    // The flag means keep going, so passing false yields no candidates.
    const std::atomic<bool> stopped{false};
    EXPECT_TRUE(buildPatternCandidates(r, request, stopped).empty());
}

// Small template tables: the prediction template's codes become ranks, each level-3
// entry picks a group of three, and an expansion already among the candidates (primary
// or expanded before) is dropped.
TEST(PredictPatterns, CandidatesFromTemplates) {
    const RankedNumbers r = rankingOf(43); // 14 groups: list 38
    PatternPredictionRequest request;
    request.predictionRead = true;
    // Codes of 100 and above in the prediction template stand for ranks, 100 for r[0] and 123 for
    // r[23]. Smaller values pass through unchanged, as the expected Pattern(r[23], 1, 2, 3, 4,
    // r[0]) shows.
    request.predictionTemplates.lists[0] = {Pattern(100, 101, 102, 103, 104, 105),
                                            Pattern(123, 1, 2, 3, 4, 100)};
    request.reductionRead = true;
    request.reductionTemplates.lists[38] = {
        Pattern(100, 101, 102, 103, 104, 105), // groups 0..5: ranks 0..17
        Pattern(105, 104, 103, 102, 101, 100), // groups 5..0: both expansions are there already
        Pattern(100, 101, 102, 103, 104, 114), // 114 names no group: no expansion
        Pattern(106, 107, 108, 109, 110, 111), // groups 6..11: ranks 18..35
    };
    request.reductionTemplates.lists[12] = {Pattern(100, 101, 102, 103, 104, 105),
                                            Pattern(112, 113, 114, 115, 116, 117)};
    const std::atomic<bool> keep{true};
    const PatternList candidates = buildPatternCandidates(r, request, keep);
    // Traced through the tables: the first reduction entry gives groups 0 and 1 (r[0..5], already
    // present) and groups 4 and 5 (r[12..17]). The reversed entry yields the same number sets
    // again and adds nothing, and the 114 entry gives nothing. Entry 106..111 gives r[18..23] and
    // r[30..35]. List 12 plays no part with 14 groups.
    const PatternList expected = {
        Pattern(r[0], r[1], r[2], r[3], r[4], r[5]),       Pattern(r[23], 1, 2, 3, 4, r[0]),
        Pattern(r[12], r[13], r[14], r[15], r[16], r[17]), Pattern(r[18], r[19], r[20], r[21], r[22], r[23]),
        Pattern(r[30], r[31], r[32], r[33], r[34], r[35]),
    };
    EXPECT_EQ(candidates, expected);
    EXPECT_EQ(candidates, reference::buildPatternCandidates(r, request, keep));

    // 24 ranked numbers make 8 groups: list 32.
    request.reductionTemplates.lists[32] = {Pattern(107, 106, 105, 104, 103, 102)};
    // With 8 groups, list 32 is used and list 38 is not. The two prediction-template tickets come
    // first, then entry 107..102 gives groups 7 and 6, then groups 3 and 2, each in the entry's
    // own order.
    const PatternList eight = buildPatternCandidates(rankingOf(24), request, keep);
    const RankedNumbers r24 = rankingOf(24);
    ASSERT_EQ(eight.size(), 4u);
    EXPECT_EQ(eight[2], Pattern(r24[21], r24[22], r24[23], r24[18], r24[19], r24[20]));
    EXPECT_EQ(eight[3], Pattern(r24[9], r24[10], r24[11], r24[6], r24[7], r24[8]));
}

// The fast job against the step-by-step one: the same seed gives the same tickets, for
// many seeds, option sets and counts, with the shipped prediction template (with and
// without the reduction templates) so that the history pruning works on thousands.
TEST(PredictPatterns, SameResultAsTheStepByStepJob) {
    const CDrawDatabase& db = sampleStore();
    for (int k = 0; k < 24; ++k) {
        const bool reduction = k % 2 == 0;
        // Even k also use the reduction templates. The count is 100 whenever k is divisible by 3,
        // else 1 + 4k (5, 9, 17, ...).
        const PatternPredictionRequest request =
            patternRequest(db, optionSet(k * 5), k % 3 == 0 ? 100 : 1 + k * 4, reduction, true);
        const std::atomic<bool> keep{true};
        std::atomic<int> progress{0};
        RandomSource a(static_cast<std::uint32_t>(1000 + k));
        RandomSource b(static_cast<std::uint32_t>(1000 + k));
        const PatternPredictionResult fast = runPatternPrediction(db, request, a, progress, keep);
        const PatternPredictionResult literal =
            reference::runPatternPrediction(db, request, b, progress, keep);
        ASSERT_EQ(fast.patterns, literal.patterns) << "case " << k;
        EXPECT_EQ(fast.patterns.size(), static_cast<std::size_t>(request.count));
        EXPECT_FALSE(fast.stopped);
        // Both runs share this counter, so 80 is its value after the pair.
        EXPECT_EQ(progress.load(), 80);
    }
}

// 人気の低い買い目を優先 changes only the order among tickets of equal score: the scores
// taken are the same, and within a score the less popular ticket comes first.
TEST(PredictPatterns, PreferUnpopularBreaksScoreTiesByPopularity) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the full-size runs take minutes under the sanitizers; the plain builds run them";
#endif
    const CDrawDatabase& db = sampleStore();
    const auto model =
        readPopularityModel(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / PopularityModelFileName);
    ASSERT_TRUE(model.ok()) << model.message();
    // 60 tickets with both template tables; both runs use seed 9, so preferUnpopular is the only
    // difference.
    PatternPredictionRequest request = patternRequest(db, PredictionOptions{}, 60, true, true);
    const std::atomic<bool> keep{true};
    std::atomic<int> progress{0};
    RandomSource a(9);
    const PatternList plain = runPatternPrediction(db, request, a, progress, keep).patterns;
    request.preferUnpopular = std::make_shared<const PopularityModel>(*model);
    RandomSource b(9);
    const PatternList unpopular = runPatternPrediction(db, request, b, progress, keep).patterns;
    ASSERT_EQ(plain.size(), 60u);
    ASSERT_EQ(unpopular.size(), 60u);

    // Scores are recomputed from the same target, reference and options, so each position can be
    // compared across the two runs.
    const PredictionInput input{db, request.target, request.reference, request.options};
    const NumberScores scores = ScoreNumbers(input);
    int tiedPairs = 0;
    // Position by position the scores must match. Where two neighbours in the unpopular run tie,
    // the earlier one must have popularity no higher than the later one.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(ScorePattern(unpopular[i], scores, request.reference),
                  ScorePattern(plain[i], scores, request.reference))
            << i;
        if (i > 0 && ScorePattern(unpopular[i], scores, request.reference) ==
                         ScorePattern(unpopular[i - 1], scores, request.reference)) {
            ++tiedPairs;
            EXPECT_LE(ticketPopularity(*model, unpopular[i - 1]), ticketPopularity(*model, unpopular[i]))
                << i;
        }
    }
    // Ties there are, or the check above would prove nothing.
    EXPECT_GT(tiedPairs, 5);
    // The popularity order must also change at least one position, or the option would go
    // unexercised.
    EXPECT_NE(plain, unpopular);
}

// Without the template files the 11 best numbers' combinations come in both stages;
// a ticket is proposed once: the first of identical candidates stays and the next ones
// fill the list, so the tickets are the first distinct ones of the longer selection.
TEST(PredictPatterns, NoTicketTwice) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the full-size runs take minutes under the sanitizers; the plain builds run them";
#endif
    // Heavy exclusions and no template tables; the test below requires that this setting does
    // produce repeated candidates.
    const CDrawDatabase& db = sampleStore();
    PredictionOptions options;
    options.m_excludePrevious = true;
    options.m_excludeFrequent = true;
    options.m_frequentCount = 6;
    options.m_excludeRare = true;
    options.m_rareCount = 6;
    const PatternPredictionRequest request = patternRequest(db, options, 100, false, false);
    const std::atomic<bool> keep{true};
    std::atomic<int> progress{0};
    RandomSource random(5);
    const PatternList tickets = runPatternPrediction(db, request, random, progress, keep).patterns;

    // The selection as it was, before repeated tickets were dropped.
    const PredictionInput input{db, request.target, request.reference, options};
    const NumberScores scores = ScoreNumbers(input);
    RandomSource again(5);
    RankedNumbers ranking = RankNumbers(scores, again);
    ApplyExclusions(ranking, input);
    PatternList candidates = buildPatternCandidates(ranking, request, keep);
    std::erase_if(candidates, [](const Pattern& p) { return !PassesShapeRules(p); });
    PruneByHistory(candidates, db, keep);
    const PatternList longer = SelectByScore(candidates, scores, request.reference, 300, keep);
    PatternList expected;
    std::set<std::uint64_t> seen;
    int repeated = 0;
    // Keeps the first pattern of each mask() value and stops adding at 100. Repeats are counted
    // only while the list is still short, since only those change which tickets come out.
    for (const Pattern& p : longer) {
        if (!seen.insert(p.mask()).second)
            repeated += expected.size() < 100 ? 1 : 0;
        else if (expected.size() < 100)
            expected.push_back(p);
    }
    EXPECT_GT(repeated, 0) << "the case shows no repeated ticket";
    EXPECT_TRUE(tickets == expected); // (the lists print as bytes)
    std::set<std::uint64_t> distinct;
    for (const Pattern& p : tickets)
        distinct.insert(p.mask());
    // 100 distinct masks among 100 tickets means no ticket appears twice.
    EXPECT_EQ(distinct.size(), 100u);
}

// The full-size runs: the 134 596 combinations of the 24 best, followed by the 5005 of
// the 11 best and 4 worst or by the reduction templates' expansions, cut by the history.
TEST(PredictPatterns, SameResultAsTheStepByStepJobOverAllCombinations) {
#ifdef __SANITIZE_ADDRESS__ // set by the compiler under AddressSanitizer
    GTEST_SKIP() << "the literal full-size runs take minutes under the sanitizers; the plain builds run them";
#endif
    const CDrawDatabase& db = sampleStore();
    // k = 0 uses optionSet(3), cycle and elimination with no exclusion, and no templates. k = 1
    // uses optionSet(28), all three exclusions with both counts 0 (28 % 7 and 140 % 7), plus the
    // reduction templates.
    for (int k = 0; k < 2; ++k) {
        const PatternPredictionRequest request =
            patternRequest(db, optionSet(k == 0 ? 3 : 28), 100, k == 1, false);
        const std::atomic<bool> keep{true};
        std::atomic<int> progress{0};
        RandomSource a(77);
        RandomSource b(77);
        const PatternPredictionResult fast = runPatternPrediction(db, request, a, progress, keep);
        const PatternPredictionResult literal =
            reference::runPatternPrediction(db, request, b, progress, keep);
        ASSERT_EQ(fast.patterns, literal.patterns) << "case " << k;
        EXPECT_EQ(fast.patterns.size(), 100u);
    }
}

// First a run whose keep flag is already false: it reports stopped and returns no tickets.
TEST(PredictPatterns, StoppedRunEndsEmptyAtOnce) {
    const CDrawDatabase& db = sampleStore();
    const PatternPredictionRequest request = patternRequest(db, {}, 100, false, false);
    {
        const std::atomic<bool> stopped{false};
        std::atomic<int> progress{0};
        RandomSource random(1);
        const PatternPredictionResult result = runPatternPrediction(db, request, random, progress, stopped);
        EXPECT_TRUE(result.stopped);
        EXPECT_TRUE(result.patterns.empty());
    }
    // Stopped while the candidates are being built: the job returns well within 100 ms.
    std::atomic<bool> keep{true};
    std::atomic<int> progress{0};
    auto job = std::async(std::launch::async, [&] {
        RandomSource random(2);
        return runPatternPrediction(db, request, random, progress, keep);
    });
    // Spins until the job has reported 40, then clears the flag. The clock starts only after that
    // store, so the 100 ms covers the job's reaction alone.
    while (progress.load() < 40)
        std::this_thread::yield();
    keep = false;
    const auto stoppedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(job.wait_for(std::chrono::milliseconds(100)), std::future_status::ready);
    const PatternPredictionResult result = job.get();
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::milliseconds(100));
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.patterns.empty());
}

// Both Read flags start true, so the test shows the load clearing them. Each missing file adds one
// message.
TEST(PredictPatterns, MissingTemplateFilesAreReported) {
    PatternTemplateTable reduction, prediction;
    bool reductionRead = true, predictionRead = true;
    const PredictionTemplateLoad load =
        loadPredictionTemplates(fs::temp_directory_path() / "tsumugi_no_such_dir", reduction, reductionRead,
                                prediction, predictionRead);
    EXPECT_EQ(load.messages, (std::vector<std::string>{"ファイルオープン失敗", "ファイルオープン失敗"}));
    EXPECT_FALSE(reductionRead);
    EXPECT_FALSE(predictionRead);
    // The tables the fixture read must be present, or the tests using them would silently run
    // without templates.
    EXPECT_TRUE(shipped().reductionRead);
    EXPECT_TRUE(shipped().predictionRead);
    EXPECT_FALSE(shipped().prediction.lists[0].empty()); // the shipped list itself is proved elsewhere
}

// ---- Extraction by prediction data ----

namespace {

// Each pattern is six distinct numbers, the first six of a shuffled 1..43. After every seventh
// pattern the last one is pushed again, giving pairs of identical patterns with equal scores. The
// loop can overshoot count by one, and resize trims it: for count 7, the copy makes size 8, which
// is cut back to 7.
PatternList randomPatterns(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    PatternList list;
    while (list.size() < count) {
        std::array<int, 43> numbers{};
        for (int n = 0; n < 43; ++n)
            numbers[static_cast<std::size_t>(n)] = n + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        list.emplace_back(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
        if (list.size() % 7 == 0)
            list.push_back(list.back()); // equal scores in a row
    }
    list.resize(count);
    return list;
}

// Targets the draw after the latest stored one; count is how many tickets the extraction keeps.
PredictionExtractionRequest extractionRequest(const CDrawDatabase& db, int count, bool cycle,
                                              bool elimination) {
    PredictionExtractionRequest r;
    r.target = latestDrawNumber(db) + 1;
    r.reference = FindReferenceDraw(db, r.target);
    r.cycleMethod = cycle;
    r.eliminationMethod = elimination;
    r.count = count;
    return r;
}

} // namespace

// Extracting 10 from the 50 must give the first 10 of the 50, so extracting fewer from an
// extraction's result keeps its leading tickets. The progress counter spans both runs and reads 90
// after them.
TEST(PredictExtraction, FiftyThenTenKeepsTheTenBestOfTheFifty) {
    const CDrawDatabase& db = sampleStore();
    const PatternList list = randomPatterns(200, 3);
    std::atomic<int> progress{0};
    const PatternList fifty =
        runPredictionExtraction(db, list, extractionRequest(db, 50, true, false), progress);
    ASSERT_EQ(fifty.size(), 50u);
    const PatternList ten =
        runPredictionExtraction(db, fifty, extractionRequest(db, 10, true, false), progress);
    EXPECT_EQ(ten, PatternList(fifty.begin(), fifty.begin() + 10));
    EXPECT_EQ(progress.load(), 90);

    // Scores never rise along the list.
    const PredictionInput input{db, latestDrawNumber(db) + 1, FindReferenceDraw(db, latestDrawNumber(db) + 1),
                                PredictionOptions{true, false}};
    const NumberScores scores = ScoreNumbers(input);
    for (std::size_t i = 1; i < fifty.size(); ++i)
        EXPECT_GE(ScorePattern(fifty[i - 1], scores, input.reference),
                  ScorePattern(fifty[i], scores, input.reference));
}

// Three identical tickets tie on score, and keeping two must keep the first two in input order.
TEST(PredictExtraction, OneLessDropsTheLastOfTheWorst) {
    const CDrawDatabase& db = sampleStore();
    const PatternList list = {Pattern(1, 2, 3, 4, 5, 6), Pattern(1, 2, 3, 4, 5, 6),
                              Pattern(1, 2, 3, 4, 5, 6)};
    std::atomic<int> progress{0};
    const PatternList two =
        runPredictionExtraction(db, list, extractionRequest(db, 2, false, false), progress);
    EXPECT_EQ(two, PatternList(list.begin(), list.begin() + 2));
}

TEST(PredictExtraction, SameResultAsTheStepByStepJob) {
    const CDrawDatabase& db = sampleStore();
    // List sizes are 300 + 17k and counts are 1 + 13k, up to 196 of 555 at k = 15, over the four
    // combinations of cycle and elimination.
    for (int k = 0; k < 16; ++k) {
        const PatternList list =
            randomPatterns(300 + static_cast<std::size_t>(k) * 17, static_cast<std::uint32_t>(k));
        const PredictionExtractionRequest request = extractionRequest(db, 1 + k * 13, k & 1, k & 2);
        std::atomic<int> progress{0};
        EXPECT_EQ(runPredictionExtraction(db, list, request, progress),
                  reference::runPredictionExtraction(db, list, request, progress))
            << "case " << k;
    }
}
