#include "cli/commands.h"
#include "cli/document_io.h"

namespace tsumugi::cli {

namespace {

// The terminal gets LF line ends; the document keeps CR LF.
std::string toTerminalLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace

// The pattern pane text, or with --result the result text, as the document stores it.
int cmdShow(Context& c) {
    const CDocument doc = openDocument(documentArgument(c));
    c.out << toTerminalLines(c.args.flags.count("result") ? doc.m_resultText : doc.m_patternText);
    return 0;
}

} // namespace tsumugi::cli
