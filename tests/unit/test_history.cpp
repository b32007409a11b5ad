/*
 * Checks the history judgement, which prices a pattern list against each stored draw of the sample
 * database using a prize table built from the shipped results file. Helpers load the database and
 * the prize table once into function statics, reread the results file with a plain stream as a
 * second source, and build random ticket lists from a seeded source. The tests compare the report
 * draw by draw with the reference judgement. They also check the refusals for an empty list, a bad
 * range, stopping and 64-bit overflow, and the CSV lines that the coverage and history reports
 * export together.
 */
#include "coverage/analysis_csv.h"
#include "coverage/coverage_texts.h"
#include "coverage/history.h"
#include "coverage/prize_table.h"
#include "drawdb/database.h"
#include "patterns/generation.h"
#include "reference/reference_judgement.h"
#include "results/results_record.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace tsumugi;

namespace {

// Every data file the tests read is resolved under this folder, so the tests do not depend on the
// working directory.
const std::filesystem::path DataDir = std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data";

std::string fileText(const std::filesystem::path& path) {
    // Binary mode keeps line endings exactly as stored, so readers of this text must strip a
    // trailing carriage return themselves.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const CDrawDatabase& sampleDatabase() {
    // The lambda runs once for the function-local static, so all tests share one database; a
    // refused load is reported as a test failure but still yields the empty database.
    static const CDrawDatabase db = [] {
        CDrawDatabase d;
        EXPECT_FALSE(loadDrawDatabaseFile(d, DataDir / "Zazo6DB.dat").refusal);
        return d;
    }();
    return db;
}

std::vector<DrawResult> shippedResults() {
    // On a parse failure the message is reported and an empty vector returned, so later
    // comparisons fail instead of dereferencing a failed outcome.
    Outcome<std::vector<DrawResult>> results = parseResultsTable(fileText(DataDir / ResultsTableFileName));
    EXPECT_TRUE(results.ok()) << results.message();
    return results.ok() ? *results : std::vector<DrawResult>{};
}

const PrizeTable& shippedPrizes() {
    // Built once from the results record loaded from the data folder with the other arguments left
    // empty; every judgement through judge() prices from this same table.
    static const PrizeTable table = prizeTableOf(loadResultsRecord({DataDir, {}, {}}, {}));
    return table;
}

// The shipped table read line by line with a stream, apart from the program's reader:
// amount per draw and rank, -1 for a rank nobody won; a draw without prizes is left out.
std::map<int, std::array<long long, 5>> independentPrizes() {
    std::map<int, std::array<long long, 5>> prizes;
    std::istringstream in(fileText(DataDir / ResultsTableFileName));
    std::string line;
    // The first line is the header row and is skipped.
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Without this, a CRLF file would leave a carriage return on the last prize cell.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream row(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        // draw, date, six numbers, bonus, five winners, then the five prizes
        if (cells.size() < 19 || cells[14].empty())
            continue;
        // Rows with fewer than 19 cells or an empty first prize were skipped above; a stored 0
        // becomes -1, so a row whose first-rank cell is 0 maps to {-1, ...}.
        std::array<long long, 5> amounts{};
        for (std::size_t r = 0; r < 5; ++r)
            amounts[r] = std::stoll(cells[14 + r]) == 0 ? -1 : std::stoll(cells[14 + r]);
        // A repeated draw number keeps only its last row.
        prizes[std::stoi(cells[0])] = amounts;
    }
    return prizes;
}

Outcome<HistoryReport> judge(const PatternList& list, HistoryRange range = {}) {
    // The progress counter is thrown away and keepRunning stays true, so these calls run to
    // completion unless refused.
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    return judgeHistory(list, sampleDatabase(), shippedPrizes(), range, progress, keepRunning);
}

PatternList scatteredTickets(int count, std::uint32_t seed) {
    RandomSource random(seed);
    PatternList list;
    // Repeats until count tickets exist; each ticket holds six distinct numbers from 1 to
    // HighestNumber.
    while (static_cast<int>(list.size()) < count) {
        std::array<std::int32_t, 6> numbers{};
        // Bit n of used marks number n as taken; the shift needs HighestNumber below 64.
        std::uint64_t used = 0;
        for (auto& n : numbers) {
            // Redraws until an untaken number comes up, so no ticket repeats a number.
            do
                n = random.below(HighestNumber) + 1;
            while (used >> n & 1);
            used |= std::uint64_t{1} << n;
        }
        list.emplace_back(numbers);
    }
    return list;
}

} // namespace

// The shipped facts the history's prizes rest on, and the copy built into the program.
TEST(PrizeTable, ShippedFactsAndTheBuiltInCopy) {
    // The copy compiled into the program must parse and equal the data file row for row.
    const Outcome<std::vector<DrawResult>> builtIn = parseResultsTable(builtinResultsTableText());
    ASSERT_TRUE(builtIn.ok());
    EXPECT_TRUE(*builtIn == shippedResults()) << "the built-in copy differs from the data file";
    const PrizeTable& table = shippedPrizes();
    ASSERT_EQ(table.draws.size(), 2085u);
    EXPECT_EQ(table.draws.begin()->first, 1);
    EXPECT_EQ(table.draws.rbegin()->first, 2085);
    int noFirst = 0;
    std::vector<int> noSecond;
    // An empty optional counts as a rank with no prize, and the fifth rank must be 1000 in every
    // draw.
    for (const auto& [draw, prizes] : table.draws) {
        noFirst += prizes[0] ? 0 : 1;
        if (!prizes[1])
            noSecond.push_back(draw);
        EXPECT_EQ(prizes[4], 1000) << draw;
    }
    EXPECT_EQ(noFirst, 585);
    EXPECT_EQ(noSecond, (std::vector<int>{798, 914, 918, 993, 1116, 1368, 1491, 1794, 2029}));
    // 第84回: 2等 paid more than 1等.
    EXPECT_EQ((*table.find(84))[0], 15692300);
    EXPECT_EQ((*table.find(84))[1], 30011300);
    // A draw beyond the table yields a null pointer, not a prize array.
    EXPECT_EQ(table.find(2086), nullptr);
}

// A draw counts with its prizes once all five are known, wherever they came from; a rank
// nobody won is no prize.
TEST(PrizeTable, TakesTheDrawsWhosePrizesAreKnown) {
    ResultsRecord record;
    // A 0 means nobody won a known rank, so draw 7 is kept with that rank turned into nullopt;
    // draw 8 has an unknown rank and draw 9 has none, so both are left out.
    record.draws[7].prizes = {0, 20000, 4000, 3000, 1000};
    record.draws[8].prizes = {std::nullopt, 20000, 4000, 3000, 1000};
    record.draws[9].prizes = {};
    const PrizeTable table = prizeTableOf(record);
    ASSERT_EQ(table.draws.size(), 1u);
    EXPECT_EQ(*table.find(7), (DrawPrizes{std::nullopt, 20000, 4000, 3000, 1000}));
}

// Each list against every stored draw, judged ticket by ticket with the literal prize rule
// and priced from the table as read apart.
TEST(History, MatchesAnIndependentJudgement) {
    // Three kinds of list: combinations of eight numbers, 40 random tickets from seed 11, and
    // tickets aimed at draws 2 and 798.
    PatternList wheelOfEight;
    expandCombinations({3, 9, 17, 22, 28, 31, 38, 42}, 8, wheelOfEight);
    const std::vector<std::pair<std::string, PatternList>> lists = {
        {"wheel of 8", wheelOfEight},
        {"scattered 40", scatteredTickets(40, 11)},
        {"draw 2 and 798 bought", {{1, 9, 16, 20, 21, 43}, {1, 9, 16, 20, 21, 42}, {5, 12, 19, 26, 33, 40}}},
    };
    const auto prizes = independentPrizes();
    const CDrawDatabase& db = sampleDatabase();
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        const Outcome<HistoryReport> report = judge(list);
        ASSERT_TRUE(report.ok()) << report.message();
        ASSERT_EQ(report->draws.size(), db.size());
        long long won = 0;
        long double expected = 0;
        int unknown = 0;
        int unpaid = 0;
        // Each database row is judged again by the reference judgement, with its text fields
        // parsed through stoi.
        for (std::size_t i = 0; i < db.size(); ++i) {
            const DrawRecord row = db.row(i);
            std::array<std::int32_t, 6> main{};
            for (std::size_t k = 0; k < 6; ++k)
                main[k] = std::stoi(row.mainNumbers[k]);
            NumberList ranks;
            const auto winners = reference::judgePatterns(list, main, std::stoi(row.bonusNumber), ranks);
            const HistoryDraw& got = report->draws[i];
            const int draw = std::stoi(row.drawNumber);
            ASSERT_EQ(got.draw, draw);
            EXPECT_EQ(got.winners, winners) << draw;
            // best ends as the smallest rank number with a winner, so a draw with both a 3rd and a
            // 5th rank hit gives 3; 0 means no win.
            int best = 0;
            for (int r = 5; r >= 1; --r)
                if (winners[static_cast<std::size_t>(r) - 1] > 0)
                    best = r;
            EXPECT_EQ(got.best, best) << draw;
            // A draw missing from the independent table must be reported as having unknown prizes,
            // adds nothing to won or expected, and counts toward unknown.
            const auto it = prizes.find(draw);
            EXPECT_EQ(got.prizesKnown, it != prizes.end()) << draw;
            if (it == prizes.end()) {
                ++unknown;
                continue;
            }
            long long drawWon = 0;
            bool wonUnpaid = false;
            for (std::size_t r = 0; r < 5; ++r) {
                // A win in a rank stored as -1 marks the draw unpaid and adds 0 yen for that rank.
                wonUnpaid |= it->second[r] < 0 && winners[r] > 0;
                const long long amount = it->second[r] < 0 ? 0 : it->second[r];
                drawWon += winners[r] * amount;
                static constexpr long double perDraw[5] = {1, 6, 216, 9990, 155400};
                // For each rank, expected adds the list size times that rank's fixed weight times
                // the amount, over the fixed divisor; the sum stays in long double and is rounded
                // once at the end.
                expected += static_cast<long double>(list.size()) * perDraw[r] * amount / 6096454.0L;
            }
            EXPECT_EQ(got.won, drawWon) << draw;
            EXPECT_EQ(got.wonUnpaidRank, wonUnpaid) << draw;
            unpaid += wonUnpaid;
            won += drawWon;
        }
        const HistoryTotals& t = report->totals;
        EXPECT_EQ(t.draws, static_cast<long long>(db.size()));
        // The whole list is bought for every stored draw at 200 yen a ticket.
        EXPECT_EQ(t.tickets, static_cast<long long>(db.size() * list.size()));
        EXPECT_EQ(t.cost, 200 * t.tickets);
        EXPECT_EQ(t.won, won);
        EXPECT_EQ(t.balance, won - t.cost);
        EXPECT_EQ(t.expected, std::llround(expected));
        EXPECT_EQ(t.drawsWithoutPrizes, unknown);
        EXPECT_EQ(t.drawsUnpaid, unpaid);
        // Fourteen database rows lie past the prize table, the same count the range from draw 2086
        // yields below.
        EXPECT_EQ(unknown, 14);
    }
}

// Buying draw 2's numbers wins a 1等 nobody won that day: no amount was paid for it, so it
// counts 0 yen and says so; draw 798 the same for 2等.
TEST(History, RanksWithoutAWinnerAndDrawsWithoutPrizes) {
    // The range {2, 2} limits the judgement to draw 2 alone.
    const Outcome<HistoryReport> second = judge({{1, 9, 16, 20, 21, 43}}, {2, 2});
    ASSERT_TRUE(second.ok());
    ASSERT_EQ(second->draws.size(), 1u);
    EXPECT_EQ(second->draws[0].best, 1);
    EXPECT_EQ(second->draws[0].won, 0);
    EXPECT_TRUE(second->draws[0].wonUnpaidRank);
    EXPECT_EQ(second->totals.drawsUnpaid, 1);
    EXPECT_EQ(second->totals.drawsWithoutPrizes, 0);

    // An open-ended range from 2086 covers only the draws past the prize table; they still cost
    // 200 yen a ticket but add nothing to expected.
    const Outcome<HistoryReport> late = judge({{1, 2, 3, 4, 5, 6}}, {2086, std::nullopt});
    ASSERT_TRUE(late.ok());
    EXPECT_EQ(late->totals.draws, 14);
    EXPECT_EQ(late->totals.drawsWithoutPrizes, 14);
    EXPECT_EQ(late->totals.drawsUnpaid, 0);
    EXPECT_EQ(late->totals.expected, 0);
    EXPECT_EQ(late->totals.cost, 14 * 200);
    for (const HistoryDraw& d : late->draws)
        EXPECT_FALSE(d.prizesKnown);
}

// Winnings that 64 bits cannot hold are refused, never wrapped: within one draw, and summed
// over the draws.
TEST(History, TotalsThatWouldOverflowAreRefused) {
    const Pattern ticket(1, 2, 3, 4, 5, 6);
    struct Case {
        const char* name;
        std::int64_t firstPrize;
        std::size_t tickets;
        int draws;
    };
    // Case one needs two first prizes just over half the int64 maximum within one draw; case two
    // is about 10^16 yen a draw for 1,000 draws, near 10^19, past the int64 maximum of about
    // 9.2×10^18, while half the tickets gives about 5×10^18.
    const Case cases[] = {
        {"one draw", std::numeric_limits<std::int64_t>::max() / 2 + 1, 2, 1},
        {"over the draws", 999'999'999'999, 10'000, 1'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawDatabase db;
        PrizeTable prizes;
        for (int d = 1; d <= c.draws; ++d) {
            // Every draw's main numbers equal the ticket's, so each ticket hits the first prize in
            // every draw.
            db.append({std::to_string(d), {"01", "02", "03", "04", "05", "06"}, "07"});
            prizes.draws[d] = {c.firstPrize, 10'000'000, 500'000, 9'000, 1'000};
        }
        std::atomic<int> progress{0};
        const std::atomic<bool> keepRunning{true};
        const PatternList list(c.tickets, ticket);
        // The whole report is refused with the fixed message rather than returning wrapped totals.
        EXPECT_EQ(judgeHistory(list, db, prizes, {}, progress, keepRunning).message(),
                  coverage_text::TotalTooLarge);
        // One ticket fewer a draw, or one draw fewer, still fits.
        const PatternList fewer(c.tickets / 2, ticket);
        EXPECT_TRUE(judgeHistory(fewer, db, prizes, {}, progress, keepRunning).ok());
    }
}

TEST(History, Refusals) {
    // An empty list, a range whose start is past its end, and a range past the last stored draw
    // each get their own message; a keepRunning flag already false gives Stopped.
    EXPECT_EQ(judge({}).message(), coverage_text::NoPatterns);
    const PatternList one{{1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(judge(one, {10, 9}).message(), coverage_text::BadRange);
    EXPECT_EQ(judge(one, {3000, std::nullopt}).message(), coverage_text::NoDraws);
    std::atomic<int> progress{0};
    const std::atomic<bool> stop{false};
    EXPECT_EQ(judgeHistory(one, sampleDatabase(), shippedPrizes(), {}, progress, stop).message(),
              coverage_text::Stopped);
}

// The export: the table, the chances, one line a draw ("不明" without prizes), the totals.
TEST(History, CsvLines) {
    const PatternList one{{1, 9, 16, 20, 21, 43}};
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    const Outcome<CoverageReport> coverage = analyseCoverage(one, {}, progress, keepRunning);
    ASSERT_TRUE(coverage.ok());
    PrizeTable prizes;
    // Only draw 2 has prizes, so draw 1 prints as unknown yet its cost still counts: 2 tickets,
    // 400 yen, 0 won, balance -400.
    prizes.draws[2] = {std::nullopt, 13188800, 568100, 11500, 1000};
    const Outcome<HistoryReport> history =
        judgeHistory(one, sampleDatabase(), prizes, {1, 2}, progress, keepRunning);
    ASSERT_TRUE(history.ok());
    const std::vector<std::string> expected{
        coverage_text::CsvCoverageTitle,
        coverage_text::CsvCoverageHead,
        "6,1,0,0,0,0,0,0,1",
        "5,6,0,0,0,0,0,6,0",
        "4,15,0,0,0,0,15,0,0",
        "3,20,0,0,0,20,0,0,0",
        coverage_text::CsvChancesTitle,
        coverage_text::CsvChancesHead,
        "37,222,7992,369630,5749800,6127681",
        coverage_text::CsvHistoryTitle,
        coverage_text::CsvHistoryHead,
        "1,0,0,0,0,0,0,不明",
        "2,1,1,0,0,0,0,0",
        coverage_text::CsvTotalsHead,
        "2,2,400,0,-400,77",
    };
    EXPECT_EQ(listAnalysisCsvLines(&*coverage, &*history), expected);
    // With neither report there are no lines at all.
    EXPECT_EQ(listAnalysisCsvLines(nullptr, nullptr), std::vector<std::string>{});

    // Judged against a damaged database, the history part says so before its figures.
    CDrawDatabase damaged = sampleDatabase();
    // The read warning is set directly on a copy of the shared database.
    damaged.m_readWarning = "Zazo6DB.dat: damaged";
    const Outcome<HistoryReport> fromDamaged =
        judgeHistory(one, damaged, prizes, {1, 2}, progress, keepRunning);
    ASSERT_TRUE(fromDamaged.ok());
    // Drops the nine coverage and chances lines and puts the warning right after the history
    // title.
    std::vector<std::string> marked(expected.begin() + 9, expected.end());
    marked.insert(marked.begin() + 1, "Zazo6DB.dat: damaged");
    EXPECT_EQ(listAnalysisCsvLines(nullptr, &*fromDamaged), marked);
}
