#include "app/OutsideTools.h"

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
#include <QGroupBox>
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

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void AddOnce(std::vector<std::string>& list, const std::string& program)
{
    if (std::find(list.begin(), list.end(), program) == list.end())
        list.push_back(program);
}

// ---- the print service's options file

// A line of the options file split at its blanks; quoted parts stay with their token.
std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            token += c;
            if (c == '\\' && i + 1 < line.size())
                token += line[++i];
            else if (c == quote)
                quote = 0;
        } else if (c == ' ' || c == '\t') {
            if (!token.empty())
                tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '\\' && i + 1 < line.size())
                token += line[++i];
        }
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    return tokens;
}

std::string Key(const std::string& option)
{
    return option.substr(0, option.find('='));
}

std::string Option(const std::string& key, const std::string& value)
{
    if (value.find_first_of(" \t\"'\\") == std::string::npos)
        return key + "=" + value;
    std::string quoted = key + "=\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool SameQueue(const std::string& a, const std::string& b)
{
    // Queue names are compared without regard to case by the print service.
    return Upper(a) == Upper(b);
}

// The page setup shows margins and pages per sheet too; the print service keeps neither for a
// queue, and the converter's own margins are set in Set Windows / Margins. They are hidden
// rather than offered and then lost.
void HideWhatIsNotKept(QDialog& dialog)
{
    for (const char* name : {"topMargin", "pagesPerSheetCombo"}) {
        QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        for (QWidget* up = control; up && up != &dialog; up = up->parentWidget())
            if (auto* group = qobject_cast<QGroupBox*>(up)) {
                group->hide();
                break;
            }
    }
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
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    for (const std::string& program : SettingsPrograms(desktop ? desktop : ""))
        if (LaunchSucceeded(WinExec(LaunchCommand{program, {}}, 1)))
            return true;
    MessageBox(owner, ControlPanelErrorText, ControlPanelErrorCaption, MB_ICONASTERISK);
    return false;
}

// ---- Printer setup

TPrinterOptions PrinterOptionsOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    return {
        {"media", layout.pageSize().key().toStdString()},
        {"orientation-requested", layout.orientation() == QPageLayout::Landscape ? "4" : "3"},
    };
}

std::string MergePrinterOptions(const std::string& file, const std::string& printer, const TPrinterOptions& options,
                                bool asDefault)
{
    const std::string kind = asDefault ? "Default" : "Dest";
    std::vector<std::string> lines;
    std::stringstream in(file);
    std::string line;
    bool merged = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> tokens = Tokens(line);
        const bool queueLine = tokens.size() >= 2 && (tokens[0] == "Dest" || tokens[0] == "Default");
        const bool ours = !merged && queueLine && SameQueue(tokens[1], printer);
        if (!ours) {
            // There is one default printer: another queue's Default line becomes a Dest line.
            if (asDefault && queueLine && tokens[0] == "Default" && !SameQueue(tokens[1], printer))
                line.replace(0, 7, "Dest");
            lines.push_back(line);
            continue;
        }
        // The queue's line keeps the options not set here, in their order; the options set
        // here follow.
        std::string rebuilt = (asDefault ? kind : tokens[0]) + " " + tokens[1];
        // Appended piece by piece: " " + text here draws a false overlap warning from GCC 12.
        for (std::size_t i = 2; i < tokens.size(); ++i)
            if (!options.count(Key(tokens[i])))
                rebuilt.append(1, ' ').append(tokens[i]);
        for (const auto& [key, value] : options)
            rebuilt.append(1, ' ').append(Option(key, value));
        lines.push_back(rebuilt);
        merged = true;
    }
    if (!merged) {
        std::string added = kind + " " + printer;
        for (const auto& [key, value] : options)
            added.append(1, ' ').append(Option(key, value));
        lines.push_back(added);
    }
    std::string out;
    for (const std::string& kept : lines)
        out += kept + "\n";
    return out;
}

TPrinterOptions KeptPrinterOptions(const std::string& file, const std::string& printer)
{
    TPrinterOptions kept;
    std::stringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.size() < 2 || (tokens[0] != "Dest" && tokens[0] != "Default") || !SameQueue(tokens[1], printer))
            continue;
        for (std::size_t i = 2; i < tokens.size(); ++i)
            if (const std::size_t equals = tokens[i].find('='); equals != std::string::npos)
                kept[tokens[i].substr(0, equals)] = tokens[i].substr(equals + 1);
        break;
    }
    return kept;
}

std::string PrinterOptionsFile()
{
    return QDir::home().filePath(QStringLiteral(".cups/lpoptions")).toStdString();
}

bool KeepPrinterOptions(const std::string& printer, const TPrinterOptions& options, bool asDefault)
{
    const QString path = QString::fromStdString(PrinterOptionsFile());
    std::string current;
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
    if (options.open(QIODevice::ReadOnly)) {
        const TPrinterOptions kept = KeptPrinterOptions(options.readAll().toStdString(), info.printerName().toStdString());
        if (const auto orientation = kept.find("orientation-requested"); orientation != kept.end())
            printer.setPageOrientation(orientation->second == "4" ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QPageSetupDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Printer Setup - ") + info.printerName());
    HideWhatIsNotKept(dialog);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    if (!KeepPrinterOptions(info.printerName().toStdString(), PrinterOptionsOf(printer), true))
        MessageBox(owner, IoFailureText, ErrorCaption, MB_ICONHAND);
}

// ---- the commands

void ConnectOutsideTools(TWindowBase& window, TSettings& settings)
{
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
