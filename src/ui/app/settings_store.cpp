/*
 * Keeps the program's settings in one INI file through QSettings, addressing each entry as
 * "section/key" so the profile's section and key pairs map onto INI groups. The file's path is
 * either the shared default or a file inside a folder set by setConfigFolderOverride, which must
 * be set before defaultPath is asked. The recent-file list lives in its own group as numbered
 * entries. currentDownloadSettings re-reads the file before loading, so changes made on disk are
 * seen.
 */
#include "ui/app/settings_store.h"

#include "common/ini_profile.h"

#include <QDir>

namespace tsumugi::ui {

namespace {

// Empty means no override is set, and defaultPath falls back to the shared default file.
QString g_configOverride;

const QString kRecentSection = QStringLiteral("RecentFiles");
constexpr int kRecentMax = 4;

// For example, section "PS" and key "Margin" give "PS/Margin", which QSettings reads as key Margin
// in group [PS].
QString keyOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

} // namespace

CSettingsStore::CSettingsStore(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

QString CSettingsStore::defaultPath() {
    // The same file tsumugi-cli reads, from the one function that names it.
    if (g_configOverride.isEmpty())
        return QString::fromStdString(defaultSettingsPath(QDir::currentPath().toStdString()).string());
    return QDir(g_configOverride).filePath(QStringLiteral("tsumugi.ini"));
}

void CSettingsStore::setConfigFolderOverride(const QString& folder) {
    g_configOverride = folder;
}

int CSettingsStore::readInt(const std::string& section, const std::string& key, int defaultValue) const {
    bool ok = false;
    // The value is read as text and then parsed, so an absent key and text such as "12x" both fail
    // the parse and yield defaultValue.
    const int value = m_settings->value(keyOf(section, key)).toString().toInt(&ok);
    return ok ? value : defaultValue;
}

void CSettingsStore::writeInt(const std::string& section, const std::string& key, int value) {
    m_settings->setValue(keyOf(section, key), value);
}

std::string CSettingsStore::readString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
    const QVariant value = m_settings->value(keyOf(section, key));
    // Only an absent key yields defaultValue; a key present with an empty value yields an empty
    // string.
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

void CSettingsStore::writeString(const std::string& section, const std::string& key,
                                 const std::string& value) {
    m_settings->setValue(keyOf(section, key), QString::fromStdString(value));
}

QStringList CSettingsStore::recentFiles() const {
    QStringList files;
    for (int i = 1; i <= kRecentMax; ++i) {
        const QString file = m_settings->value(kRecentSection + QStringLiteral("/File%1").arg(i)).toString();
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

void CSettingsStore::setRecentFiles(const QStringList& files) {
    for (int i = 1; i <= kRecentMax; ++i) {
        const QString key = kRecentSection + QStringLiteral("/File%1").arg(i);
        // Slots past the list's length are removed, so with two files File1 and File2 are written
        // and File3 and File4 are deleted; files past the fourth are dropped.
        if (i <= files.size())
            m_settings->setValue(key, files.at(i - 1));
        else
            m_settings->remove(key);
    }
    m_settings->sync();
}

DownloadSettings currentDownloadSettings(CSettingsStore* store) {
    // With no store, a temporary store on the default file is read and then discarded.
    if (!store)
        return loadDownloadSettings(CSettingsStore(CSettingsStore::defaultPath()));
    // Syncing first picks up edits made to the file since it was opened.
    store->sync();
    return loadDownloadSettings(*store);
}

} // namespace tsumugi::ui
