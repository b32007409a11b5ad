/*
 * Holds the table of the commands the CLI knows. Going by how the command functions read their
 * arguments, each entry gives the command's name, its usage text, the options that take a value,
 * the options that are bare flags, and the function that runs it. Some names are two words, such
 * as "predict numbers" or "results list", beside one-word ones. A command such as "db" lists no
 * options because its subcommand and values arrive as positional words.
 */
#include "cli/commands.h"

#include "cli/cli_texts.h"

namespace tsumugi::cli {

// The table is a function-local static, so it is built once on the first call and the same vector
// is returned by reference every time after.
const std::vector<Command>& commands() {
    // A flag appears only in the fourth list and a valued option only in the third: for example
    // "model" is a bare flag of popularity, while "numbers", "carryover" and "out" carry values.
    // An option must be listed on a command for that command to see it.
    static const std::vector<Command> table = {
        {"new", "DOC [--force]", {}, {"force"}, cmdNew},
        {"show", "DOC [--result]", {}, {"result"}, cmdShow},
        {"generate",
         "DOC --numbers LIST [--level L] [--x6 --sets S] [--add] [--tens N] [--consecutive N] [--min N] "
         "[--max N]",
         {"numbers", "level", "sets", "tens", "consecutive", "min", "max"},
         {"x6", "add"},
         cmdGenerate},
        {"extract",
         "DOC --count N [--axis LIST | --unpopular]",
         {"count", "axis"},
         {"unpopular"},
         cmdExtract},
        {"delete", "DOC --number N", {"number"}, {}, cmdDelete},
        {"judge",
         "DOC (--main LIST --bonus N | --draw N) [--draw N] [--prizes P1,P2,P3,P4,P5]  (amounts with "
         "thousands separators: --prizes \"P1;P2;P3;P4;P5\" or P1/P2/P3/P4/P5)",
         {"main", "bonus", "draw", "prizes"},
         {},
         cmdJudge},
        {"popularity",
         "--numbers LIST | DOC [--carryover YEN] | --model | refit [--out FILE]",
         {"numbers", "carryover", "out"},
         {"model"},
         cmdPopularity},
        {"download", "--draw N", {"draw"}, {}, cmdDownload},
        {"report", "purchase|result DOC --out FILE", {"out"}, {}, cmdReport},
        {"marksheet", cli_text::MarkSheetUsage, {"pdf", "pages", "layout"}, {}, cmdMarkSheet},
        {"db",
         "list | add DRAW N1 N2 N3 N4 N5 N6 BONUS | change ROW DRAW N1 N2 N3 N4 N5 N6 BONUS | download DRAW "
         "| "
         "update | import CSV",
         {},
         {},
         cmdDb},
        {"results list", "[--from A] [--to B]", {"from", "to"}, {}, cmdResultsList},
        {"analyze",
         "--from N [--csv FILE] [--text FILE] [--sort COLUMN[:desc]]  (COLUMN: 0-13 or "
         "number|count|rate|cycle|consecutive|consecutive-rate|companions|last|bonus-count|bonus-rate|"
         "bonus-cycle)",
         {"from", "csv", "text", "sort"},
         {},
         cmdAnalyze},
        {"predict numbers",
         "--from N [--target T] [--count C] [--exclude-previous] [--exclude-frequent K] [--exclude-rare K] "
         "[--cycle] [--elimination]",
         {"from", "target", "count", "exclude-frequent", "exclude-rare"},
         {"exclude-previous", "cycle", "elimination"},
         cmdPredictNumbers},
        {"predict patterns",
         "--from N [--target T] [--count C] [--exclude-previous] [--exclude-frequent K] [--exclude-rare K] "
         "[--cycle] [--elimination] [--out DOC]",
         {"from", "target", "count", "exclude-frequent", "exclude-rare", "out"},
         {"exclude-previous", "cycle", "elimination"},
         cmdPredictPatterns},
        {"predict extract",
         "DOC --from N --count C [--target T] [--cycle] [--elimination]",
         {"from", "count", "target"},
         {"cycle", "elimination"},
         cmdPredictExtract},
        {"predict backtest",
         "--from N --last K [--top T] [--patterns --count C] [--exclude-previous] [--exclude-frequent K] "
         "[--exclude-rare K] [--cycle] [--elimination] [--seed S] [--csv FILE]",
         {"from", "last", "top", "count", "exclude-frequent", "exclude-rare", "csv"},
         {"patterns", "exclude-previous", "cycle", "elimination"},
         cmdPredictBacktest},
        {"coverage", "DOC [--numbers LIST]", {"numbers"}, {}, cmdCoverage},
        {"history", "DOC [--from A] [--to B]", {"from", "to"}, {}, cmdHistory},
        {"ledger",
         "add DOC [--draw N] [--replace] | list | summary | export FILE [--force] | delete ID  [--ledger "
         "FILE]",
         {"draw", "ledger"},
         {"replace", "force"},
         cmdLedger},
    };
    return table;
}

} // namespace tsumugi::cli
