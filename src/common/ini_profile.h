#pragma once

#include "common/profile.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tsumugi {

// Values by section, then by key.
using IniSections = std::map<std::string, std::map<std::string, std::string>>;

// The text of an INI file as QSettings writes it; a UTF-8 byte-order mark is skipped, lines
// that are not a section or key=value are passed over.
IniSections parseIniText(std::string_view text);
// The text parseIniText reads back as the same values, one block a section; a value is
// quoted as QSettings quotes it, and where it would not survive as it stands.
std::string formatIniText(const IniSections& sections);

// The settings file the desktop program and tsumugi-cli share: Tsumugi/tsumugi.ini in
// $XDG_CONFIG_HOME, else in ~/.config; in fallbackFolder when neither is known.
std::filesystem::path defaultSettingsPath(const std::filesystem::path& fallbackFolder);

// A profile store on an INI file of the form QSettings writes ("[Section]", "key=value"),
// for tsumugi-cli. A missing file reads as empty; writes go back through a temporary file.
class IniProfileStore : public ProfileStore {
public:
    explicit IniProfileStore(std::filesystem::path path);

    int readInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void writeInt(const std::string& section, const std::string& key, int value) override;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;

private:
    void save() const;

    std::filesystem::path m_path;
    IniSections m_values;
};

} // namespace tsumugi
