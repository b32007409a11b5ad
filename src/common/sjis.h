#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Shift_JIS as Windows speaks it (code page 932), on ICU's "windows-31j" converter.
// Text is UTF-8 inside the program and CP932 at every file and network boundary.

namespace tsumugi {

// A character CP932 cannot hold becomes "?", as Windows does.
std::string utf8ToCp932(std::string_view utf8);
// Bytes that are not valid CP932 become U+FFFD.
std::string cp932ToUtf8(std::string_view cp932);
std::string utf16leToUtf8(std::string_view utf16le);

bool isCp932LeadByte(unsigned char byte);

// Finds needle in haystack from position from, never matching at a trail byte of a
// double-byte character. Returns std::string_view::npos when there is no match.
std::size_t findCp932(std::string_view haystack, std::string_view needle, std::size_t from = 0);

} // namespace tsumugi
