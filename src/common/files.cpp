#include "common/files.h"

#include "common/common_texts.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <optional>
#include <signal.h>
#include <streambuf>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tsumugi {

namespace fs = std::filesystem;

namespace {

// A name of the folder as the user would read it: "d" rather than "d/." or "".
std::string folderName(const fs::path& folder) {
    std::error_code ec;
    fs::path shown = fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
    if (ec)
        shown = folder;
    std::string text = shown.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

[[noreturn]] void fail(FileError::Kind kind, const char* format, const std::string& name) {
    std::string text(format);
    text.replace(text.find("%1"), 2, name);
    throw FileError(kind, text);
}

[[noreturn]] void fail(FileError::Kind kind, const char* format, const fs::path& path) {
    fail(kind, format, path.string());
}

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return m_fd; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and tells whether the close went well (a late write error shows here).
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// An output stream buffer over a file descriptor that keeps the first write error: a
// full disk or a file-size limit sets the stream bad and is never lost in a buffer.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : m_fd(fd) { setp(m_buffer, m_buffer + sizeof m_buffer); }
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        if (m_error != 0)
            return false;
        const char* from = pbase();
        const char* const end = pptr();
        while (from < end) {
            const ssize_t n = ::write(m_fd, from, static_cast<std::size_t>(end - from));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return false;
            }
            if (n == 0) {
                m_error = EIO;
                return false;
            }
            from += n;
        }
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return true;
    }

    int m_fd;
    int m_error = 0;
    char m_buffer[65536];
};

// Where a save really writes: the file a chain of symlinks ends at (the links stay).
fs::path followLinks(const fs::path& target, const fs::path& given) {
    fs::path current = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec)
            fail(FileError::Kind::Other, common_text::FileWriteFailed, given);
        current = next.is_absolute() ? next : current.parent_path() / next;
        if (!current.has_parent_path())
            current = fs::path(".") / current;
    }
    fail(FileError::Kind::Other, common_text::FileWriteFailed, given);
}

// Root passes every permission check; a file or folder with no write permission for
// anyone was made read-only on purpose and stays so for root as well.
bool writeProtected(const struct stat& info) {
    return ::geteuid() == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A temporary file a save left behind when it was killed: ".NAME.tmp<PID>-<N>". It is
// removed when its process is gone, or, as a process id comes back in time, when it has
// not been touched for a day (no save takes that long).
constexpr std::time_t LeftoverAge = 24 * 60 * 60;

void removeLeftovers(const fs::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".tmp";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (!entryName.starts_with(prefix))
            continue;
        const std::string_view rest = entryName.substr(prefix.size());
        const char* const end = rest.data() + rest.size();
        long pid = 0;
        unsigned long counter = 0;
        auto [afterPid, pidError] = std::from_chars(rest.data(), end, pid);
        if (pidError != std::errc() || pid <= 0 || afterPid == end || *afterPid != '-')
            continue;
        auto [afterCounter, counterError] = std::from_chars(afterPid + 1, end, counter);
        if (counterError != std::errc() || afterCounter != end)
            continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        const bool gone = static_cast<pid_t>(pid) != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
                          errno == ESRCH;
        const bool old = now - info.st_mtime > LeftoverAge;
        if (gone || old)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

std::string readFileBytes(const fs::path& path, std::uintmax_t maxBytes) {
    const auto refuseByType = [&](const struct stat& info) {
        // A folder given as the file cannot be opened as one, as on the systems this
        // file format comes from.
        if (S_ISDIR(info.st_mode))
            fail(FileError::Kind::Access, common_text::FileNoAccess, path);
        if (!S_ISREG(info.st_mode))
            fail(FileError::Kind::Unsuitable, common_text::FileNotRegular, path);
        if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
            fail(FileError::Kind::Unsuitable, common_text::FileTooLarge, path);
    };
    const auto failOpen = [&](int cause) {
        if (cause == ENOENT || cause == ENOTDIR)
            fail(FileError::Kind::NotFound, common_text::FileNotFound, path);
        if (cause == EACCES || cause == EPERM)
            fail(FileError::Kind::Access, common_text::FileNoAccess, path);
        fail(FileError::Kind::Other, common_text::FileReadFailed, path);
    };

    // A FIFO or a device is refused before it is opened; the check after opening covers
    // a file swapped in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        failOpen(errno);
    refuseByType(info);
    // Without a writer a FIFO would hold open() forever; no wait is wanted for a file.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        failOpen(errno);
    if (::fstat(fd.get(), &info) != 0)
        fail(FileError::Kind::Other, common_text::FileReadFailed, path);
    refuseByType(info);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail(FileError::Kind::Other, common_text::FileReadFailed, path);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(FileError::Kind::Other, common_text::FileReadFailed, path);
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            fail(FileError::Kind::Unsuitable, common_text::FileTooLarge, path);
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

namespace {

// What writing in place would meet: a folder or a device is not replaced, and a file the
// user may not write is refused. Gives the old file's status when there is one.
std::optional<struct stat> checkWritable(const fs::path& target, const fs::path& folder,
                                         const fs::path& path) {
    struct stat old {};
    std::optional<struct stat> existing;
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            fail(FileError::Kind::Access, common_text::FileNoAccess, path);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 || writeProtected(old))
            fail(FileError::Kind::Access, common_text::FileNoAccess, path);
        existing = old;
    } else if (const int cause = errno; cause == ENOTDIR) {
        fail(FileError::Kind::NotFound, common_text::FileBadPath, path);
    } else if (cause == EACCES) {
        fail(FileError::Kind::Access, common_text::FileNoAccess, path);
    } else if (cause != ENOENT) {
        fail(FileError::Kind::Other, common_text::FileWriteFailed, path);
    }
    // The new file is made in the folder: a folder that may not be written is named.
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode) && writeProtected(folderInfo))
        fail(FileError::Kind::Access, common_text::FolderNotWritable, folderName(folder));
    return existing;
}

// Creates the temporary file exclusively under a name of this process's own: never through
// a name that is already there (a planted symlink is passed over, not followed). Its name
// goes to temporary.
Descriptor createTemporary(const fs::path& folder, const std::string& name, bool replacing,
                           const fs::path& path, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0;; ++attempt) {
        temporary =
            folder / ("." + name + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An existing file's mode is put on once the file is there; until then only the
        // user reads it. A new file gets the usual mode for new files.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              replacing ? 0600 : 0666);
        if (fd >= 0)
            return Descriptor(fd);
        const int cause = errno;
        if (cause == EEXIST && attempt < 10000)
            continue;
        if (cause == ENOENT || cause == ENOTDIR)
            fail(FileError::Kind::NotFound, common_text::FileBadPath, path);
        if (cause == EACCES || cause == EPERM || cause == EROFS)
            fail(FileError::Kind::Access, common_text::FolderNotWritable, folderName(folder));
        fail(FileError::Kind::Other, common_text::FileWriteFailed, path);
    }
}

// Gives the new file the old one's owner and group where the process may set them, then
// its mode (a change of owner clears set-id bits, so the mode comes after).
bool takeOwnerAndMode(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither is allowed: the file keeps this process's owner and group.
        }
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

} // namespace

void writeFileAtomically(const fs::path& path, const std::function<void(std::ostream&)>& write) {
    const fs::path given = path.has_parent_path() ? path : fs::path(".") / path;
    const fs::path target = followLinks(given, path);
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();

    const std::optional<struct stat> old = checkWritable(target, folder, path);
    removeLeftovers(folder, name);
    fs::path temporary;
    Descriptor fd = createTemporary(folder, name, old.has_value(), path, temporary);
    // From here every way out but the rename removes the temporary file.
    struct Remover {
        const fs::path& file;
        bool armed = true;
        ~Remover() {
            if (armed)
                ::unlink(file.c_str());
        }
    } remover{temporary};
    const auto writeFailed = [&] {
        fd.reset();
        fail(FileError::Kind::Other, common_text::FileWriteFailed, path);
    };
    if (old && !takeOwnerAndMode(fd.get(), *old))
        writeFailed();

    DescriptorBuffer buffer(fd.get());
    std::ostream out(&buffer);
    try {
        write(out);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        writeFailed();
    }
    out.flush();
    if (!out || buffer.error() != 0)
        writeFailed();
    // On the disk before it takes the old file's place.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        writeFailed();
    if (!fd.close())
        fail(FileError::Kind::Other, common_text::FileWriteFailed, path);

    // rename replaces the old file in one step, so a reader sees either the old or the new.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        if (errno == EACCES || errno == EPERM)
            fail(FileError::Kind::Access, common_text::FileNoAccess, path);
        fail(FileError::Kind::Other, common_text::FileWriteFailed, path);
    }
    remover.armed = false;
    // The folder's new entry on the disk too. The file is in place whatever this
    // answers, so a failure here is not reported.
    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0)
        ::fsync(folderFd.get());
}

void writeFileAtomically(const fs::path& path, std::string_view bytes) {
    writeFileAtomically(path, [bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
}

} // namespace tsumugi
