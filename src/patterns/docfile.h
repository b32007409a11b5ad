#pragma once

#include "common/outcome.h"
#include "patterns/document.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace tsumugi {

// The .tsg document file: fields 1 to 88 in the archive encoding, no header.

// The largest document file that is written and read. One generation makes at most the
// 38,760 tickets of 20 numbers (about 2.5 MB); lists added together grow past any bound, and
// this one holds 26 of those, over a million tickets, read back in under 200 MB of memory.
// A save that would write more is refused, so every document saved opens again.
inline constexpr std::uintmax_t DocumentSizeLimit = 64u << 20;

// The bytes writeDocument writes for doc, counted without keeping them.
std::uintmax_t documentFileSize(const CDocument& doc);

void writeDocument(const CDocument& doc, std::ostream& out);
// Throws ArchiveFormatError when the bytes end early or a count cannot be right.
// An empty buffer reads nothing: the lists are emptied and the other members keep
// their values.
void readDocument(CDocument& doc, std::string_view bytes);

// Open: reads the file into doc. A file that cannot be opened leaves doc as it was; a
// file that cannot be read to the end leaves doc initialised as new (with printDefaults).
// Either is refused with the user's message.
// A file larger than sizeLimit is refused as one that cannot be opened.
Outcome<void> loadDocumentFile(CDocument& doc, const std::filesystem::path& path,
                               const PrintSettings& printDefaults,
                               std::uintmax_t sizeLimit = DocumentSizeLimit);
// Save: writes through a temporary file and a rename; clears the modified flag on success.
// A document whose file would be larger than sizeLimit is refused with the limit before
// anything is written: the old file stays as it was and the document modified.
Outcome<void> saveDocumentFile(CDocument& doc, const std::filesystem::path& path,
                               std::uintmax_t sizeLimit = DocumentSizeLimit);

} // namespace tsumugi
