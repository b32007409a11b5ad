#include "cli/commands.h"

namespace tsumugi::cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"new", "DOC", {}, {}, cmdNew},
        {"show", "DOC [--result]", {}, {"result"}, cmdShow},
        {"generate",
         "DOC --numbers LIST [--level L] [--x6 --sets S] [--add] [--tens N] [--consecutive N] [--min N] "
         "[--max N]",
         {"numbers", "level", "sets", "tens", "consecutive", "min", "max"},
         {"x6", "add"},
         cmdGenerate},
        {"extract", "DOC --count N [--axis LIST]", {"count", "axis"}, {}, cmdExtract},
        {"delete", "DOC --number N", {"number"}, {}, cmdDelete},
        {"judge", "DOC (--main LIST --bonus N | --draw N) [--draw N] [--prizes P1,P2,P3,P4,P5]",
         {"main", "bonus", "draw", "prizes"}, {}, cmdJudge},
        {"download", "--draw N", {"draw"}, {}, cmdDownload},
        {"analyze",
         "--from N [--csv FILE] [--text FILE] [--sort COLUMN[:desc]]  (COLUMN: 0-13 or "
         "number|count|rate|cycle|consecutive|consecutive-rate|companions|last|bonus-count|bonus-rate|"
         "bonus-cycle)",
         {"from", "csv", "text", "sort"},
         {},
         cmdAnalyze},
    };
    return table;
}

} // namespace tsumugi::cli
