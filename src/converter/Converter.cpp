/*
 * Turns a command line into a conversion: read a plot, then show it, print it or write device
 * bytes. RunConverter chooses between Varko's form, handled here, and the standalone form. In
 * Varko's form ConvertForVarko parses the switches, reads the plot and picks the way out by device
 * family, while RunVarko around it adds the failure box. Failures pass through Report, which
 * yields the exit status and keeps the last error for that box.
 */
#include "converter/Converter.h"

#include "converter/Destination.h"
#include "converter/Report.h"
#include "converter/Standalone.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sys/stat.h>

#ifndef RASTREX_VERSION
#define RASTREX_VERSION "0"
#endif

namespace rastrex {
namespace {

// True for a directory too; RunConverter relies on the empty path being false when nothing follows
// "/p".
bool Exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// A spool file for the print service: the /T name, or a fresh one in the temporary directory.
std::string SpoolFile(const Switches& s)
{
    if (!s.tempFile.empty())
        return s.tempFile;
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/rastrexw-XXXXXX";
    // mkstemp creates the file and writes the real name over the X's in place, so pattern is then
    // the name to return. The file is closed again because FileOutput opens it by name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    std::FILE* f = ::fdopen(fd, "wb");
    if (f)
        std::fclose(f);
    return pattern;
}

// Cuts at either kind of slash, since a plot name may come in Windows form: "plots\a.plt" gives
// "a.plt".
std::string Basename(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// args[0] must be at least two characters long, "/p" and the file name. display is an output for
// the caller, set as soon as the switches are parsed so that later failures are worded for the
// right device.
int ConvertForVarko(const std::vector<std::string>& args, const UiHooks& hooks, Report& report, bool& display)
{
    const std::string plotFile = args[0].substr(2);
    if (args.size() > 2)
        return report.Fail("too many arguments: the switch part must be one argument", UsageError);
    SwitchParse parsed = ParseSwitches(args.size() > 1 ? args[1] : std::string());
    // When the switches do not parse there is no device to ask, so the beginning of the switch
    // text decides.
    display = parsed.ok ? parsed.switches.device.family == DeviceFamily::Display
                        : (args.size() > 1 && args[1].rfind("/FV", 0) == 0);
    if (!parsed.ok)
        return report.Fail(parsed.error, UsageError);
    const Switches& s = parsed.switches;
    if (s.device.family == DeviceFamily::Unsupported)
        return report.Fail("device " + s.device.base + " is not supported");
    if (plotFile.empty())
        return report.Fail("no plot file after /p", UsageError);

    if (display) {
        if (!hooks.display)
            return report.Fail("this build has no display");
        // The window is up while the file is read.
        const std::string error = hooks.display(
            [&](Picture& picture, const ReadProgress& progress) {
                ReadResult read = ReadPlotInput(plotFile, ReaderOptionsFor(s), progress);
                report.Summary(read.stats);
                picture = std::move(read.picture);
                return read.error;
            },
            s, plotFile);
        return error.empty() ? 0 : report.Fail(error);
    }
    ReadResult read = ReadPlotInput(plotFile, ReaderOptionsFor(s));
    // The summary comes before the error check, so a reading that failed still reports its counts.
    report.Summary(read.stats);
    if (!read.error.empty())
        return report.Fail(read.error);
    if (s.device.family == DeviceFamily::DefaultPrinter) {
        if (!hooks.print)
            return report.Fail("this build cannot print");
        const std::string error = hooks.print(read.picture, s, plotFile);
        return error.empty() ? 0 : report.Fail(error);
    }
    return WriteToDestination(read.picture, s, plotFile, report);
}

bool Unattended()
{
    const char* v = std::getenv("VARKO_UNATTENDED");
    return v && std::string(v) == "1";
}

int RunVarko(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err)
{
    Report report(err);
    bool display = false;
    const int status = ConvertForVarko(args, hooks, report, display);
    // Varko's user never sees standard error: the reason goes into a box as well.
    if (status != 0 && !report.LastError().empty() && hooks.failure && !Unattended()) {
        const std::string file = args[0].substr(2);
        hooks.failure(file, std::string(display ? "Cannot show " : "Cannot plot ") + file + ":\n" + report.LastError());
    }
    return status;
}

} // namespace

int WriteToDestination(const Picture& picture, const Switches& s, const std::string& plotFile, Report& report)
{
    const Destination& d = s.destination;
    const RenderOptions options = RenderOptionsFrom(s);
    if (d.kind == DestinationKind::File || d.kind == DestinationKind::AppendFile) {
        // Only a plain file gets a numbered name. Appending needs the name as given, or it would
        // start a new file.
        const std::string path = d.kind == DestinationKind::File ? NextNumberedName(d.file) : d.file;
        FileOutput out(path, d.kind == DestinationKind::AppendFile);
        if (!out.Open())
            return report.Fail(out.Error());
        const std::string error = WriteDevice(picture, options, out, LocalePaper());
        // Close runs even after a failed write, and its result counts: buffered bytes may reach
        // the disk only then, so a full disk can first show here.
        const bool closed = out.Close();
        if (!error.empty() || !closed) {
            // A file appended to is kept, as it may hold earlier plots.
            if (d.kind == DestinationKind::File)
                std::remove(path.c_str()); // half a file is no output
            return report.Fail(error.empty() ? out.Error() : error);
        }
        return 0;
    }
    // The print service: find the queue first, so that a port that cannot be opened costs
    // no rendering.
    const PrintQueue queue = FindQueue(d);
    if (queue.name.empty())
        return report.Fail(queue.error);
    const std::string spool = SpoolFile(s);
    if (spool.empty())
        return report.Fail("cannot make a temporary file for the print job");
    // The inner block ends with the spool file closed, so that lp reads all of it. The job is
    // submitted only when both writing and closing succeeded, and the first error is the one
    // reported.
    std::string error;
    {
        FileOutput out(spool, false);
        if (!out.Open())
            return report.Fail(out.Error());
        error = WriteDevice(picture, options, out, QueuePaper(queue.name));
        if (!out.Close() && error.empty())
            error = out.Error();
    }
    if (error.empty())
        error = SubmitRawJob(spool, queue.name, Basename(plotFile));
    // This also runs when writing or submitting failed, so a failed job leaves no spool file
    // unless tempForced asks for it.
    if (!s.tempForced)
        std::remove(spool.c_str());
    return error.empty() ? 0 : report.Fail(error);
}

ReadResult ReadPlotInput(const std::string& path, const ReaderOptions& options, const ReadProgress& progress)
{
    struct stat st {};
    // Opening a directory for reading can succeed and fail only at the first read, so it is caught
    // here with a clear message. A path that does not exist goes on to ReadPlotFile.
    if (path != "-" && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        ReadResult r;
        r.error = path + " is a directory, not a plot file";
        return r;
    }
    return ReadPlotFile(path, options, progress);
}

std::string VersionText()
{
    return std::string("rastrexw ") + RASTREX_VERSION + "\n";
}

ReaderOptions ReaderOptionsFor(const Switches& s)
{
    ReaderOptions o;
    o.page = s.page;
    o.chordDefault = s.chordDefault;
    o.chordMin = s.chordMin;
    o.chordMax = s.chordMax;
    o.internalDpi = s.internalDpi;
    o.boldLabels = s.enhancedFont;
    // "/Y1", HP-GL/2 read except the pens: the file's pen colours and widths are passed over.
    o.ignoreFilePens = s.readOptions.find('1') != std::string::npos;
    return o;
}

int RunConverter(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err)
{
    // A call without arguments is an error, with the usage on err and a failing status; --help
    // prints the same text to standard output and returns 0.
    if (args.empty()) {
        err << UsageText();
        return UsageError;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    // "/p" + file is Varko's form; a plot file of its own whose name begins with "/p" (say
    // /plots/a.plt) is not, when it exists and the name after "/p" does not.
    const std::string& a = args[0];
    // For "/plots/a.plt" the name after "/p" is "lots/a.plt". When both names exist, or neither
    // does, Varko's form wins, so a plot file missing from Varko's call is still reported in its
    // box. A bare "/p" goes there too and fails for want of a file name.
    if (a.size() >= 2 && a[0] == '/' && (a[1] == 'p' || a[1] == 'P') && !(Exists(a) && !Exists(a.substr(2))))
        return RunVarko(args, hooks, err);
    return RunStandalone(args, hooks, err);
}

} // namespace rastrex
