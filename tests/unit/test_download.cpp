#include "common/ini_profile.h"
#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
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

const std::vector<tsumugi::test::PublishedDraw>& published() {
    static const auto draws = tsumugi::test::loadPublishedDraws();
    return draws;
}

std::string expectedPath(int heisei, int month) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "/miniloto/lt6-h%d%02d.html", heisei, month);
    return buffer;
}

// The published pages; 404 for a month without draws.
HttpReply realPages(const std::string& path) {
    std::string body = tsumugi::test::pageForPath(published(), path);
    if (body.empty())
        return HttpReply::notFound();
    return {200, body, HttpReply::Mode::Complete, {}};
}

struct DownloadRun {
    DownloadExchange exchange;
    int progress = -1;
};

DownloadRun download(const std::string& host, const std::string& drawNumber, YearMonth today,
                     bool readPrizes = true, DownloadSettings settings = {}) {
    DownloadRun run;
    settings.host = host;
    run.exchange.prepare(drawNumber);
    std::atomic<int> progress{-1};
    runDownload(run.exchange, settings, today, readPrizes, progress);
    run.progress = progress.load();
    return run;
}

} // namespace

TEST(MonthPagePaths, FromTheCurrentMonthDownToJanuaryOfTheYearBefore) {
    const std::vector<std::string> october = monthPagePaths({2003, 10});
    ASSERT_EQ(october.size(), 22u);
    EXPECT_EQ(october.front(), "/miniloto/lt6-h1510.html");
    EXPECT_EQ(october[9], "/miniloto/lt6-h1501.html");
    EXPECT_EQ(october[10], "/miniloto/lt6-h1412.html");
    EXPECT_EQ(october.back(), "/miniloto/lt6-h1401.html");

    const std::vector<std::string> january = monthPagePaths({2004, 1});
    ASSERT_EQ(january.size(), 13u);
    EXPECT_EQ(january.front(), "/miniloto/lt6-h1601.html");
    EXPECT_EQ(january[1], "/miniloto/lt6-h1512.html");
    EXPECT_EQ(january.back(), "/miniloto/lt6-h1501.html");

    // Heisei years below ten have no leading zero.
    EXPECT_EQ(monthPagePaths({1997, 3}).front(), "/miniloto/lt6-h903.html");
}

TEST(Download, NotFoundOnAnyPageTriesEveryMonthInOrder) {
    HttpTestServer server([](const std::string&) { return HttpReply::notFound(); });
    for (YearMonth today : {YearMonth{2003, 10}, YearMonth{2004, 1}, YearMonth{2004, 12}}) {
        const std::size_t before = server.paths().size();
        const DownloadRun run = download(server.hostSetting(), "155", today);
        EXPECT_EQ(run.exchange.found, 0);
        EXPECT_EQ(run.exchange.errorText, "");
        EXPECT_EQ(run.progress, 100);
        const std::vector<std::string> paths = server.paths();
        const std::vector<std::string> asked(paths.begin() + static_cast<long>(before), paths.end());
        EXPECT_EQ(asked, monthPagePaths(today));
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(today.month + 12));
    }
    for (const std::string& agent : server.userAgents())
        EXPECT_EQ(agent, "DidevoRA");
}

TEST(Download, FindsADrawOnThePublishedPagesWithItsPrizes) {
    HttpTestServer server(realPages);
    // 第84回 (2002-05): the 2等 amount above the 1等 amount; 第131回: 1等 該当なし.
    const DownloadRun run = download(server.hostSetting(), "84", {2002, 5});
    ASSERT_EQ(run.exchange.found, 1) << run.exchange.errorText;
    EXPECT_EQ(server.paths(), (std::vector<std::string>{expectedPath(14, 5)}));
    const auto& d84 =
        *std::find_if(published().begin(), published().end(), [](auto& d) { return d.draw == 84; });
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(run.exchange.mainNumbers[i], tsumugi::test::twoDigits(d84.main[i]));
    EXPECT_EQ(run.exchange.bonus, tsumugi::test::twoDigits(d84.bonus));
    EXPECT_EQ(run.exchange.prizeAmounts,
              (std::array<std::string, 5>{"15,692,300", "30,011,300", "370,300", "8,400", "1,000"}));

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
    const DownloadRun last = download(server.hostSetting(), "117", {2004, 12});
    EXPECT_EQ(last.exchange.found, 1);
    EXPECT_EQ(server.paths().size() - before, 24u);
    EXPECT_EQ(server.paths().back(), expectedPath(15, 1));
    // One draw earlier lies outside the search.
    EXPECT_EQ(download(server.hostSetting(), "116", {2004, 12}).exchange.found, 0);
}

TEST(Download, RedirectsAndAuthenticationEndTheDownloadAtOnce) {
    for (int status : {301, 302, 303, 401}) {
        HttpTestServer server([status](const std::string&) {
            HttpReply reply{status, "", HttpReply::Mode::Complete, {}};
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
    auto moved = d155;
    moved.month = 9;
    HttpTestServer server([&](const std::string& path) {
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
    EXPECT_EQ(server.paths().size(), 2u);
}

TEST(Download, BrokenTransfersAreFailuresWithTheLibraryText) {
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
    small.maxBodyBytes = 256 * 1024;
    const DownloadRun endlessRun = download(endless.hostSetting(), "155", {2003, 10}, true, small);
    EXPECT_EQ(endlessRun.exchange.found, 0);
    EXPECT_NE(endlessRun.exchange.errorText.find("262144"), std::string::npos)
        << endlessRun.exchange.errorText;

    // A page over the cap announced by Content-Length is refused the same way.
    HttpTestServer large([](const std::string& path) { return realPages(path); });
    DownloadSettings tiny;
    tiny.maxBodyBytes = 100;
    EXPECT_NE(download(large.hostSetting(), "155", {2003, 10}, true, tiny).exchange.errorText, "");
}

TEST(Download, StalledServerTimesOut) {
    HttpTestServer server([](const std::string&) { return HttpReply{200, "", HttpReply::Mode::Stall, {}}; });
    DownloadSettings quick;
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
    std::atomic<int> progress{0};
    std::atomic<bool> keepRunning{true};
    std::thread stopper([&keepRunning] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        keepRunning = false;
    });
    const auto start = std::chrono::steady_clock::now();
    runDownload(exchange, settings, {2003, 10}, true, progress, &keepRunning);
    stopper.join();
    // Far below the 30 s the stalled page would otherwise take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(exchange.found, 0);
    EXPECT_EQ(exchange.errorText, "");
    EXPECT_EQ(server.paths().size(), 1u);
}

TEST(Download, NoServerListeningIsAFailure) {
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        HttpTestServer probe([](const std::string&) { return HttpReply::notFound(); });
        port = probe.port();
    }
    const DownloadRun run = download("127.0.0.1:" + std::to_string(port), "155", {2003, 10});
    EXPECT_EQ(run.exchange.found, 0);
    EXPECT_EQ(run.exchange.errorText.rfind("サーバーに接続できませんでした", 0), 0u)
        << run.exchange.errorText;
}

TEST(Download, WithoutAHostSettingNothingIsRequested) {
    const DownloadRun run = download("", "155", {2003, 10});
    EXPECT_EQ(run.exchange.found, 0);
    EXPECT_EQ(run.exchange.errorText, drawdb_text::NoHost);
    EXPECT_NE(run.exchange.errorText.find("[Download]"), std::string::npos);
    EXPECT_NE(run.exchange.errorText.find("Host"), std::string::npos);

    const DownloadRun bad = download("127.0.0.1:99999", "155", {2003, 10});
    EXPECT_EQ(bad.exchange.found, 0);
    EXPECT_NE(bad.exchange.errorText.find("127.0.0.1:99999"), std::string::npos);
}

TEST(DownloadSettingsTest, HostAndLimitsComeFromTheProfile) {
    const auto dir = std::filesystem::temp_directory_path() / ("tsumugi_dl_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto ini = dir / "Tsumugi.ini";
    {
        std::ofstream out(ini);
        out << "[Download]\nHost=results.example.jp:8080\nConnectTimeout=3\nMaxBodyBytes=1000\n";
    }
    const DownloadSettings s = loadDownloadSettings(IniProfileStore(ini));
    EXPECT_EQ(s.host, "results.example.jp:8080");
    EXPECT_EQ(s.connectTimeoutSeconds, 3);
    EXPECT_EQ(s.totalTimeoutSeconds, 30);
    EXPECT_EQ(s.maxBodyBytes, 1000);

    const DownloadSettings defaults = loadDownloadSettings(IniProfileStore(dir / "missing.ini"));
    EXPECT_EQ(defaults.host, "");
    EXPECT_EQ(defaults.connectTimeoutSeconds, 10);
    EXPECT_EQ(defaults.totalTimeoutSeconds, 30);
    EXPECT_EQ(defaults.maxBodyBytes, 8 * 1024 * 1024);
    std::filesystem::remove_all(dir);
}

TEST(DownloadSettingsTest, HostSettingParsing) {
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
        ASSERT_EQ(parsed.has_value(), c.ok) << c.setting;
        if (c.ok) {
            EXPECT_EQ(parsed->host, c.host) << c.setting;
            EXPECT_EQ(parsed->port, c.port) << c.setting;
        }
    }
}

TEST(DownloadChecks, DrawNumberBeforeTheStart) {
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("")), "開催回を入力してください。");
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("0")), "入力された値は正しくありません。");
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("x1")), "入力された値は正しくありません。");
    EXPECT_EQ(test::refusalText(checkDrawNumberForDownload("155")), "");
    EXPECT_EQ(yearMonthOfDate("2003-10-20")->month, 10);
    EXPECT_FALSE(yearMonthOfDate("2003-13-01"));
    EXPECT_FALSE(yearMonthOfDate("2003/10/01"));
}
