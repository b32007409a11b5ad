#include "common/ini_profile.h"

#include "common/files.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

namespace tsumugi {

std::filesystem::path defaultSettingsPath(const std::filesystem::path& fallbackFolder) {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "Tsumugi" / "tsumugi.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "Tsumugi" / "tsumugi.ini";
    return fallbackFolder / "tsumugi.ini";
}

namespace {

// Entries before the first section header belong to QSettings' "General" section.
const char* const GeneralSection = "General";

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// QSettings quotes a value that holds separators; undo that and its backslash escapes.
std::string unquote(const std::string& value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return value;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

struct Entry {
    std::string key;
    std::string value;
};

// A line's key and value; nothing for a blank line, a comment or a section header.
std::optional<Entry> entryOf(std::string_view line) {
    const std::string text = trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#' || (text.front() == '[' && text.back() == ']'))
        return std::nullopt;
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    std::string key = trim(std::string_view(text).substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return Entry{std::move(key), unquote(trim(std::string_view(text).substr(eq + 1)))};
}

// The line that reads back as this key and value. QSettings quotes a value with one of its
// separators in it (an unquoted comma makes a list of it); the line rule itself would lose
// spaces at the ends, and a quote or backslash the unquoting would take.
std::string entryLine(const std::string& key, const std::string& value) {
    std::string line = key + "=" + value;
    const std::optional<Entry> back = entryOf(line);
    if (value.find_first_of(",;=\"\\") == std::string::npos && back && back->key == key &&
        back->value == value)
        return line;
    line = key + "=\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            line += '\\';
        line += c;
    }
    return line + "\"";
}

} // namespace

IniSections parseIniText(std::string_view text) {
    // An editor may have saved the file with a UTF-8 byte-order mark; QSettings skips it.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    IniSections values;
    std::istringstream in{std::string(text)};
    std::string line;
    std::string section = GeneralSection;
    while (std::getline(in, line)) {
        const std::string trimmed = trim(line);
        if (!trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']') {
            section = trim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
            continue;
        }
        if (std::optional<Entry> entry = entryOf(trimmed))
            values[section][entry->key] = std::move(entry->value);
    }
    return values;
}

std::string formatIniText(const IniSections& sections) {
    std::string out;
    for (const auto& [section, entries] : sections) {
        if (entries.empty())
            continue;
        if (!out.empty())
            out += "\n";
        out += "[" + section + "]\n";
        for (const auto& [key, value] : entries)
            out += entryLine(key, value) + "\n";
    }
    return out;
}

IniProfileStore::IniProfileStore(std::filesystem::path path) : m_path(std::move(path)) {
    try {
        m_values = parseIniText(readFileBytes(m_path, 1u << 20)); // a settings file is a few hundred bytes
    } catch (const FileError&) {
        // no settings yet: every entry takes its default
    }
}

int IniProfileStore::readInt(const std::string& section, const std::string& key, int defaultValue) const {
    const std::string text = readString(section, key, {});
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (!text.empty() && text[0] == '+')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Like QVariant::toInt on a text that is not a whole integer: it does not count.
    if (text.empty() || ec != std::errc() || ptr != end)
        return defaultValue;
    return value;
}

std::string IniProfileStore::readString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const {
    const auto s = m_values.find(section);
    if (s == m_values.end())
        return defaultValue;
    const auto k = s->second.find(key);
    return k == s->second.end() ? defaultValue : k->second;
}

void IniProfileStore::writeInt(const std::string& section, const std::string& key, int value) {
    m_values[section][key] = std::to_string(value);
    save();
}

void IniProfileStore::save() const {
    std::error_code ec;
    if (m_path.has_parent_path())
        std::filesystem::create_directories(m_path.parent_path(), ec);
    const std::string text = formatIniText(m_values);
    writeFileAtomically(m_path, [&text](std::ostream& out) { out << text; });
}

} // namespace tsumugi
