#include "patterns/render.h"

#include <cstdio>

namespace tsumugi {

std::string renderPatterns(const PatternList& patterns) {
    std::string text;
    text.reserve(patterns.size() * 38);
    // Large enough for any int in either field, so nothing is ever cut short.
    char buffer[32];
    int line = 0;
    for (const Pattern& p : patterns) {
        ++line;
        std::snprintf(buffer, sizeof buffer, "%05d:  ", line);
        text += buffer;
        for (std::int32_t n : p.numbers()) {
            std::snprintf(buffer, sizeof buffer, "[%02d] ", static_cast<int>(n));
            text += buffer;
        }
        text += "\r\n";
    }
    return text;
}

} // namespace tsumugi
