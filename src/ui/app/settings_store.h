#pragma once

#include "common/profile.h"
#include "drawdb/download.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace tsumugi::ui {

// The profile store: one INI file in the user's config folder, read and written through
// QSettings. It holds section "PS" of the print settings, "Download" (the results host
// and the download's limits), "Display" (the font scale and the contrast) and the
// recent-file list.
class CSettingsStore : public ProfileStore {
public:
    // The INI file at path.
    explicit CSettingsStore(const QString& path);

    // "<config folder>/Tsumugi/tsumugi.ini", or "<override>/tsumugi.ini" when a test
    // has pointed the program at a folder of its own.
    static QString defaultPath();
    static void setConfigFolderOverride(const QString& folder);

    int readInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void writeInt(const std::string& section, const std::string& key, int value) override;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void writeString(const std::string& section, const std::string& key, const std::string& value);

    // Absolute paths, most recent first, four at most.
    QStringList recentFiles() const;
    void setRecentFiles(const QStringList& files);

    QString path() const { return m_settings->fileName(); }
    void sync() { m_settings->sync(); }

private:
    std::unique_ptr<QSettings> m_settings;
};

// The download settings as the profile holds them now, so an edited INI file counts:
// from the program's store, or from the default file when none was handed down.
DownloadSettings currentDownloadSettings(CSettingsStore* store);

} // namespace tsumugi::ui
