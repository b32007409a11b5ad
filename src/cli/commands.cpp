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
    };
    return table;
}

} // namespace tsumugi::cli
