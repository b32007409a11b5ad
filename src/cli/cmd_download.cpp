#include "cli/commands.h"
#include "common/ini_profile.h"
#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
#include "judge/judge_input.h"
#include "judge/result_fields.h"
#include "results/results_download.h"

#include <atomic>

namespace tsumugi::cli {

YearMonth todayFor(const Context& c) {
    if (auto today = c.args.value("today")) {
        auto ym = yearMonthOfDate(*today);
        if (!ym)
            throw UsageError("--today needs a date YYYY-MM-DD: " + *today);
        return *ym;
    }
    return currentLocalYearMonth();
}

DownloadSettings downloadSettingsFor(const Context& c) {
    IniProfileStore profile(c.profilePath());
    DownloadSettings settings = loadDownloadSettings(profile);
    if (auto host = c.args.value("host"))
        settings.host = *host;
    return settings;
}

// The download as the main form's 抽選結果のダウンロード runs it: the draw number
// checks, then the month pages, prize amounts as the page gives them. Throws
// CommandFailed when the draw number is refused or the draw was not found.
DownloadExchange downloadForMainForm(Context& c, const std::string& drawNumberText) {
    if (const Outcome<void> checked = checkDrawNumberForDownload(drawNumberText); !checked)
        throw CommandFailed(checked.message());
    const YearMonth today = todayFor(c);
    const DownloadSettings settings = downloadSettingsFor(c);

    DownloadExchange exchange;
    exchange.prepare(drawNumberText);
    std::atomic<int> progress{0};
    runDownload(exchange, settings, today, true, progress);
    if (!exchange.found) {
        // The GUI shows the network's own text in a box, then the failed state.
        std::string message = exchange.errorText.empty() ? "" : exchange.errorText + "\n";
        throw CommandFailed(message + drawdb_text::DownloadStateFailed);
    }
    // What the page gave goes into the results record too; a draw the record holds
    // otherwise is said, and the download goes on as it came.
    for (const std::string& message : recordDownloads(c.dataFolders, {exchange.downloaded()}))
        c.err << message << "\n";
    return exchange;
}

int cmdDownload(Context& c) {
    if (!c.args.positional.empty())
        throw UsageError("download takes no file");
    auto draw = c.args.value("draw");
    if (!draw)
        throw UsageError("--draw is required");
    DownloadExchange exchange = downloadForMainForm(c, *draw);
    // A page's prize above the rank's limit is refused as the field refuses a typed one.
    for (int refused = refuseOversizedPrizes(exchange.prizeAmounts); refused > 0; --refused)
        c.err << judge_text::BadPrize << "\n";
    c.out << "main=";
    for (std::size_t i = 0; i < exchange.mainNumbers.size(); ++i)
        c.out << (i ? "," : "") << exchange.mainNumbers[i];
    c.out << "\nbonus=" << exchange.bonus << "\n";
    for (std::size_t k = 0; k < exchange.prizeAmounts.size(); ++k)
        c.out << "prize" << k + 1 << "=" << exchange.prizeAmounts[k] << "\n";
    return 0;
}

} // namespace tsumugi::cli
