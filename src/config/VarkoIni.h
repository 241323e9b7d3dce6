#pragma once

#include "config/ConfigUi.h"
#include "config/RecentList.h"
#include "core/Settings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace varko {

// VARKO.INI holds one line, "LastConfig|" + the full path of the last configuration. It and
// the recent list live in the per-user configuration directory, created when missing.
inline constexpr const char* VarkoIniName = "VARKO.INI";
inline constexpr const char* RecentListName = "RECENT.INI";
inline constexpr const char* LastConfigKey = "LastConfig|";

// $XDG_CONFIG_HOME/varko (when that is an absolute path), else ~/.config/varko; on Windows
// %APPDATA%\Varko. Tests point XDG_CONFIG_HOME at a directory of their own.
std::filesystem::path ConfigDirectory();
// Where Varko keeps what it records of its own work (the AutoPlot log): $XDG_STATE_HOME/varko
// (when that is an absolute path), else ~/.local/state/varko; on Windows %LOCALAPPDATA%\Varko.
std::filesystem::path StateDirectory();
// The user's home directory ($HOME, else the password database's; the current directory on
// Windows, which has no use for it here).
std::filesystem::path HomeDirectory();

// Where configurations go unless the user picks another place, with its final separator: the
// per-user configuration directory beside VARKO.INI, since an installed program's own
// directory is not writable; on Windows the program's directory (s.ProgramDir).
std::string DefaultConfigDirectory(const TSettings& s);
// The configuration in use when none was loaded: DefaultConfigDirectory + "DEFAULT.VKC".
std::string DefaultConfigFile(const TSettings& s);
std::filesystem::path VarkoIniPath(const std::filesystem::path& directory);
std::filesystem::path RecentListPath(const std::filesystem::path& directory);

// At setup, before any configuration is loaded: sets s.ConfigFileName to the configuration
// VARKO.INI names and returns true, so the caller loads it without the dialog. When the file
// is missing or names nothing usable, s.ConfigFileName = DefaultConfigFile(s) and it returns
// false. A file that cannot be opened shows no message.
bool ReadVarkoIni(TConfigUi& ui, const std::filesystem::path& directory, TSettings& s);

// Writes "LastConfig|" + `lastConfig`, as a complete new file that takes the old one's place.
// A failure (create, write, put in place) shows the I/O failure box once. Returns true when
// the file was written.
bool WriteVarkoIni(TConfigUi& ui, const std::filesystem::path& directory, std::string_view lastConfig);

// The recent list between runs: a file beside VARKO.INI of six lines, "RecentCount|n" and
// "Recent1|path" to "Recent5|path". A missing or unreadable file gives an empty list.
TRecentList LoadRecentList(const std::filesystem::path& directory);
// Written whole or not at all (a complete new file takes the old one's place); shows nothing.
// The main window calls it when it is destroyed, and may after every change of the list.
bool SaveRecentList(const std::filesystem::path& directory, const TRecentList& list);

} // namespace varko
