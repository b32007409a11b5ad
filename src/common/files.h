#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace tsumugi {

// A file could not be found, read or written; what() is the Japanese message for the user.
class FileError : public std::runtime_error {
public:
    enum class Kind { NotFound, Access, Other };
    FileError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The whole file as bytes.
std::string readFileBytes(const std::filesystem::path& path);

// Writes through a temporary file beside the target and renames it into place, so a
// failed write leaves the old file whole. Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write);

} // namespace tsumugi
