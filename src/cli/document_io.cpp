/*
 * Turns the document helpers' Outcome results into CommandFailed exceptions, so a command reads or
 * writes a document in one call. The DOC argument is checked for count and emptiness before it is
 * joined to the start folder.
 */
#include "cli/document_io.h"

#include "patterns/docfile.h"

namespace tsumugi::cli {

std::filesystem::path documentArgument(const Context& c) {
    if (c.args.positional.size() != 1)
        throw UsageError("one document file expected");
    if (c.args.positional[0].empty())
        throw UsageError("the document file needs a name");
    // An absolute DOC replaces the start folder, as std::filesystem's / operator does.
    return c.startFolder / c.args.positional[0];
}

CDocument openDocument(const std::filesystem::path& path) {
    CDocument doc;
    // The print defaults only matter for a damaged file, which fails the command anyway.
    if (const Outcome<void> loaded = loadDocumentFile(doc, path, PrintSettings{}); !loaded)
        throw CommandFailed(loaded.message());
    return doc;
}

void saveDocument(CDocument& doc, const std::filesystem::path& path) {
    if (const Outcome<void> saved = saveDocumentFile(doc, path); !saved)
        throw CommandFailed(saved.message());
}

} // namespace tsumugi::cli
