#pragma once

#include <QApplication>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace varko {

class TAcceleratorFilter;
class THelpViewer;
class TShellWindow;

// What Varko's command line asks for:
// `varko [--help | --version] [configuration]` or `varko --autoplot configuration`.
struct TStartOptions {
    bool help = false;
    bool version = false;
    std::string autoplot;      // AutoPlot from this configuration, without a window
    std::string configuration; // loaded at start in place of the last configuration
    std::string error;         // a command line Varko does not understand
};
// `arguments` without the program and without the toolkit's own options.
TStartOptions ParseStartOptions(const std::vector<std::string>& arguments);
// The arguments after the program's name (once an application exists, without the toolkit's
// own options, which it takes out of argv): on Windows, with an application, the wide command
// line as UTF-8, which is what settings hold; otherwise their bytes as given, since a file
// name need not be UTF-8.
std::vector<std::string> StartArguments(int argc, char** argv);
// The text of --help and of --version (which says where the help pages are).
std::string UsageText();
std::string VersionReport(const std::string& programDir);
// The directory of the running program, ending in a separator; once an application exists.
std::string ProgramDirectory();

// The application: creates and shows the main window, then loads accelerator table 800,
// whose keys are matched before anything else sees them.
class TShellApp : public QApplication {
    Q_OBJECT
public:
    TShellApp(int& argc, char** argv);
    ~TShellApp() override;

    // Creates and shows the main window; `configuration`, when given, is loaded at start.
    void InitInstance(const std::string& configuration = {});

private:
    std::thread fonts_;
    std::unique_ptr<THelpViewer> help_;
    std::unique_ptr<TShellWindow> mainWindow_;
    std::unique_ptr<TAcceleratorFilter> accelerators_;
};

} // namespace varko
