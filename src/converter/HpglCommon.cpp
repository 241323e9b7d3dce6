/*
 * Writes sheets as one stream of plotter commands: Walk hands over strokes and filled rings, a pen
 * selection goes out when the pen changes, and the dialect's overrides add what differs. Commands
 * gather in text_, which Flush passes on in large pieces. The pen and line type in force are
 * remembered, so each is written only when it changes.
 */
#include "converter/HpglCommon.h"

#include <algorithm>

namespace rastrex {

std::string HpglSheets::Write(const std::vector<Sheet>& sheets)
{
    text_ = Start(sheets);
    if (!out_.Write(text_))
        return out_.Error();
    text_.clear();
    int page = 0;
    for (const Sheet& sheet : sheets) {
        if (page++ > 0)
            text_ += "PG;";
        // Forces an SP on the new sheet; the line type is not forgotten, as it stays in force over
        // PG.
        pen_ = -1;
        page_ = sheet.page;
        BeginSheet();
        Walk(
            sheet,
            [&](const std::vector<Point>& pts, const Primitive& prim, const PrimParams& params) {
                Stroke(sheet, pts, prim, params);
            },
            [&](const std::vector<std::vector<Point>>& rings, const Primitive& prim, const PrimParams& params) {
                const bool newPen = prim.pen != pen_;
                if (newPen) {
                    text_ += "SP" + std::to_string(prim.pen) + ";";
                    pen_ = prim.pen;
                }
                PenDetails(prim, params, newPen);
                Fill(rings, prim, params, sheet.pageH);
                Flush();
            });
        // A failed write does not stop Walk: the sheet runs to its end with its text thrown away,
        // and the error is returned here.
        if (!ok_)
            return out_.Error();
    }
    text_ += End();
    return out_.Write(text_) ? std::string() : out_.Error();
}

void HpglSheets::Stroke(const Sheet& sheet, const std::vector<Point>& pts, const Primitive& prim,
                        const PrimParams& params)
{
    const bool newPen = prim.pen != pen_;
    if (newPen) {
        text_ += "SP" + std::to_string(prim.pen) + ";";
        pen_ = prim.pen;
    }
    PenDetails(prim, params, newPen);
    if (prim.LineType() == 0) {
        if (!lineType_.empty())
            SetLineType({});
        Polyline(pts, sheet.pageH);
        return;
    }
    // Neither dialect can start a pattern part of the way in, nor has the patterns of UL; the
    // dialect says which line types and lengths it has. Other strokes are drawn as their
    // dashes, unless they are too many to draw one by one; then the nearest line type stands in.
    const int type = std::min(prim.LineType(), HighestLineType);
    // The floor of 0.1 keeps fmod below from a zero divisor.
    const double length = std::max(0.1, double(params.param1));
    const double lead = std::fmod(std::max(0.0, double(params.param2)), length);
    // With a length of 4, an offset of 8 leaves 0 and is in step, while 5 leaves 1 and is not.
    const bool inStep = std::min(lead, length - lead) <= 0.001;
    if (!inStep || params.pattern || !HasLineType(type, length)) {
        std::vector<double> inches;
        for (double mm : DashLengthsMm(DashPartsOf(*sheet.page, prim, params), length, StrokeWidthMm(*sheet.page, prim, style_)))
            inches.push_back(mm / 25.4);
        if (const auto pieces = DashPieces(pts, inches, params.param2 / 25.4, 100000)) {
            // The pieces are the dashes already; a line type still in force would break them up
            // again.
            SetLineType({});
            for (const std::vector<Point>& piece : *pieces)
                Polyline(piece, sheet.pageH);
            return;
        }
    }
    SetLineType(LineType(type, length));
    Polyline(pts, sheet.pageH);
}

void HpglSheets::SetLineType(std::string wanted)
{
    if (wanted == lineType_)
        return;
    if (!wanted.empty() && !lineTypesBegun_) {
        text_ += BeforeLineTypes();
        lineTypesBegun_ = true;
    }
    text_ += wanted.empty() ? "LT;" : wanted;
    lineType_ = std::move(wanted);
}

void HpglSheets::Polyline(const std::vector<Point>& pts, double pageH)
{
    text_ += "PU" + Coord(pts[0], pageH) + ";PD";
    // A single point becomes a dot: the pen goes down and is sent to the same place.
    if (pts.size() == 1)
        text_ += Coord(pts[0], pageH);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        if (i > 1)
            text_ += ',';
        text_ += Coord(pts[i], pageH);
    }
    text_ += ";";
    Flush();
}

void HpglSheets::Flush()
{
    if (text_.size() > (1 << 16)) {
        // After one failure nothing more is written here, but the text is still cleared so that it
        // does not pile up.
        ok_ = ok_ && out_.Write(text_);
        text_.clear();
    }
}

} // namespace rastrex
