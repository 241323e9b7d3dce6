#include "app/ShellApp.h"

#include "app/ShellWindow.h"
#include "core/Settings.h"
#include "help/HelpWindow.h"
#include "platform/Accelerators.h"
#include "platform/Style.h"
#include "platform/Window.h"
#include "resources/Pictures.h"
#include "resources/Resources.h"

#include <QFontDatabase>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>

namespace varko {

TStartOptions ParseStartOptions(const std::vector<std::string>& arguments)
{
    TStartOptions options;
    bool optionsEnd = false;
    bool autoplotNext = false;
    bool autoplotAsked = false;
    for (const std::string& argument : arguments) {
        if (autoplotNext) {
            options.autoplot = argument;
            autoplotNext = false;
        } else if (!optionsEnd && argument == "--autoplot") {
            autoplotNext = autoplotAsked = true;
        } else if (!optionsEnd && argument.rfind("--autoplot=", 0) == 0) {
            autoplotAsked = true;
            options.autoplot = argument.substr(std::string_view("--autoplot=").size());
        } else if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            options.help = true;
        } else if (!optionsEnd && argument == "--version") {
            options.version = true;
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            options.error = "unknown option " + argument;
        } else if (options.configuration.empty()) {
            options.configuration = argument;
        } else {
            options.error = "Varko opens one configuration at a time";
        }
    }
    if (autoplotNext || (autoplotAsked && options.autoplot.empty()))
        options.error = "--autoplot names the configuration to plot from";
    else if (options.error.empty() && !options.autoplot.empty() && !options.configuration.empty())
        options.error = "--autoplot names the configuration itself";
    return options;
}

std::vector<std::string> StartArguments(int argc, char** argv)
{
#ifdef _WIN32
    if (QCoreApplication::instance()) {
        std::vector<std::string> arguments;
        const QStringList wide = QCoreApplication::arguments();
        for (qsizetype i = 1; i < wide.size(); ++i)
            arguments.push_back(wide[i].toStdString());
        return arguments;
    }
#endif
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

std::string UsageText()
{
    return "Usage: varko [configuration]\n"
           "       varko --autoplot configuration\n"
           "Starts Varko, the desktop shell of the RastrexW plot-file converter. A configuration\n"
           "file (.VKC) given here is loaded at start in place of the last one used.\n"
           "  --autoplot CONFIG  AutoPlot without a window: plots and deletes every file arriving\n"
           "                     in the directory of CONFIG that its mask matches, with its Print\n"
           "                     switches, until SIGTERM or SIGINT; a bare name is looked up in\n"
           "                     Varko's configuration directory (.VKC added when it has none)\n"
           "  --help             this text\n"
           "  --version          the version, and where the help pages are\n";
}

std::string ProgramDirectory()
{
    std::string directory = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    if (directory.empty() || directory.back() != QDir::separator().toLatin1())
        directory += QDir::separator().toLatin1(); // a root already ends in one
    return directory;
}

std::string VersionReport(const std::string& programDir)
{
    return std::string(VersionText) + "\nHelp pages: " + HelpSetFor(programDir) + "\n";
}

namespace {

// The icon every window hands the window manager, drawn once at the sizes title bars and task
// lists show (the desktop's larger pictures come from the installed icon theme). A window with
// the vector icon has it drawn at all its sizes, up to 256 pixels, as it is first shown: that
// took longer than the rest of the main window's first show.
QIcon WindowManagerIcon()
{
    const QIcon drawn = TamroIcon();
    QIcon icon;
    for (const int side : {16, 24, 32, 48})
        icon.addPixmap(drawn.pixmap(side));
    return icon;
}

} // namespace

TShellApp::TShellApp(int& argc, char** argv) : QApplication(argc, argv)
{
    UseLayerStyle(); // before the first widget
    setApplicationName(QStringLiteral("Tamro"));
    // The desktop finds Varko's entry, and with it its icon and name, by this.
    setDesktopFileName(QStringLiteral("varko"));
    setWindowIcon(WindowManagerIcon());
    SetPictureProvider(&ResourceBitmap);
    // The font database is read on its first use, when the main window first measures text,
    // and nothing in setup takes longer. It is read meanwhile on a thread of its own (the
    // database is shared and locked), so the window waits only for what is left of it.
    fonts_ = std::thread([font = QApplication::font()] {
        QFontDatabase::families();
        DialogBaseUnits(font); // and the dialog units of the windows' font, which every window needs first
    });
}

TShellApp::~TShellApp()
{
    fonts_.join();
    accelerators_.reset();
    mainWindow_.reset();
    help_.reset();
}

void TShellApp::InitInstance(const std::string& configuration)
{
    help_ = std::make_unique<THelpViewer>();
    mainWindow_ = std::make_unique<TShellWindow>(configuration);
    mainWindow_->show();
    accelerators_ = std::make_unique<TAcceleratorFilter>(mainWindow_.get(), AcceleratorTable800());
}

} // namespace varko
