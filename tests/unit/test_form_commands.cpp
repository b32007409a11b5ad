// The main form's commands over the document, as the form and tsumugi-cli both run them.
#include "common/common_texts.h"
#include "form/form_commands.h"
#include "form/form_texts.h"
#include "judge/judge_texts.h"
#include "judge/result_fields.h"
#include "patterns/elimination.h"
#include "patterns/patterns_texts.h"
#include "support/refusals.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tsumugi;

namespace {

// Builds a document as a generation and a judgement would leave it. It holds three patterns and
// draw 2099 judged with 1 to 6 and bonus 7. Prizes are typed for ranks 1 and 5 only, the ranks are
// {1, 2, 0}, and a sixth amount entry holds the total. Each command below starts from it, so a
// test can see which fields the command clears and which it keeps. (1,2,3,4,5,7) holds five main
// numbers plus the bonus, hence rank 2.
CDocument judgedDocument() {
    CDocument doc;
    doc.clearContents();
    doc.m_patterns = {Pattern(1, 2, 3, 4, 5, 6), Pattern(1, 2, 3, 4, 5, 7), Pattern(10, 11, 12, 13, 14, 15)};
    doc.m_patternText = "old";
    doc.m_drawNumberText = "2099";
    doc.m_winningNumberText = {"1", "2", "3", "4", "5", "6"};
    doc.m_bonusNumberText = "7";
    doc.m_prizeAmountText = {"200000000", "", "", "", "1000"};
    doc.m_prizeRanks = {1, 2, 0};
    doc.m_resultText = "result";
    doc.m_winnerCount = {1, 1, 0, 0, 0};
    doc.m_winAmountText = {"200,000,000", "0", "0", "0", "0", "200,000,000"};
    return doc;
}

// The form's ticks as the document stores them.
std::array<std::int32_t, HighestNumber> stored(const std::array<bool, HighestNumber>& ticks) {
    // Turns the form's bool ticks into the 0/1 int32 flags of m_numberChecked, so the document's
    // ticks can be compared with the form's by plain array equality.
    std::array<std::int32_t, HighestNumber> flags{};
    for (std::size_t i = 0; i < ticks.size(); ++i)
        flags[i] = ticks[i] ? 1 : 0;
    return flags;
}

// Ticks each number at index n - 1 and sets both counts to count, so the same form passes the
// range check in either mode. The number of ticks need not match count, which lets a case provoke
// the tick-count refusal.
FormValues ticked(std::initializer_list<int> numbers, int count) {
    FormValues form;
    for (int n : numbers)
        form.numberChecked[static_cast<std::size_t>(n - 1)] = 1;
    form.selectCount = count;
    form.groupSelectCount = count;
    return form;
}

// Checks the fields a list change clears: the ranks, the result text, the six winning numbers and
// the bonus. It also checks the total in the sixth amount entry, which reads "0" rather than
// empty.
void expectResultReset(const CDocument& doc) {
    EXPECT_TRUE(doc.m_prizeRanks.empty());
    EXPECT_EQ(doc.m_resultText, "");
    EXPECT_EQ(doc.m_winningNumberText, (std::array<std::string, 6>{}));
    EXPECT_EQ(doc.m_bonusNumberText, "");
    EXPECT_EQ(doc.m_winAmountText[5], "0");
    EXPECT_EQ(doc.m_drawNumberText, "2099"); // the draw number stays
}

} // namespace

// A count outside the mode's range is refused before the form reaches the document; a
// wrong number of ticks only after it did, as the form's start does it.
TEST(FormCommands, GenerationStartCopiesTheFormOnlyPastTheRangeCheck) {
    // Each case holds a form, the refusal text it should get ("" when accepted) and whether its
    // ticks and count should reach the document.
    struct Case {
        FormValues form;
        std::string message;
        bool copied;
    };
    // Five ticks with count 5 fail the range check, so the document keeps its own ticks. Seven
    // ticks against count 8 pass the range check but are refused on the tick count after the copy.
    // Seven ticks against count 7 are accepted.
    const Case cases[] = {
        {ticked({1, 2, 3, 4, 5}, 5), common_text::InvalidValues, false},
        {ticked({1, 2, 3, 4, 5, 6, 7}, 8), "8個の数字を選択してください。", true},
        {ticked({1, 2, 3, 4, 5, 6, 7}, 7), "", true},
    };
    for (const Case& c : cases) {
        CDocument doc = judgedDocument();
        const Outcome<GenerationRequest> start = startGeneration(doc, c.form);
        EXPECT_EQ(test::refusalText(start), c.message);
        // judgedDocument sets no ticks while every form ticks several numbers, so equality holds
        // exactly when the form was copied.
        EXPECT_EQ(doc.m_numberChecked == stored(c.form.numberChecked), c.copied);
        EXPECT_EQ(doc.m_selectCount == c.form.selectCount, c.copied);
        if (start.ok()) {
            // The request lists the ticked numbers in ascending order.
            EXPECT_EQ(start->selected, (NumberList{1, 2, 3, 4, 5, 6, 7}));
        }
    }
}

// Two runs as one session: the second in add mode keeps the first list and adds to the
// count before reduction; the result of the first judgement is gone either way.
TEST(FormCommands, GenerationRunsReplaceOrAddAndRenderTheList) {
    CDocument doc = judgedDocument();
    // Starts at zero and takes each run's total back, so the add-mode run adds its candidates to
    // the first run's.
    std::int32_t candidateTotal = 0;
    RandomSource random(7);
    std::atomic<int> progress{0};
    for (bool addMode : {false, true}) {
        FormValues form = ticked({1, 2, 3, 4, 5, 6, 7}, 7);
        form.addMode = addMode;
        const Outcome<GenerationRequest> start = startGeneration(doc, form);
        ASSERT_TRUE(start.ok());
        // Runs before each job, not only the first, and expectResultReset confirms the reset both
        // times.
        clearForGeneration(doc, addMode);
        expectResultReset(doc);
        GenerationResult result =
            runGenerationJob(generationJob(doc, *start, nullptr, candidateTotal), random, progress);
        candidateTotal = result.candidateTotal;
        applyGeneration(doc, result);
    }
    // Seven numbers at level 0 give C(7, 6) = 7 patterns a run, with none removed. Add mode keeps
    // the first 7 and appends 7 more, so every count reads 7 + 7 = 14.
    EXPECT_EQ(doc.m_patterns.size(), 14u);
    EXPECT_EQ(doc.m_countAfter, 14);
    EXPECT_EQ(doc.m_countBefore, 14);
    // One rendered line is 40 characters. A five-digit number and colon take 6 and two spaces
    // bring it to 8. Six zero-padded numbers in brackets, each with a trailing space, bring it to
    // 38, and CRLF ends it at 40.
    EXPECT_EQ(doc.m_patternText.substr(0, 40), "00001:  [01] [02] [03] [04] [05] [06] \r\n");
    EXPECT_TRUE(doc.m_modified);
}

TEST(FormCommands, ExtractionAndDeletionResetTheResultAndRenderTheList) {
    CDocument doc = judgedDocument();
    const Outcome<ExtractionRequest> start = startExtraction(doc, 2);
    ASSERT_TRUE(start.ok());
    RandomSource random(3);
    std::atomic<int> progress{0};
    // The job sees only the pattern list and the request. applyExtraction writes its result back,
    // re-renders the list and clears the judgement.
    applyExtraction(doc, runExtractionJob(doc.m_patterns, *start, random, progress));
    EXPECT_EQ(doc.m_patterns.size(), 2u);
    EXPECT_EQ(doc.m_countAfter, 2);
    expectResultReset(doc);

    doc = judgedDocument();
    // Patterns are numbered from 1, so 4 is past the three patterns, while 1 removes
    // (1,2,3,4,5,6).
    EXPECT_EQ(test::refusalText(deletePattern(doc, 4)), patterns_text::BadNumber);
    EXPECT_EQ(doc.m_patterns.size(), 3u);
    EXPECT_EQ(doc.m_resultText, "result"); // a refusal changes nothing
    EXPECT_EQ(test::refusalText(deletePattern(doc, 1)), "");
    // The two remaining patterns are renumbered from 00001.
    EXPECT_EQ(doc.m_patternText,
              "00001:  [01] [02] [03] [04] [05] [07] \r\n00002:  [10] [11] [12] [13] [14] [15] \r\n");
    expectResultReset(doc);

    // The axis boxes are checked after the count.
    EXPECT_EQ(test::refusalText(startAxisExtraction(doc, 5, {"3", "", "", "", "", ""})),
              patterns_text::CountNotBelowPatterns);
    // Count 1 is below the two patterns, so the count check passes and the axis check refuses;
    // judgedDocument ticks no numbers.
    EXPECT_EQ(test::refusalText(startAxisExtraction(doc, 1, {"3", "", "", "", "", ""})),
              patterns_text::AxisNotTicked);
}

TEST(FormCommands, ResetGivesTheFormsStartValues) {
    CDocument doc = judgedDocument();
    // Gives non-default values to fields resetForm sets, so each check below sees a change.
    doc.m_numberChecked[4] = 1;
    doc.m_generationMode = X6;
    doc.m_reductionLevel = 2;
    doc.m_setCount = 9;
    doc.m_countBefore = 38;
    resetForm(doc);
    EXPECT_TRUE(doc.m_patterns.empty());
    EXPECT_EQ(doc.m_patternText, "");
    EXPECT_EQ(doc.m_numberChecked, (std::array<std::int32_t, HighestNumber>{}));
    EXPECT_EQ(doc.m_generationMode, Xto6);
    EXPECT_EQ(doc.m_selectCount, 6);
    EXPECT_EQ(doc.m_groupSelectCount, 6);
    EXPECT_EQ(doc.m_reductionLevel, 0);
    EXPECT_EQ(doc.m_setCount, 1);
    EXPECT_EQ(doc.m_countBefore, 0);
    expectResultReset(doc);
}

// What 結果判定 copies into the document depends on how far its checks got.
TEST(FormCommands, JudgementStartCopiesTheFieldsItAccepted) {
    // Each case gives the typed numbers and bonus for draw 155, the step startJudgement should
    // report and whether the numbers and the draw number should reach the document.
    struct Case {
        std::array<std::string, 6> main;
        std::string bonus;
        JudgeStartCheck::Next next;
        bool numbersCopied;
        bool drawCopied;
    };
    using Next = JudgeStartCheck::Next;
    // 44 lies past the highest number, so nothing is copied. A bonus of 27 repeats a main number:
    // the numbers are copied but not the draw. Valid fields copy both. All-empty fields with an
    // empty record call for a download first.
    const Case cases[] = {
        {{"5", "6", "7", "18", "22", "44"}, "41", Next::BadNumber, false, false},
        {{"5", "6", "7", "18", "22", "27"}, "27", Next::Duplicate, true, false},
        {{"5", "6", "7", "18", "22", "27"}, "41", Next::Ready, true, true},
        {{}, "", Next::DownloadFirst, false, false},
    };
    for (const Case& c : cases) {
        CDocument doc = judgedDocument();
        const JudgeStartCheck check = startJudgement(doc, {"155", c.main, c.bonus}, ResultsRecord{}, {});
        EXPECT_EQ(check.next, c.next);
        EXPECT_EQ(doc.m_winningNumberText == c.main, c.numbersCopied);
        EXPECT_EQ(doc.m_drawNumberText == "155", c.drawCopied);
    }

    CDocument doc = judgedDocument();
    // With main numbers 1 2 3 4 5 7 and bonus 6, (1..6) holds five main numbers plus the bonus,
    // which is rank 2. (1,2,3,4,5,7) holds all six, rank 1, and (10..15) holds none. So the ranks
    // are {2, 1, 0}, with rank 1's amount taken from the typed 200000000.
    const JudgeStartCheck check =
        startJudgement(doc, {"155", {"1", "2", "3", "4", "5", "7"}, "6"}, ResultsRecord{}, {});
    std::atomic<int> progress{0};
    applyJudgement(doc, runJudgementJob(doc.m_patterns, check.winning, progress));
    EXPECT_EQ(doc.m_winnerCount, (std::array<std::int32_t, 5>{1, 1, 0, 0, 0}));
    EXPECT_EQ(doc.m_prizeRanks, (NumberList{2, 1, 0}));
    EXPECT_EQ(doc.m_winAmountText[0], "200,000,000");
    EXPECT_NE(doc.m_resultText, "");
}

// The results record in place of the download: a draw it holds needs none. The judged
// document (draw 2099's prizes in its fields) shows that fields the user did not type for
// this judgement take the record's values, unknown ones emptied, while typed ones stand.
TEST(FormCommands, JudgementStartTakesTheResultsRecord) {
    // Draw 155 is complete, with rank 1 paying 0. Draw 156 has numbers but no prizes, 157 holds
    // only its number and 158 is absent.
    ResultsRecord record;
    DrawResult& known = record.draws[155];
    known.draw = 155;
    known.numbers = {5, 6, 7, 18, 22, 27};
    known.bonus = 41;
    known.prizes = {0, 17564700, 431500, 6700, 1000};
    DrawResult& unpriced = record.draws[156];
    unpriced.draw = 156;
    unpriced.numbers = {1, 2, 3, 4, 5, 6};
    unpriced.bonus = 7;
    record.draws[157].draw = 157; // its numbers not known
    using Next = JudgeStartCheck::Next;
    const std::array<std::string, 6> none{};
    struct Case {
        const char* name;
        std::string draw;
        std::array<std::string, 6> main;
        std::string bonus;
        TypedPrizes typed;
        Next next;
        std::array<std::string, 5> prizes;
    };
    // judgedDocument's own prize fields, expected wherever the record is not applied.
    const std::array<std::string, 5> asJudged = {"200000000", "", "", "", "1000"};
    // With no numbers typed, each untyped prize takes the record's value, comma-grouped, and rank
    // 1's 0 becomes a text rather than an amount. Typed numbers matching draw 155 in any order
    // fill only the empty fields, ranks 2 to 4. Numbers or a bonus that differ leave all five
    // fields as judged.
    const Case cases[] = {
        {"numbers and prizes",
         "155",
         none,
         "",
         {},
         Next::Ready,
         {"該当なし", "17,564,700", "431,500", "6,700", "1,000"}},
        {"a typed prize stands",
         "155",
         none,
         "",
         {true, false, false, false, false},
         Next::Ready,
         {"200000000", "17,564,700", "431,500", "6,700", "1,000"}},
        {"prizes not known", "156", none, "", {}, Next::Ready, {"", "", "", "", ""}},
        {"numbers not known", "157", none, "", {}, Next::DownloadFirst, asJudged},
        {"not held", "158", none, "", {}, Next::DownloadFirst, asJudged},
        {"typed numbers in another order",
         "155",
         {"27", "22", "18", "7", "6", "5"},
         "41",
         {},
         Next::Ready,
         {"200000000", "17,564,700", "431,500", "6,700", "1000"}},
        {"other numbers", "155", {"5", "6", "7", "18", "22", "28"}, "41", {}, Next::Ready, asJudged},
        {"another bonus", "155", {"5", "6", "7", "18", "22", "27"}, "40", {}, Next::Ready, asJudged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDocument doc = judgedDocument();
        const JudgeStartCheck check = startJudgement(doc, {c.draw, c.main, c.bonus}, record, c.typed);
        EXPECT_EQ(check.next, c.next);
        EXPECT_EQ(doc.m_prizeAmountText, c.prizes);
        // When the record supplied the numbers, the check says so and writes them zero-padded, 5
        // as "05", together with the draw number.
        if (c.next == Next::Ready && c.main == none) {
            EXPECT_TRUE(check.numbersFromRecord);
            EXPECT_EQ(doc.m_winningNumberText,
                      (c.draw == "155" ? std::array<std::string, 6>{"05", "06", "07", "18", "22", "27"}
                                       : std::array<std::string, 6>{"01", "02", "03", "04", "05", "06"}));
            EXPECT_EQ(doc.m_drawNumberText, c.draw);
        }
    }

    // The amounts follow the filled prizes: 2等 and 5等 of the list won.
    CDocument doc = judgedDocument();
    // (5,6,7,18,22,41) holds five of 155's numbers plus bonus 41, which is rank 2. (5,6,7,1,2,3)
    // holds three, rank 5. The total is 17,564,700 + 1,000 = 17,565,700.
    doc.m_patterns = {Pattern(5, 6, 7, 18, 22, 41), Pattern(5, 6, 7, 1, 2, 3)};
    const JudgeStartCheck check = startJudgement(doc, {"155", none, ""}, record, {});
    std::atomic<int> progress{0};
    applyJudgement(doc, runJudgementJob(doc.m_patterns, check.winning, progress));
    EXPECT_EQ(doc.m_winAmountText[5], "17,565,700");
}

TEST(FormCommands, PrizesTypedOrDownloadedAreRefusedAboveTheirLimit) {
    CDocument doc = judgedDocument();
    // 10001 is refused for rank 5, and afterwards the field reads empty instead of
    // judgedDocument's 1000.
    EXPECT_FALSE(enterPrize(doc, 5, "10001"));
    EXPECT_EQ(doc.m_prizeAmountText[4], "");
    EXPECT_TRUE(enterPrize(doc, 5, "1,000"));
    // 2等 was won and its prize is still empty: the total is not known.
    EXPECT_EQ(doc.m_winAmountText[0], "200,000,000");
    EXPECT_EQ(doc.m_winAmountText[5], judge_text::UnknownAmount);

    DownloadExchange exchange;
    // Sets up draw 155 as found, with numbers and prizes as text. Rank 1's 600000001 exceeds its
    // limit, so that field is left empty while the others are taken as given.
    exchange.prepare("155");
    exchange.found = 1;
    exchange.mainNumbers = {"05", "06", "07", "18", "22", "27"};
    exchange.bonus = "41";
    exchange.prizeAmounts = {"600000001", "10,000,000", "500,000", "9,000", "1,000"};
    clearForDownload(doc);
    EXPECT_EQ(doc.m_bonusNumberText, "");
    EXPECT_EQ(applyDownload(doc, exchange), 1);
    EXPECT_EQ(doc.m_prizeAmountText[0], "");
    EXPECT_EQ(doc.m_prizeAmountText[1], "10,000,000");
    EXPECT_EQ(doc.m_winAmountText[1], "10,000,000"); // one second-rank winner
    // Reads the winning numbers back from the document's text fields, so the bonus "41" becomes
    // 41.
    const WinningNumbers winning = downloadedWinning(doc);
    EXPECT_EQ(winning.bonus, 41);
}

TEST(FormCommands, MissingTemplateFileIsReported) {
    // The process id in the name keeps parallel runs apart. The folder is empty, so no template
    // file can be opened.
    const auto folder = std::filesystem::temp_directory_path() / ("tsumugi_form_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    EXPECT_EQ(test::refusalText(readReductionTemplates(folder)), common_text::FileOpenFailed);
    // The templates shipped in the source tree's data folder load, and they hold a list for level
    // 2 with 10 numbers.
    const auto shipped = readReductionTemplates(TSUMUGI_SOURCE_DIR "/data");
    ASSERT_TRUE(shipped.ok());
    EXPECT_FALSE((*shipped)->forLevel(2, 10).empty());
    std::filesystem::remove_all(folder);
}

// An opened document's 状態 is what the same work by hand left, and its guarantee line is
// shown only when the list is checked to keep it for the ticked numbers.
TEST(FormCommands, OpenedDocumentSaysWhatItHoldsAndChecksTheGuarantee) {
    const NumberList seven{1, 2, 3, 4, 5, 6, 7};
    const NumberList eight{1, 2, 3, 4, 5, 6, 7, 8};
    const PatternList two{Pattern(1, 2, 3, 4, 5, 6), Pattern(1, 2, 3, 4, 5, 7)};
    PatternList twelveAll;
    // All C(12, 6) = 924 patterns of 1 to 12, reduced at level 2. The first three reduced patterns
    // form a cut list too short to meet every six in four numbers.
    expandCombinations({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, twelveAll);
    RandomSource random(7);
    const PatternList reduced = eliminateConflicts(twelveAll, 2, random);
    ASSERT_LT(reduced.size(), twelveAll.size());
    const PatternList cut(reduced.begin(), reduced.begin() + 3);
    NumberList all43;
    for (int n = 1; n <= HighestNumber; ++n)
        all43.push_back(n);
    // For the first case, a six without 7 is (1..6) and a six without 6 is the second ticket. Any
    // other six keeps 6 and 7 with four of 1..5, so it meets (1..6) in five. At 6 matched, (2..7)
    // meets neither ticket in six.
    const struct {
        PatternList patterns;
        NumberList numbers;
        int matched;
        std::optional<bool> expected;
    } cases[] = {
        {two, seven, 5, true},
        {two, seven, 6, false},
        {{two.front()}, eight, 5, false}, // {3..8} meets it in 4
        {two, {1, 2, 3}, 6, true},        // no six to meet
        {reduced, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4, true},
        {cut, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4, false},
        {twelveAll, all43, 3, std::nullopt}, // too long to check
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(everySixMeetsATicket(cases[i].patterns, cases[i].numbers, cases[i].matched),
                  cases[i].expected)
            << "case " << i;

    CDocument doc;
    doc.clearContents();
    // With 1 to 7 ticked, two patterns and level 1, the state reads created patterns with
    // guarantee 1. The two tickets meet every six of 1 to 7 in at least 5 = 6 - 1 numbers.
    EXPECT_EQ(openedDocumentState(doc).stateText, form_text::ChooseNumbers);
    for (int n : seven)
        doc.m_numberChecked[static_cast<std::size_t>(n - 1)] = 1;
    doc.m_patterns = two;
    doc.m_reductionLevel = 1;
    EXPECT_EQ(openedDocumentState(doc).stateText, form_text::PatternsCreated);
    EXPECT_EQ(openedDocumentState(doc).guaranteeLevel, 1);
    // Stored ranks make the state finished, and the guarantee line is unaffected.
    doc.m_prizeRanks = {0, 0};
    EXPECT_EQ(openedDocumentState(doc).stateText, judge_text::Finished);
    EXPECT_EQ(openedDocumentState(doc).guaranteeLevel, 1);
    // Level 0 promises nothing; X/6 makes no reduction; a cut list loses the guarantee.
    doc.m_reductionLevel = 0;
    EXPECT_EQ(openedDocumentState(doc).guaranteeLevel, 0);
    doc.m_reductionLevel = 1;
    doc.m_generationMode = X6;
    EXPECT_EQ(openedDocumentState(doc).guaranteeLevel, 0);
    doc.m_generationMode = Xto6;
    doc.m_numberChecked[7] = 1; // 8 ticked: {3..8} meets neither ticket in 5
    EXPECT_EQ(openedDocumentState(doc).guaranteeLevel, 0);
}
