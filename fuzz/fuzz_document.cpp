// Feeds arbitrary bytes to the document reader: damage must end in ArchiveFormatError,
// never in a crash, a huge allocation or undefined behaviour.
#include "common/archive.h"
#include "patterns/docfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

std::string written(const tsumugi::CDocument& doc) {
    std::ostringstream out;
    tsumugi::writeDocument(doc, out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tsumugi::CDocument doc;
    try {
        tsumugi::readDocument(doc, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const tsumugi::ArchiveFormatError&) {
        return 0;
    }
    // What was read must survive a save and a reload. Texts may change once on the first
    // save (bytes that are not CP932, UTF-16 text); after that the bytes are stable.
    const std::string first = written(doc);
    if (tsumugi::documentFileSize(doc) != first.size())
        std::abort();
    tsumugi::CDocument again;
    tsumugi::readDocument(again, first);
    if (again.m_patterns != doc.m_patterns || again.m_prizeRanks != doc.m_prizeRanks ||
        again.m_numberChecked != doc.m_numberChecked || again.m_printSettings != doc.m_printSettings)
        std::abort();
    if (written(again) != first)
        std::abort();
    return 0;
}
