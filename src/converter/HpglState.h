#pragma once

// What the reader knows while it reads: the plotter's state (where the pen is, the frame of
// coordinates, the line, the labels, the polygon buffer) and the picture being built. The
// commands change it through the handlers of their family (HpglVectors.cpp, HpglLabels.cpp,
// HpglConfig.cpp); HpglPage.cpp puts strokes and fills onto the page; HpglReader.cpp holds the
// table of commands and hands each one its parameters.

#include "converter/HpglReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rastrex::hpgl {

constexpr double Limit = 1073741824.0; // 2^30, the largest coordinate HP-GL/2 knows

inline double Clamp(double v)
{
    if (!(v == v))
        return 0;
    return std::clamp(v, -Limit, Limit);
}

constexpr int Mnemonic(char a, char b)
{
    return (a << 8) | b;
}

// The default palette of HP-GL/2: white, black, red, green, yellow, blue, magenta, cyan.
Rgb DefaultPenColour(int pen);

enum class Seg { Move, Draw };

// A ring of a fill or an outline, plotter units. FP fills every ring closed; EP draws the edge
// back to the start only of a ring that was closed with the pen down.
struct Ring {
    std::vector<PointF> points;
    bool closed = true;
};

// The soft-clip window (IW), plotter units.
struct Window {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Plotter units and user units, and how they turn into the picture's coordinates.
struct Frame {
    double p1x = 0, p1y = 0, p2x = 10000, p2y = 7500;
    bool scaling = false;
    double sxFactor = 1, sxOffset = 0, syFactor = 1, syOffset = 0; // user = plotter * f + o
    double scParams[4] = {0, 1, 0, 1};
    int scType = 0;
    double scLeft = 50, scBottom = 50;
    int rotation = 0;

    void UpdateScaling();
    // Unscaled, as most files are, without the division (x / 1 is x).
    double ToPlotterX(double ux) const { return Clamp(sxFactor == 1 ? ux - sxOffset : (ux - sxOffset) / sxFactor); }
    double ToPlotterY(double uy) const { return Clamp(syFactor == 1 ? uy - syOffset : (uy - syOffset) / syFactor); }
    double ToUserX(double px) const { return px * sxFactor + sxOffset; }
    double ToUserY(double py) const { return py * syFactor + syOffset; }
    // A length in user units along x, in plotter units.
    double UserLengthX(double l) const { return l / std::fabs(sxFactor); }
    double UserLengthY(double l) const { return l / std::fabs(syFactor); }
    double Diagonal() const { return std::hypot(p2x - p1x, p2y - p1y); }
};

// The line the pen draws: its pen, width and line type, and how far into its pattern it is.
struct Line {
    int pen = 1;
    std::vector<double> penWidth = std::vector<double>(PenCount, -1); // mm
    bool widthRelative = false;
    int type = 0;
    // What LT; put aside for LT99: the line type, its pattern, how far into it the line had got
    // and where the pen was.
    struct Saved {
        int type = 0;
        bool dots = false;
        bool adaptive = false;
        double length = 4;
        bool mm = false;
        double travel = 0; // of the pattern, for the next line
        double x = 0, y = 0;
    };
    std::optional<Saved> saved;
    bool dotsOnly = false;    // LT0: a dot at each point the pen is put down or sent to
    bool adaptive = false;    // a negative line type: each line holds whole patterns
    double vectorLength = 0;  // plotter units: the line being drawn, before the window cuts it
    bool dottedHere = false;  // the dot at the pen's position is drawn
    double patternLength = 4; // % of the diagonal, or mm
    bool patternMm = false;
    // Plotter units drawn of the current dash pattern: a plotter carries the unused part of a
    // pattern over to the next line, also after the pen was lifted; the commands that change
    // the line or the coordinates start it afresh.
    double dashTravel = 0;
    // LA: the ends and corners of strokes.
    LineCap cap = LineCap::Default;
    LineJoin join = LineJoin::Default;
    double miterLimit = 5;
    // UL: the patterns of line types 1 to 8 as on and off parts of the whole; empty: the type's own.
    std::array<std::vector<double>, 9> userPatterns;
    std::uint32_t userGeneration = 0; // changes with every UL
};

// The file's palette: NP's number of pens and the colours PC gave them, and which pens of the
// picture they draw with.
struct Palette {
    int size = 8; // pens 0 to size - 1; a pen beyond takes the colour of one within
    std::array<Rgb, PenCount> colour{};
    std::array<bool, PenCount> set{};
    std::array<std::int16_t, PenCount> owner; // the file's pen a pen of the picture stands for, -1: none yet
    std::uint32_t generation = 0;             // changes with every PC and NP
    double black[3] = {0, 0, 0}, white[3] = {255, 255, 255}; // CR: what PC's numbers reach from and to
    Palette() { owner.fill(-1); }

    // The pen within the palette whose colour a pen takes.
    int Within(int pen) const { return pen < size || size < 2 ? pen : (pen - 1) % (size - 1) + 1; }
    Rgb Colour(int pen) const;
    bool Set(int pen) const { return set[std::size_t(pen)] || set[std::size_t(Within(pen))]; }
};

struct FillStyle {
    FillType type = FillType::Solid;
    double spacing = 0; // plotter units, 0: 1% of the diagonal
    double angle = 0;
    double shadePercent = 100;
};

// The character sets the stroke font draws: a label's bytes 32 to 126 are ASCII in each;
// Roman-8 and ISO 8859-1 give the bytes from 160 their own characters, and Roman-8's
// extensions (HP-GL's set 7) give the bytes 33 to 126 the characters of Roman-8's 161 to 254.
enum class SymbolSet : std::uint8_t { Roman8, Roman8Extensions, Latin1, Ascii };

struct Labels {
    double charWidth = 0.19 * 400, charHeight = 0.27 * 400; // plotter units
    bool charRelative = false;
    double charRelW = 0.75, charRelH = 1.5;
    double dirX = 1, dirY = 0;
    bool dirRelative = false;
    double slant = 0;
    int origin = 1;
    double extraSpace = 0, extraLine = 0;
    double startX = 0, startY = 0; // where a carriage return goes
    double tickPlus = 0.5, tickMinus = 0.5;
    unsigned char terminator = 3;
    bool terminatorPrinted = false; // DT's mode 0: printed, or carried out if a control code
    std::string buffered;           // BL's label, for PB
    int symbol = 0; // SM: the character drawn at each point, 0 for none
    int path = 0;              // DV: quarter turns clockwise from the characters' direction
    bool reverseLines = false; // DV: lines follow the other way
    SymbolSet standard = SymbolSet::Roman8, alternate = SymbolSet::Roman8;
    bool alternateSelected = false; // SA, or SO in a label; SS or SI go back
};

// The reader's whole state; one per file.
struct State {
    explicit State(const ReaderOptions& o);

    ReaderOptions options;
    double grid; // plotter units between the points a picture may hold
    ReadStats stats;
    Picture picture;
    std::string error;
    bool stopped = false;

    // The command being read and its parameters.
    int command = 0;
    std::vector<double> params;
    std::string text; // of a label
    std::size_t N() const { return params.size(); }
    double P(std::size_t i) const { return params[i]; }

    // The pen.
    double penX = 0, penY = 0; // current position, plotter units
    bool penDown = false;
    bool absolute = true;
    Frame frame;
    Line line;
    Palette palette;
    FillStyle fill;
    Labels labels;
    double chordFile = -1;
    bool chordDeviation = false; // CT1: the chord of an arc is given as its distance from the arc
    // The window that cuts what is drawn: IW's soft-clip window within PS's hard-clip limits,
    // in the plotter units of the pen's position (before RO turns them), so that the window
    // turns with the drawing as P1 and P2 do.
    bool clipping = false;
    Window window;
    std::optional<Window> softClip, hardClip;
    void ApplyWindow();
    // The polygon buffer: rings in plotter units (before rotation).
    bool polygonMode = false;
    std::vector<Ring> polygon;
    bool inLabel = false; // labels and symbols are drawn solid, in the enhanced font's width

    // The page being built.
    int pageIndex = 0; // 0-based page being read
    Page current;
    std::size_t totalPoints = 0;
    bool pageDrawn = false; // something was drawn on this page, kept or not
    bool currentStrokeOpen = false;

    bool Recording() const { return options.page == 0 || options.page == pageIndex + 1; }
    void Malformed() { ++stats.malformed; }
    void NotDrawn(); // the command is understood, and what it asks is not drawn
    void Fail(const std::string& why);

    // HpglConfig.cpp
    // The pen of the picture that the current pen draws with; -1 when it leaves no ink (pen 0
    // that PC gave no colour).
    int InkPen();
    void EndPalette(); // the colours of the pens that never drew, for the picture
    void Defaults();
    void Initialise();
    // The angle of an arc's chords, in degrees: the one given (or under CT1, the one of the
    // deviation given for the radius), else the default, kept within the options' bounds.
    double ChordAngle(double given, double radius) const;

    // HpglPage.cpp: strokes and fills onto the page, cut by the soft-clip window.
    // In the header: they are on the way of every point.
    PointF Emit(double x, double y) const
    {
        if (frame.rotation == 0 && grid == 1.0)
            return {float(Clamp(x)), float(Clamp(y))};
        return EmitTurned(x, y);
    }
    PointF EmitTurned(double x, double y) const;
    bool Room(std::size_t more) { return totalPoints + more <= options.maxPoints || NoRoom(); }
    bool NoRoom(); // says the picture is too large; false
    double CurrentWidthMm() const;
    int StrokeType() const { return inLabel ? 0 : line.type; }
    double PatternLengthMm() const;
    void EndStroke()
    {
        currentStrokeOpen = false;
        line.dottedHere = false;
    }
    void MoveTo(double x, double y);
    void DrawTo(double x, double y);
    void Segment(Seg kind, double x, double y);
    // The pairs of PA, PD and PU in their common case, which nearly every point of a large
    // file takes: absolute, unscaled and unturned whole numbers, the pen up or drawing a solid
    // line that nothing cuts, in ink whose pen is known. BeginPlainPairs says whether the
    // command begun is such a one; then PlainPair does what Pair would. What that depends on
    // only other commands change, so it is found once for the pen up and once for the pen
    // down, and forgotten as any other command begins.
    bool BeginPlainPairs() { return (penDown ? plainDown_ : plainUp_) || FindPlainPairs(); }
    void ForgetPlainPairs() { plainUp_ = plainDown_ = false; }
    void PlainPair(double x, double y)
    {
        if (penDown) {
            pageDrawn = true;
            if (!currentStrokeOpen) {
                PlainStroke(x, y);
            } else {
                const PointF to{float(x), float(y)};
                const PointF last = current.points.Last();
                if ((last.x != to.x || last.y != to.y) && Room(1))
                    StrokeTo(to);
            }
        } else {
            EndStroke();
        }
        penX = x;
        penY = y;
    }
    void AddFill(const std::vector<Ring>& rings, bool evenOdd);
    void AddOutline(const std::vector<Ring>& rings);
    void NewPage();

    // HpglVectors.cpp
    void Pair(double x, double y);
    void EncodedChar(unsigned char c); // PE's characters up to its ';'
    void EndEncoded();                 // ESC or the end of the file inside PE
    void BeginEncoded();
    struct Encoded {
        bool sevenBit = false;
        std::uint64_t value = 0;
        std::uint64_t mult = 1;
        int flag = 0; // 0 none, ':' pen, '>' fraction bits, '=' absolute
        bool absolute = false;
        bool penUp = false;
        int fracBits = 0;
        bool haveX = false;
        double x = 0;
        bool overflow = false;
    } encoded;

    // HpglLabels.cpp
    void DrawLabel(const std::string& text);
    void DrawSymbol();
    void CharSize(double& w, double& h) const;
    void Direction(double& ux, double& uy) const;
    // How the characters of a label lie: their size, their direction and upright, the path
    // they follow (DV) and where a line feed goes.
    struct TextAxes {
        double w = 0, h = 0;
        double ux = 1, uy = 0;   // the characters' baseline, a unit vector (DI, DR)
        double dx = 1, dy = 0;   // the text path, a unit vector
        double step = 0;         // from one character to the next along the path
        double gap = 0;          // of the last step, which the length of a line leaves out
        double upx = 0, upy = 1; // against a line feed, a unit vector
        double lineStep = 0;     // one line feed
    };
    TextAxes Axes() const;

private:
    // The page's pattern of each line type UL set, for the page and the UL they were made for.
    struct PagePattern {
        int page = -1;
        std::uint32_t generation = 0;
        std::uint16_t index = 0;
    };
    std::array<PagePattern, 9> pagePatterns_;
    std::uint16_t UserPattern(int type);
    int inkPen_ = -1; // InkPen() for the pen and palette generation below
    int inkPenOf_ = -1;
    std::uint32_t inkGeneration_ = 0;
    // A new stroke `width` mm wide from `from`, and the open stroke on to `to`, on the page.
    void OpenStroke(Primitive p, float width, PointF from);
    void StrokeTo(PointF to)
    {
        current.primitives.SetLastFirst(current.points.Add(to));
        current.bounds.Add(to);
        ++totalPoints;
    }
    bool PlainPairs() const;
    bool FindPlainPairs();
    void PlainStroke(double x, double y);
    bool plainUp_ = false, plainDown_ = false; // BeginPlainPairs found the pen up, or down, plain
    Primitive plainStroke_;                    // for the pen down: its strokes
    float plainWidth_ = -1;
    void DotsTo(double x, double y);
    void DrawClipped(double x, double y, double from);
    void AddSegment(double fx, double fy, double tx, double ty, double dashFrom);
    double LineAlong(const TextAxes& a, const std::string& text, std::size_t from, bool skipLineFeeds) const;
    void DrawText(const std::string& text, double& x, double& y, std::optional<double> firstAlong);
    void EncodedNumber(std::int64_t raw);
};

} // namespace rastrex::hpgl
