#include "converter/Converter.h"

#include "converter/Destination.h"
#include "converter/Devices.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <unistd.h>

#ifndef RASTREX_VERSION
#define RASTREX_VERSION "0"
#endif

namespace rastrex {
namespace {

constexpr int Failure = 1;
constexpr int UsageError = 2;

bool EndsWith(const std::string& s, const std::string& tail)
{
    if (s.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

bool Exists(const std::string& path)
{
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

int Fail(std::ostream& err, const std::string& text, int status = Failure)
{
    err << "rastrexw: " << text << "\n";
    return status;
}

void Summary(std::ostream& err, const ReadStats& stats)
{
    const std::string summary = stats.Summary();
    if (!summary.empty())
        err << summary << "\n";
}

// A spool file for the print service: the /T name, or a fresh one in the temporary directory.
std::string SpoolFile(const Switches& s)
{
    if (!s.tempFile.empty())
        return s.tempFile;
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/rastrexw-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

std::string Basename(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int WriteBytes(const Picture& picture, const Switches& s, const std::string& plotFile, std::ostream& err)
{
    const Destination& d = s.destination;
    if (d.kind == DestinationKind::File || d.kind == DestinationKind::AppendFile) {
        const std::string path = d.kind == DestinationKind::File ? NextNumberedName(d.file) : d.file;
        FileOutput out(path, d.kind == DestinationKind::AppendFile);
        if (!out.Open())
            return Fail(err, out.Error());
        const std::string error = WriteDevice(picture, s, out);
        const bool closed = out.Close();
        if (!error.empty() || !closed) {
            if (d.kind == DestinationKind::File)
                std::remove(path.c_str()); // half a file is no output
            return Fail(err, error.empty() ? out.Error() : error);
        }
        return 0;
    }
    // The print service: find the queue first, so that a port that cannot be opened costs
    // no rendering.
    const PrintQueue queue = FindQueue(d);
    if (queue.name.empty())
        return Fail(err, queue.error);
    const std::string spool = SpoolFile(s);
    if (spool.empty())
        return Fail(err, "cannot make a temporary file for the print job");
    std::string error;
    {
        FileOutput out(spool, false);
        if (!out.Open())
            return Fail(err, out.Error());
        error = WriteDevice(picture, s, out);
        if (!out.Close() && error.empty())
            error = out.Error();
    }
    if (error.empty())
        error = SubmitRawJob(spool, queue.name, Basename(plotFile));
    if (!s.tempForced)
        std::remove(spool.c_str());
    return error.empty() ? 0 : Fail(err, error);
}

int RunVarko(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err)
{
    const std::string plotFile = args[0].substr(2);
    if (args.size() > 2)
        return Fail(err, "too many arguments: the switch part must be one argument", UsageError);
    SwitchParse parsed = ParseSwitches(args.size() > 1 ? args[1] : std::string());
    const bool display = parsed.ok ? parsed.switches.device.family == DeviceFamily::Display
                                   : (args.size() > 1 && args[1].rfind("/FV", 0) == 0);
    if (!parsed.ok) {
        if (display && hooks.display) {
            ReadResult failed;
            failed.error = parsed.error;
            hooks.display(std::move(failed), parsed.switches, plotFile);
        }
        return Fail(err, parsed.error, UsageError);
    }
    const Switches& s = parsed.switches;
    if (s.device.family == DeviceFamily::Unsupported)
        return Fail(err, "device " + s.device.base + " is not supported");
    if (plotFile.empty())
        return Fail(err, "no plot file after /p", UsageError);

    ReadResult read = ReadPlotFile(plotFile, ReaderOptionsFor(s));
    Summary(err, read.stats);
    if (display) {
        if (!read.error.empty())
            err << "rastrexw: " << read.error << "\n";
        if (!hooks.display)
            return Fail(err, "this build has no display");
        return hooks.display(std::move(read), s, plotFile);
    }
    if (!read.error.empty())
        return Fail(err, read.error);
    if (s.device.family == DeviceFamily::DefaultPrinter) {
        if (!hooks.print)
            return Fail(err, "this build cannot print");
        const std::string error = hooks.print(read.picture, s, plotFile);
        return error.empty() ? 0 : Fail(err, error);
    }
    return WriteBytes(read.picture, s, plotFile, err);
}

int RunConventional(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err)
{
    std::string output, file, switchText;
    double dpi = 300;
    int page = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            const std::size_t eq = a.find('=');
            if (eq != std::string::npos) {
                into = a.substr(eq + 1);
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        auto is = [&](const char* name) { return a == name || a.rfind(std::string(name) + "=", 0) == 0; };
        std::string v;
        if (is("--output") || a == "-o") {
            if (!value(output))
                return Fail(err, "--output needs a file name", UsageError);
        } else if (is("--dpi")) {
            if (!value(v) || std::atof(v.c_str()) < 1 || std::atof(v.c_str()) > 10000)
                return Fail(err, "--dpi needs a resolution from 1 to 10000", UsageError);
            dpi = std::atof(v.c_str());
        } else if (is("--page")) {
            if (!value(v) || std::atoi(v.c_str()) < 1)
                return Fail(err, "--page needs a page number from 1", UsageError);
            page = std::atoi(v.c_str());
        } else if (is("--switches")) {
            if (!value(switchText))
                return Fail(err, "--switches needs the switches", UsageError);
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return Fail(err, "unknown option " + a + " (see rastrexw --help)", UsageError);
        } else if (file.empty()) {
            file = a;
        } else {
            return Fail(err, "one plot file at a time", UsageError);
        }
    }
    if (file.empty())
        return Fail(err, "no plot file (see rastrexw --help)", UsageError);
    if (switchText.rfind("/F", 0) != 0)
        switchText = "/FV%" + switchText;
    SwitchParse parsed = ParseSwitches(switchText);
    if (!parsed.ok)
        return Fail(err, parsed.error, UsageError);
    Switches s = parsed.switches;
    if (page)
        s.page = page;
    ReadResult read = ReadPlotFile(file, ReaderOptionsFor(s));
    Summary(err, read.stats);
    if (output.empty()) {
        if (!read.error.empty())
            err << "rastrexw: " << read.error << "\n";
        if (!hooks.display)
            return Fail(err, "this build has no display; use --output");
        return hooks.display(std::move(read), s, file);
    }
    if (!read.error.empty())
        return Fail(err, read.error);
    std::string error;
    if (EndsWith(output, ".pdf")) {
        if (!hooks.pdf)
            return Fail(err, "this build cannot write PDF");
        error = hooks.pdf(read.picture, s, output, dpi);
    } else {
        ImageFormat format;
        if (EndsWith(output, ".png"))
            format = ImageFormat::Png;
        else if (EndsWith(output, ".svg"))
            format = ImageFormat::Svg;
        else if (EndsWith(output, ".ps"))
            format = ImageFormat::PostScript;
        else
            return Fail(err, "the output must end in .png, .pdf, .svg or .ps: " + output, UsageError);
        FileOutput out(output, false);
        if (!out.Open())
            return Fail(err, out.Error());
        error = WriteImage(read.picture, s, format, dpi, out);
        if (!out.Close() && error.empty())
            error = out.Error();
    }
    if (!error.empty()) {
        std::remove(output.c_str());
        return Fail(err, error);
    }
    return 0;
}

} // namespace

std::string UsageText()
{
    return "Usage: rastrexw [options] FILE\n"
           "       rastrexw /pFILE [SWITCHES]\n"
           "Converts an HP-GL or HP-GL/2 plot file. Without --output the picture is shown in a window.\n"
           "\n"
           "  --output FILE    write FILE: .png, .pdf, .svg or .ps, by its ending\n"
           "  --dpi N          resolution of PNG output and grid of the vector formats (default 300)\n"
           "  --page N         only page N of the plot file\n"
           "  --switches TEXT  switches as Varko writes them, e.g. \"/CORB/WAC/IW\"\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "\n"
           "In the second form the plot file follows /p directly and the switches are one argument,\n"
           "beginning with the device: /FV... display, /FW% default printer, /FS PostScript, /FY EPS,\n"
           "/F0... HP-GL/2, /F8 HP-GL, /FL... and /FI... PCL raster, /FZ PCX.\n";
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
    if (a.size() >= 2 && a[0] == '/' && (a[1] == 'p' || a[1] == 'P') &&
        !(Exists(a) && !Exists(a.substr(2))))
        return RunVarko(args, hooks, err);
    return RunConventional(args, hooks, err);
}

} // namespace rastrex
