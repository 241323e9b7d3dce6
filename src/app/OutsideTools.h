#pragma once

// The commands that lead out of Varko's own work: help (748, 749), the about box (750), the
// desktop's settings program (720) and the setup of the default printer (721). None of them
// changes a setting.

#include "config/PrinterOptions.h"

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

// The options the page setup left in `printer`: the paper (media) and the orientation
// (orientation-requested).
TPrinterOptions PrinterOptionsOf(const QPrinter& printer);

// Where the print service keeps each user's options of every queue.
std::string PrinterOptionsFile();
// Merges `options` into that file; false when it cannot be written.
bool KeepPrinterOptions(const std::string& printer, const TPrinterOptions& options, bool asDefault);

// Printer setup (721): the default printer's page setup; what the user sets there is kept for
// the next print to that printer. Without a default printer nothing happens.
void RunPrinterSetup(QWidget* owner);

} // namespace varko
