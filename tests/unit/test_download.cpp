/*
 * Exercises the monthly-page download of a draw and what a download then writes into the results
 * record, against a local HTTP test server whose replies each test scripts per path. A search
 * starts at the current month's page and walks back to January of the year before, stopping at the
 * first page that holds the draw, at a redirect or authentication status, at a broken transfer, at
 * a timeout or when told to stop. The later fixture runs downloads and hands their pages to
 * recordDownloads, then reads the store back afresh to see what landed and which messages were
 * returned. The settings tests cover the profile keys and the host parsing that every download
 * depends on.
 */
#include "common/ini_profile.h"
#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
#include "drawdb/maintenance.h"
#include "results/results_download.h"
#include "results/results_texts.h"
#include "support/loto6_pages.h"
#include "support/no_proxy.h"
#include "support/refusals.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tsumugi;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;

namespace {

// Loaded once on first use and shared by every test, so each server that serves the published
// pages reads the same list.
const std::vector<tsumugi::test::PublishedDraw>& published() {
    static const auto draws = tsumugi::test::loadPublishedDraws();
    return draws;
}

// Builds the page path the search asks for, with the month zero-padded to two digits: Heisei 15,
// month 5 gives "/miniloto/lt6-h1505.html".
std::string expectedPath(int heisei, int month) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "/miniloto/lt6-h%d%02d.html", heisei, month);
    return buffer;
}

// The published pages; 404 for a month without draws.
HttpReply realPages(const std::string& path) {
    // An empty body from pageForPath means no published draw falls in that month, which the search
    // must treat as a missing page.
    std::string body = tsumugi::test::pageForPath(published(), path);
    if (body.empty())
        return HttpReply::notFound();
    return {200, body, HttpReply::Mode::Complete, {}};
}

// Holds what one search left behind; progress starts at -1 so a test can tell whether runDownload
// wrote it at all.
struct DownloadRun {
    DownloadExchange exchange;
    int progress = -1;
};

// Settings come by value and the host is always overwritten, so a test sets only the limits it
// cares about.
DownloadRun download(const std::string& host, const std::string& drawNumber, YearMonth today,
                     bool readPrizes = true, DownloadSettings settings = {}) {
    // The exchange must be prepared with the draw number before runDownload reads it.
    DownloadRun run;
    settings.host = host;
    run.exchange.prepare(drawNumber);
    std::atomic<int> progress{-1};
    // No keep-running flag is passed here, so the search can only end on its own.
    runDownload(run.exchange, settings, today, readPrizes, progress);
    run.progress = progress.load();
    return run;
}

} // namespace

// October 2003 is Heisei 15: ten pages from h1510 down to h1501, then twelve of 2002 from h1412 to
// h1401, 22 in all.
TEST(MonthPagePaths, FromTheCurrentMonthDownToJanuaryOfTheYearBefore) {
    const std::vector<std::string> october = monthPagePaths({2003, 10});
    ASSERT_EQ(october.size(), 22u);
    EXPECT_EQ(october.front(), "/miniloto/lt6-h1510.html");
    EXPECT_EQ(october[9], "/miniloto/lt6-h1501.html");
    EXPECT_EQ(october[10], "/miniloto/lt6-h1412.html");
    EXPECT_EQ(october.back(), "/miniloto/lt6-h1401.html");

    // In January only that month of the current year is searched, then the twelve of the year
    // before: 1 + 12 = 13 pages.
    const std::vector<std::string> january = monthPagePaths({2004, 1});
    ASSERT_EQ(january.size(), 13u);
    EXPECT_EQ(january.front(), "/miniloto/lt6-h1601.html");
    EXPECT_EQ(january[1], "/miniloto/lt6-h1512.html");
    EXPECT_EQ(january.back(), "/miniloto/lt6-h1501.html");

    // Heisei years below ten have no leading zero.
    EXPECT_EQ(monthPagePaths({1997, 3}).front(), "/miniloto/lt6-h903.html");
}

// With every page missing, the search has to ask every month path once, in order, and finish with
// no error and progress at 100.
TEST(Download, NotFoundOnAnyPageTriesEveryMonthInOrder) {
    HttpTestServer server([](const std::string&) { return HttpReply::notFound(); });
    for (YearMonth today : {YearMonth{2003, 10}, YearMonth{2004, 1}, YearMonth{2004, 12}}) {
        const std::size_t before = server.paths().size();
        const DownloadRun run = download(server.hostSetting(), "155", today);
        EXPECT_EQ(run.exchange.found, 0);
        EXPECT_EQ(run.exchange.errorText, "");
        EXPECT_EQ(run.progress, 100);
        const std::vector<std::string> paths = server.paths();
        // Only the paths this run asked for are compared, since one server serves all three months
        // in turn.
        const std::vector<std::string> asked(paths.begin() + static_cast<long>(before), paths.end());
        EXPECT_EQ(asked, monthPagePaths(today));
        // The count is always month + 12: 22 for October, 13 for January, 24 for December.
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(today.month + 12));
    }
    // Every request of every run has to carry the same user agent.
    for (const std::string& agent : server.userAgents())
        EXPECT_EQ(agent, "DidevoRA");
}

TEST(Download, FindsADrawOnThePublishedPagesWithItsPrizes) {
    HttpTestServer server(realPages);
    // 第84回 (2002-05): the 2等 amount above the 1等 amount; 第131回: 1等 該当なし.
    const DownloadRun run = download(server.hostSetting(), "84", {2002, 5});
    // Draw 84 is on the May 2002 page, the first one asked for, so the search stops after a single
    // request.
    ASSERT_EQ(run.exchange.found, 1) << run.exchange.errorText;
    EXPECT_EQ(server.paths(), (std::vector<std::string>{expectedPath(14, 5)}));
    const auto& d84 =
        *std::find_if(published().begin(), published().end(), [](auto& d) { return d.draw == 84; });
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(run.exchange.mainNumbers[i], tsumugi::test::twoDigits(d84.main[i]));
    EXPECT_EQ(run.exchange.bonus, tsumugi::test::twoDigits(d84.bonus));
    // The amounts come back as the page writes them, with commas, in prize order.
    EXPECT_EQ(run.exchange.prizeAmounts,
              (std::array<std::string, 5>{"15,692,300", "30,011,300", "370,300", "8,400", "1,000"}));

    // A first prize with no winner comes back as 該当なし rather than as an amount.
    const DownloadRun noWinner = download(server.hostSetting(), "131", {2003, 4});
    ASSERT_EQ(noWinner.exchange.found, 1);
    EXPECT_EQ(noWinner.exchange.prizeAmounts[0], "該当なし");
    EXPECT_EQ(noWinner.exchange.prizeAmounts[1], "57,762,100");
}

TEST(Download, EveryPublishedDrawOf2003IsFoundFromDecember2004) {
    HttpTestServer server(realPages);
    for (const auto& d : published()) {
        if (d.year != 2003)
            continue;
        // readPrizes is false here, as for the database dialog, so the amounts must stay empty.
        const DownloadRun run = download(server.hostSetting(), std::to_string(d.draw), {2004, 12}, false);
        ASSERT_EQ(run.exchange.found, 1) << d.draw;
        std::array<std::string, 6> main;
        for (std::size_t i = 0; i < 6; ++i)
            main[i] = tsumugi::test::twoDigits(d.main[i]);
        EXPECT_EQ(run.exchange.mainNumbers, main) << d.draw;
        EXPECT_EQ(run.exchange.bonus, tsumugi::test::twoDigits(d.bonus)) << d.draw;
        // The database dialog's requester does not read the amounts.
        EXPECT_EQ(run.exchange.prizeAmounts, (std::array<std::string, 5>{})) << d.draw;
    }
    // A draw of January 2003 sits on the last page of the search.
    const std::size_t before = server.paths().size();
    // From December 2004 the search covers December 2004 down to January 2003: 12 + 12 = 24 pages,
    // the last being h1501.
    const DownloadRun last = download(server.hostSetting(), "117", {2004, 12});
    EXPECT_EQ(last.exchange.found, 1);
    EXPECT_EQ(server.paths().size() - before, 24u);
    EXPECT_EQ(server.paths().back(), expectedPath(15, 1));
    // One draw earlier lies outside the search.
    EXPECT_EQ(download(server.hostSetting(), "116", {2004, 12}).exchange.found, 0);
}

TEST(Download, RedirectsAndAuthenticationEndTheDownloadAtOnce) {
    // Each of these statuses ends the search after its first request, with no error text, even
    // though a Location header is sent.
    for (int status : {301, 302, 303, 401}) {
        HttpTestServer server([status](const std::string&) {
            HttpReply reply{status, "", HttpReply::Mode::Complete, {}};
            // The Location points at port 1, so following it would show up as a connection failure
            // or a second request.
            reply.headers["Location"] = "http://127.0.0.1:1/miniloto/lt6-h1510.html";
            return reply;
        });
        const DownloadRun run = download(server.hostSetting(), "155", {2003, 10});
        EXPECT_EQ(run.exchange.found, 0) << status;
        EXPECT_EQ(run.exchange.errorText, "") << status;
        EXPECT_EQ(server.paths().size(), 1u) << status << ": redirect followed or search went on";
    }
    // Other statuses are scanned like any page.
    HttpTestServer server([](const std::string& path) {
        HttpReply reply = realPages(path);
        reply.status = 500;
        return reply;
    });
    EXPECT_EQ(download(server.hostSetting(), "155", {2003, 10}).exchange.found, 1);
}

TEST(Download, PageCutAfterTheKeyCountsAsNotFoundAndTheSearchGoesOn) {
    // October's page ends right after the key line; September's page holds the draw.
    const auto& d155 =
        *std::find_if(published().begin(), published().end(), [](auto& d) { return d.draw == 155; });
    // A copy of draw 155 placed in September, so only the September page can produce a full match.
    auto moved = d155;
    moved.month = 9;
    HttpTestServer server([&](const std::string& path) {
        // The October reply holds the draw's key line but breaks off without a length, which must
        // read as not found rather than as a failed transfer.
        if (path == expectedPath(15, 10))
            return HttpReply{200,
                             utf8ToCp932("<html>\r\n<tr><th>第155回</th></tr>\r\n"),
                             HttpReply::Mode::CutWithoutLength,
                             {}};
        if (path == expectedPath(15, 9))
            return HttpReply{200, tsumugi::test::monthPage({moved}, 2003, 9), HttpReply::Mode::Complete, {}};
        return HttpReply::notFound();
    });
    const DownloadRun run = download(server.hostSetting(), "155", {2003, 10});
    EXPECT_EQ(run.exchange.found, 1);
    EXPECT_EQ(run.exchange.errorText, "");
    // Both October and September were asked for: the cut page did not end the search.
    EXPECT_EQ(server.paths().size(), 2u);
}

TEST(Download, BrokenTransfersAreFailuresWithTheLibraryText) {
    // Here the cut comes with a Content-Length the body does not reach, which is a broken
    // transfer: the search stops at once and reports the library's text.
    HttpTestServer cut([](const std::string& path) {
        HttpReply reply = realPages(path);
        reply.mode = HttpReply::Mode::CutWithLength;
        return reply;
    });
    const DownloadRun cutRun = download(cut.hostSetting(), "155", {2003, 10});
    EXPECT_EQ(cutRun.exchange.found, 0);
    EXPECT_NE(cutRun.exchange.errorText, "");
    EXPECT_EQ(cut.paths().size(), 1u);

    HttpTestServer endless([](const std::string&) {
        return HttpReply{200, "", HttpReply::Mode::Endless, {}};
    });
    DownloadSettings small;
    // 256 * 1024 = 262144, the number the error text must quote once an endless body passes the
    // cap.
    small.maxBodyBytes = 256 * 1024;
    const DownloadRun endlessRun = download(endless.hostSetting(), "155", {2003, 10}, true, small);
    EXPECT_EQ(endlessRun.exchange.found, 0);
    EXPECT_NE(endlessRun.exchange.errorText.find("262144"), std::string::npos)
        << endlessRun.exchange.errorText;

    // A page over the cap announced by Content-Length is refused the same way.
    HttpTestServer large([](const std::string& path) { return realPages(path); });
    // A real page is far longer than 100 bytes, so its announced length alone is over the cap.
    DownloadSettings tiny;
    tiny.maxBodyBytes = 100;
    EXPECT_NE(download(large.hostSetting(), "155", {2003, 10}, true, tiny).exchange.errorText, "");
}

TEST(Download, StalledServerTimesOut) {
    HttpTestServer server([](const std::string&) { return HttpReply{200, "", HttpReply::Mode::Stall, {}}; });
    DownloadSettings quick;
    // A one-second total limit on a page that never completes must end the run with the timeout
    // text, after the first request only.
    quick.totalTimeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    const DownloadRun run = download(server.hostSetting(), "155", {2003, 10}, true, quick);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exchange.found, 0);
    EXPECT_EQ(run.exchange.errorText.rfind("サーバーの応答がタイムアウトしました。（", 0), 0u)
        << run.exchange.errorText;
    EXPECT_EQ(server.paths().size(), 1u);
    // Loose bound: the point is that it ends at all.
    EXPECT_LT(took, std::chrono::seconds(20));
}

TEST(Download, WholeSearchHasItsOwnLimit) {
    // Every month answers slowly but within its own page limit; the search as a whole
    // must still end.
    HttpTestServer server([](const std::string&) { return HttpReply{200, "", HttpReply::Mode::Stall, {}}; });
    DownloadSettings settings;
    // Each page may take 30 seconds, but the whole search gets only one, so the run ends well
    // inside ten seconds with the search-timeout text.
    settings.totalTimeoutSeconds = 30;
    settings.searchTimeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    const DownloadRun run = download(server.hostSetting(), "155", {2003, 10}, true, settings);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(run.exchange.found, 0);
    EXPECT_EQ(run.exchange.errorText.rfind(drawdb_text::SearchTimedOut, 0), 0u) << run.exchange.errorText;
}

TEST(Download, ClearingKeepRunningStopsAStalledTransfer) {
    HttpTestServer server([](const std::string&) { return HttpReply{200, "", HttpReply::Mode::Stall, {}}; });
    DownloadSettings settings;
    settings.host = server.hostSetting();
    DownloadExchange exchange;
    exchange.prepare("155");
    // Unlike the helper, progress starts at 0 and a keep-running flag is passed, which runDownload
    // checks while a transfer stalls.
    std::atomic<int> progress{0};
    std::atomic<bool> keepRunning{true};
    std::thread stopper([&keepRunning] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Cleared after 200 ms, while the first page is still stalling.
        keepRunning = false;
    });
    const auto start = std::chrono::steady_clock::now();
    runDownload(exchange, settings, {2003, 10}, true, progress, &keepRunning);
    stopper.join();
    // Far below the 30 s the stalled page would otherwise take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(exchange.found, 0);
    // A stop asked for by the caller is no failure: no error text, and no further month is
    // requested.
    EXPECT_EQ(exchange.errorText, "");
    EXPECT_EQ(server.paths().size(), 1u);
}

TEST(Download, NoServerListeningIsAFailure) {
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        // The probe server closes when this block ends, so its port was just in use and is now
        // free.
        HttpTestServer probe([](const std::string&) { return HttpReply::notFound(); });
        port = probe.port();
    }
    const DownloadRun run = download("127.0.0.1:" + std::to_string(port), "155", {2003, 10});
    EXPECT_EQ(run.exchange.found, 0);
    // The text is matched only at its start, since what follows depends on the connection error.
    EXPECT_EQ(run.exchange.errorText.rfind("サーバーに接続できませんでした", 0), 0u)
        << run.exchange.errorText;
}

TEST(Download, WithoutAHostSettingNothingIsRequested) {
    // An empty host requests nothing; the error text has to name the [Download] section and its
    // Host key.
    const DownloadRun run = download("", "155", {2003, 10});
    EXPECT_EQ(run.exchange.found, 0);
    EXPECT_EQ(run.exchange.errorText, drawdb_text::NoHost);
    EXPECT_NE(run.exchange.errorText.find("[Download]"), std::string::npos);
    EXPECT_NE(run.exchange.errorText.find("Host"), std::string::npos);

    // Port 99999 is outside the valid range, and the message has to quote the setting as given.
    const DownloadRun bad = download("127.0.0.1:99999", "155", {2003, 10});
    EXPECT_EQ(bad.exchange.found, 0);
    EXPECT_NE(bad.exchange.errorText.find("127.0.0.1:99999"), std::string::npos);
}

TEST(DownloadSettingsTest, HostAndLimitsComeFromTheProfile) {
    // The process id keeps this folder apart from other test runs.
    const auto dir = std::filesystem::temp_directory_path() / ("tsumugi_dl_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto ini = dir / "Tsumugi.ini";
    {
        std::ofstream out(ini);
        out << "[Download]\nHost=results.example.jp:8080\nConnectTimeout=3\nMaxBodyBytes=1000\n";
    }
    // The written file has no TotalTimeout key, so that one value must still come from the
    // defaults.
    const DownloadSettings s = loadDownloadSettings(IniProfileStore(ini));
    EXPECT_EQ(s.host, "results.example.jp:8080");
    EXPECT_EQ(s.connectTimeoutSeconds, 3);
    EXPECT_EQ(s.totalTimeoutSeconds, 30);
    EXPECT_EQ(s.maxBodyBytes, 1000);

    // A profile file that does not exist gives the defaults: no host, 10 s connect, 30 s total, 8
    // * 1024 * 1024 = 8388608 bytes.
    const DownloadSettings defaults = loadDownloadSettings(IniProfileStore(dir / "missing.ini"));
    EXPECT_EQ(defaults.host, "");
    EXPECT_EQ(defaults.connectTimeoutSeconds, 10);
    EXPECT_EQ(defaults.totalTimeoutSeconds, 30);
    EXPECT_EQ(defaults.maxBodyBytes, 8 * 1024 * 1024);
    std::filesystem::remove_all(dir);
}

TEST(DownloadSettingsTest, HostSettingParsing) {
    // A host without a port gets 80; a setting is refused when it is empty, has an empty host or
    // port, a port outside 1 to 65535 or not all digits, or a scheme, path or user part.
    const struct {
        std::string setting;
        bool ok;
        std::string host;
        int port;
    } cases[] = {
        {"results.example.jp", true, "results.example.jp", 80},
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {" spaced.example ", true, "spaced.example", 80},
        {"", false, "", 0},
        {":80", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:8a", false, "", 0},
        {"http://host", false, "", 0},
        {"host/path", false, "", 0},
        {"user@host", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseHostSetting(c.setting);
        // ASSERT so that a wrong result stops before the host and port of an empty optional are
        // read.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.setting;
        if (c.ok) {
            EXPECT_EQ(parsed->host, c.host) << c.setting;
            EXPECT_EQ(parsed->port, c.port) << c.setting;
        }
    }
}

TEST(DownloadChecks, DrawNumberBeforeTheStart) {
    // An empty draw number has its own text; zero and non-digits share the invalid-value text.
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("")), "開催回を入力してください。");
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("0")), "入力された値は正しくありません。");
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("x1")), "入力された値は正しくありません。");
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("155")), "");
    // Only a date written with hyphens and a month within 1 to 12 gives a year and month.
    EXPECT_EQ(yearMonthOfDate("2003-10-20")->month, 10);
    EXPECT_FALSE(yearMonthOfDate("2003-13-01"));
    EXPECT_FALSE(yearMonthOfDate("2003/10/01"));
}

// ---- what a download puts into the results record

namespace {

// Pages of draws made up for the test, in the published layout; draw 2086 is in the shipped
// record without prizes, draw 2100 is not in it at all.
tsumugi::test::PublishedDraw madeUp(int draw, int year, int month, int day, std::array<int, 6> main,
                                    int bonus, std::array<std::string, 5> prizes) {
    tsumugi::test::PublishedDraw d;
    d.draw = draw;
    d.year = year;
    d.month = month;
    d.day = day;
    d.main = main;
    d.bonus = bonus;
    d.prizes = std::move(prizes);
    return d;
}

// The empty first amount is what the page makes of a draw with no first-prize winner.
const tsumugi::test::PublishedDraw Draw2086 =
    madeUp(2086, 2026, 3, 19, {40, 4, 11, 19, 28, 39}, 6, {"", "12345600", "456700", "7800", "1000"});
const tsumugi::test::PublishedDraw Draw2100 =
    madeUp(2100, 2026, 5, 11, {2, 9, 17, 23, 31, 43}, 5, {"300000000", "10000000", "500000", "9000", "1000"});
// A third member beyond year and month is given here; the searches below only need the month to
// reach May and March 2026.
constexpr YearMonth May2026{2026, 5, 20};

// Each test gets its own folder, named by process id and test name, so the store it writes never
// meets another test's.
class DownloadIntoRecord : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tsumugi_dl_record_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removed first in case an earlier run left the folder behind.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_store = m_dir / ResultsStoreFileName;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Reads the store afresh each call, so a test can compare what it holds with what was written.
    ResultsRecord record() const { return loadResultsRecord(DataFolders{}, m_store); }

    std::filesystem::path m_dir;
    std::filesystem::path m_store;
};

// Serves only the draws a test made up, with 404 for any month none of them falls in.
HttpReply pagesOf(const std::vector<tsumugi::test::PublishedDraw>& draws, const std::string& path) {
    std::string body = tsumugi::test::pageForPath(draws, path);
    if (body.empty())
        return HttpReply::notFound();
    return {200, body, HttpReply::Mode::Complete, {}};
}

} // namespace

TEST_F(DownloadIntoRecord, DrawsTheRecordLacksLandInTheStoreWithDateAndPrizes) {
    HttpTestServer server([](const std::string& path) { return pagesOf({Draw2086, Draw2100}, path); });
    DownloadSettings settings;
    settings.host = server.hostSetting();
    std::atomic<int> progress{0};

    // The main form's download (amounts required) and the database dialog's DL (amounts
    // when the page gives them) both carry the date and the amounts.
    DownloadExchange form;
    form.prepare("2086");
    runDownload(form, settings, May2026, true, progress);
    ASSERT_EQ(form.found, 1) << form.errorText;
    EXPECT_EQ(form.date, "2026-03-19");
    // downloadDraw is the dialog's path; it still has to bring the date and the amounts with their
    // commas.
    const DrawDownloadResult dl = downloadDraw("2100", settings, May2026, progress);
    ASSERT_TRUE(dl.found) << dl.errorText;
    EXPECT_EQ(dl.page.date, "2026-05-11");
    EXPECT_EQ(dl.page.prizeAmounts[0], "300,000,000");

    ResultsRecord before = record();
    ASSERT_TRUE(before.find(2086));
    ASSERT_FALSE(before.find(2086)->prizesKnown());
    ASSERT_FALSE(before.find(2100));
    // An empty list of messages means both draws were recorded.
    EXPECT_EQ(recordDownloads(m_store, before, {form.downloaded(), dl.page}), std::vector<std::string>{});

    // What the store now holds, read back afresh: the numbers ascending, 該当なし as 0
    // winners and 0 yen; what no page gave (other winners, the carry-over) stays unknown.
    const ResultsRecord after = record();
    EXPECT_EQ(after.warning, "");
    const DrawResult* d2086 = after.find(2086);
    ASSERT_TRUE(d2086);
    EXPECT_EQ(resultsListLine(*d2086), "2086 2026-03-19 04,11,19,28,39,40 bonus=06 winners=0,?,?,?,? "
                                       "prizes=0,12345600,456700,7800,1000 carryover=?");
    const DrawResult* d2100 = after.find(2100);
    ASSERT_TRUE(d2100);
    EXPECT_EQ(resultsListLine(*d2100), "2100 2026-05-11 02,09,17,23,31,43 bonus=05 winners=?,?,?,?,? "
                                       "prizes=300000000,10000000,500000,9000,1000 carryover=?");
    EXPECT_EQ(after.lastDraw(), 2100);
    // The record handed in follows the store.
    EXPECT_EQ(*before.find(2100), *d2100);
    EXPECT_EQ(*before.find(2086), *d2086);
}

TEST_F(DownloadIntoRecord, AConflictingDownloadLeavesTheRecordAndSaysWhy) {
    const auto& published84 =
        *std::find_if(published().begin(), published().end(), [](auto& d) { return d.draw == 84; });
    // Three copies of draw 84, each differing from the shipped record in one thing: a prize, a
    // number or the day.
    auto otherPrize = published84;
    otherPrize.prizes[2] = "370,400";
    auto otherNumbers = published84;
    otherNumbers.main[0] = 1;
    auto otherDate = published84;
    otherDate.day = 17;
    const struct {
        tsumugi::test::PublishedDraw page;
        std::vector<std::string> messages;
    } cases[] = {
        {published84, {}}, // what the record holds already: nothing to write, nothing to say
        {otherPrize, {results_text::downloadConflictText(84, results_text::OtherPrizes)}},
        {otherNumbers, {results_text::downloadConflictText(84, results_text::OtherNumbers)}},
        {otherDate, {results_text::downloadConflictText(84, results_text::OtherDate)}},
    };
    for (const auto& c : cases) {
        HttpTestServer server([&c](const std::string& path) { return pagesOf({c.page}, path); });
        DownloadExchange exchange;
        exchange.prepare("84");
        DownloadSettings settings;
        settings.host = server.hostSetting();
        std::atomic<int> progress{0};
        runDownload(exchange, settings, {2002, 5}, true, progress);
        ASSERT_EQ(exchange.found, 1);
        ResultsRecord held = record();
        const DrawResult shipped = *held.find(84);
        // Each conflict gives exactly one message naming the draw and the kind of difference; the
        // unchanged page gives none.
        EXPECT_EQ(recordDownloads(m_store, held, {exchange.downloaded()}), c.messages);
        EXPECT_EQ(*held.find(84), shipped);
        // No store file appears in any case, the unchanged page included, and the record passed in
        // keeps its shipped draw.
        EXPECT_FALSE(std::filesystem::exists(m_store));
    }
}

TEST_F(DownloadIntoRecord, WhatCannotBeRecordedIsSaidAndTheRestGoesOn) {
    // Builds a downloaded draw straight away, without a server, so the checks made before
    // recording can be tested alone.
    auto page = [](std::string draw, std::array<std::string, 6> main, std::string bonus, std::string date,
                   std::array<std::string, 5> prizes) {
        return DownloadedDraw{std::move(draw), std::move(main), std::move(bonus), std::move(date),
                              std::move(prizes)};
    };
    const DownloadedDraw good = page("2100", {"43", "02", "09", "17", "23", "31"}, "05", "2026-05-11",
                                     {"該当なし", "10,000,000", "500,000", "9,000", "1,000"});
    // Amounts that are no amounts stay unknown rather than becoming 0.
    const DownloadedDraw oddAmounts = page("2101", {"01", "02", "03", "04", "05", "06"}, "07", "",
                                           {"", "3等370,300", "---", "9,000", "1,000"});
    // A second page for draw 2101 brings no message, and the first one's amounts are what the
    // store keeps.
    const DownloadedDraw twice = page("2101", {"01", "02", "03", "04", "05", "06"}, "07", "", {});
    const DownloadedDraw badNumbers = page("2102", {"01", "01", "03", "04", "05", "06"}, "07", "", {});
    const DownloadedDraw notANumber = page("2103", {"01", "x", "03", "04", "05", "06"}, "07", "", {});
    const DownloadedDraw badDate = page("2104", {"01", "02", "03", "04", "05", "06"}, "07", "2026-02-30", {});

    ResultsRecord held = record();
    // Duplicated numbers and a number that is not one both count as bad numbers; February 30 is a
    // bad date; the other pages are still recorded.
    EXPECT_EQ(recordDownloads(m_store, held, {good, oddAmounts, twice, badNumbers, notANumber, badDate}),
              (std::vector<std::string>{
                  results_text::downloadImplausibleText(2102, results_text::BadNumbers),
                  results_text::downloadImplausibleText(2103, results_text::BadNumbers),
                  results_text::downloadImplausibleText(2104, results_text::BadDate),
              }));
    const ResultsRecord after = record();
    EXPECT_EQ(resultsListLine(*after.find(2100)),
              "2100 2026-05-11 02,09,17,23,31,43 bonus=05 winners=0,?,?,?,? "
              "prizes=0,10000000,500000,9000,1000 carryover=?");
    // The empty, mixed and dashed amounts stay unknown, while 9,000 and 1,000 are stored without
    // commas.
    EXPECT_EQ(resultsListLine(*after.find(2101)),
              "2101 ? 01,02,03,04,05,06 bonus=07 winners=?,?,?,?,? prizes=?,?,?,9000,1000 carryover=?");
    EXPECT_FALSE(after.find(2102));
    EXPECT_FALSE(after.find(2104));

    // A store that cannot be written is said; nothing is thrown, the record stays.
    const std::filesystem::path folderInTheWay = m_dir / "folder";
    // A folder at the store's path makes the write fail, which has to come back as one message
    // naming the folder rather than as an exception.
    std::filesystem::create_directories(folderInTheWay);
    ResultsRecord untouched = record();
    const std::vector<std::string> messages = recordDownloads(
        folderInTheWay, untouched, {page("2105", {"01", "02", "03", "04", "05", "06"}, "07", "", {})});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], results_text::downloadNotRecordedText(results_text::notAStoreText("folder")));
    EXPECT_FALSE(untouched.find(2105));
}
