#pragma once

#include "cli/cli.h"
#include "patterns/document.h"

#include <filesystem>

namespace tsumugi::cli {

// The command's one DOC argument, relative to the start folder. UsageError otherwise.
std::filesystem::path documentArgument(const Context& c);

// Reads DOC as 開く does; CommandFailed with the user's message when it cannot.
CDocument openDocument(const std::filesystem::path& path);

// Writes DOC as 上書き保存 does; CommandFailed with the user's message when it cannot.
void saveDocument(CDocument& doc, const std::filesystem::path& path);

} // namespace tsumugi::cli
