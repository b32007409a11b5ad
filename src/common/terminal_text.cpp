/*
 * Escapes a text byte by byte for a single terminal line; bytes from 0x80 up pass unchanged, so
 * UTF-8 characters survive whole.
 */
#include "common/terminal_text.h"

#include <cstdio>

namespace tsumugi {

std::string escapedForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\r')
            out += "\\r";
        else if (ch == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            // Room for "\xNN" and its terminator.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else
            out += ch;
    }
    return out;
}

} // namespace tsumugi
