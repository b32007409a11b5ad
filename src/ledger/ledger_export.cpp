#include "ledger/ledger_export.h"

#include "common/files.h"
#include "common/sjis.h"
#include "drawdb/database.h"
#include "ledger/ledger_records.h"
#include "ledger/ledger_texts.h"
#include "patterns/docfile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tsumugi {

namespace {

// The path with every link resolved; the path itself when it cannot be resolved.
fs::path realPath(const fs::path& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path, ec).lexically_normal() : real;
}

std::string leadingBytes(const fs::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

bool isSqliteFile(const std::string& head) {
    static constexpr char Database[] = "SQLite format 3"; // with its NUL: 16 bytes
    // A write-ahead log starts with 0x377f0682 or 0x377f0683, big-endian.
    const bool database = head.size() >= 16 && std::memcmp(head.data(), Database, 16) == 0;
    const bool log = head.size() >= 4 && static_cast<unsigned char>(head[0]) == 0x37 &&
                     static_cast<unsigned char>(head[1]) == 0x7F &&
                     static_cast<unsigned char>(head[2]) == 0x06 &&
                     (static_cast<unsigned char>(head[3]) & 0xFE) == 0x82;
    return database || log;
}

// A document has no signature: it is one when the reader takes the bytes and writing the
// result back gives as many. A file named as a document is taken for one even when it does
// not read: a damaged document is still the player's, to be mended, not replaced.
bool isDocument(const fs::path& path, const std::string& bytes) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (extension == ".tsg")
        return true;
    if (bytes.empty())
        return false;
    try {
        CDocument doc;
        readDocument(doc, bytes);
        std::ostringstream out;
        writeDocument(doc, out);
        return out.str().size() == bytes.size();
    } catch (const std::exception&) {
        return false;
    }
}

// A cut or otherwise damaged draw database is still one: only a file that is plainly
// something else may be replaced.
bool isDrawDatabase(const std::string& bytes) {
    CDrawDatabase db;
    return !bytes.empty() && readDrawDatabaseChecked(db, bytes) != DrawFileCondition::NotDatabase;
}

} // namespace

Outcome<void> checkLedgerExportTarget(const fs::path& target, const fs::path& ledgerPath) {
    const std::string name = target.filename().string();
    const fs::path real = realPath(target);
    if (!ledgerPath.empty()) {
        const fs::path ledger = realPath(ledgerPath);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (real == fs::path(ledger.string() + suffix))
                return Refusal{ledger_text::exportOverStoreText(name, ledger_text::TheLedger)};
    }
    std::error_code ec;
    if (!fs::is_regular_file(real, ec))
        return {}; // nothing there yet, or not a file: the save says what it can do
    if (isSqliteFile(leadingBytes(real, 16)))
        return Refusal{ledger_text::exportOverStoreText(name, ledger_text::SqliteDatabase)};
    std::string bytes;
    try {
        bytes = readFileBytes(real);
    } catch (const FileError&) {
        return {}; // larger than any document or draw database this program reads
    }
    if (isDocument(real, bytes))
        return Refusal{ledger_text::exportOverStoreText(name, ledger_text::Document)};
    if (isDrawDatabase(bytes))
        return Refusal{ledger_text::exportOverStoreText(name, ledger_text::DrawDatabase)};
    return {};
}

Outcome<void> exportLedgerCsv(const std::vector<LedgerEntry>& entries, const fs::path& path,
                              const fs::path& ledgerPath) {
    if (Outcome<void> allowed = checkLedgerExportTarget(path, ledgerPath); !allowed.ok())
        return allowed;
    try {
        writeFileAtomically(path, utf8ToCp932(ledgerCsv(entries)));
        return {};
    } catch (const FileError& e) {
        return Refusal{e.what()};
    }
}

} // namespace tsumugi
