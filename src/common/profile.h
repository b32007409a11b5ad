#pragma once

#include <string>

namespace tsumugi {

// The narrow view of the profile store the core needs: integer and text entries in
// named sections. The GUI backs it with QSettings; tsumugi-cli with its INI reader.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual int readInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
    virtual void writeInt(const std::string& section, const std::string& key, int value) = 0;
    virtual std::string readString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
};

} // namespace tsumugi
