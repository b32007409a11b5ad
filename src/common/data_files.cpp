/*
 * Decides where the program's data files are read from, choosing among the start folder, the
 * shipped folder beside the installed executable and the user's data folder. templateFolder and
 * databaseFile both prefer the start folder and consult the other folders only when it lacks the
 * files. The database may be copied once from the shipped folder into the user's folder through
 * readFileBytes and writeFileAtomically. Filesystem errors are caught through error_code or
 * exceptions and become plain answers.
 */
#include "common/data_files.h"

#include "common/files.h"

#include <cstdlib>
#include <new>

namespace tsumugi {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Anything under the name, or a name that cannot be looked at, keeps the start folder's file.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) || ec;
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool holdsTemplates(const fs::path& folder) {
    return isFile(folder / ReductionTemplatesFileName) || isFile(folder / PredictionTemplatesFileName);
}

// Copies through a temporary file, so a copy cut short is never taken for the database.
bool copyFile(const fs::path& from, const fs::path& to) {
    try {
        const std::string bytes = readFileBytes(from);
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        if (ec)
            return false;
        writeFileAtomically(to, [&bytes](std::ostream& out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
        return true;
    } catch (const FileError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

fs::path shippedDataFolder(const fs::path& executable) {
    if (executable.empty())
        return {};
    std::error_code ec;
    // Symlinks are resolved so an executable reached through a link finds its real tree:
    // /usr/bin/tsumugi gives /usr/share/tsumugi. On error the given path is used as is.
    fs::path exe = fs::weakly_canonical(fs::absolute(executable, ec), ec);
    if (ec)
        exe = executable;
    return (exe.parent_path().parent_path() / "share" / "tsumugi").lexically_normal();
}

fs::path userDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "Tsumugi";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "Tsumugi";
    return {};
}

DataFolders installedDataFolders(const fs::path& startFolder, const fs::path& executable) {
    return {startFolder, shippedDataFolder(executable), userDataFolder()};
}

fs::path templateFolder(const DataFolders& folders) {
    if (!holdsTemplates(folders.start) && isFolder(folders.shipped) && holdsTemplates(folders.shipped))
        return folders.shipped;
    return folders.start;
}

fs::path databaseFile(const DataFolders& folders) {
    const fs::path local = folders.start / DrawDatabaseFileName;
    // An installed program with no user folder cannot keep a copy, so it uses the start folder's
    // path.
    if (present(local) || !isFolder(folders.shipped) || folders.user.empty())
        return local;
    const fs::path copy = folders.user / DrawDatabaseFileName;
    if (isFile(copy))
        return copy;
    const fs::path shipped = folders.shipped / DrawDatabaseFileName;
    // The copy is made only once; later runs return it at the check above.
    if (isFile(shipped) && copyFile(shipped, copy))
        return copy;
    return local;
}

} // namespace tsumugi
