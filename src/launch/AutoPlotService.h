#pragma once

// AutoPlot without a window, for a plot server: `varko --autoplot CONFIG.VKC`. It watches the
// configuration's directory for its mask and hands every arriving file to its converter with
// its Print switches, as AutoPlot in the window does, without asking anything. Every file goes
// to standard error, in the form the system journal reads (a priority in angle brackets before
// each line), and to the AutoPlot log. SIGTERM or SIGINT ends it after the file in hand.

#include "core/Settings.h"
#include "launch/AutoPlot.h"
#include "launch/AutoPlotClaim.h"

#include <cstdio>
#include <optional>
#include <string>

class QEventLoop;

namespace varko {

// What a configuration gives AutoPlot.
struct TServiceSetup {
    TSettings settings;
    std::string directory; // watched; ends in a separator
    std::string mask;
    std::string switches;  // the Print switches
};

// Where `name` (from the command line) is: as given when it names a file there, else, for a
// bare name, in Varko's configuration directory, with ".VKC" added when it has no extension.
std::string ServiceConfigurationPath(const std::string& name);

// Reads the configuration and checks that its directory can be watched and its converter
// started; nothing, and `problem` says why, when they cannot.
std::optional<TServiceSetup> ReadServiceSetup(const std::string& configFile, std::string& problem);

class TAutoPlotService {
public:
    TAutoPlotService(TServiceSetup setup, std::FILE* journal);

    // Watches until Stop(); returns the exit status.
    int Run();
    // Ends the service once the file in hand, if any, is done.
    void Stop();
    // One look into the directory: plots every file that is ready and free.
    void Tick();

    void SetDeleteFile(TDeleteFile deleteFile) { deleteFile_ = std::move(deleteFile); }

private:
    void Journal(int priority, const std::string& line);

    TServiceSetup setup_;
    std::FILE* journal_;
    TArrivalQueue queue_;
    TClaimWatch watch_;
    TDeleteFile deleteFile_;
    int ticks_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    QEventLoop* loop_ = nullptr;
};

// The whole of `varko --autoplot NAME`: reads the setup, ends on SIGTERM and SIGINT; the exit
// status (2 when the configuration, the directory or the converter is not usable).
int RunAutoPlotService(const std::string& name);

} // namespace varko
