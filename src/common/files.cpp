#include "common/files.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <new>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace tsumugi {

namespace fs = std::filesystem;

namespace {

std::string withPath(const char* format, const fs::path& path) {
    std::string text(format);
    text.replace(text.find("%1"), 2, path.string());
    return text;
}

// A name no other writer in this folder picks: process id plus a counter.
fs::path temporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    std::ostringstream name;
    name << "." << target.filename().string() << ".tmp" << ::getpid() << "-" << counter++;
    return target.parent_path() / name.str();
}

} // namespace

std::string readFileBytes(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        throw FileError(FileError::Kind::NotFound, withPath("%1 が見つかりませんでした。", path));
    // A folder given as the file cannot be opened as one, as on the systems this file
    // format comes from.
    if (status.type() == fs::file_type::directory)
        throw FileError(FileError::Kind::Access, withPath("%1 にアクセスできません。", path));
    if (ec)
        throw FileError(FileError::Kind::Other, withPath("%1 を読み込めませんでした。", path));

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == EACCES)
            throw FileError(FileError::Kind::Access, withPath("%1 にアクセスできません。", path));
        throw FileError(FileError::Kind::Other, withPath("%1 を読み込めませんでした。", path));
    }
    std::string bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw FileError(FileError::Kind::Other, withPath("%1 を読み込めませんでした。", path));
    return bytes;
}

void writeFileAtomically(const fs::path& path, const std::function<void(std::ostream&)>& write) {
    const fs::path target = path.has_parent_path() ? path : fs::path(".") / path;
    const fs::path temporary = temporaryBeside(target);
    const auto fail = [&](FileError::Kind kind) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        // The cause, where the file system tells it; otherwise the plain failure.
        switch (kind) {
        case FileError::Kind::NotFound:
            throw FileError(kind, withPath("%1 のパスが正しくありません。", path));
        case FileError::Kind::Access:
            throw FileError(kind, withPath("%1 にアクセスできません。", path));
        case FileError::Kind::Other:
            break;
        }
        throw FileError(kind, withPath("%1 に書き込めませんでした。", path));
    };

    std::error_code statusError;
    if (fs::is_directory(target, statusError))
        fail(FileError::Kind::Access);

    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR)
            fail(FileError::Kind::NotFound);
        fail(cause == EACCES || cause == EPERM || cause == EROFS ? FileError::Kind::Access
                                                                 : FileError::Kind::Other);
    }
    try {
        write(out);
    } catch (const std::bad_alloc&) {
        out.close();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    } catch (const std::exception&) {
        out.close();
        fail(FileError::Kind::Other);
    }
    out.flush();
    if (!out)
        fail(FileError::Kind::Other);
    out.close();
    if (out.fail())
        fail(FileError::Kind::Other);

    // rename replaces the old file in one step, so a reader sees either the old or the new.
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec)
        fail(ec == std::errc::permission_denied ? FileError::Kind::Access : FileError::Kind::Other);
}

} // namespace tsumugi
