/*
 * Turns sheets into HP-GL/2 by supplying the dialect's commands to the shared walk in HpglSheets.
 * Write calls Start once, BeginSheet for each sheet, PenDetails ahead of each stroke or fill, and
 * End last. PenDetails and Fill append to the base class's text_ buffer; the width and line
 * attributes last written are remembered, so that unchanged ones are not repeated.
 */
#include "converter/HpglCommon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rastrex {
namespace {

// HP-GL/2 in dots of the device: coordinates scaled by SC, the pens' colours and widths, LA's
// ends and corners, polygon fills; the printers' form wrapped in PCL.
class Hpgl2Sheets : public HpglSheets {
public:
    Hpgl2Sheets(const Style& style, const RenderOptions& s, double dpi, Output& out)
        : HpglSheets(style, dpi, out), options_(s), pcl_(s.device.base.rfind("/F0-", 0) == 0)
    {
    }

private:
    std::string Start(const std::vector<Sheet>& sheets) override
    {
        std::string text;
        if (pcl_) {
            // The literal is split because in \x1bE the E would be read as another hex digit of
            // the escape.
            text += "\x1b" "E";
            if (options_.hardwareCopies && options_.copies > 1)
                text += "\x1b&l" + std::to_string(options_.copies) + "X";
            text += "\x1b%0B";
        }
        // Plotter units are 1/1016 inch; the coordinates are written in dots of the device.
        const double unitsPerDot = UnitsPerInch / dpi_;
        // Scaling type 2 takes plotter units per user unit: at 600 dpi the factor is 1016 / 600,
        // about 1.693, and one step is one dot.
        text += "IN;SC0," + Num(unitsPerDot) + ",0," + Num(unitsPerDot) + ",2;";
        // The pens used, with their colours and widths.
        std::array<bool, PenCount> used{};
        for (const Sheet& sh : sheets)
            for (const Primitive& p : sh.page->primitives)
                used[p.pen] = true;
        int highest = 1;
        for (int p = 0; p < PenCount; ++p)
            if (used[p])
                highest = p;
        // Pens count from 0, so a highest pen of 5 needs NP6.
        text += "NP" + std::to_string(std::max(2, highest + 1)) + ";";
        for (int p = 1; p < PenCount; ++p)
            if (used[p]) {
                const Rgb c = Shown(style_.pens[p].colour, style_);
                text += "PC" + std::to_string(p) + "," + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                        std::to_string(c.b) + ";";
            }
        return text;
    }

    // Write puts PG only between sheets, so the last page is ended here.
    std::string End() override { return pcl_ ? "PU;SP0;PG;\x1b%0A\x1b" "E" : "PU;SP0;PG;"; }

    std::string Coordinates(double x, double y) const override { return Num(x) + "," + Num(y); }

    // The width needs no reset here: Write forgets the pen at each sheet, so the first primitive
    // counts as a new pen and its PW is written again.
    void BeginSheet() override { ends_.clear(); }

    void PenDetails(const Primitive& prim, const PrimParams& params, bool newPen) override
    {
        if (newPen)
            width_ = -1;
        const double w = StrokeWidthMm(*page_, prim, style_);
        if (w != width_) {
            text_ += "PW" + Num(w) + ";";
            width_ = w;
        }
        // The ends and corners LA asked for, and round ones again after them.
        if (prim.kind == PrimKind::Stroke &&
            (prim.Cap() != LineCap::Default || prim.Join() != LineJoin::Default || !ends_.empty())) {
            const LineCap cap = CapOf(prim);
            const LineJoin join = JoinOf(prim);
            // Butt ends with mitered corners and a limit of 5 give LA1,1,2,2,3,5. The limit is
            // left out for other corners, so a change of it there writes nothing.
            std::string wanted = std::string("LA1,") + (cap == LineCap::Butt ? "1" : cap == LineCap::Square ? "2" : "4") +
                                 ",2," + (join == LineJoin::Miter ? "2" : join == LineJoin::Bevel ? "5" : "4") +
                                 (join == LineJoin::Miter ? ",3," + Num(params.MiterLimit()) : "") + ";";
            if (wanted != ends_) {
                text_ += wanted;
                ends_ = std::move(wanted);
            }
        }
    }

    // Line types 1 to 8, lengths in mm.
    bool HasLineType(int, double) const override { return true; }
    std::string LineType(int type, double lengthMm) const override
    {
        return "LT" + std::to_string(type) + "," + Num(lengthMm) + ",1;";
    }

    void Fill(const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams& params,
              double pageH) override
    {
        // A pen shade of 0.5 with a shaded fill whose param1 is 40 gives 20, written as FT10,20;
        // 100 becomes the solid FT1.
        const int shade = int(std::lround(100 * std::clamp(style_.pens[prim.pen].shade *
                                                               (prim.fill == FillType::Shade ? params.param1 / 100.0 : 1.0),
                                                           0.0, 1.0)));
        text_ += shade >= 100 ? "FT1;" : "FT10," + std::to_string(shade) + ";";
        // The pen's place when PM0 opens the polygon is its first point, so the move comes before
        // it; there must be a first ring with a point.
        text_ += "PU" + Coord(rings[0][0], pageH) + ";PM0;";
        for (std::size_t r = 0; r < rings.size(); ++r) {
            if (r > 0)
                text_ += "PU" + Coord(rings[r][0], pageH) + ";";
            text_ += "PD";
            for (std::size_t i = 1; i < rings[r].size(); ++i) {
                if (i > 1)
                    text_ += ',';
                text_ += Coord(rings[r][i], pageH);
            }
            (text_ += ',') += Coord(rings[r][0], pageH);
            text_ += ";PU;";
            // PM1 closes a ring and keeps the polygon open for the next; PM2 ends it, so that FP
            // fills all the rings together.
            text_ += r + 1 < rings.size() ? "PM1;" : "PM2;";
        }
        text_ += prim.EvenOdd() ? "FP0;" : "FP1;";
    }

    const RenderOptions& options_;
    const bool pcl_; // the printers' form, inside PCL
    double width_ = -1;
    std::string ends_; // LA as last written; empty: never written, the device's own
};

} // namespace

std::string WriteHpgl2(const std::vector<Sheet>& sheets, const Style& style, const RenderOptions& s, Output& out)
{
    Hpgl2Sheets writer(style, s, s.device.dpiX > 0 ? s.device.dpiX : 600, out);
    return writer.Write(sheets);
}

} // namespace rastrex
