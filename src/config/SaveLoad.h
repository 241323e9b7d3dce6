#pragma once

#include "config/ConfigFile.h"
#include "config/ConfigUi.h"
#include "config/RecentList.h"
#include "core/Settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace varko {

// The decisions of Save Configuration, Load Configuration and the recent items, without the
// widgets: the main window runs the file dialogs, moves check marks and fills the browser,
// and calls these for the rest. All message boxes go through `ui`, owned by the main window.

inline constexpr const char* DirectoryErrorCaption = "Drive/Directory Error";
inline constexpr const char* ConfigPathGoneText = "Configuration file path no longer exists";
inline constexpr const char* PlotPathGoneText = "Plot file path no longer exists";
// Shown by the caller when the loaded plot-file directory (line 13) cannot be listed.
inline constexpr const char* PlotPathErrorText = "Error setting plot file path";
inline constexpr const char* PlotPathErrorCaption = "Drive/Directory no longer exists";
inline constexpr const char* UnsavedConfigText =
    "The current configuration has not been saved.\r\n\nDo you wish to save it before loading "
    "another?";
inline constexpr const char* UnsavedConfigCaption = "Unsaved Configuration";
inline constexpr const char* FileExistsCaption = "File Exists";
inline constexpr const char* ConfigGoneCaption = "Config File Gone";
// The file name the load dialog starts with.
inline constexpr const char* LoadDialogFileName = "*.VKC";

std::string OverwriteQuestion(std::string_view configFileName);
std::string ConfigGoneQuestion(std::string_view entry);

// configFilePath for a configuration path: its directory, without a final separator unless
// the directory is a root.
std::string ConfigDirectoryOf(const std::string& path);
// After a file dialog: ConfigFileName = the full path of `chosen`, configFilePath = its
// directory. A path too long for ConfigFileName would name another file once cut: it is
// refused with the I/O failure box and nothing changes (returns false).
bool SetConfigFile(TConfigUi& ui, TSettings& s, const std::string& chosen);
// The name and extension of ConfigFileName, for the configuration-name display.
std::string ConfigNameDisplay(const TSettings& s);
// Makes `directory` the current directory; on failure shows `failureText` with the caption
// "Drive/Directory Error" and the stop icon and returns false (the command goes on).
bool EnterDirectory(TConfigUi& ui, const std::string& directory, const char* failureText);

enum class TSaveStatus {
    Declined, // the user answered No to the overwrite question; nothing was written
    Failed,   // reported; the file that was there is unchanged, ConfigChanged too
    Saved,    // written, VARKO.INI written, ConfigChanged false
};

// Save Configuration after its dialog. The caller has shown the save dialog (proposing
// ConfigFileName; Cancel changes nothing and does not call this), made the browser's
// directory current again (EnterDirectory with PlotPathGoneText), and refreshed PlotFilePath
// and FileMask from the browser. This sets ConfigFileName and configFilePath from
// `chosenPath` (they stay set after a No), asks before overwriting an existing file when
// OverWriteConfigB is on, writes the file safely and then VARKO.INI in `iniDirectory`.
// The caller then shows ConfigNameDisplay(). The recent list is not touched.
TSaveStatus SaveConfiguration(TConfigUi& ui, TConfigTarget target, const std::string& chosenPath,
                              const std::filesystem::path& iniDirectory);

// First step of Load Configuration: when ConfigChanged, asks whether to save first.
// Returns IDYES (run Save Configuration, then go on whatever it did), IDNO (go on;
// also the result when nothing changed) or anything else (stop).
int AskSaveBeforeLoad(TConfigUi& ui, const TSettings& s);

// Load Configuration from ConfigFileName, once the caller has chosen it:
// - with the dialog: previous = ConfigFileName; EnterDirectory(configFilePath,
//   ConfigPathGoneText); open dialog with LoadDialogFileName; on a choice SetConfigFile;
//   EnterDirectory(plot-file directory, PlotPathGoneText); stop on Cancel; then call this
//   with the recent list and the previous name;
// - without the dialog (the last configuration at setup): call this with no list.
// The previous name goes to the recent list once the file has passed the version test.
// ConfigChanged becomes false when every line was stored. The caller applies the result's
// effects (browser directory and mask, check marks, item 765) and shows ConfigNameDisplay().
// VARKO.INI is not written.
TLoadResult LoadConfiguration(TConfigUi& ui, TConfigTarget target, TRecentList* addPreviousTo,
                              const std::string& previousName);

// The configuration that VARKO.INI names when Varko ends: the one in use, unless its load
// failed; then the one in use before that load, so that the failure does not come back at
// every start.
class TLastConfiguration {
public:
    // The load of `name` failed while `previous` was the configuration in use.
    void LoadFailed(const std::string& name, const std::string& previous);
    // A configuration was loaded or saved whole.
    void Settled() { failed_.clear(); }
    // What to record while ConfigFileName is `current`.
    std::string ToRecord(const std::string& current) const;

private:
    std::string failed_;
    std::string before_;
};

// Recent item i (1 to 5). Nothing happens when i is above the count. When its file is gone
// the user is offered its removal (the list may change; nullopt). Otherwise the current
// configuration goes to the list, ConfigChanged is dropped and entry i is loaded without the
// dialog. The caller rebuilds its recent menu from list.MenuItems() afterwards.
std::optional<TLoadResult> OpenRecentConfiguration(TConfigUi& ui, TConfigTarget target,
                                                   TRecentList& list, int i);

} // namespace varko
