#include "converter/HpglCommon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rastrex {

namespace {

// Horizontal lines that fill the rings (even-odd), for plotters without a fill command.
std::vector<std::pair<Point, Point>> ScanFill(const std::vector<std::vector<Point>>& rings, double step)
{
    std::vector<std::pair<Point, Point>> lines;
    double top = 1e300, bottom = -1e300;
    for (const auto& r : rings)
        for (const Point& p : r)
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    if (!(bottom > top) || step <= 0)
        return lines;
    const int count = int(std::min(100000.0, (bottom - top) / step));
    std::vector<double> xs;
    for (int i = 0; i <= count; ++i) {
        const double y = top + (i + 0.5) * step;
        xs.clear();
        for (const auto& r : rings)
            for (std::size_t k = 0; k < r.size(); ++k) {
                const Point a = r[k], b = r[(k + 1) % r.size()];
                if ((a.y <= y) != (b.y <= y))
                    xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
            lines.push_back({Point{xs[k], y}, Point{xs[k + 1], y}});
    }
    return lines;
}

// HP-GL in plotter units on the grid of the device: one pen width, line types 1 to 6 whose
// lengths are parts of the P1-P2 diagonal, fills drawn as strokes.
class HpglOneSheets : public HpglSheets {
public:
    HpglOneSheets(const Style& style, double dpi, Output& out) : HpglSheets(style, dpi, out) {}

private:
    // HP-GL gives a pattern's length in parts of the P1-P2 diagonal, so the first line type
    // sets P1 and P2 (coordinates are not scaled by them).
    static constexpr double P2X = 10000, P2Y = 7500;
    static constexpr int HighestLineType = 6;

    std::string Start(const std::vector<Sheet>&) override { return "IN;"; }
    std::string End() override { return "PU;SP0;"; }

    std::string Coordinates(double x, double y) const override
    {
        const double unitsPerDot = UnitsPerInch / dpi_;
        return Num(x * unitsPerDot) + "," + Num(y * unitsPerDot);
    }

    double MmPerPercent() const { return std::hypot(P2X, P2Y) / UnitsPerMm / 100; }
    bool HasLineType(int type, double lengthMm) const override
    {
        return type <= HighestLineType && lengthMm <= 100 * MmPerPercent();
    }
    std::string LineType(int type, double lengthMm) const override
    {
        return "LT" + std::to_string(std::min(type, HighestLineType)) + "," +
               Num(std::min(lengthMm / MmPerPercent(), 100.0)) + ";";
    }
    std::string BeforeLineTypes() const override { return "IP0,0," + Num(P2X) + "," + Num(P2Y) + ";"; }

    // Strokes one pen width apart.
    void Fill(const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams&,
              double pageH) override
    {
        SetLineType({});
        const double step = std::max(StrokeWidthMm(*page_, prim, style_), 0.1) / 25.4;
        for (const auto& [a, b] : ScanFill(rings, step))
            text_ += "PU" + Coord(a, pageH) + ";PD" + Coord(b, pageH) + ";";
    }
};

} // namespace

std::string WriteHpgl(const std::vector<Sheet>& sheets, const Style& style, const RenderOptions& s, Output& out)
{
    HpglOneSheets writer(style, s.device.dpiX > 0 ? s.device.dpiX : 1016, out);
    return writer.Write(sheets);
}

} // namespace rastrex
