/*
 * Fetches one draw's results over HTTP by walking month result pages newest first, scanning each
 * for the requested draw number and handing the values back through a shared exchange object.
 * Settings come from the profile, with non-positive limits replaced by defaults, and the host
 * setting is rejected when it could change the URL. runDownload resets the exchange's outcome
 * fields and progress. For each page it trims the request timeout to what is left of one
 * search-wide deadline, stops on a redirect or authentication status, and takes the first scanned
 * draw that is not dated after today. The keepRunning flag is checked between pages and also
 * handed to the HTTP layer.
 */
#include "drawdb/download.h"

#include "common/profile.h"
#include "common/sjis.h"
#include "common/textnum.h"
#include "drawdb/drawdb_texts.h"
#include "drawdb/http.h"
#include "drawdb/page_scanner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <tuple>

namespace tsumugi {

namespace {

constexpr const char* UserAgent = "DidevoRA";

// A draw whose page date lies after today (only the month compared when the day is not
// known): no such draw has been drawn, whatever a page says.
bool datedAfter(const ScannedDraw& draw, YearMonth today) {
    // A page without a year is never treated as dated in the future. When today's day is 0, day 31
    // is compared instead, so any draw within the current month is not after it.
    if (draw.year == 0)
        return false;
    const int day = today.day == 0 ? 31 : today.day;
    return std::make_tuple(draw.year, draw.month, draw.day) > std::make_tuple(today.year, today.month, day);
}

bool endsTheDownload(long status) {
    // Redirects and an authentication demand mean the page is not where it should be.
    return status == 301 || status == 302 || status == 303 || status == 401;
}

std::string trimmed(std::string_view text) {
    // Only spaces and tabs are trimmed, at both ends; a text of nothing but blanks gives an empty
    // string.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

void DownloadExchange::prepare(std::string drawNumberText) {
    // Clears every result field and the error, leaving only the new draw number; automaticMode is
    // left as it is.
    drawNumber = std::move(drawNumberText);
    for (auto& n : mainNumbers)
        n.clear();
    bonus.clear();
    for (auto& p : prizeAmounts)
        p.clear();
    date.clear();
    found = 0;
    errorText.clear();
}

DownloadedDraw DownloadExchange::downloaded() const {
    // The brace list follows DownloadedDraw's member order, where date comes before the prize
    // amounts, unlike the exchange's own order.
    return {drawNumber, mainNumbers, bonus, date, prizeAmounts};
}

DownloadSettings loadDownloadSettings(const ProfileStore& profile) {
    // Each value falls back to the struct's default when the profile lacks the entry.
    DownloadSettings s;
    s.host = trimmed(profile.readString(DownloadSection, HostKey, ""));
    s.connectTimeoutSeconds = profile.readInt(DownloadSection, ConnectTimeoutKey, s.connectTimeoutSeconds);
    s.totalTimeoutSeconds = profile.readInt(DownloadSection, TotalTimeoutKey, s.totalTimeoutSeconds);
    s.maxBodyBytes = profile.readInt(DownloadSection, MaxBodyBytesKey, s.maxBodyBytes);
    s.searchTimeoutSeconds = profile.readInt(DownloadSection, SearchTimeoutKey, s.searchTimeoutSeconds);
    // A zero or negative entry would mean "no limit" to the HTTP layer: keep the defaults.
    const DownloadSettings defaults;
    if (s.connectTimeoutSeconds <= 0)
        s.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    if (s.totalTimeoutSeconds <= 0)
        s.totalTimeoutSeconds = defaults.totalTimeoutSeconds;
    if (s.maxBodyBytes <= 0)
        s.maxBodyBytes = defaults.maxBodyBytes;
    if (s.searchTimeoutSeconds <= 0)
        s.searchTimeoutSeconds = defaults.searchTimeoutSeconds;
    return s;
}

std::optional<HostAndPort> parseHostSetting(std::string_view setting) {
    const std::string text = trimmed(setting);
    HostAndPort result;
    // The last colon splits off a port. With no colon, substr with npos takes the whole text and
    // the port stays 80; "a:b:80" leaves a colon in the host and is rejected below.
    const std::size_t colon = text.rfind(':');
    result.host = text.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string_view digits = std::string_view(text).substr(colon + 1);
        int port = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // The port text must be non-empty, consumed entirely and within 1..65535, so both "host:"
        // and "host:80x" are refused.
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || port < 1 ||
            port > 65535)
            return std::nullopt;
        result.port = port;
    }
    // The host goes into a URL: refuse anything that could change its meaning.
    if (result.host.empty() || result.host.find_first_of("/?#@:\\ \t\r\n") != std::string::npos)
        return std::nullopt;
    return result;
}

YearMonth currentLocalYearMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm; tm_year counts from 1900 and tm_mon from 0, hence the
    // adjustments.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<YearMonth> yearMonthOfDate(std::string_view isoDate) {
    // Only the exact ten-character shape with dashes at positions 4 and 7 is considered.
    if (isoDate.size() != 10 || isoDate[4] != '-' || isoDate[7] != '-')
        return std::nullopt;
    auto number = [&isoDate](std::size_t pos, std::size_t length, int& value) {
        const char* first = isoDate.data() + pos;
        auto [end, ec] = std::from_chars(first, first + length, value);
        return ec == std::errc() && end == first + length;
    };
    YearMonth ym;
    int day = 0;
    // Each field must parse completely; the range check then rejects a month such as 13 or a day
    // of 00, though the day is not checked against the month's length.
    if (!number(0, 4, ym.year) || !number(5, 2, ym.month) || !number(8, 2, day))
        return std::nullopt;
    if (ym.month < 1 || ym.month > 12 || day < 1 || day > 31)
        return std::nullopt;
    ym.day = day;
    return ym;
}

std::vector<std::string> monthPagePaths(YearMonth today) {
    // With today in month 3, the paths are months 3, 2 and 1 of this Heisei year and then 12 down
    // to 1 of the one before: 15 paths, always month + 12.
    const int heisei = today.year - 1988;
    std::vector<std::string> paths;
    auto add = [&paths](int year, int month) {
        char buffer[64];
        // %02d pads the month, so month 3 ends the name in "03.html".
        std::snprintf(buffer, sizeof buffer, "/miniloto/lt6-h%d%02d.html", year, month);
        paths.emplace_back(buffer);
    };
    for (int m = today.month; m >= 1; --m)
        add(heisei, m);
    for (int m = 12; m >= 1; --m)
        add(heisei - 1, m);
    return paths;
}

Outcome<void> checkDrawNumberForDownload(std::string_view drawNumberText) {
    // An empty text and a value of zero or below are refused with different messages.
    if (drawNumberText.empty())
        return Refusal{drawdb_text::EnterDrawNumber};
    if (atoiRule(drawNumberText) <= 0)
        return Refusal{drawdb_text::DownloadBadDrawNumber};
    return {};
}

void runDownload(DownloadExchange& exchange, const DownloadSettings& settings, YearMonth today,
                 PrizeScan prizes, std::atomic<int>& progress, const std::atomic<bool>* keepRunning) {
    // The outcome fields and progress are reset on every start, so a found flag from an earlier
    // run never survives.
    exchange.found = 0;
    exchange.errorText.clear();
    progress.store(0, std::memory_order_relaxed);
    if (settings.host.empty()) {
        exchange.errorText = drawdb_text::NoHost;
        return;
    }
    const std::optional<HostAndPort> server = parseHostSetting(settings.host);
    if (!server) {
        exchange.errorText = drawdb_text::BadHost + settings.host;
        return;
    }

    HttpRequest request;
    request.host = server->host;
    request.port = server->port;
    request.userAgent = UserAgent;
    request.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    request.totalTimeoutSeconds = settings.totalTimeoutSeconds;
    request.maxBodyBytes = static_cast<std::size_t>(settings.maxBodyBytes);
    request.keepRunning = keepRunning;
    // A null keepRunning means the search cannot be stopped.
    auto stopped = [keepRunning] { return keepRunning && !keepRunning->load(); };
    using Clock = std::chrono::steady_clock;
    // One deadline covers every page and is fixed before the first request.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(settings.searchTimeoutSeconds);

    // The key is converted to CP932 to match the page text that scanPage searches, whose results
    // are decoded back to UTF-8 below.
    const std::string drawNumber = utf8ToCp932(exchange.drawNumber);
    const std::vector<std::string> paths = monthPagePaths(today);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A stop between pages returns without setting progress to 100 or any error text.
        if (stopped())
            return;
        // Progress is the share of pages started: with 15 paths, i = 3 gives 20.
        progress.store(static_cast<int>(i * 100 / paths.size()), std::memory_order_relaxed);
        request.path = paths[i];
        // Each page keeps its own limit, but never past the end of the whole search.
        const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            exchange.errorText = drawdb_text::SearchTimedOut;
            return;
        }
        // With 30 seconds per page and 12 left, the request gets 12.
        request.totalTimeoutSeconds = std::min<long>(settings.totalTimeoutSeconds, left);
        HttpResponse response;
        try {
            response = httpGet(request);
        } catch (const HttpError& e) {
            // After a stop no error text is set. Past the deadline the HTTP message is wrapped as
            // the detail of a search timeout.
            if (!stopped())
                exchange.errorText = Clock::now() >= deadline ? drawdb_text::SearchTimedOut +
                                                                    std::string(drawdb_text::DetailOpen) +
                                                                    e.what() + drawdb_text::DetailClose
                                                              : std::string(e.what());
            return;
        }
        // These statuses end the search with no result and no error text, and progress stays where
        // it was.
        if (endsTheDownload(response.status))
            return;
        // Any other status is scanned: an error page simply does not hold the key.
        const std::optional<ScannedDraw> draw = scanPage(response.body, drawNumber, prizes);
        if (!draw)
            continue;
        // Pages run newest first; a draw dated in the future ends the search rather than moving on
        // to older pages.
        if (datedAfter(*draw, today))
            break;
        for (std::size_t k = 0; k < 6; ++k)
            exchange.mainNumbers[k] = cp932ToUtf8(draw->mainNumbers[k]);
        exchange.bonus = cp932ToUtf8(draw->bonus);
        for (std::size_t k = 0; k < 5; ++k)
            exchange.prizeAmounts[k] = cp932ToUtf8(draw->prizeAmounts[k]);
        // A draw without a year leaves date empty.
        if (draw->year != 0) {
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", draw->year, draw->month, draw->day);
            exchange.date = date;
        }
        exchange.found = 1;
        break;
    }
    // Reached after a find, after a draw dated in the future, or after every page failed to match.
    progress.store(100, std::memory_order_relaxed);
}

} // namespace tsumugi
