#pragma once

#include "common/outcome.h"
#include "patterns/document.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace tsumugi {

// The .tsg document file: fields 1 to 88 in the archive encoding, no header.

void writeDocument(const CTsumugiDoc& doc, std::ostream& out);
// Throws ArchiveFormatError when the bytes end early or a count cannot be right.
// An empty buffer reads nothing: the lists are emptied and the other members keep
// their values.
void readDocument(CTsumugiDoc& doc, std::string_view bytes);

// Open: reads the file into doc. A file that cannot be opened leaves doc as it was; a
// file that cannot be read to the end leaves doc initialised as new (with printDefaults).
// Either is refused with the user's message.
Outcome<void> loadDocumentFile(CTsumugiDoc& doc, const std::filesystem::path& path,
                               const PrintSettings& printDefaults);
// Save: writes through a temporary file and a rename; clears the modified flag on success.
Outcome<void> saveDocumentFile(CTsumugiDoc& doc, const std::filesystem::path& path);

} // namespace tsumugi
