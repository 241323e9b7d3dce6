#pragma once

// The commands that lead out of Varko's own work: help (748, 749), the about box (750), the
// desktop's settings program (720) and the setup of the default printer (721). None of them
// changes a setting.

#include <map>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace varko {

class TWindowBase;
struct TSettings;

inline constexpr const char* ControlPanelErrorText = "System Error Launching CONTROL.EXE";
inline constexpr const char* ControlPanelErrorCaption = "Error";

// Enters 748, 749, 750, 720 and 721 into the main window's table.
void ConnectOutsideTools(TWindowBase& window, TSettings& settings);

// ---- Control Panel

// The settings programs to try, in order: those of the desktops named in XDG_CURRENT_DESKTOP
// (a list separated by colons), then the common ones. On Windows the Control Panel itself.
std::vector<std::string> SettingsPrograms(const std::string& currentDesktop);

// Starts the first settings program that starts, without a shell and without waiting; when none
// does, says so. Returns whether one started.
bool RunControlPanel(QWidget* owner);

// ---- Printer setup

// The print service's options of a print queue, by name: what the page setup of a printer
// keeps for the jobs sent to it.
using TPrinterOptions = std::map<std::string, std::string>;

// The options the page setup left in `printer`: the paper (media) and the orientation
// (orientation-requested).
TPrinterOptions PrinterOptionsOf(const QPrinter& printer);

// The per-user options file of the print service (~/.cups/lpoptions), with `options` merged
// into the line of `printer`: other lines, and the queue's other options, stay as they are.
// `asDefault` keeps the printer as the user's default printer too: a queue that has options in
// that file is no longer taken for the default otherwise.
std::string MergePrinterOptions(const std::string& file, const std::string& printer, const TPrinterOptions& options,
                                bool asDefault);

// The options that `file` keeps for `printer`.
TPrinterOptions KeptPrinterOptions(const std::string& file, const std::string& printer);

// Where the print service keeps each user's options of every queue.
std::string PrinterOptionsFile();
// Merges `options` into that file; false when it cannot be written.
bool KeepPrinterOptions(const std::string& printer, const TPrinterOptions& options, bool asDefault);

// Printer setup (721): the default printer's page setup; what the user sets there is kept for
// the next print to that printer. Without a default printer nothing happens.
void RunPrinterSetup(QWidget* owner);

} // namespace varko
