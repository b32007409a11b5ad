#pragma once

#include "common/outcome.h"
#include "drawdb/page_scanner.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsumugi {

class ProfileStore;

// What a download read of one draw, UTF-8 texts as the page gave them: what the results
// record keeps of it.
struct DownloadedDraw {
    std::string drawNumber; // as asked
    std::array<std::string, 6> mainNumbers;
    std::string bonus;
    std::string date;                        // "YYYY-MM-DD" when the page dates the draw
    std::array<std::string, 5> prizeAmounts; // amount text or "該当なし"; empty when not read
};

// Shared between a requester and its download job. The requester writes the draw
// number and empties the rest before the start, and reads the rest only after the job
// has finished. Texts are UTF-8.
struct DownloadExchange {
    std::string drawNumber;
    std::array<std::string, 6> mainNumbers;
    std::string bonus;
    std::array<std::string, 5> prizeAmounts; // amount text per rank, or "該当なし"
    std::string date;                        // "YYYY-MM-DD" when the page dates the draw
    std::int32_t found = 0;
    std::int32_t automaticMode = 0; // the database dialog's 自動更新
    // Set when the download could not be made at all (no host configured, a network or
    // HTTP-layer failure): the requester shows it in a plain box.
    std::string errorText;

    // What a requester does before each start.
    void prepare(std::string drawNumberText);
    // The values read, once found.
    DownloadedDraw downloaded() const;
};

// Profile entries of the download, section "Download".
inline constexpr const char* DownloadSection = "Download";
inline constexpr const char* HostKey = "Host";                     // "host" or "host:port"
inline constexpr const char* ConnectTimeoutKey = "ConnectTimeout"; // seconds
inline constexpr const char* TotalTimeoutKey = "TotalTimeout";     // seconds, per page
inline constexpr const char* MaxBodyBytesKey = "MaxBodyBytes";
inline constexpr const char* SearchTimeoutKey = "SearchTimeout"; // seconds, whole search

struct DownloadSettings {
    std::string host; // as in the profile: "host[:port]"; empty when not configured
    int connectTimeoutSeconds = 10;
    int totalTimeoutSeconds = 30;
    int maxBodyBytes = 8 * 1024 * 1024;
    // One search walks up to two dozen month pages; it ends as a network failure when
    // it has not finished within this time.
    int searchTimeoutSeconds = 120;
};

DownloadSettings loadDownloadSettings(const ProfileStore& profile);

struct HostAndPort {
    std::string host;
    int port = 80;
};
// "example.jp" -> port 80; "127.0.0.1:8080" -> port 8080. nullopt for an empty host or
// a port that is not 1..65535.
std::optional<HostAndPort> parseHostSetting(std::string_view setting);

struct YearMonth {
    int year = 0;  // Gregorian
    int month = 0; // 1..12
    int day = 0;   // 1..31; 0 when only the month is known
};
YearMonth currentLocalYearMonth();
// The date of a "YYYY-MM-DD" text; nullopt when it is not one.
std::optional<YearMonth> yearMonthOfDate(std::string_view isoDate);

// The month pages searched, newest first: the given month down to January of the year
// before, "/miniloto/lt6-h%d%02d.html" with the Heisei year (year - 1988).
std::vector<std::string> monthPagePaths(YearMonth today);

// Checks of the draw number before a download starts.
Outcome<void> checkDrawNumberForDownload(std::string_view drawNumberText);

// The download job. Walks the month pages until the draw is found; the scan takes the
// prize amounts too when readPrizes is set. Leaves found 0 and, where the network
// failed, errorText set. A draw the page dates after today is not taken: it has not been
// drawn. progress goes from 0 to 100. Clearing keepRunning stops the
// search early, without a result and without an error text.
void runDownload(DownloadExchange& exchange, const DownloadSettings& settings, YearMonth today,
                 PrizeScan prizes, std::atomic<int>& progress,
                 const std::atomic<bool>* keepRunning = nullptr);
inline void runDownload(DownloadExchange& exchange, const DownloadSettings& settings, YearMonth today,
                        bool readPrizes, std::atomic<int>& progress,
                        const std::atomic<bool>* keepRunning = nullptr) {
    runDownload(exchange, settings, today, readPrizes ? PrizeScan::Require : PrizeScan::Skip, progress,
                keepRunning);
}

} // namespace tsumugi
