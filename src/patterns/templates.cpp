#include "patterns/templates.h"

#include "common/archive.h"
#include "common/files.h"

#include <string>

namespace tsumugi {

namespace {

constexpr std::size_t PatternBytes = 6 * 4;

PatternList readList(ArchiveReader& reader) {
    // readCount refuses a count larger than the bytes left, so a damaged count never
    // turns into a huge allocation.
    const std::uint32_t count = reader.readCount(PatternBytes);
    if (count > reader.remaining() / PatternBytes)
        throw ArchiveFormatError("template list longer than the file");
    PatternList list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::array<std::int32_t, 6> numbers{};
        for (std::int32_t& n : numbers)
            n = reader.readInt32();
        list.emplace_back(numbers);
    }
    return list;
}

} // namespace

TemplateLoad loadPatternTemplates(const std::filesystem::path& path, PatternTemplateTable& table) {
    for (PatternList& list : table.lists)
        list.clear();

    std::string bytes;
    try {
        bytes = readFileBytes(path, 16u << 20); // the shipped lists take under 100 KB
    } catch (const FileError&) {
        return TemplateLoad::Missing;
    }

    ArchiveReader reader(bytes);
    for (PatternList& list : table.lists) {
        try {
            list = readList(reader);
        } catch (const ArchiveFormatError&) {
            // The list being read when the file gave out is left empty, like every
            // list after it; the complete ones before it are used.
            return TemplateLoad::ReadErrorAfterOpen;
        }
    }
    return TemplateLoad::Opened;
}

} // namespace tsumugi
