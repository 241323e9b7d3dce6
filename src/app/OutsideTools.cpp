/*
 * Handlers for the commands that hand work to something outside the main window.
 * ConnectOutsideTools enters them in the window's command table, and each runs when its command
 * arrives. The control panel command tries a list of programs built from the desktop's name until
 * one launches. Printer setup makes a round trip through the options file: it reads the kept
 * orientation, lets the user edit the page layout, then merges the result back into the same file.
 */
#include "app/OutsideTools.h"

#include "config/PrinterOptions.h"
#include "config/TextFile.h"
#include "core/Commands.h"
#include "core/Settings.h"
#include "core/WinTypes.h"
#include "dialogs/About.h"
#include "launch/Launcher.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace varko {

namespace {

// The settings program of each desktop, by the names XDG_CURRENT_DESKTOP gives them.
const std::vector<std::pair<std::string, std::vector<std::string>>>& DesktopSettings()
{
    // Names are stored in upper case because they are compared with the result of Upper. Within a
    // row the programs stand in the order they are tried.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"GNOME", {"gnome-control-center"}},
        {"UNITY", {"unity-control-center", "gnome-control-center"}},
        {"BUDGIE", {"budgie-control-center", "gnome-control-center"}},
        {"KDE", {"systemsettings", "systemsettings5"}},
        {"XFCE", {"xfce4-settings-manager"}},
        {"MATE", {"mate-control-center"}},
        {"X-CINNAMON", {"cinnamon-settings"}},
        {"CINNAMON", {"cinnamon-settings"}},
        {"LXQT", {"lxqt-config"}},
        {"DEEPIN", {"dde-control-center"}},
        {"PANTHEON", {"io.elementary.switchboard", "switchboard"}},
    };
    return table;
}

// Changes only ASCII letters, so the result does not depend on the locale.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A program already listed keeps its earlier, preferred place.
void AddOnce(std::vector<std::string>& list, const std::string& program)
{
    if (std::find(list.begin(), list.end(), program) == list.end())
        list.push_back(program);
}

} // namespace

// ---- Control Panel

std::vector<std::string> SettingsPrograms(const std::string& currentDesktop)
{
    std::vector<std::string> programs;
#ifdef Q_OS_WIN
    (void)currentDesktop;
    programs.push_back("control.exe");
#else
    // For "ubuntu:KDE", the first name matches no row and the second adds systemsettings and
    // systemsettings5. The common list then adds its other five, skipping systemsettings, which
    // makes seven. An empty string yields no names, so only the six common programs remain.
    std::stringstream names(currentDesktop);
    std::string name;
    while (std::getline(names, name, ':'))
        for (const auto& [desktop, settings] : DesktopSettings())
            if (Upper(name) == desktop)
                for (const std::string& program : settings)
                    AddOnce(programs, program);
    for (const char* common : {"gnome-control-center", "systemsettings", "xfce4-settings-manager",
                               "mate-control-center", "cinnamon-settings", "lxqt-config"})
        AddOnce(programs, common);
#endif
    return programs;
}

bool RunControlPanel(QWidget* owner)
{
    // getenv returns null when the variable is unset, and a std::string must not be built from
    // null, hence the empty string below.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    for (const std::string& program : SettingsPrograms(desktop ? desktop : ""))
        if (LaunchSucceeded(WinExec(TLaunchCommand{program, {}}, 1)))
            return true;
    MessageBox(owner, ControlPanelErrorText, ControlPanelErrorCaption, MB_ICONASTERISK);
    return false;
}

// ---- Printer setup

TPrinterOptions PrinterOptionsOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    // The values are IPP's orientation numbers, 3 for portrait and 4 for landscape;
    // RunPrinterSetup reads them back the same way.
    return {
        {"media", layout.pageSize().key().toStdString()},
        {"orientation-requested", layout.orientation() == QPageLayout::Landscape ? "4" : "3"},
    };
}

std::string PrinterOptionsFile()
{
    return QDir::home().filePath(QStringLiteral(".cups/lpoptions")).toStdString();
}

bool KeepPrinterOptions(const std::string& printer, const TPrinterOptions& options, bool asDefault)
{
    const QString path = QString::fromStdString(PrinterOptionsFile());
    std::string current;
    // A missing file counts as empty, but one that exists and cannot be opened ends the save.
    // Going on with empty text would replace the options of other printers with this one's alone.
    if (QFile existing(path); existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        current = existing.readAll().toStdString();
    }
    // The folder is the user's own, as the print service makes it.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure
    // leaves the old options whole. commit also returns false after a failed write, which is why
    // the write is not checked separately.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const std::string merged = MergePrinterOptions(current, printer, options, asDefault);
    out.write(merged.data(), static_cast<qint64>(merged.size()));
    return out.commit();
}

void RunPrinterSetup(QWidget* owner)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return; // no default printer: nothing happens
    QPrinter printer(info, QPrinter::HighResolution);
    // The dialog starts from what was kept for this printer: the print service gives its paper;
    // the orientation is read back from the options file.
    printer.setPageSize(info.defaultPageSize());
    QFile options(QString::fromStdString(PrinterOptionsFile()));
    // Without a readable file or a kept orientation, the printer's own orientation stands.
    if (options.open(QIODevice::ReadOnly)) {
        const TPrinterOptions kept = KeptPrinterOptions(options.readAll().toStdString(), info.printerName().toStdString());
        if (const auto orientation = kept.find("orientation-requested"); orientation != kept.end())
            printer.setPageOrientation(orientation->second == "4" ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // The dialog stores the accepted layout in printer, which PrinterOptionsOf then reads;
    // cancelling leaves the options file untouched.
    QPageSetupDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Printer Setup - ") + info.printerName());
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    if (!KeepPrinterOptions(info.printerName().toStdString(), PrinterOptionsOf(printer), true))
        MessageBox(owner, IoFailureText, ErrorCaption, MB_ICONHAND);
}

// ---- the commands

void ConnectOutsideTools(TWindowBase& window, TSettings& settings)
{
    // The handlers keep these pointers, so the window and settings must outlive them. The help
    // path is read when a command runs, so a later change to it takes effect.
    TWindowBase* w = &window;
    TSettings* s = &settings;
    window.OnCommand(CM_HELP_ON_HELP, [w, s] { WinHelp(w->Widget(), s->HelpFilePath.str(), HELP_HELPONHELP, 0); });
    window.OnCommand(CM_HELP_INDEX, [w, s] { WinHelp(w->Widget(), s->HelpFilePath.str(), HELP_INDEX, 0); });
    window.OnCommand(CM_ABOUT, [w] {
        TAboutDialog about(w->Widget());
        ExecDialog(about);
    });
    window.OnCommand(CM_CONTROL_PANEL, [w] { RunControlPanel(w->Widget()); });
    window.OnCommand(CM_PRINTER_SETUP, [w] { RunPrinterSetup(w->Widget()); });
}

} // namespace varko
