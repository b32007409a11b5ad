#pragma once

#include <string>

// The texts only tsumugi-cli shows; the commands otherwise print the messages of the
// subsystems they drive.
namespace tsumugi::cli_text {

// new on a file that exists, after its name: the GUI's 名前を付けて保存 asks before it
// replaces a file.
inline constexpr const char* DocumentExists = " は既に存在します。置き換えるには --force を付けてください。";

inline std::string documentExistsText(const std::string& name) {
    return name + DocumentExists;
}

} // namespace tsumugi::cli_text
