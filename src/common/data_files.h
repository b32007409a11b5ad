#pragma once

#include <filesystem>

namespace tsumugi {

// The data files the program reads by name from its start folder.
inline constexpr const char* ReductionTemplatesFileName = "Zazo6PA.dat";
inline constexpr const char* PredictionTemplatesFileName = "Zazo6PYA.dat";
inline constexpr const char* DrawDatabaseFileName = "Zazo6DB.dat";

// Where an installed program keeps what it ships: <folder of the executable>/../share/tsumugi.
std::filesystem::path shippedDataFolder(const std::filesystem::path& executable);

// The user's own data folder, the one QStandardPaths::GenericDataLocation names plus
// "Tsumugi": $XDG_DATA_HOME/Tsumugi, else ~/.local/share/Tsumugi; empty when neither is known.
std::filesystem::path userDataFolder();

// The folders the data files may come from. The start folder always wins; the shipped
// folder only counts when it exists, so a program run from its build tree behaves as if
// nothing were shipped.
struct DataFolders {
    std::filesystem::path start;
    std::filesystem::path shipped; // empty: nothing shipped
    std::filesystem::path user;    // empty: no user data folder
};

// The start folder with the executable's shipped folder and the user's data folder.
DataFolders installedDataFolders(const std::filesystem::path& startFolder,
                                 const std::filesystem::path& executable);

// The folder the template files are read from: the start folder when it holds either of
// them, else the shipped folder when that does, else the start folder (whose missing files
// are then reported as always).
std::filesystem::path templateFolder(const DataFolders& folders);

// The draw database file: the start folder's when it is there. Otherwise, for an installed
// program, the copy in the user's data folder, made from the shipped database the first time
// it is needed. When no copy can be had, the start folder's path (a missing database is
// created empty there, as always).
std::filesystem::path databaseFile(const DataFolders& folders);

} // namespace tsumugi
