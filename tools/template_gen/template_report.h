#pragma once

#include "template_store.h"

#include <filesystem>
#include <map>
#include <optional>

// Writes the Markdown account of the shipped templates: one row per cell with
// our count, the best known count, the lower bound, their ratio and the command
// that made it; then the text of searchLog (when not empty), an account of the
// searches that did not reach the best known counts.
void writeTemplateReport(const std::filesystem::path& file,
                         const std::array<std::optional<CellResult>, kTemplateLists>& cells,
                         const std::optional<CellResult>& prediction,
                         const std::map<std::pair<int, int>, int>& bestKnown,
                         const std::filesystem::path& searchLog = {});
