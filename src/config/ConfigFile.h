#pragma once

#include "config/ConfigUi.h"
#include "core/FixedText.h"
#include "core/Settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace varko {

// A configuration file (".VKC") has 147 lines of key, "|" and value, always in the same
// order. Keys are written for people; the reader goes by line number only.
inline constexpr int ConfigLineCount = 147;
inline constexpr const char* DefaultConfigName = "DEFAULT.VKC";
inline constexpr const char* NotConfigurationText = "This is not a Varko configuration file.";

// Line numbers whose values the caller acts on after a load (see TLoadResult).
inline constexpr int PlotFilePathLine = 13;
inline constexpr int FileMaskLine = 14;
inline constexpr int RastrexLocLine = 73;
inline constexpr int FirstMenuStateLine = 119; // DestinationSave .. PosSave: 119 to 125
inline constexpr int LastMenuStateLine = 125;
inline constexpr int PrintPlotterLine = 126;
inline constexpr int DisplayTypeLine = 127;
inline constexpr int OptResMenuLine = 143;

// What a configuration file holds: the settings record, the two per-command device switches
// of the main window, and the enabled state of menu item 765 "Optional Resolution"
// (true = enabled, false = grayed).
struct TConfigTarget {
    TSettings& s;
    TFixedText<17>& ParamPrintPlotter;
    TFixedText<17>& ParamDisplayType;
    bool& OptResMenu;
};

// The seven menu-state settings (MenuStateSettings), in the order of their lines 119 to 125.
struct TMenuStates {
    std::array<CommandNumber, MenuGroupCount> items{};

    CommandNumber operator[](CommandNumber TSettings::*setting) const;
    friend bool operator==(const TMenuStates&, const TMenuStates&) = default;
};
TMenuStates MenuStatesOf(const TSettings& s);

enum class TLoadStatus {
    NoFile,           // the configuration name was empty; nothing was opened
    OpenFailed,       // the file could not be opened or its first line read (reported)
    NotConfiguration, // the first line failed the version test (reported); nothing loaded
    ReadFailed,       // a line failed to read (reported); the lines before it were stored
    Loaded,           // all lines were stored
};

// What a load changed, for the parts of it that are the caller's: the browser's directory
// (line 13) and mask (line 14), the check marks of the seven menu groups (lines 119 to 125:
// uncheck `before`, check `after`) and the state of menu item 765 (line 143, now in
// target.OptResMenu). The effects of line n apply when Stored(n). Setting RastrexLocated
// (line 73 not empty) and RunMode (from RastreRunModeSave) is done by the reader.
struct TLoadResult {
    TLoadStatus status = TLoadStatus::NoFile;
    int linesStored = 0; // the last line stored; 1 once the version test has passed
    TMenuStates before;
    TMenuStates after;

    bool Stored(int line) const { return linesStored >= line; }
};

// Value rules of the file. A boolean is true when its first character is "T"; an integer
// may have leading blanks and a sign and must otherwise be all decimal digits within range,
// or it reads as 0.
bool ParseBoolean(std::string_view value);
std::int16_t ParseInteger(std::string_view value);
CommandNumber ParseCommand(std::string_view value);
const char* BooleanText(bool value);

// The version test of the first line: its field 2 without the last character must be
// "Varko v1.54" exactly.
bool PassesVersionTest(std::string_view firstLine);

// Reads the configuration at `path` into `target`: first line and version test, then lines
// 2 to 147; missing lines read as empty and lines after 147 are never read. Only a regular
// file is read, and no more than MaxReadBytes of it (what lies beyond reads as the end of the
// file). Values are cut to each setting's capacity. `afterVersionTest` runs once the first line has passed, before
// anything is stored. Failures are reported through `ui`. ConfigChanged is not touched.
TLoadResult ReadConfiguration(TConfigUi& ui, const std::string& path, TConfigTarget target,
                              const std::function<void()>& afterVersionTest = {});

// Writes the 147 lines to `path` directly. A line that fails stops the write, leaving the
// file closed and incomplete; that is why Varko saves with SaveConfigurationFile.
// The caller refreshes PlotFilePath and FileMask from the browser first.
bool WriteConfiguration(TConfigUi& ui, const std::string& path, TConfigTarget target);

// Whether `now` differs from `before` in anything a configuration file keeps, line by line of
// the file's own layout: the run-time state and the values that are never saved do not count.
bool SavedSettingsDiffer(const TSettings& before, const TSettings& now);

// Line by line, for tests and tools that reach every setting: the value the writer writes on
// line `line` (1 to 147), and a value stored into that line's setting as the reader stores it.
std::string ConfigLineValue(const TConfigTarget& target, int line);
void StoreConfigLineValue(TConfigTarget target, int line, std::string_view value);

// How every configuration file begins: the key of its first line.
inline constexpr const char* ConfigSignature = "Configuration File|";

// Saves the configuration safely: the lines go to a replacement of the file at `path`
// (TTextFile::CreateReplacement), which takes the old one's place only when all 147 lines
// are written and synced. On any failure the old file stays as it was and the new one is
// gone. Failures are reported through `ui` once. Returns true when the file at `path` holds
// the new configuration.
bool SaveConfigurationFile(TConfigUi& ui, const std::string& path, TConfigTarget target);

} // namespace varko
