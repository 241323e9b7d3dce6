/*
 * Turns a command line into converted plots: RunStandalone has ReadOptions fill an Options,
 * settles the format from -m or the output's ending, and lets SwitchesFor combine it with the
 * switch text into Switches. ReadAll then gathers the files into a Picture, with AppendPages
 * renumbering pens on the way, and Emit, a display or print hook, or WriteToDestination puts it
 * out. That order matters, because the format decides the device and the reader's options come
 * from the Switches. ReadOptions, SwitchesFor and Emit report their own failures and return a
 * status, 0 for success; ReadAll returns the error text and leaves the reporting to its caller.
 */
#include "converter/Standalone.h"

#include "converter/Destination.h"
#include "converter/Report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rastrex {
namespace {

std::string Lower(std::string s)
{
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF, which a signed char above 127 would become.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The file a per-file conversion writes: the input's name with the format's first ending.
std::string NamedAfter(const std::string& input, const OutputFormat& format)
{
    // The endings are separated by spaces, so ".hpgl2 .hp2" gives ".hpgl2"; with no space, find
    // returns npos and substr takes the whole text.
    const std::string ending(format.endings.substr(0, format.endings.find(' ')));
    const std::size_t slash = input.find_last_of("/\\"), dot = input.rfind('.');
    // A dot counts only inside the last path component and not as its first character after a
    // slash. So "a.b/c" becomes "a.b/c.png" and "dir/.plt" becomes "dir/.plt.png", while "a.plt"
    // becomes "a.png".
    const bool hasEnding = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasEnding ? input.substr(0, dot) : input) + ending;
}

// The options as read, before they are combined with the switches. Zero in page or fitWidth means
// not given, and dpi stays empty so that the format's own resolution can stand in for it. The
// format pointer refers to an entry of the static table in OutputFormats, so nothing here owns it.
struct Options {
    std::string output;                  // empty: none; "-": standard output
    const OutputFormat* format = nullptr; // by -m or by the output's ending
    std::optional<double> dpi;
    int page = 0;
    std::string switchText;
    bool quiet = false;
    int fitWidth = 0; // --fit: the largest picture, in pixels, the raster formats may make
    int fitHeight = 0;
    bool info = false; // --info: the plot's pages and size on standard error
    std::vector<std::string> files;
};

// Reads the options; a usage error is reported and its status returned, 0 otherwise.
int ReadOptions(const std::vector<std::string>& args, Options& o, Report& report)
{
    std::string formatName;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is standard input and so counts as a file, as does an empty argument; after
        // "--" even a name beginning with a dash does.
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            o.files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value", "--name value", "-x value" and "-xvalue".
        const bool longForm = a.rfind("--", 0) == 0;
        const std::size_t eq = longForm ? a.find('=') : std::string::npos;
        // A short option is its first two characters and the rest is its value: "-d300" gives the
        // name "-d" and the value "300". A long one is split at the first "=", so a value may
        // itself contain "=".
        const std::string name = eq == std::string::npos ? (longForm ? a : a.substr(0, 2)) : a.substr(0, eq);
        std::string inlineValue = eq != std::string::npos ? a.substr(eq + 1) : (!longForm && a.size() > 2 ? a.substr(2) : "");
        const bool hasInline = eq != std::string::npos || (!longForm && a.size() > 2);
        // Fetches the option's value, from the same argument when there is one, else from the
        // next. Taking the next advances the loop's own index, so that argument is not read again
        // as an option or a file; this is also how "-o -" gets its dash.
        auto value = [&](std::string& into, const char* what) {
            if (hasInline) {
                into = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                report.Fail(name + " needs " + what, UsageError);
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (name == "--output" || name == "-o") {
            if (!value(o.output, "a file name (\"-\": standard output)"))
                return UsageError;
        } else if (name == "--format" || name == "-m") {
            if (!value(formatName, "a format"))
                return UsageError;
        } else if (name == "--dpi" || name == "-d") {
            if (!value(v, "a resolution"))
                return UsageError;
            const double dpi = std::atof(v.c_str());
            // Written as a negated range so that NaN fails too. Text that is no number makes atof
            // return 0, which is below the range.
            if (!(dpi >= 1 && dpi <= 10000))
                return report.Fail(name + " needs a resolution from 1 to 10000", UsageError);
            o.dpi = dpi;
        } else if (name == "--page") {
            if (!value(v, "a page number") || std::atoi(v.c_str()) < 1)
                return report.Fail("--page needs a page number from 1", UsageError);
            o.page = std::atoi(v.c_str());
        } else if (name == "--switches") {
            if (!value(o.switchText, "the switches"))
                return UsageError;
        } else if (name == "--fit") {
            if (!value(v, "a size in pixels, WxH"))
                return UsageError;
            // "800x600" splits at index 3 into 800 and 600. Without an x both sizes become 0, so
            // the range check below refuses that case as well.
            const std::size_t x = v.find_first_of("xX");
            o.fitWidth = x == std::string::npos ? 0 : std::atoi(v.substr(0, x).c_str());
            o.fitHeight = x == std::string::npos ? 0 : std::atoi(v.substr(x + 1).c_str());
            if (o.fitWidth < 1 || o.fitHeight < 1 || o.fitWidth > 20000 || o.fitHeight > 20000)
                return report.Fail("--fit needs a size in pixels, WxH, each from 1 to 20000", UsageError);
        } else if (name == "--info" && !hasInline) {
            // A flag with a value attached, such as "--info=1" or "-qx", does not match here or in
            // the next branch and ends as an unknown option.
            o.info = true;
        } else if ((name == "--quiet" || name == "-q") && !hasInline) {
            o.quiet = true;
        } else {
            return report.Fail("unknown option " + a + " (see rastrexw --help)", UsageError);
        }
    }
    if (o.files.empty())
        return report.Fail("no plot file (see rastrexw --help)", UsageError);
    // The name is looked up only after all arguments are read, so when -m is repeated the last one
    // counts.
    if (!formatName.empty()) {
        o.format = FormatNamed(formatName);
        if (!o.format) {
            std::string names;
            for (const OutputFormat& f : OutputFormats())
                names += (names.empty() ? "" : ", ") + std::string(f.name);
            return report.Fail("unknown format " + formatName + " (" + names + ")", UsageError);
        }
    }
    return 0;
}

// A page's placement and pens for the format, with its resolution: the switches given, on the
// format's own device.
int SwitchesFor(const Options& o, const OutputFormat* format, Switches& s, Report& report)
{
    // Text that does not begin with a device gets the display device in front: "/IW" is parsed as
    // "/FV%/IW". RunStandalone later tells a plain conversion from a device's own output by the
    // family this yields.
    const bool deviceGiven = o.switchText.rfind("/F", 0) == 0;
    SwitchParse parsed = ParseSwitches(deviceGiven ? o.switchText : "/FV%" + o.switchText);
    if (!parsed.ok)
        return report.Fail(parsed.error, UsageError);
    s = parsed.switches;
    // An explicit --page overrides a page set by the switch text.
    if (o.page)
        s.page = o.page;
    // Formats without a device switch (PNG, PDF, SVG) keep the device just parsed; Emit gives them
    // their resolution from o.dpi or the format's default.
    if (!format || format->device.empty())
        return 0;
    // The format is about to replace the device, so a device named in the switches as well would
    // be dropped without a word. A display device is let through, since it names no competing
    // output.
    if (deviceGiven && s.device.family != DeviceFamily::Display)
        return report.Fail("the output is " + std::string(format->name) + " and --switches names the device " +
                               s.device.base + ": leave one of them out",
                           UsageError);
    const SwitchParse device = ParseSwitches(std::string(format->device));
    // Only the device is taken from the second parse; the pens and placement already in `s` must
    // survive.
    s.device = device.switches.device;
    // Device resolutions are whole numbers, so a fraction is cut off: 300.7 becomes 300, and it is
    // the cut value that the PCL list is checked against.
    const int dpi = int(o.dpi.value_or(format->dpi));
    if (s.device.family == DeviceFamily::PclLaser3 && dpi != 75 && dpi != 100 && dpi != 150 && dpi != 200 &&
        dpi != 300 && dpi != 600)
        return report.Fail("PCL raster takes 75, 100, 150, 200, 300 or 600 dpi, not " + std::to_string(dpi), UsageError);
    s.device.dpiX = s.device.dpiY = dpi;
    return 0;
}

// Writes the picture in `format` (or the switches' own device when there is none) to `path`.
int Emit(const Picture& picture, const Switches& s, const OutputFormat* format, const Options& o,
         const std::string& path, const UiHooks& hooks, Report& report)
{
    const std::string kind = format ? Lower(std::string(format->name)) : s.device.base;
    const RenderOptions options = RenderOptionsFrom(s);
    std::string error;
    bool closed = true;
    // One writer serves both standard output and a file. It leaves its result in `error`, empty on
    // success, so that the output can still be closed before anything is reported.
    auto write = [&](Output& out) {
        if (!format || !format->device.empty()) {
            error = WriteDevice(picture, options, out, LocalePaper());
        } else if (format->name == "pdf") {
            // The PDF writer is supplied through the hooks and may be absent, which becomes an
            // ordinary error instead of a call to an empty function.
            error = hooks.pdf ? hooks.pdf(picture, options, out, o.dpi.value_or(format->dpi)) : "this build cannot write PDF";
        } else {
            error = WriteImage(picture, options, format->name == "png" ? ImageFormat::Png : ImageFormat::Svg,
                               o.dpi.value_or(format->dpi), out);
        }
    };
    if (path == "-") {
        StandardOutput out(format ? std::string(format->name) : s.device.base);
        write(out);
        // Closing can fail after every write seemed to succeed. The writer's own error comes first
        // when there is one, being nearer the cause, and the output's error is used only without
        // it.
        closed = out.Close();
        if (error.empty() && !closed)
            error = out.Error();
        return error.empty() ? 0 : report.Fail(error);
    }
    FileOutput out(path, false);
    if (!out.Open())
        return report.Fail(out.Error());
    write(out);
    // The file must be closed before the check, since a failed close also makes the output
    // incomplete, and before std::remove deletes it.
    closed = out.Close();
    if (!error.empty() || !closed) {
        std::remove(path.c_str()); // half a file is no output
        return report.Fail(error.empty() ? out.Error() : error);
    }
    return 0;
}

// Reads the files into one picture, their pages in turn; returns the error, which names its
// file when `among` says there are others. With `progress`, it is told how far the reading
// of them all has come.
std::string ReadAll(const std::vector<std::string>& files, const Switches& s, Picture& picture, Report& report,
                    bool among, const ReadProgress& progress = {})
{
    // Of all the files; not known when one of them is standard input.
    std::uint64_t total = 0, before = 0;
    // The sizes are added up before reading starts, so that progress has a fixed total from the
    // first call on.
    for (const std::string& file : files)
        total += PlotInputSize(file);
    if (std::find(files.begin(), files.end(), "-") != files.end())
        total = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ReadProgress part;
        // Shifts one file's progress to its place in the whole: with files of 100 and 50 bytes, 20
        // bytes into the second are reported as 120 of 150. The file's own total is ignored.
        // Without a progress callback `part` stays empty.
        if (progress)
            part = [&](std::uint64_t done, std::uint64_t) { return progress(before + done, total); };
        ReadResult read = ReadPlotInput(files[i], ReaderOptionsFor(s), part);
        // Added only after the file is read; any earlier and the file's own progress would count
        // it twice.
        before += PlotInputSize(files[i]);
        // Comes before the error check, so what the reader skipped is reported even when the file
        // then fails.
        report.Summary(read.stats);
        // The file's name is put in front only when there are several files and the reader's text
        // does not already contain it.
        if (!read.error.empty())
            return among && read.error.find(files[i]) == std::string::npos ? files[i] + ": " + read.error : read.error;
        // The first picture is taken over whole, which makes its pens the ones that later files
        // have to fit in with.
        if (i == 0) {
            picture = std::move(read.picture);
            continue;
        }
        for (int pen : AppendPages(picture, std::move(read.picture)))
            report.Warn(files[i] + " gives pen " + std::to_string(pen) + " another colour than " + files[0] +
                        "; the colour of " + files[0] + " is used");
    }
    return {};
}

} // namespace

const std::vector<OutputFormat>& OutputFormats()
{
    // The table is static and never changed, so the pointers that FormatNamed and FormatOfFile
    // return stay valid for the rest of the run. An empty device sends Emit to the image or PDF
    // writer instead of WriteDevice. A new row also appears in the help and in the list of names
    // that an unknown format prints.
    static const std::vector<OutputFormat> formats{
        {"png", ".png", "", 300, "PNG image, 24-bit colour, at DPI (300)"},
        {"pdf", ".pdf", "", 300, "PDF, vector, fills at DPI (300)"},
        {"svg", ".svg", "", 300, "SVG, vector"},
        {"ps", ".ps", "/FS", 300, "PostScript on the locale's paper, coordinates on a grid of 1/DPI inch (300)"},
        {"eps", ".eps", "/FY", 72, "EPS with a 1-bit preview at DPI (72)"},
        {"pcl", ".pcl", "/FI", 300, "PCL raster, compressed, at DPI: 75, 100, 150, 200, 300 (default) or 600"},
        {"pcx", ".pcx", "/FZ", 100, "PCX, 24-bit colour, at DPI (100)"},
        {"hpgl2", ".hpgl2 .hp2", "/F0", 600, "HP-GL/2 in dots of DPI (600)"},
        {"hpgl", ".hpgl .hgl", "/F8", 1016, "HP-GL on a grid of 1/DPI inch (1016)"},
    };
    return formats;
}

const OutputFormat* FormatNamed(std::string_view name)
{
    const std::string wanted = Lower(std::string(name));
    for (const OutputFormat& f : OutputFormats())
        if (f.name == wanted)
            return &f;
    return nullptr;
}

const OutputFormat* FormatOfFile(const std::string& path)
{
    const std::string lower = Lower(path);
    for (const OutputFormat& f : OutputFormats()) {
        // Each ending is compared with its dot, which keeps "a.eps" from matching ".ps". Something
        // must stand before it, so a file called just ".png" chooses no format. "plot.HP2" matches
        // the second ending of hpgl2.
        std::istringstream endings{std::string(f.endings)};
        for (std::string ending; endings >> ending;)
            if (lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
                return &f;
    }
    return nullptr;
}

std::vector<int> AppendPages(Picture& into, Picture&& more)
{
    // Each pen of `more` that draws goes on as a pen of `into` with the same colour for the
    // same pen of the file: its own number when that is free or already the same, else a free
    // one. Only when every pen is taken does it draw in the pen of its number as it is.
    std::array<bool, PenCount> used{}, drawn{};
    // A pen counts as used when a primitive draws with it, whether or not the file set its colour.
    for (const Page& page : into.pages)
        for (const Primitive& prim : page.primitives)
            used[prim.pen] = true;
    for (const Page& page : more.pages)
        for (const Primitive& prim : page.primitives)
            drawn[prim.pen] = true;
    FilePens& to = into.pens;
    const FilePens& from = more.pens;
    // Pen p of `into` matches pen q of `more` when both have a colour set or neither has, set
    // colours are equal, and both stand for the same pen of the file. Unset colours are not
    // compared.
    auto same = [&](int p, int q) {
        return to.colourSet[std::size_t(p)] == from.colourSet[std::size_t(q)] &&
               (!from.colourSet[std::size_t(q)] || to.colour[std::size_t(p)] == from.colour[std::size_t(q)]) &&
               to.filePen[std::size_t(p)] == from.filePen[std::size_t(q)];
    };
    // A pen that has a colour set is not free even if nothing draws with it, because taking it
    // would overwrite that colour.
    auto free = [&](int p) { return !used[std::size_t(p)] && !to.colourSet[std::size_t(p)]; };
    std::array<std::uint8_t, PenCount> penInto{};
    std::vector<int> differing;
    for (int q = 0; q < PenCount; ++q) {
        // The table starts as the identity, so pens that do not draw, and those that find no
        // place, keep their numbers.
        penInto[std::size_t(q)] = std::uint8_t(q);
        if (!drawn[std::size_t(q)])
            continue;
        int p = -1;
        if (same(q, q) || free(q))
            p = q;
        // Finds a pen that an earlier file was already moved to. If the first file's pen 1 is red
        // and the second's is blue, the blue one moves to a free number; a third file with the
        // same blue pen 1 is sent there too, instead of using up another pen.
        for (int c = 1; p < 0 && c < PenCount; ++c)
            if (same(c, q))
                p = c;
        // Free pens are taken from the top down, which leaves the low numbers for pens of `more`
        // still to come that could keep their own. Pen 0 is never given out as a substitute.
        for (int c = PenCount - 1; p < 0 && c > 0; --c)
            if (free(c))
                p = c;
        if (p < 0) {
            differing.push_back(from.filePen[std::size_t(q)]);
            continue;
        }
        to.colourSet[std::size_t(p)] = from.colourSet[std::size_t(q)];
        to.colour[std::size_t(p)] = from.colour[std::size_t(q)];
        to.filePen[std::size_t(p)] = from.filePen[std::size_t(q)];
        // Marked at once, so that a later pen of the same file cannot take this number as free and
        // overwrite its colour.
        used[std::size_t(p)] = true;
        penInto[std::size_t(q)] = std::uint8_t(p);
    }
    for (Page& page : more.pages) {
        // Pages are renumbered only when the table is complete, in one pass. Changing one pen at a
        // time could move a primitive again: with 1 going to 5 and 5 to 7, pen 1 would end up as
        // 7.
        page.primitives.MapPens(penInto);
        into.pages.push_back(std::move(page));
    }
    return differing;
}

std::string UsageText()
{
    std::string text =
        "Usage: rastrexw [options] FILE...\n"
        "       rastrexw /pFILE [SWITCHES]\n"
        "Converts HP-GL and HP-GL/2 plot files. Without -o and -m the picture is shown in a window.\n"
        "FILE \"-\" is standard input; several files are one plot of their pages in turn.\n"
        "\n"
        "  -o, --output FILE    write FILE (\"-\": standard output) in the format its ending names\n"
        "  -m, --format FORMAT  the output's format; without -o each FILE is written beside itself,\n"
        "                       named after it (a.plt -> a.png), standard input to standard output\n"
        "  -d, --dpi N          resolution of the raster formats and grid of the vector ones\n"
        "      --page N         only page N of each plot file\n"
        "      --switches TEXT  switches as Varko writes them, e.g. \"/CORB/WAC/IW\"; beginning with a\n"
        "                       device (\"/FT/DW\") and without -o and -m, the device's own output\n"
        "      --fit WxH        a raster at most W x H pixels: the resolution that fits the page\n"
        "      --info           the plot's pages and the page's size on standard error, as\n"
        "                       \"rastrexw: info: pages 3, page 1 420 x 297 mm\"\n"
        "  -q, --quiet          no warnings, errors only\n"
        "  --                   the end of the options: what follows are files\n"
        "  -h, --help           this text\n"
        "      --version        the version\n"
        "\n"
        "Formats (-m, and the endings of the output that choose them):\n";
    for (const OutputFormat& f : OutputFormats()) {
        std::string line = "  " + std::string(f.name);
        // Padding to fixed widths lines up the columns: endings start at column 9 and descriptions
        // at 23. resize also shortens, so a new format's name can have at most 7 characters and
        // its endings 14, less if a gap is to remain.
        line.resize(9, ' ');
        line += std::string(f.endings);
        line.resize(23, ' ');
        text += line + std::string(f.description) + "\n";
    }
    text += "\n"
            "In the second form the plot file follows /p directly and the switches are one argument,\n"
            "beginning with the device: /FV... display, /FW% default printer, /FS PostScript, /FY EPS,\n"
            "/F0... HP-GL/2, /F8 HP-GL, /FL... and /FI... PCL raster, /FZ PCX, and the dot-matrix and\n"
            "ink-jet printers of the device menu.\n";
    return text;
}

int RunStandalone(const std::vector<std::string>& args, const UiHooks& hooks, std::ostream& err)
{
    Report report(err);
    // Help is looked for before the options are checked, so it is shown even beside a faulty
    // option or without a file. It goes to standard output, being the result asked for. After "--"
    // the same text is a file name.
    for (const std::string& a : args) {
        if (a == "--")
            break;
        if (a == "--help" || a == "-h") {
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        }
    }
    Options o;
    if (const int status = ReadOptions(args, o, report))
        return status;
    report.SetQuiet(o.quiet);
    const OutputFormat* format = o.format;
    // The ending is consulted only without -m and for a real file. When it names no format, a
    // device in the switches still settles what to write, so "-o out.prn" with "/FS" goes on with
    // a null format.
    if (!format && !o.output.empty() && o.output != "-") {
        format = FormatOfFile(o.output);
        if (!format && o.switchText.rfind("/F", 0) != 0)
            return report.Fail("the ending of " + o.output + " names no format; give one with -m (see rastrexw --help)",
                               UsageError);
    }
    Switches s;
    if (const int status = SwitchesFor(o, format, s, report))
        return status;
    // Without a format, a device other than the display means that the device's own output is
    // wanted; the display family means a window, which cannot go to standard output.
    const bool ownDevice = !format && s.device.family != DeviceFamily::Display;
    if (o.output == "-" && !format && !ownDevice)
        return report.Fail("standard output needs a format: give one with -m", UsageError);

    // One file for each plot file, named after it.
    if (format && o.output.empty()) {
        // One bad file does not stop the others; the status remembers that something failed, and a
        // later success does not clear it.
        int status = 0;
        for (const std::string& file : o.files) {
            // A new picture for each file, so pages and pens do not carry over from one conversion
            // to the next.
            Picture picture;
            if (const std::string error = ReadAll({file}, s, picture, report, o.files.size() > 1); !error.empty()) {
                status = report.Fail(error);
                continue;
            }
            if (Emit(picture, s, format, o, file == "-" ? "-" : NamedAfter(file, *format), hooks, report) != 0)
                status = Failure;
        }
        return status;
    }
    const bool among = o.files.size() > 1;
    // Titles the job: three files starting with a.plt give "a.plt and 2 more". The conditional
    // yields a temporary string, whose life the reference extends to the end of the function.
    const std::string& name = !among ? o.files[0] : o.files[0] + " and " + std::to_string(o.files.size() - 1) + " more";
    if (!ownDevice && o.output.empty()) {
        if (!hooks.display)
            return report.Fail("this build has no display; use -o");
        // The window is up while the files are read.
        const std::string error = hooks.display(
            [&](Picture& picture, const ReadProgress& progress) {
                return ReadAll(o.files, s, picture, report, among, progress);
            },
            s, name);
        return error.empty() ? 0 : report.Fail(error);
    }
    Picture picture;
    if (const std::string error = ReadAll(o.files, s, picture, report, among); !error.empty())
        return report.Fail(error);
    // The page shown (the one --page names, else the first): its size, and the resolution that
    // fits it into --fit's pixels.
    const std::size_t shown = s.page > 0 && std::size_t(s.page) <= picture.pages.size() ? std::size_t(s.page - 1) : 0;
    // A picture without pages gets default bounds, so pages[0] is not touched.
    const Bounds& extent = picture.pages.empty() ? Bounds{} : picture.pages[shown].bounds;
    if (o.info)
        err << "rastrexw: info: pages " << picture.pages.size() << ", page " << shown + 1 << " "
            << std::lround(extent.Width() / UnitsPerMm) << " x " << std::lround(extent.Height() / UnitsPerMm) << " mm\n";
    // For a page of 10 by 5 inches and 800 x 600 pixels the limits are 80 and 120 dpi; the
    // smaller, times 0.97, gives 77.6, which makes about 776 x 388 pixels. The result replaces a
    // resolution given with -d. The floor of one unit prevents a division by zero when the extent
    // has no width or no height.
    if (o.fitWidth > 0 && !extent.Empty()) {
        const double inchesWide = std::max(extent.Width(), 1.0f) / UnitsPerInch;
        const double inchesHigh = std::max(extent.Height(), 1.0f) / UnitsPerInch;
        // A little under the exact fit: the picture's border and rounding make a few pixels more.
        o.dpi = std::clamp(0.97 * std::min(o.fitWidth / inchesWide, o.fitHeight / inchesHigh), 1.0, 10000.0);
    }
    // With no format, Emit writes the switches' own device to this path.
    if (!o.output.empty())
        return Emit(picture, s, format, o, o.output, hooks, report);
    // Only a device's own output without -o gets this far, as the window and the per-file
    // conversions have returned. The default printer goes through the print hook; the other
    // supported devices fall through to WriteToDestination, whose result becomes the exit status.
    if (ownDevice) {
        if (s.device.family == DeviceFamily::Unsupported)
            return report.Fail("device " + s.device.base + " is not supported");
        if (s.device.family == DeviceFamily::DefaultPrinter) {
            if (!hooks.print)
                return report.Fail("this build cannot print");
            const std::string error = hooks.print(picture, s, name);
            return error.empty() ? 0 : report.Fail(error);
        }
    }
    return WriteToDestination(picture, s, name, report);
}

} // namespace rastrex
