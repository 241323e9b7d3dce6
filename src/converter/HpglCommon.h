#pragma once

// What the HP-GL/2 and HP-GL writers share: the walk over the sheets in pen selections, pen-up
// and pen-down moves and line types, and the strokes drawn as their dashes where the dialect has
// no line type for them. Each dialect says what it writes differently (Hpgl2Writer.cpp,
// HpglWriter.cpp).

#include "converter/Writers.h"

#include <cmath>
#include <string>
#include <vector>

namespace rastrex {

class HpglSheets {
public:
    HpglSheets(const Style& style, double dpi, Output& out) : style_(style), dpi_(dpi), out_(out) {}
    virtual ~HpglSheets() = default;

    // Writes every sheet between the dialect's start and end; an error text, empty on success.
    std::string Write(const std::vector<Sheet>& sheets);

protected:
    // Before the first sheet, and after the last.
    virtual std::string Start(const std::vector<Sheet>& sheets) = 0;
    virtual std::string End() = 0;
    // A point of the sheet in the dialect's coordinates, from dots of the grid.
    virtual std::string Coordinates(double xDots, double yDots) const = 0;
    // A sheet begins: the pen and what was set with it are the device's own again.
    virtual void BeginSheet() {}
    // After a pen is selected (`newPen`) or kept: the dialect's width and ends for the primitive.
    virtual void PenDetails(const Primitive& prim, const PrimParams& params, bool newPen)
    {
        (void)prim, (void)params, (void)newPen;
    }
    // Whether the dialect has a line type for a pattern of `type` `lengthMm` long (else the
    // stroke is drawn as its dashes), and the command of the nearest one it has.
    virtual bool HasLineType(int type, double lengthMm) const = 0;
    virtual std::string LineType(int type, double lengthMm) const = 0;
    // Written once before the first line type.
    virtual std::string BeforeLineTypes() const { return {}; }
    virtual void Fill(const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams& params,
                      double pageH) = 0;

    std::string Coord(Point p, double pageH) const
    {
        return Coordinates(std::round(p.x * dpi_), std::round((pageH - p.y) * dpi_));
    }
    // The line type in force, written when it changes; empty: solid.
    void SetLineType(std::string wanted);
    void Polyline(const std::vector<Point>& pts, double pageH);
    void Flush();

    const Style& style_;
    const double dpi_;
    std::string text_;
    const Page* page_ = nullptr; // of the sheet being written

private:
    void Stroke(const Sheet& sheet, const std::vector<Point>& pts, const Primitive& prim, const PrimParams& params);

    Output& out_;
    bool ok_ = true;
    std::string lineType_; // kept over PG
    bool lineTypesBegun_ = false;
    int pen_ = -1;
};

} // namespace rastrex
