// The results record: the shipped table, the player's store over it, the full-layout CSV
// import, and tsumugi-cli results list / db import.
#include "cli/cli.h"
#include "common/files.h"
#include "common/sjis.h"
#include "drawdb/database.h"
#include "drawdb/drawdb_texts.h"
#include "results/results_import.h"
#include "results/results_record.h"
#include "results/results_texts.h"
#include "support/data_home.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

const fs::path SourceDir = TSUMUGI_SOURCE_DIR;

// Parses the shipped results table. A failure is recorded as a test failure and an empty vector is
// returned, so the size checks fail instead of dereferencing a failed outcome.
std::vector<DrawResult> shippedTable() {
    Outcome<std::vector<DrawResult>> t =
        parseResultsTable(readFileBytes(SourceDir / "data" / ResultsTableFileName));
    EXPECT_TRUE(t.ok()) << t.message();
    return t.ok() ? *t : std::vector<DrawResult>{};
}

// A folder of its own for the test, with XDG_DATA_HOME pointing into it.
class ResultsFolder : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so parallel runs and separate tests
    // get separate folders. Anything left from an earlier run is removed first.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tsumugi_results_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_dataHome.emplace(m_dir / "data");
    }
    // Drops the data home override first, then restores owner permissions so remove_all can delete
    // whatever the test left behind.
    void TearDown() override {
        m_dataHome.reset();
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    // The temporary folder serves as the start folder; the other two members stay empty.
    DataFolders folders() const { return {m_dir, {}, {}}; }
    fs::path store() const { return defaultResultsStorePath(); }

    fs::path m_dir;
    std::optional<test::ScopedDataHome> m_dataHome;
};

// Sets the draw number, numbers and bonus only; every other field keeps its default.
DrawResult result(std::int32_t draw, std::array<std::int32_t, 6> numbers, std::int32_t bonus) {
    DrawResult r;
    r.draw = draw;
    r.numbers = numbers;
    r.bonus = bonus;
    return r;
}

} // namespace

TEST(ResultsTable, ShippedFactsAndTheBuiltInCopy) {
    const std::vector<DrawResult> table = shippedTable();
    // The built-in copy must parse to the same 2099 rows, and the writer must reproduce the
    // shipped file byte for byte.
    ASSERT_EQ(table.size(), 2099u);
    Outcome<std::vector<DrawResult>> builtin = parseResultsTable(builtinResultsTableText());
    ASSERT_TRUE(builtin.ok());
    EXPECT_EQ(*builtin, table);
    // The writer gives back the shipped bytes.
    EXPECT_EQ(formatResultsTable(table), readFileBytes(SourceDir / "data" / ResultsTableFileName));

    ResultsRecord record;
    for (const DrawResult& r : table)
        record.draws.emplace(r.draw, r);
    EXPECT_EQ(record.lastDraw(), 2099);
    EXPECT_EQ(record.drawsWithoutPrizes(), 14); // 2086..2099
    EXPECT_EQ(record.lastCarryover(), 131403738);
    // Over the draws with known prizes, counts those whose first prize is 0 (585) and requires a
    // fifth prize of 1000 in every one.
    int noFirst = 0;
    for (const DrawResult& r : table)
        if (r.prizesKnown()) {
            noFirst += *r.prizes[0] == 0;
            EXPECT_EQ(*r.prizes[4], 1000) << r.draw;
        }
    EXPECT_EQ(noFirst, 585);
    const DrawResult& d84 = *record.find(84);
    EXPECT_EQ(d84.prizes[0], 15692300);
    EXPECT_EQ(d84.prizes[1], 30011300);
    EXPECT_EQ(record.find(2)->date, "2000-10-12");
    // The prize table's row: 該当なし is no amount.
    const auto row = record.prizeTableRow(2);
    ASSERT_TRUE(row);
    EXPECT_FALSE((*row)[0]);
    EXPECT_EQ((*row)[1], 13188800);
    EXPECT_FALSE(record.prizeTableRow(2090));
}

// Every refused table gives the same TableDamaged message, whatever the fault.
TEST(ResultsTable, RefusesWhatNoRealDrawHas) {
    const std::string header = "draw,date,n1,n2,n3,n4,n5,n6,bonus,winners1,winners2,winners3,winners4,"
                               "winners5,prize1,prize2,prize3,prize4,prize5,carryover\r\n";
    const std::string good = "7,2000-11-16,1,2,3,4,5,6,7,0,2,10,100,1000,0,20000,4000,3000,1000,5\r\n";
    ASSERT_TRUE(parseResultsTable(header + good).ok());
    // A row with blank date, winners, prizes and carryover is accepted, so unknown values may stay
    // empty.
    ASSERT_TRUE(parseResultsTable(header + "9,,1,2,3,4,5,6,7,,,,,,,,,,,\r\n").ok());
    // The unlabelled lines below refuse 30 February, a repeated number 5, and a bonus equal to a
    // drawn number.
    for (const std::string& bad : {
             header + good.substr(0, good.size() - 2), // cut short
             "draw,rank1\r\n" + good,                  // not the layout
             header + "7,2000-02-30,1,2,3,4,5,6,7,0,2,10,100,1000,0,20000,4000,3000,1000,5\r\n",
             header + "7,2000-11-16,1,2,3,4,5,5,7,0,2,10,100,1000,0,20000,4000,3000,1000,5\r\n",
             header + "7,2000-11-16,1,2,3,4,5,6,6,0,2,10,100,1000,0,20000,4000,3000,1000,5\r\n",
             header +
                 "7,2000-11-16,1,2,3,4,5,6,7,1,2,10,100,1000,0,20000,4000,3000,1000,5\r\n", // won, no prize
             header +
                 "7,2000-11-16,1,2,3,4,5,6,7,0,2,10,100,1000,0,20000,4000,3000,900,5\r\n", // 5等 not 1,000円
             header +
                 "7,2000-11-16,1,2,3,4,5,6,7,0,2,10,100,1000,0,20000,4000,5000,1000,5\r\n", // 4等 above 3等
             header + "7,2000-11-16,1,2,3,4,5,,7,,,,,,,,,,,\r\n",                           // five numbers
             header + good + good,                                                          // a draw twice
         })
        EXPECT_EQ(parseResultsTable(bad).message(), results_text::TableDamaged) << bad;
}

// Each case changes one field of a copy. Unknown numbers in the incoming draw are no conflict, and
// a field filled only in the incoming draw completes the stored one. A differing known value
// conflicts, with its own reason.
TEST(ResultsRecord, ComparesValueByValue) {
    DrawResult stored = result(5, {1, 2, 3, 4, 5, 6}, 7);
    stored.prizes = {0, 100000, 5000, 3000, 1000};
    struct Case {
        const char* name;
        std::function<void(DrawResult&)> change;
        ResultFit fit;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"same", [](DrawResult&) {}, ResultFit::Same, ""},
        {"numbers unknown", [](DrawResult& r) { r.numbers.reset(); }, ResultFit::Same, ""},
        {"adds a date", [](DrawResult& r) { r.date = "2000-11-02"; }, ResultFit::Completes, ""},
        {"adds winners", [](DrawResult& r) { r.winners[1] = 3; }, ResultFit::Completes, ""},
        {"other numbers",
         [](DrawResult& r) {
             r.numbers = {{1, 2, 3, 4, 5, 8}};
         },
         ResultFit::Conflicts, results_text::OtherNumbers},
        {"other bonus", [](DrawResult& r) { r.bonus = 9; }, ResultFit::Conflicts, results_text::OtherBonus},
        {"other prize", [](DrawResult& r) { r.prizes[2] = 5100; }, ResultFit::Conflicts,
         results_text::OtherPrizes},
    };
    for (const Case& c : cases) {
        DrawResult incoming = stored;
        c.change(incoming);
        const ResultComparison got = compareResults(stored, incoming);
        EXPECT_EQ(got.fit, c.fit) << c.name;
        EXPECT_EQ(got.reason, c.reason) << c.name;
    }
    // completedResult fills what less lacks from more; nothing in less contradicts more, so the
    // result equals more.
    DrawResult more = stored;
    more.date = "2000-11-02";
    more.carryover = 0;
    DrawResult less = result(5, {1, 2, 3, 4, 5, 6}, 7);
    EXPECT_EQ(completedResult(less, more), more);
}

TEST_F(ResultsFolder, TheStoreIsThePlayersAndWinsOverTheTable) {
    // With no store file yet, the record is the shipped table alone.
    ResultsRecord record = loadResultsRecord(folders());
    EXPECT_EQ(record.lastDraw(), 2099);
    EXPECT_TRUE(record.warning.empty());
    EXPECT_FALSE(fs::exists(store())); // reading writes nothing

    DrawResult d2100 = result(2100, {3, 11, 19, 25, 33, 41}, 7);
    d2100.date = "2026-05-07";
    d2100.winners = {0, 5, 180, 9876, 150000};
    d2100.prizes = {0, 12345600, 456700, 8900, 1000};
    d2100.carryover = 250000000;
    DrawResult d2090 = *record.find(2090);
    d2090.prizes = {300000000, 10000000, 500000, 7000, 1000};
    // One draw of each kind: 2100 is new, 2090 gains the prizes the table lacked, and 100 comes
    // back unchanged.
    Outcome<ResultsMerge> merged = mergeIntoStore(store(), record, {d2100, d2090, *record.find(100)});
    ASSERT_TRUE(merged.ok()) << merged.message();
    EXPECT_EQ(merged->added, 1u);
    EXPECT_EQ(merged->completed, 1u);
    EXPECT_EQ(merged->same, 1u);
    EXPECT_EQ(*record.find(2100), d2100);

    // Reloading from the written store gives the same draws. 2090 now has prizes, so the 14 draws
    // without prizes become 13, and the last carryover is now 2100's.
    const ResultsRecord again = loadResultsRecord(folders());
    EXPECT_EQ(*again.find(2100), d2100);
    EXPECT_EQ(*again.find(2090), d2090); // the table's date and numbers, the player's prizes
    EXPECT_EQ(again.drawsWithoutPrizes(), 13);
    EXPECT_EQ(again.lastCarryover(), 250000000);

    // A start folder's table stands under the player's values, never over them.
    std::vector<DrawResult> table = shippedTable();
    // table[2089] is draw 2090's row. Its altered prizes and winners are written to the start
    // folder, and they must not replace the stored prizes.
    table[2089].prizes = {1, 1, 1, 1, 1000};
    table[2089].winners = {1, 1, 1, 1, 1};
    writeFileAtomically(m_dir / ResultsTableFileName, formatResultsTable(table));
    EXPECT_EQ(loadResultsRecord(folders()).find(2090)->prizes, d2090.prizes);
}

TEST_F(ResultsFolder, AStoreThatIsNotOursIsNeverWritten) {
    // The store path holds a text file of the player's own. Loading warns, naming the store file,
    // and falls back to the table.
    fs::create_directories(store().parent_path());
    writeFileAtomically(store(), "not a database, the player's notes\n");
    ResultsRecord record = loadResultsRecord(folders());
    EXPECT_NE(record.warning.find(ResultsStoreFileName), std::string::npos);
    EXPECT_EQ(record.lastDraw(), 2099); // the table still counts

    DrawResult d2100 = result(2100, {3, 11, 19, 25, 33, 41}, 7);
    // The merge is refused with the not-a-store text, and the file keeps its bytes.
    Outcome<ResultsMerge> merged = mergeIntoStore(store(), record, {d2100});
    EXPECT_EQ(merged.message(), results_text::notAStoreText(ResultsStoreFileName));
    EXPECT_EQ(readFileBytes(store()), "not a database, the player's notes\n");
    EXPECT_FALSE(record.find(2100)); // the record changes only with the store
}

namespace {

// Names all twenty columns of the full layout in Japanese.
const std::string JapaneseHeader =
    "開催回,日付,第1数字,第2数字,第3数字,第4数字,第5数字,第6数字,ボーナス数字,1等口数,2等口数,3等口数,"
    "4等口数,5等口数,1等賞金,2等賞金,3等賞金,4等賞金,5等賞金,キャリーオーバー\r\n";
// Gives the new draw as such a file may: a slash date, numbers out of order, quoted thousands,
// 該当なし for the first prize and a 円 suffix. The list line below shows them read as 2026-05-07,
// 9876, 0 and 8900.
const std::string NewDraw = "2100,2026/5/7,41,11,19,25,33,3,7,0,5,180,\"9,876\",150000,該当なし,"
                            "\"12,345,600\",\"456,700\",8900円,1000,\"250,000,000\"\r\n";

} // namespace

TEST_F(ResultsFolder, FullLayoutImportFillsTheDatabaseAndTheRecord) {
    CDrawDatabase db;
    db.append({"2099", {"19", "21", "34", "36", "39", "42"}, "43"});
    ResultsRecord record = loadResultsRecord(folders());
    // The file is fed as CP932 bytes. Its second line completes draw 2086, one of the table's
    // draws without prizes.
    const std::string csv = utf8ToCp932(JapaneseHeader + NewDraw +
                                        // completes 2086 with what was not known
                                        "2086,2026-03-19,4,11,19,28,39,40,6,1,4,200,10000,160000,300000000,"
                                        "10000000,500000,7000,1000,0\r\n");
    // The import reports the database side (draws) and the record side (results) separately. Two
    // draws go into the database, while the record gains one new draw and completes one.
    Outcome<ResultsCsvImport> imported = importResultsCsv(db, record, store(), csv);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_TRUE(imported->fullLayout);
    EXPECT_EQ(imported->draws.added, 2u);
    EXPECT_TRUE(imported->draws.refused.empty());
    EXPECT_EQ(imported->results.added, 1u);
    EXPECT_EQ(imported->results.completed, 1u);
    // The numbers go in as the file gives them; the record keeps them sorted.
    EXPECT_EQ(db.row(2), (DrawRecord{"2100", {"41", "11", "19", "25", "33", "03"}, "07"}));
    EXPECT_EQ(resultsListLine(*loadResultsRecord(folders()).find(2100)),
              "2100 2026-05-07 03,11,19,25,33,41 bonus=07 winners=0,5,180,9876,150000 "
              "prizes=0,12345600,456700,8900,1000 carryover=250000000");
    EXPECT_EQ(resultsImportReport(*imported),
              std::string("2") + drawdb_text::CsvAddedSuffix + "\n" + results_text::recordReportText(1, 1));

    // A second import changes nothing.
    const std::string storeBytes = readFileBytes(store());
    // Importing the same bytes again finds both draws stored and nothing to add or complete, and
    // leaves the store file byte for byte as it was.
    imported = importResultsCsv(db, record, store(), csv);
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported->draws.added, 0u);
    EXPECT_EQ(imported->draws.alreadyStored, 2u);
    EXPECT_EQ(imported->results.added + imported->results.completed, 0u);
    EXPECT_EQ(readFileBytes(store()), storeBytes);
}

TEST_F(ResultsFolder, FullLayoutLinesAreRefusedWithTheirReasons) {
    // English names in another order, rank1..rank5 for the prizes, UTF-8 with a byte-order mark.
    const std::string header = "\xEF\xBB\xBF"
                               "bonus,draw,date,n1,n2,n3,n4,n5,n6,rank1,rank2,rank3,rank4,rank5,"
                               "winners1,winners2,winners3,winners4,winners5,carryover,sales\n";
    // Each line is paired with its expected refusal reason. The one empty reason marks the
    // accepted line, which goes into both the database and the record.
    const std::vector<std::pair<std::string, std::string>> lines{
        {"7,2100,2026-05-07,3,11,19,25,33,41,0,12345600,456700,8900,1000,0,5,180,9876,150000,0,1", ""},
        {"7,x,2026-05-07,3,11,19,25,33,41,,,,,,,,,,,,", drawdb_text::CsvBadDrawNumber},
        {"7,2101,2026-05-11,3,11,19,25,33,44,,,,,,,,,,,,", drawdb_text::CsvNumberOutOfRange},
        {"3,2101,2026-05-11,3,11,19,25,33,41,,,,,,,,,,,,", drawdb_text::CsvDuplicateNumber},
        {"7,2101,2026-13-11,3,11,19,25,33,42,,,,,,,,,,,,", results_text::BadDate},
        {"7,2101,2026-05-11,3,11,19,25,33,42,0,1.5,,,,,,,,,,", results_text::BadAmount},
        {"7,2101,2026-05-11,3,11,19,25,33,42,1000,,,,,0,,,,,,", results_text::PrizeWithoutWinners},
        {"7,2101,2026-05-11,3,11,19,25,33,42,,,,,,,,,,,-5", results_text::BadAmount},
        // other numbers than the database holds
        {"7,2099,2026-05-04,3,11,19,25,33,42,,,,,,,,,,,,", drawdb_text::CsvStoredWithOtherNumbers},
        // other prizes than the shipped record holds for a known draw
        {"14,2085,2026-03-16,6,8,13,26,35,43,600000000,26889600,315600,7100,1000,,,,,,,",
         results_text::OtherPrizes},
        // a draw the database lacks, whose numbers the record knows otherwise
        {"2,2000,,1,3,5,7,9,11,,,,,,,,,,,,", results_text::OtherNumbers},
        // the file's own earlier line
        {"7,2100,2026-05-08,3,11,19,25,33,41,,,,,,,,,,,,", results_text::OtherDate},
    };
    std::string csv = header;
    for (const auto& [line, reason] : lines)
        csv += line + "\n";
    CDrawDatabase db;
    db.append({"2099", {"19", "21", "34", "36", "39", "42"}, "43"});
    ResultsRecord record = loadResultsRecord(folders());
    Outcome<ResultsCsvImport> imported = importResultsCsv(db, record, store(), csv);
    ASSERT_TRUE(imported.ok()) << imported.message();
    EXPECT_EQ(imported->draws.added, 1u);
    EXPECT_EQ(imported->results.added, 1u);
    std::vector<std::pair<std::size_t, std::string>> expected, got;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].second.empty())
            expected.emplace_back(i + 2, lines[i].second);
    for (const CsvRefusedLine& r : imported->draws.refused)
        got.emplace_back(r.line, r.reason);
    EXPECT_EQ(got, expected);
    // The database holds only 2099 and the accepted 2100.
    EXPECT_EQ(db.size(), 2u);
}

TEST_F(ResultsFolder, TheDrawsOwnHeaderIsThePlainImportAndAStoreThatFailsKeepsTheDatabase) {
    // A header naming the draw columns only: today's import, whatever numbers the draws have.
    CDrawDatabase db;
    ResultsRecord record = loadResultsRecord(folders());
    Outcome<ResultsCsvImport> plain = importResultsCsv(
        db, record, store(), "draw,date,n1,n2,n3,n4,n5,n6,bonus\n1,2000-10-05,1,2,3,4,5,6,7\n");
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain->fullLayout);
    EXPECT_EQ(plain->draws.added, 1u);
    // The plain import merges nothing into the record, so the store still does not exist.
    EXPECT_FALSE(fs::exists(store()));

    // The record cannot be written (a folder stands where it would be): nothing of the file
    // goes in.
    fs::create_directories(store());
    Outcome<ResultsCsvImport> refused =
        importResultsCsv(db, record, store(), utf8ToCp932(JapaneseHeader + NewDraw));
    EXPECT_EQ(refused.message(), results_text::notAStoreText(ResultsStoreFileName));
    // The database keeps its single draw and the record lacks 2100, so a failed store write leaves
    // both sides as they were.
    EXPECT_EQ(db.size(), 1u);
    EXPECT_FALSE(record.find(2100));
}

TEST_F(ResultsFolder, CliImportsAndListsTheRecord) {
    // The CLI runs in the temporary folder with the shipped draw database copied in, and finds
    // new.csv by its name there.
    fs::copy_file(SourceDir / "data" / DrawDatabaseFileName, m_dir / DrawDatabaseFileName);
    writeFileAtomically(m_dir / "new.csv", utf8ToCp932(JapaneseHeader + NewDraw));
    // Runs one command with fresh streams, requires exit status 0 and passes the error text into
    // the failure message.
    auto run = [&](std::vector<std::string> words, std::string* err = nullptr) {
        std::ostringstream out, errs;
        const int status = cli::runCli(words, out, errs, m_dir);
        EXPECT_EQ(status, 0) << errs.str();
        if (err)
            *err = errs.str();
        return out.str();
    };
    // The first import adds 2100 to the record: one added, none completed.
    EXPECT_NE(run({"db", "import", "new.csv"}).find(results_text::recordReportText(1, 0)), std::string::npos);
    // 2099 comes from the table, with unknown winners, prizes and carryover printed as ?. 2100
    // shows its numbers sorted.
    EXPECT_EQ(run({"results", "list", "--from", "2099"}),
              "2099 2026-05-04 19,21,34,36,39,42 bonus=43 winners=?,?,?,?,? prizes=?,?,?,?,? carryover=?\n"
              "2100 2026-05-07 03,11,19,25,33,41 bonus=07 winners=0,5,180,9876,150000 "
              "prizes=0,12345600,456700,8900,1000 carryover=250000000\n");
    EXPECT_EQ(run({"results", "list", "--from", "2", "--to", "2"}),
              "2 2000-10-12 01,09,16,20,21,43 bonus=05 winners=0,7,195,8426,144860 "
              "prizes=0,13188800,568100,11500,1000 carryover=102580607\n");
    // The database lists the numbers in the file's order, 41 first and 03 sixth, unlike the sorted
    // record line.
    EXPECT_NE(run({"db", "list"}).find("2100 41 11 19 25 33 03 07"), std::string::npos);
    // A second import adds nothing and still succeeds.
    EXPECT_NE(run({"db", "import", "new.csv"}).find(results_text::recordReportText(0, 0)), std::string::npos);
}
