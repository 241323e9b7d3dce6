#include "converter/Placement.h"

#include <algorithm>

namespace rastrex {

constexpr double ExtentBorder = 0.05; // inches

Placement Place(const Bounds& picture, const PlaceOptions& s, PageMode mode, double paperW, double paperH)
{
    // The origin corner and mirror, in plotter units with y up.
    Transform orient;
    switch (s.originCorner) {
    case 1: orient = s.originMirrored ? Transform(1, 0, 0, -1, 0, 0) : Transform(0, -1, 1, 0, 0, 0); break;
    case 2: orient = s.originMirrored ? Transform(0, 1, 1, 0, 0, 0) : Transform(); break;
    case 3: orient = Transform(0, 1, -1, 0, 0, 0); break;
    case 4: orient = Transform(-1, 0, 0, -1, 0, 0); break;
    default: break;
    }
    const bool fit = s.scale != ScaleFit::None || (s.magnify && s.fitThenMagnify);
    double scale = s.magnify && !s.fitThenMagnify ? s.magnification : 1.0;
    double hMult = s.multipliers ? s.hMult : 1.0, vMult = s.multipliers ? s.vMult : 1.0;

    // A picture at its own size that does not fit the paper is still placed whole: turned a
    // quarter to the left, as a landscape page is printed on portrait paper, when that lets it
    // fit, else made smaller too, turned or not as it comes out larger. Only when nothing else
    // says where and how large it goes.
    if (mode == PageMode::Paper && !fit && !s.magnify && s.originCorner == 0 && s.tilesX == 1 && s.tilesY == 1 &&
        s.position == Position::Centred && !s.window) {
        const double w = std::max(picture.Width(), 1.0f) / UnitsPerInch * hMult;
        const double h = std::max(picture.Height(), 1.0f) / UnitsPerInch * vMult;
        constexpr double Slack = 1e-6;
        if (w > paperW + Slack || h > paperH + Slack) {
            const double upright = std::min({1.0, paperW / w, paperH / h});
            const double turned = std::min({1.0, paperW / h, paperH / w});
            if (turned > upright) {
                orient = Transform(0, 1, -1, 0, 0, 0);
                std::swap(hMult, vMult); // they stretch the picture's own width and height
            }
            scale = std::max(upright, turned);
        }
    }
    const Transform toInch = orient * Transform::Scale(1 / UnitsPerInch, 1 / UnitsPerInch);
    const Rect box = toInch.MapRect(Rect{picture.minX, picture.minY, std::max(picture.Width(), 1.0f),
                                         std::max(picture.Height(), 1.0f)});

    // The window: the /L set, else the paper, else (extent devices) the picture itself.
    double W = 0, H = 0, left = 0, top = 0;
    const bool paper = mode == PageMode::Paper || fit;
    if (s.window) {
        left = std::max(0.0, s.marginLeft);
        top = std::max(0.0, s.marginTop);
        W = s.windowW > 0 ? s.windowW : (paper ? paperW - left : 0);
        H = s.windowH > 0 ? s.windowH : (paper ? paperH - top : 0);
    } else if (paper) {
        W = paperW;
        H = paperH;
    }
    const double ov = s.tileOverlap;
    auto area = [&](double w, int n) { return n * w - (n - 1) * ov * w; };

    if (fit && W > 0 && H > 0) {
        const double margin = (s.scale == ScaleFit::NoMargin || s.scale == ScaleFit::RatioNoMargin ||
                               s.scale == ScaleFit::None) ? 0.0 : 0.25;
        const double aw = std::max(0.01, area(W, s.tilesX) - 2 * margin);
        const double ah = std::max(0.01, area(H, s.tilesY) - 2 * margin);
        scale = std::min(aw / box.w, ah / box.h);
        if (s.scale == ScaleFit::Ratio || s.scale == ScaleFit::RatioNoMargin)
            scale *= 0.72;
        if (s.magnify && s.fitThenMagnify)
            scale *= s.magnification;
    }
    const double sx = scale * hMult;
    const double sy = scale * vMult;
    const Transform scaled = toInch * Transform::Scale(sx, sy);
    Rect placed = scaled.MapRect(Rect{picture.minX, picture.minY, std::max(picture.Width(), 1.0f),
                                      std::max(picture.Height(), 1.0f)});
    // On an extent device a thin border keeps the lines at the picture's edge whole.
    if (!paper && !s.window)
        placed = placed.Grown(ExtentBorder);
    // A window of no size, on an extent device, is the picture's own.
    if (W <= 0)
        W = s.tilesX > 1 ? placed.w / (s.tilesX - (s.tilesX - 1) * ov) : placed.w;
    if (H <= 0)
        H = s.tilesY > 1 ? placed.h / (s.tilesY - (s.tilesY - 1) * ov) : placed.h;
    const double AW = area(W, s.tilesX), AH = area(H, s.tilesY);

    // Where the picture lands in the area (y up, origin at the area's bottom left).
    double shiftX, shiftY;
    switch (s.position) {
    case Position::CentreAt:
        shiftX = s.posX - placed.CentreX();
        shiftY = s.posY - placed.CentreY();
        break;
    case Position::OriginAt: {
        const Point o = scaled.Map(Point{0, 0});
        shiftX = s.posX - o.x;
        shiftY = s.posY - o.y;
        break;
    }
    default:
        shiftX = AW / 2 - placed.CentreX();
        shiftY = AH / 2 - placed.CentreY();
        break;
    }
    const Transform inArea = scaled * Transform::Translate(shiftX, shiftY);

    Placement result;
    result.pageW = mode == PageMode::Paper ? paperW : left + W;
    result.pageH = mode == PageMode::Paper ? paperH : top + H;
    for (int q = 0; q < s.tilesY; ++q) {
        for (int p = 0; p < s.tilesX; ++p) {
            const double tileX = p * (1 - ov) * W;
            const double tileTop = AH - q * (1 - ov) * H; // y up
            PagePlacement page;
            // Area (y up) to page (y down): the tile's top left goes to the window's top left.
            page.toPage = inArea * Transform(1, 0, 0, -1, left - tileX, top + tileTop);
            page.windowX = left;
            page.windowY = top;
            page.windowW = W;
            page.windowH = H;
            result.pages.push_back(page);
        }
    }
    return result;
}

} // namespace rastrex
