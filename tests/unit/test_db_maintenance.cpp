// The commands of データベースの管理 on a store: 追加 and 変更 with their checks in order,
// the 自動更新 walk against a results server on 127.0.0.1, and the CSV import.
#include "common/sjis.h"
#include "drawdb/csv_import.h"
#include "drawdb/drawdb_texts.h"
#include "drawdb/maintenance.h"
#include "support/draws.h"
#include "support/loto6_pages.h"
#include "support/no_proxy.h"
#include "support/refusals.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

using namespace tsumugi;
using tsumugi::test::drawTexts;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;
using tsumugi::test::storeOf;
using tsumugi::test::storeOfDraws;

// Each case adds one entry to a store holding 101, 102 and 110. A refused add must name its check
// and leave the store as it was. An accepted add must put the entry where after shows it. "0102"
// is accepted next to "102" and placed after it, so the draw-number check compares texts while
// placing goes by value.
TEST(DrawEntry, ChecksOfAddInTheirOrder) {
    const char* const bad = drawdb_text::BadNumbers;
    const char* const twice = drawdb_text::DuplicateNumbers;
    const char* const stored = drawdb_text::DuplicateDraw;
    const struct {
        DrawRecord entry;
        const char* refusal; // nullptr: added
        std::vector<std::string> after;
    } cases[] = {
        {drawTexts("105", {"11", "12", "13", "14", "15", "16", "17"}), nullptr, {"101", "102", "105", "110"}},
        {drawTexts("0102"), nullptr, {"101", "102", "0102", "110"}},
        {drawTexts(""), nullptr, {"", "101", "102", "110"}}, // no draw number sorts as 0
        {drawTexts("102"), stored, {}},
        {drawTexts("105", {"00", "02", "03", "04", "05", "06", "07"}), bad, {}},
        {drawTexts("105", {"01", "02", "03", "04", "05", "06", "44"}), bad, {}},
        {drawTexts("105", {"01", "02", "", "04", "05", "06", "07"}), bad, {}},
        {drawTexts("105", {"01", "02", "03", "04", "05", "06", "06"}), twice, {}}, // bonus is a main number
        {drawTexts("105", {"01", "1", "03", "04", "05", "06", "07"}), twice, {}},  // equal by value
        // The number checks come before the draw-number check.
        {drawTexts("102", {"01", "02", "03", "04", "05", "06", "44"}), bad, {}},
        {drawTexts("102", {"01", "01", "03", "04", "05", "06", "07"}), twice, {}},
    };
    for (const auto& c : cases) {
        CDrawDatabase db = storeOf({"101", "102", "110"});
        const std::string refusal = test::refusalText(addDrawEntry(db, c.entry));
        if (c.refusal) {
            EXPECT_EQ(refusal, c.refusal) << c.entry.drawNumber;
            EXPECT_EQ(db.m_drawNumbers, (std::vector<std::string>{"101", "102", "110"}));
        } else {
            ASSERT_EQ(refusal, "") << c.entry.drawNumber;
            EXPECT_EQ(db.m_drawNumbers, c.after);
            // Every text array of the store grows together, to four entries.
            for (const auto* array : db.textArrays())
                EXPECT_EQ(array->size(), 4u);
            const std::size_t at = *db.findDrawNumberText(c.entry.drawNumber);
            EXPECT_EQ(db.row(at), c.entry);
        }
    }
}

TEST(DrawEntry, AddAndChangeStoreTwoDigitNumbers) {
    // As typed, "5" would be ignored by the analysis, which matches the texts "01".."43".
    CDrawDatabase db = storeOf({"101"});
    ASSERT_EQ(test::refusalText(addDrawEntry(db, drawTexts("102", {"1", "2", "3", "4", "05", "43", "007"}))),
              "");
    EXPECT_EQ(db.row(1), drawTexts("102", {"01", "02", "03", "04", "05", "43", "07"}));
    ASSERT_EQ(
        test::refusalText(changeDrawEntry(db, 0, drawTexts("101", {"9", "10", "11", "12", "13", "14", "8"}))),
        "");
    EXPECT_EQ(db.row(0), drawTexts("101", {"09", "10", "11", "12", "13", "14", "08"}));
}

TEST(DrawEntry, AddFindsADuplicateBeyondTheInsertionPointOfAStoreOutOfOrder) {
    // A 変更 left 105 after 110: the walk would insert before 110 and never see it.
    CDrawDatabase db = storeOf({"101", "110", "105"});
    EXPECT_EQ(test::refusalText(addDrawEntry(db, drawTexts("105"))), drawdb_text::DuplicateDraw);
    EXPECT_EQ(db.size(), 3u);
}

TEST(DrawEntry, ChangeChecksAndReplacesInPlace) {
    const DrawRecord changed = drawTexts("102", {"11", "12", "13", "14", "15", "16", "17"});
    {
        CDrawDatabase db = storeOf({"101", "102", "110"});
        // Nothing selected comes before every other check.
        EXPECT_EQ(test::refusalText(changeDrawEntry(db, std::nullopt,
                                                    drawTexts("999", {"0", "0", "0", "0", "0", "0", "0"}))),
                  drawdb_text::SelectRow);
        // Index 3 lies past the last row of three and counts as no selection.
        EXPECT_EQ(test::refusalText(changeDrawEntry(db, 3, changed)), drawdb_text::SelectRow);
        EXPECT_EQ(test::refusalText(
                      changeDrawEntry(db, 1, drawTexts("102", {"11", "12", "13", "14", "15", "16", "11"}))),
                  drawdb_text::DuplicateNumbers);
        // Another row's number is refused; the row's own number is allowed.
        EXPECT_EQ(test::refusalText(changeDrawEntry(db, 0, changed)), drawdb_text::DuplicateDraw);
        EXPECT_EQ(db.row(0), drawTexts("101"));
        EXPECT_EQ(test::refusalText(changeDrawEntry(db, 1, changed)), "");
        EXPECT_EQ(db.row(1), changed);
    }
    {
        // A new draw number is not sorted into place.
        CDrawDatabase db = storeOf({"101", "102", "110"});
        // The changed row keeps its place, so the store ends out of order with 200 first.
        EXPECT_EQ(test::refusalText(changeDrawEntry(db, 0, drawTexts("200"))), "");
        EXPECT_EQ(db.m_drawNumbers, (std::vector<std::string>{"200", "102", "110"}));
    }
}

TEST(DrawDownloadStart, ChecksBeforeTheStart) {
    EXPECT_EQ(test::refusalText(checkDrawDownloadStart("")), drawdb_text::EnterDrawNumber);
    // "0" is accepted as a draw number; only the empty text is refused here.
    EXPECT_EQ(test::refusalText(checkDrawDownloadStart("0")), "");
    DownloadSettings settings;
    EXPECT_EQ(test::refusalText(checkDownloadHost(settings)), drawdb_text::NoHost);
    settings.host = "127.0.0.1:0";
    // Port 0 is refused, and the message names the host setting as it was given.
    EXPECT_NE(test::refusalText(checkDownloadHost(settings)).find("127.0.0.1:0"), std::string::npos);
    settings.host = "results.example.jp:8080";
    EXPECT_EQ(test::refusalText(checkDownloadHost(settings)), "");
    // The message when no host is set names the command that sets it.
    EXPECT_NE(std::string(drawdb_text::NoHost).find("結果ページの取得先"), std::string::npos);
}

TEST(AutoUpdate, StartsAtTheFirstMissingNumberFrom91) {
    EXPECT_EQ(nextMissingDrawNumber({}, AutoUpdateFirstDraw), 91);
    // Numbers below 91 never count, so 1, 2 and 50 still give 91.
    EXPECT_EQ(nextMissingDrawNumber({"1", "2", "50"}, AutoUpdateFirstDraw), 91);
    // 93 is the first number from 91 that is not stored.
    EXPECT_EQ(nextMissingDrawNumber({"90", "91", "92", "94"}, AutoUpdateFirstDraw), 93);
    // Out of order, a single pass would stop at 92 although it is stored.
    EXPECT_EQ(nextMissingDrawNumber({"92", "91"}, AutoUpdateFirstDraw), 93);
    // Compared as the list shows the texts.
    EXPECT_EQ(nextMissingDrawNumber({"091"}, AutoUpdateFirstDraw), 91);
}

namespace {

// The results server of this suite: October 2003 holds the given draws (numbers derived
// from the draw number), every other month is missing. failAt makes that request (1-based)
// a broken transfer.
struct AutoUpdateServer {
    // requests counts every request, so failAt names the n-th one. That request gets 4000 bytes
    // cut short of the length it announces. Only the October 2003 page path is served, and every
    // other path gets a not-found reply.
    explicit AutoUpdateServer(std::vector<int> draws, int failAt = 0)
        : server([this, draws, failAt](const std::string& path) {
              const int n = ++requests;
              if (n == failAt)
                  return HttpReply{200, std::string(4000, 'x'), HttpReply::Mode::CutWithLength, {}};
              if (path != "/miniloto/lt6-h1510.html")
                  return HttpReply::notFound();
              std::vector<tsumugi::test::PublishedDraw> published;
              for (int d : draws)
                  published.push_back(publishedDraw(d));
              return HttpReply{
                  200, tsumugi::test::monthPage(published, 2003, 10), HttpReply::Mode::Complete, {}};
          }) {}

    // For draw 121: base 1 gives mains 2, 4, 6, 8, 10 and 12, bonus 14, and day 10. Since base is
    // at most 29, the largest main is 40 and the bonus at most 42, all within 43.
    static tsumugi::test::PublishedDraw publishedDraw(int d) {
        tsumugi::test::PublishedDraw p;
        p.draw = d;
        p.year = 2003;
        p.month = 10;
        p.day = 1 + d % 28;
        const int base = d % 30;
        p.main = {base + 1, base + 3, base + 5, base + 7, base + 9, base + 11};
        p.bonus = base + 13;
        return p;
    }
    static DrawRecord expected(int d) {
        const auto p = publishedDraw(d);
        DrawRecord r;
        r.drawNumber = std::to_string(d);
        for (std::size_t i = 0; i < 6; ++i)
            r.mainNumbers[i] = tsumugi::test::twoDigits(p.main[i]);
        r.bonusNumber = tsumugi::test::twoDigits(p.bonus);
        return r;
    }

    DownloadSettings settings() const {
        DownloadSettings s;
        s.host = server.hostSetting();
        return s;
    }

    // Declared before server, so it is built before the server starts calling the handler.
    std::atomic<int> requests{0};
    HttpTestServer server;
};

} // namespace

TEST(AutoUpdate, WalksTheNextDrawsUntilOneIsMissing) {
    AutoUpdateServer pages({121, 122, 123, 124});
    CDrawDatabase db = storeOfDraws(1, 120);
    std::atomic<int> progress{0};
    const AutoUpdateResult result = runAutoUpdate(db.m_drawNumbers, pages.settings(), {2003, 10}, progress);
    ASSERT_EQ(result.fetched.size(), 4u) << result.errorText;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(result.fetched[static_cast<std::size_t>(i)], AutoUpdateServer::expected(121 + i));
    EXPECT_EQ(result.errorText, "");
    EXPECT_FALSE(result.stopped);
    // One page for each draw found, then every month page for the missing 125.
    EXPECT_EQ(pages.server.paths().size(), 4u + monthPagePaths({2003, 10}).size());
    // runAutoUpdate only reads the draw numbers; applyAutoUpdate then appends the fetched draws
    // after draw 120.
    EXPECT_EQ(db.size(), 120u); // the job touches no store

    applyAutoUpdate(db, result);
    ASSERT_EQ(db.size(), 124u);
    EXPECT_EQ(db.row(120), AutoUpdateServer::expected(121));
    EXPECT_EQ(db.row(123), AutoUpdateServer::expected(124));
}

TEST(AutoUpdate, SkipsNumbersAlreadyStoredAndStartsAt91BelowIt) {
    AutoUpdateServer pages({91, 92, 121, 122, 123});
    CDrawDatabase gap = storeOfDraws(1, 120);
    // 122 is already stored, so the walk fetches 121, skips 122, fetches 123 and stops at the
    // missing 124.
    gap.append(drawTexts("122"));
    std::atomic<int> progress{0};
    AutoUpdateResult result = runAutoUpdate(gap.m_drawNumbers, pages.settings(), {2003, 10}, progress);
    ASSERT_EQ(result.fetched.size(), 2u);
    EXPECT_EQ(result.fetched[0].drawNumber, "121");
    EXPECT_EQ(result.fetched[1].drawNumber, "123");

    const CDrawDatabase low = storeOfDraws(1, 50);
    // A store that ends at 50 starts the walk at 91, which yields 91 and 92 before the missing 93.
    result = runAutoUpdate(low.m_drawNumbers, pages.settings(), {2003, 10}, progress);
    ASSERT_EQ(result.fetched.size(), 2u);
    EXPECT_EQ(result.fetched[0].drawNumber, "91");
    EXPECT_EQ(result.fetched[1].drawNumber, "92");
}

TEST(AutoUpdate, NetworkFailureKeepsTheDrawsFetchedSoFar) {
    // The third request, for 123, is the broken transfer; no further request is sent.
    AutoUpdateServer pages({121, 122, 123, 124}, 3);
    CDrawDatabase db = storeOfDraws(1, 120);
    std::atomic<int> progress{0};
    const AutoUpdateResult result = runAutoUpdate(db.m_drawNumbers, pages.settings(), {2003, 10}, progress);
    ASSERT_EQ(result.fetched.size(), 2u);
    EXPECT_EQ(result.fetched[1], AutoUpdateServer::expected(122));
    EXPECT_NE(result.errorText, "");
    EXPECT_EQ(pages.server.paths().size(), 3u);
    applyAutoUpdate(db, result);
    EXPECT_EQ(db.m_drawNumbers.back(), "122");
}

TEST(AutoUpdate, ClearedKeepRunningStopsWithoutAnError) {
    AutoUpdateServer pages({121, 122});
    const CDrawDatabase db = storeOfDraws(1, 120);
    std::atomic<int> progress{0};
    // Already cleared, so the walk ends before its first request.
    const std::atomic<bool> keepRunning{false};
    const AutoUpdateResult result =
        runAutoUpdate(db.m_drawNumbers, pages.settings(), {2003, 10}, progress, &keepRunning);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.fetched.empty());
    EXPECT_EQ(result.errorText, "");
    EXPECT_TRUE(pages.server.paths().empty());
}

TEST(AutoUpdate, EndsAtADrawDatedAfterTodayAndAfterItsLimit) {
    // Every page holds every draw from 121 to 430, dated the 1st or the 25th of October
    // 2003 by draw: the key is found for whatever is asked.
    const auto pageWith = [](int lateFrom) {
        std::vector<tsumugi::test::PublishedDraw> published;
        for (int d = 121; d <= 430; ++d) {
            tsumugi::test::PublishedDraw p = AutoUpdateServer::publishedDraw(d);
            // Draws from lateFrom on are dated the 25th and the others the 1st.
            p.day = d >= lateFrom ? 25 : 1;
            published.push_back(p);
        }
        return [page = tsumugi::test::monthPage(published, 2003, 10)](const std::string& path) {
            if (path != "/miniloto/lt6-h1510.html")
                return HttpReply::notFound();
            return HttpReply{200, page, HttpReply::Mode::Complete, {}};
        };
    };
    const CDrawDatabase db = storeOfDraws(1, 120);
    std::atomic<int> progress{0};
    {
        HttpTestServer server(pageWith(124));
        DownloadSettings settings;
        settings.host = server.hostSetting();
        // Draw 124 is dated 2003-10-25, after the 20th: not drawn yet.
        const AutoUpdateResult result = runAutoUpdate(db.m_drawNumbers, settings, {2003, 10, 20}, progress);
        ASSERT_EQ(result.fetched.size(), 3u) << result.errorText;
        EXPECT_EQ(result.fetched.back().drawNumber, "123");
        EXPECT_FALSE(result.limitReached);
        // Without a day only the month counts: the 25th is within October.
        EXPECT_EQ(downloadDraw("124", settings, {2003, 10}, progress).found, true);
        EXPECT_EQ(downloadDraw("124", settings, {2003, 10, 24}, progress).found, false);
    }
    {
        // Every draw is dated the 1st, so only the limit ends the walk, after exactly
        // AutoUpdateMaxDraws draws and as many requests.
        HttpTestServer server(pageWith(100000));
        DownloadSettings settings;
        settings.host = server.hostSetting();
        const AutoUpdateResult result = runAutoUpdate(db.m_drawNumbers, settings, {2003, 10, 20}, progress);
        EXPECT_TRUE(result.limitReached);
        ASSERT_EQ(result.fetched.size(), static_cast<std::size_t>(drawdb_text::AutoUpdateMaxDraws));
        EXPECT_EQ(result.fetched.back().drawNumber, std::to_string(120 + drawdb_text::AutoUpdateMaxDraws));
        EXPECT_EQ(server.paths().size(), static_cast<std::size_t>(drawdb_text::AutoUpdateMaxDraws));
    }
}

TEST(DrawDownload, FoundDrawBecomesARecordAndNothingElse) {
    AutoUpdateServer pages({121});
    std::atomic<int> progress{0};
    DrawDownloadResult found = downloadDraw("121", pages.settings(), {2003, 10}, progress);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.draw, AutoUpdateServer::expected(121));
    DrawDownloadResult missing = downloadDraw("122", pages.settings(), {2003, 10}, progress);
    EXPECT_FALSE(missing.found);
    // A missing draw keeps its draw number with all seven numbers empty.
    EXPECT_EQ(missing.draw, drawTexts("122", {"", "", "", "", "", "", ""}));
}

// ---- CSV取込

TEST(CsvImport, GoodDuplicateAndBadLines) {
    CDrawDatabase db;
    db.append(drawTexts("3", {"05", "12", "17", "28", "33", "41", "09"}));
    const std::string csv = "draw,date,n1,n2,n3,n4,n5,n6,bonus\r\n"    // 1 header
                            "1,2000-10-05,2,8,10,13,27,30,39\r\n"      // 2 added
                            "3,2000-10-19,41,33,28,17,12,5,9\r\n"      // 3 stored, same numbers
                            "4,2000-10-26,1,2,3,4,5,44,6\r\n"          // 4 out of range
                            "5,2000-11-02,1,2,3,4,5,5,6\r\n"           // 5 number twice
                            "6,2000-11-09,1,2,3,4,5,6,6\r\n"           // 6 bonus is a main number
                            "3,2000-10-19,1,2,3,4,5,6,7\r\n"           // 7 stored with other numbers
                            "\r\n"                                     // 8 blank, passed over
                            "2,2000-10-12,1,9,16,20,21,43\r\n"         // 9 bonus missing
                            "x,2000-10-12,1,9,16,20,21,43,5\r\n"       // 10 not a draw number
                            "7,2000-11-16,1,9,16,20,21,4a,5\r\n"       // 11 not a number
                            "2, 2000-10-12 ,\"1\",9,16,20,21,43,5\r\n" // 12 added, quoted and spaced
                            "1,2000-10-05,2,8,10,13,27,30,39";         // 13 stored by line 2, no LF
    const CsvImportResult result = importDrawsCsv(db, csv);
    EXPECT_EQ(result.added, 2u);
    EXPECT_EQ(result.alreadyStored, 2u);
    const std::vector<std::pair<std::size_t, std::string>> expectedRefusals = {
        {4, drawdb_text::CsvNumberOutOfRange},  {5, drawdb_text::CsvDuplicateNumber},
        {6, drawdb_text::CsvDuplicateNumber},   {7, drawdb_text::CsvStoredWithOtherNumbers},
        {9, drawdb_text::CsvFieldCount},        {10, drawdb_text::CsvBadDrawNumber},
        {11, drawdb_text::CsvNumberOutOfRange},
    };
    std::vector<std::pair<std::size_t, std::string>> refusals;
    for (const CsvRefusedLine& r : result.refused)
        refusals.emplace_back(r.line, r.reason);
    EXPECT_EQ(refusals, expectedRefusals);

    // New draws are placed in order around the stored draw 3.
    ASSERT_EQ(db.m_drawNumbers, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(db.row(0), drawTexts("1", {"02", "08", "10", "13", "27", "30", "39"}));
    EXPECT_EQ(db.row(1), drawTexts("2", {"01", "09", "16", "20", "21", "43", "05"}));

    const std::string report = csvImportReport(result);
    // The first report line is the added count with its suffix, and each refusal follows as its
    // line number, a suffix and the reason.
    EXPECT_EQ(report.substr(0, report.find('\n')), std::string("2") + drawdb_text::CsvAddedSuffix);
    EXPECT_NE(
        report.find(std::string("4") + drawdb_text::CsvLineSuffix + drawdb_text::CsvNumberOutOfRange + "\n"),
        std::string::npos)
        << report;
    EXPECT_NE(
        report.find(std::string("7") + drawdb_text::CsvLineSuffix + drawdb_text::CsvStoredWithOtherNumbers),
        std::string::npos);
}

TEST(CsvImport, EncodingsAndHeaders) {
    // A Shift_JIS header, a UTF-8 header with a byte-order mark, and no header at all.
    for (const std::string& header :
         {utf8ToCp932("開催回,日付,本数字1,2,3,4,5,6,ボーナス\r\n"),
          std::string("\xEF\xBB\xBF") + "回,日付,1,2,3,4,5,6,B\n", std::string()}) {
        CDrawDatabase db;
        // Each header, whatever its encoding, is passed over and only the draw line is imported.
        const CsvImportResult result = importDrawsCsv(db, header + "12,2000-12-21,1,2,3,4,5,6,7\n");
        EXPECT_EQ(result.added, 1u);
        EXPECT_TRUE(result.refused.empty());
        EXPECT_EQ(db.m_drawNumbers, (std::vector<std::string>{"12"}));
    }
    // Only the first line may be a header.
    CDrawDatabase db;
    const CsvImportResult result = importDrawsCsv(db, "12,2000-12-21,1,2,3,4,5,6,7\ndraw,date\n");
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].line, 2u);
}

TEST(CsvImport, LineEndsBlankFirstLinesAndQuotedCommas) {
    const std::string lf = "draw,date,n1,n2,n3,n4,n5,n6,bonus\n"
                           "1,2000-10-05,2,8,10,13,27,30,39\n"
                           "\"2,000\",\"2000/10/12, Thu\",1,9,16,20,21,43,5\n"
                           "3,\"2000/10/19, Thu\",1,2,3,4,5,6,7\n"
                           "4,\"2000/10/26,1,2,3,4,5,6,7\n";
    auto replaced = [&lf](const std::string& by) {
        std::string text;
        for (char c : lf)
            text += c == '\n' ? by : std::string(1, c);
        return text;
    };
    // The same file with CR LF, with CR alone, and with a blank line before its header.
    for (const std::string& text :
         {lf, replaced("\r\n"), replaced("\r"), "\r\n" + lf, "\r" + replaced("\r")}) {
        CDrawDatabase db;
        const CsvImportResult result = importDrawsCsv(db, text);
        // A blank line before the header pushes every line number up by one; a CR LF pair counts
        // as one line end.
        const std::size_t shift = text.front() == '\r' ? 1 : 0;
        EXPECT_EQ(db.m_drawNumbers, (std::vector<std::string>{"1", "3"}));
        std::vector<std::pair<std::size_t, std::string>> refusals;
        for (const CsvRefusedLine& r : result.refused)
            refusals.emplace_back(r.line, r.reason);
        // The quoted draw number holds a comma: it is no draw number; the quoted date may.
        EXPECT_EQ(refusals,
                  (std::vector<std::pair<std::size_t, std::string>>{
                      {3 + shift, drawdb_text::CsvBadDrawNumber}, {5 + shift, drawdb_text::CsvOpenQuote}}));
    }
}

TEST(CsvImport, PlacesDrawsAsInsertingEachInOrderWould) {
    // Stores out of order (after 変更), numbers that repeat, and CSVs in every order: the
    // import's one merge gives what inserting line by line gives.
    std::mt19937 random(20);
    for (int round = 0; round < 200; ++round) {
        CDrawDatabase db;
        // append keeps the store out of order and allows repeated draw numbers, as a store after
        // changes may be.
        const int stored = static_cast<int>(random() % 12);
        for (int i = 0; i < stored; ++i)
            db.append(drawTexts(std::to_string(1 + random() % 30)));
        std::string csv;
        std::vector<int> lines;
        const int count = static_cast<int>(random() % 15);
        for (int i = 0; i < count; ++i) {
            const int n = 1 + static_cast<int>(random() % 30);
            lines.push_back(n);
            csv += std::to_string(n) + ",d,1,2,3,4,5,6,7\n";
        }
        CDrawDatabase expected = db;
        // The expected store inserts each line's draw unless its value is already stored,
        // including values added by earlier lines.
        for (int n : lines)
            if (!expected.findDrawNumberValue(n))
                expected.insertInOrder(drawTexts(std::to_string(n)));
        importDrawsCsv(db, csv);
        ASSERT_EQ(db.m_drawNumbers, expected.m_drawNumbers) << csv;
        // The bonus arrays are compared as well, to show that whole records moved together.
        ASSERT_EQ(db.m_bonusNumbers, expected.m_bonusNumbers);
    }
}

TEST(CsvImport, DrawsGoInOrderAmongStoredOnes) {
    CDrawDatabase db = storeOf({"1", "5"});
    const CsvImportResult result =
        importDrawsCsv(db, "9,d,1,2,3,4,5,6,7\n3,d,1,2,3,4,5,6,7\n005,d,1,2,3,4,5,6,7\n");
    EXPECT_EQ(result.added, 2u);
    // Unlike add, the import compares draw numbers by value, so "005" matches the stored 5.
    EXPECT_EQ(result.alreadyStored, 1u); // 005 is draw 5, stored with the same numbers
    EXPECT_EQ(db.m_drawNumbers, (std::vector<std::string>{"1", "3", "5", "9"}));
}

TEST(CsvImport, UnreadableFileAddsNothing) {
    CDrawDatabase db = storeOf({"1"});
    const Outcome<CsvImportResult> result =
        importDrawsCsvFile(db, std::filesystem::temp_directory_path() / "tsumugi_no_such_file.csv");
    // An unreadable file gives the open-failure refusal and leaves the store unchanged.
    EXPECT_EQ(test::refusalText(result), drawdb_text::FileOpenFailed);
    EXPECT_EQ(db.size(), 1u);
}

TEST(CsvImport, TheHistoryOfTheSampleDatabaseGivesTheSameFile) {
    CDrawDatabase sample;
    const auto path = std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / DrawDatabaseFileName;
    ASSERT_FALSE(loadDrawDatabaseFile(sample, path).refusal);
    // The sample database shipped in the source tree holds 2099 draws.
    ASSERT_EQ(sample.size(), 2099u);
    // The layout of the published history: plain integers, one draw a line.
    std::string csv = "draw,date,n1,n2,n3,n4,n5,n6,bonus\n";
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const DrawRecord d = sample.row(i);
        csv += d.drawNumber + ",2000-01-01";
        for (const std::string& n : d.mainNumbers)
            csv += "," + std::to_string(std::stoi(n));
        csv += "," + std::to_string(std::stoi(d.bonusNumber)) + "\n";
    }
    CDrawDatabase db;
    CsvImportResult result = importDrawsCsv(db, csv);
    EXPECT_EQ(result.added, 2099u);
    EXPECT_TRUE(result.refused.empty());
    // All eight text arrays must equal the sample's exactly.
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(*db.textArrays()[k], *sample.textArrays()[k]) << k;

    // Importing the same file again adds nothing and counts every line as already stored.
    result = importDrawsCsv(db, csv);
    EXPECT_EQ(result.added, 0u);
    EXPECT_EQ(result.alreadyStored, 2099u);
}
