#pragma once

// Reads HP-GL and HP-GL/2 into a Picture. The reader is fed the file in pieces of any size and
// keeps no more of it than one number or one label, so a file of any length is read in
// bounded memory; only the picture itself grows, and it has a limit of its own. Commands it
// does not know and commands whose parameters make no sense are skipped and counted; PCL and
// plotter escape sequences around or inside the HP-GL are skipped.

#include "converter/Picture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rastrex {

struct ReaderOptions {
    int page = 0; // 0: every page of the file; n: page n alone
    // Chord angles of circles and arcs, in degrees: the file's own angle, or the default
    // where it gives none, kept between the minimum and the maximum.
    double chordDefault = 10;
    double chordMin = 5;
    double chordMax = 180;
    double internalDpi = UnitsPerInch; // every point lies on a grid of 1/internalDpi inch
    std::size_t maxPoints = 40'000'000; // a picture of more points is refused
    std::size_t maxLabel = 65536;       // characters of one label; the rest is skipped
    bool boldLabels = false;            // labels drawn 1.75 times as wide (the enhanced font)
    bool ignoreFilePens = false;        // the file's pen colours and widths (PC, PW) are not used
    // The file's size, when known: room for its points is taken at once, so that the
    // picture never needs the old and the new copy of its arrays while it grows.
    std::size_t sizeHint = 0;
};

struct ReadStats {
    std::uint64_t unknown = 0;
    std::uint64_t malformed = 0;
    std::map<std::string, std::uint64_t> unknownNames; // the first few dozen kinds
    // Commands understood whose picture is not drawn as they ask (a character set the font
    // does not hold, a raster pattern), by name.
    std::uint64_t notDrawn = 0;
    std::map<std::string, std::uint64_t> notDrawnNames;
    bool dataPastEnd = false; // the data a PCL command announced ran past the end of the file

    // One line for stderr, or empty when nothing was skipped or left undrawn.
    std::string Summary() const;
};

struct ReadResult {
    Picture picture;
    ReadStats stats;
    std::string error; // empty when the file held a picture
};

class HpglReader {
public:
    explicit HpglReader(ReaderOptions options = {});
    ~HpglReader();
    HpglReader(const HpglReader&) = delete;
    HpglReader& operator=(const HpglReader&) = delete;

    void Feed(const char* data, std::size_t size);
    // Ends the file: a command still open is carried out, the page chosen is checked.
    ReadResult Finish();

private:
    struct Reading; // the state, the table's dispatcher and the lexer
    std::unique_ptr<Reading> reading_;
};

// How far a reading has come: `done` bytes of `total` (0 when it is not known: standard
// input). Returns false when the reading is to stop.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

ReadResult ReadPlotBytes(std::string_view bytes, const ReaderOptions& options = {});
// Reads the file ("-": standard input) in pieces; a file that cannot be opened or read is an
// error of its own. With a `progress`, it is told after each piece; when it asks to stop, the
// result holds an error and nothing else.
ReadResult ReadPlotFile(const std::string& path, const ReaderOptions& options = {}, const ReadProgress& progress = {});

// The size of a plot file in bytes; 0 for standard input or a file that cannot be asked.
std::uint64_t PlotInputSize(const std::string& path);

} // namespace rastrex
