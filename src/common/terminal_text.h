#pragma once

#include <string>
#include <string_view>

namespace tsumugi {

// A stored text as one line of the terminal: the backslash, line ends, tabs and other
// control characters escaped (\\, \n, \r, \t, \xNN), so that no stored text can start a
// line of its own.
std::string escapedForTerminal(std::string_view text);

} // namespace tsumugi
