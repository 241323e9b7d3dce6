/*
 * Carries out the commands that start the converter or the editor on the selected files. Print and
 * Display share one loop and differ in the switches and the show mode; Edit has a similar loop of
 * its own. Each pass builds the command, asks for whatever confirmation is switched on, then
 * starts the program. While a start among several files waits, the user can go on working and may
 * even quit, so the loops ask the list for its count and text again on each pass and check for a
 * quit after each start.
 */
#include "launch/ConverterCommands.h"

#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "browser/DirList.h"
#include "core/Commands.h"
#include "core/Settings.h"
#include "dialogs/CommandLine.h"
#include "dialogs/FileName.h"
#include "dialogs/Ready.h"
#include "launch/CommandLine.h"
#include "launch/Launcher.h"
#include "platform/Accelerators.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Quit.h"
#include "resources/Ready.h"

namespace varko {

namespace {

constexpr const char* NothingToDoText =
    "ah...I have nothing to do\n\r\nYou need to select some files from the Matching Files list.";

// With several files each start waits for the program to end; with one Varko goes on.
int Start(const TLaunchCommand& command, int show, bool wait)
{
    // Returns once the program has been started, without waiting for its end.
    if (!wait)
        return WinExec(command, show);
    // The wait dispatches messages without the accelerator table.
    TAcceleratorFilter::Pause pause;
    return LaunchAndWait(command, show);
}

} // namespace

TConverterCommands::TConverterCommands(TSession& session) : c_(session) {}

void TConverterCommands::Connect()
{
    c_.window.OnCommand(CM_PRINT, [this] { Print(); });
    c_.window.OnCommand(CM_DISPLAY, [this] { Display(); });
    c_.window.OnCommand(CM_EDIT, [this] { Edit(); });
    c_.window.OnCommand(CM_LOCATE_CONVERTER, [this] {
        // LocateConverter() returns at once while this is set, so it is cleared to force the
        // dialog. After a Cancel it stays false and the next Print or Display asks again, though
        // RastrexLoc still holds the old location.
        c_.settings.RastrexLocated = false;
        LocateConverter();
    });
    c_.window.OnCommand(CM_SPECIFY_EDITOR, [this] { SpecifyEditor(); });
}

// A true result also means that the user has been told, so callers simply return.
bool TConverterCommands::SelectedListEmpty()
{
    if (c_.selected.GetCount() > 0)
        return false;
    MessageBox(c_.window.Widget(), NothingToDoText, "No Files Selected", MB_ICONQUESTION);
    return true;
}

bool TConverterCommands::LocateConverter()
{
    TSettings& s = c_.settings;
    if (s.RastrexLocated)
        return true;
    // Taken before the dialog opens, because choosing a file there can move the current directory,
    // which started programs inherit.
    const std::string browserDirectory = c_.path.GetText();
    TFileNameDialog dialog(c_.window.Widget(), TFileNameDialog::Variant::Open, s.RastrexMask, 8);
    if (ExecDialog(dialog) == IDOK) {
        // RastrexMask goes in as the dialog's starting mask and holds the chosen file after OK.
        s.RastrexLoc = s.RastrexMask.str();
        s.RastrexLocated = true;
        s.ConfigChanged = true;
    }
    // Done after a Cancel as well.
    RestoreCurrentDirectory(c_.window, browserDirectory, "Error in resetting File Directory");
    return s.RastrexLocated;
}

void TConverterCommands::Print()
{
    RunConverter(Kind::Print);
}

void TConverterCommands::Display()
{
    RunConverter(Kind::Display);
}

void TConverterCommands::RunConverter(Kind kind)
{
    TSettings& s = c_.settings;
    // Checked before the converter is located, so nobody has to search for a program when there is
    // nothing to plot.
    if (SelectedListEmpty())
        return;
    if (!LocateConverter()) {
        MessageBox(c_.window.Widget(),
                   "You must specify the location of RASTREXW.EXE for me at least once.\n\rUse [Alt+G] to "
                   "locate/select RASTREXW on your system.",
                   "RASTREXW.EXE Error", MB_ICONHAND);
        return;
    }
    // The list is read afresh for every file: the user may change it while a converter runs.
    for (int i = 0; i < c_.selected.GetCount(); ++i) {
        c_.selected.SetSelIndex(i);
        // A copy of its own, since the list may change during the dialogs and the wait below.
        const std::string plotFile = c_.selected.GetString(i);
        const TConverterCommand command = kind == Kind::Print
                                             ? PrintCommandLine(s, c_.printPlotter, plotFile)
                                             : DisplayCommandLine(s, c_.displayType, plotFile);
        // The dialog works on the joined text in CommandLine, while the start below uses the parts
        // in command. Cancel ends the whole run, not just this file.
        if (s.RXTWB) {
            s.CommandLine = command.Text();
            TCommandLineDialog confirm(c_.window.Widget(), s, s.CommandLine);
            if (ExecDialog(confirm) == IDCANCEL)
                return;
        }
        s.CurrentPlotName = NameOf(plotFile);
        // With ReadyB off this stands, and the file goes straight to its start.
        int ready = IDYES;
        if (s.ReadyB) {
            TReadyDialog dialog(c_.window.Widget(), ReadyTemplate(), s.CurrentPlotName, s.ReadyB, s.ConfigChanged);
            ready = ExecDialog(dialog);
        }
        if (ready == IDCANCEL)
            return;
        // An answer other than Yes or Cancel skips this file only: with three files and No for the
        // second, the first and third are started.
        if (ready != IDYES)
            continue;
        // RunMode applies to Print alone; a Display needs its window visible.
        const int show = kind == Kind::Print ? s.RunMode : SW_SHOWNORMAL;
        // The count is taken at each start: if the list has shrunk to one file by then, that start
        // does not wait.
        const int started = Start(command.Launch(), show, c_.selected.GetCount() > 1);
        // A quit ends the wait while the converter goes on running; leaving here keeps further
        // files and message boxes from following it.
        if (QuitPosted())
            return;
        // Only a failed start is reported, and the loop then goes on to the next file. How the
        // converter itself ended is not looked at, as LaunchAndWait() passes on the start result
        // alone.
        if (!LaunchSucceeded(started))
            MessageBox(c_.window.Widget(), "System Error Launching RASTREXW.EXE", "Error", MB_ICONASTERISK);
    }
}

void TConverterCommands::Edit()
{
    TSettings& s = c_.settings;
    if (SelectedListEmpty())
        return;
    for (int i = 0; i < c_.selected.GetCount(); ++i) {
        c_.selected.SetSelIndex(i);
        const std::string file = c_.selected.GetString(i);
        const TEditorCommand command = EditCommandLine(s, file);
        int answer = IDYES;
        // The only confirmation for Edit; the command line is not shown, whatever RXTWB says.
        if (s.ReadyB)
            answer = MessageBox(c_.window.Widget(), "Ready to Edit " + NameOf(file) + "\r\n\r\n Proceed?",
                                "Ready to go.", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer != IDYES)
            continue;
        // As for the converter, several files are edited one after another, each editor having to
        // close before the next opens.
        const int started = Start(command.Launch(), SW_SHOWNORMAL, c_.selected.GetCount() >= 2);
        if (QuitPosted())
            return;
        if (!LaunchSucceeded(started))
            MessageBox(c_.window.Widget(), "System Error Launching Editor", "Error", MB_ICONASTERISK);
    }
}

void TConverterCommands::SpecifyEditor()
{
    TSettings& s = c_.settings;
#ifdef Q_OS_WIN
    TFixedText<255> name("*.EXE");
#else
    TFixedText<255> name("*"); // programs here have no extension
#endif
    TFileNameDialog dialog(c_.window.Widget(), TFileNameDialog::Variant::Open, name, 9);
    // name carries the mask in and the chosen program out; after a Cancel it is dropped and Editor
    // keeps its value.
    if (ExecDialog(dialog) == IDOK) {
        s.Editor = name.str();
        s.ConfigChanged = true;
    }
    // The browser's directory as its path display shows it: PlotFilePath holds the same once the
    // user has changed directory, but at first it is still the "\*.*" of a fresh start.
    RestoreCurrentDirectory(c_.window, c_.path.GetText());
}

} // namespace varko
