#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tsumugi {

// A file could not be found, read or written; what() is the Japanese message for the user.
// Unsuitable: the path names something that is not a file this program reads (a FIFO, a
// device) or a file far larger than its format can be.
class FileError : public std::runtime_error {
public:
    enum class Kind { NotFound, Access, Unsuitable, Other };
    FileError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The most any reader takes unless it names its own bound: far beyond every file this
// program writes, small enough that a huge or endless input is refused before reading.
inline constexpr std::uintmax_t DefaultReadLimit = 64u << 20;

// The whole file as bytes. Only a regular file is read, and only when it holds at most
// maxBytes; opening never waits (a FIFO is refused at once).
std::string readFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes = DefaultReadLimit);

// Writes through a temporary file beside the target and renames it into place, so a
// failed write leaves the old file whole:
// - a symlink is followed: the file it names is replaced, the link stays;
// - the new file takes the old one's mode (and owner and group where allowed);
// - a file without write permission is refused, as writing in place would be;
// - every write is checked, the file and its folder are flushed to the disk;
// - the temporary file is created exclusively and removed on every failure, and the
//   leftovers of earlier saves of the same file that were killed are removed.
// Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write);
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace tsumugi
