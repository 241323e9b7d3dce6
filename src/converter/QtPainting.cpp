/*
 * Draws pages with Qt's painter for bands of pixels, for a painter the caller supplies and for PDF
 * output. All three come down to one Paint function, which maps page points to device pixels,
 * rebuilds the pen only when a stroke differs from the one before, and gathers a fill and its
 * rings into one path. Around it, a band painter wraps a band's memory as an image, and a small
 * device passes the PDF writer's bytes to an Output. The band painters are reached through a
 * Painting object, which has to be registered as the source first.
 */
#include "converter/QtPainting.h"

#include "converter/Devices.h"

#include <QIODevice>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace rastrex {
namespace {

// Paints the primitives `only` lists (all of the page when it lists none) on `painter`.
void Paint(QPainter& painter, const Page& page, const Style& style, const Transform& t, double pixelsPerMm,
           const std::uint32_t* only, std::size_t count)
{
    std::vector<QPointF> buffer;
    // PointsOf is given this to work in, so the points it returns are used up before the next
    // call.
    std::vector<PointF> scratch;
    PrimitiveList::Cursor primitives(page.primitives);
    auto map = [&](PointF p) { return QPointF(t.m11 * p.x + t.m21 * p.y + t.dx, t.m12 * p.x + t.m22 * p.y + t.dy); };

    // What the painter's pen was last built from. No primitive has pen -1, so that value alone
    // forces the next stroke to build one.
    int lastPen = -1, lastType = -1;
    float lastWidth = -2, lastPattern = -1, lastOffset = -1;
    int lastUserPattern = -1, lastStroke = -1, lastMiter = -1;
    std::vector<double> hairDashes; // a dashed line of a pixel or less: its dashes in pixels
    double hairOffset = 0;
    std::vector<QPointF> pieceBuffer;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    QPainter::CompositionMode lastMode = QPainter::CompositionMode_SourceOver;

    auto widthPx = [&](const Primitive& prim) { return std::max(StrokeWidthMm(page, prim, style) * pixelsPerMm, style.minWidthPx); };
    // Translucent pens multiply with what lies beneath, so crossings darken. lastMode has to
    // mirror the painter's mode, or a needed change would be skipped.
    auto setMode = [&](bool translucent) {
        const auto mode = translucent ? QPainter::CompositionMode_Multiply : QPainter::CompositionMode_SourceOver;
        if (mode != lastMode) {
            painter.setCompositionMode(mode);
            lastMode = mode;
        }
    };

    const std::size_t total = only ? count : page.primitives.size();
    for (std::size_t k = 0; k < total; ++k) {
        const std::uint32_t index = only ? only[k] : std::uint32_t(k);
        const Primitive prim = primitives[index];
        const PenStyle& ps = style.pens[prim.pen];
        if (prim.kind == PrimKind::Stroke) {
            const std::span<const PointF> points = page.PointsOf(prim, scratch);
            const std::uint32_t pointCount = std::uint32_t(points.size());
            if (pointCount < 1)
                continue;
            const PrimParams dash = prim.HasParams() ? page.ParamsOf(index) : PrimParams{};
            const float pattern = dash.param1, offset = dash.param2;
            // Everything the pen is built from has to be compared here; a value left out would let
            // a stroke inherit the pen of the one before. The mode covers caps and joins.
            if (prim.pen != lastPen || page.WidthOf(prim) != lastWidth || prim.LineType() != lastType || pattern != lastPattern ||
                offset != lastOffset || dash.pattern != lastUserPattern || prim.mode != lastStroke ||
                dash.miter != lastMiter) {
                const double w = widthPx(prim);
                QPen pen(ToQColor(ps.colour), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                hairDashes.clear();
                if (prim.LineType() > 0) {
                    const std::vector<double> lengths = DashLengthsMm(DashPartsOf(page, prim, dash), pattern, w / pixelsPerMm);
                    // For example, a 0.1 mm line at 150 dpi is about 0.59 pixels wide and is cut
                    // here, while at 300 dpi it is about 1.18 and the toolkit dashes it.
                    if (w <= 1) {
                        // The toolkit dashes lines of a pixel or less along x or y, not along the
                        // line, so theirs run long on a slant: such lines are cut into their dashes here.
                        for (double mm : lengths)
                            hairDashes.push_back(mm * pixelsPerMm);
                        hairOffset = offset * pixelsPerMm;
                    } else {
                        QVector<qreal> dashes;
                        // Qt measures dashes in pen widths: 3 mm at 10 pixels per mm with a pen of
                        // 2 pixels gives 15.
                        for (double mm : lengths)
                            dashes << mm * pixelsPerMm / w;
                        pen.setDashPattern(dashes);
                        pen.setDashOffset(offset * pixelsPerMm / w);
                    }
                }
                // Ends and corners as LA asks; by default round, and dashes flat.
                const LineCap cap = CapOf(prim);
                pen.setCapStyle(cap == LineCap::Butt ? Qt::FlatCap : cap == LineCap::Square ? Qt::SquareCap : Qt::RoundCap);
                const LineJoin join = JoinOf(prim);
                pen.setJoinStyle(join == LineJoin::Miter ? Qt::SvgMiterJoin
                                 : join == LineJoin::Bevel ? Qt::BevelJoin : Qt::RoundJoin);
                pen.setMiterLimit(dash.MiterLimit());
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                lastPen = prim.pen;
                lastWidth = page.WidthOf(prim);
                lastType = prim.LineType();
                lastPattern = pattern;
                lastOffset = offset;
                lastUserPattern = dash.pattern;
                lastStroke = prim.mode;
                lastMiter = dash.miter;
            }
            setMode(ps.translucent);
            buffer.resize(pointCount);
            for (std::uint32_t i = 0; i < pointCount; ++i)
                buffer[i] = map(points[i]);
            // The dashes stay from the stroke that built the pen, so later strokes drawn alike are
            // cut as well.
            if (!hairDashes.empty()) {
                std::vector<Point> line(pointCount);
                for (std::uint32_t i = 0; i < pointCount; ++i)
                    line[i] = {buffer[i].x(), buffer[i].y()};
                // Line and dashes are both in device pixels here. When no pieces come back, the
                // whole line is drawn below with the pen, which is solid in this case.
                if (const auto pieces = DashPieces(line, hairDashes, hairOffset, 1e6)) {
                    for (const std::vector<Point>& piece : *pieces) {
                        pieceBuffer.clear();
                        for (const Point& q : piece)
                            pieceBuffer.push_back(QPointF(q.x, q.y));
                        painter.drawPolyline(pieceBuffer.data(), int(pieceBuffer.size()));
                    }
                    continue;
                }
            }
            if (pointCount == 1)
                painter.drawPoint(buffer[0]);
            else
                painter.drawPolyline(buffer.data(), int(pointCount));
            continue;
        }
        // Further rings are painted along with their fill, so a list of primitives has to name the
        // fill itself for the area to appear.
        if (prim.kind != PrimKind::Fill)
            continue;
        // A fill and the rings that follow it.
        QPainterPath path;
        path.setFillRule(prim.EvenOdd() ? Qt::OddEvenFill : Qt::WindingFill);
        const PrimParams fillParams = page.ParamsOf(index);
        std::uint32_t r = index;
        // The rings are read from the page, not from the list, up to the next primitive of another
        // kind or the page's end. A fill is thus complete even if the list leaves its rings out.
        do {
            QPolygonF polygon;
            const std::span<const PointF> points = page.PointsOf(primitives[r], scratch);
            polygon.reserve(qsizetype(points.size()));
            for (const PointF p : points)
                polygon << map(p);
            path.addPolygon(polygon);
            path.closeSubpath();
            ++r;
        } while (r < page.primitives.size() && primitives[r].kind == PrimKind::FillRing);
        setMode(ps.translucent);
        // Fills change the painter's pen or brush, so the next stroke must build its pen anew.
        lastPen = -1;
        const QColor colour = ToQColor(FillColour(prim, fillParams, style));
        if (prim.fill == FillType::Hatch || prim.fill == FillType::CrossHatch) {
            painter.save();
            // Intersecting keeps the clip the caller has set, such as a sheet's window.
            painter.setClipPath(path, Qt::IntersectClip);
            painter.setPen(QPen(colour, std::max(style.minWidthPx, ps.widthMm * pixelsPerMm)));
            const QRectF b = path.boundingRect();
            // At least 2 pixels apart: 1.5 mm at 10 pixels per mm gives 15, but 0.1 mm gives 2
            // instead of 1.
            const double spacing = std::max(2.0, double(fillParams.param1) * pixelsPerMm);
            // Half the box's diagonal plus one spacing, so the lines reach the corners at any
            // angle: a box of 300 by 400 with a spacing of 10 gives 260.
            const double radius = std::hypot(b.width(), b.height()) / 2 + spacing;
            // A radius of 260 and a spacing of 10 give 52 steps, so 53 lines; the limit bounds the
            // work on huge areas.
            const int lines = int(std::min(20000.0, 2 * radius / spacing));
            for (int pass = 0; pass < (prim.fill == FillType::CrossHatch ? 2 : 1); ++pass) {
                const double a = (fillParams.param2 + 90.0 * pass) * M_PI / 180;
                // The sine is negated because y runs downwards, so angles turn counterclockwise as
                // seen. The second vector is at right angles to the first.
                const QPointF along(std::cos(a), -std::sin(a)), across(-along.y(), along.x());
                for (int i = 0; i <= lines; ++i) {
                    // Measured from the centre of the whole area's box, not of the part in view,
                    // so an area painted band by band gets the same lines in each.
                    const QPointF c = b.center() + across * (-radius + i * spacing);
                    painter.drawLine(c - along * radius, c + along * radius);
                }
            }
            painter.restore();
            // Brings lastMode and the painter together again after the restore; for a translucent
            // pen the next line sets the multiply mode once more.
            lastMode = QPainter::CompositionMode_SourceOver;
            setMode(ps.translucent);
        } else {
            // An outline would widen the area by half its width.
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawPath(path);
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// One band's painter: a QPainter on the band's own rows for as long as the band is painted.
class QtBandPainter : public BandPainter {
public:
    // The image uses the band's memory without copying it, with the stride counted in pixels of 4
    // bytes. The band's pixels, the page and the style must all outlive this object, since the
    // latter two are held by reference.
    QtBandPainter(const Pixels& band, const Page& page, const Style& style, const Transform& toDevice,
                  double pixelsPerMm)
        : image_(reinterpret_cast<uchar*>(band.bits), band.width, band.height, qsizetype(band.stride) * 4,
                 QImage::Format_RGB32),
          page_(page), style_(style), toDevice_(toDevice), pixelsPerMm_(pixelsPerMm)
    {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, style.antialias);
    }

    void Paint(std::span<const std::uint32_t> primitives) override
    {
        // Qualified because a plain Paint would name this method. No pen state carries over
        // between calls, so a Box drawn in between does no harm to the next strokes.
        rastrex::Paint(painter_, page_, style_, toDevice_, pixelsPerMm_, primitives.data(), primitives.size());
    }

    void Box(double x, double y, double w, double h, double lineWidth) override
    {
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter_.setPen(QPen(Qt::black, lineWidth));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRectF(x, y, w, h));
    }

private:
    // Declared before the painter and so destroyed after it: a painter has to finish before its
    // image goes.
    QImage image_;
    QPainter painter_;
    const Page& page_;
    const Style& style_;
    Transform toDevice_;
    double pixelsPerMm_;
};

// Keeps no state of its own, so one shared object can serve every caller; each Begin hands out a
// separate painter.
class QtPaintingImpl : public Painting {
public:
    std::unique_ptr<BandPainter> Begin(const Pixels& band, const Page& page, const Style& style,
                                       const Transform& toDevice, double pixelsPerMm) const override
    {
        return std::make_unique<QtBandPainter>(band, page, style, toDevice, pixelsPerMm);
    }
};

// The toolkit's PDF writer writes into a device; this one hands the bytes on to an Output.
class OutputDevice : public QIODevice {
public:
    explicit OutputDevice(Output& out) : out_(out) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The first failure sticks: later bytes are refused without reaching the Output, so nothing is
    // written after a gap.
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failed_ || !out_.Write(data, std::size_t(size))) {
            failed_ = true;
            return -1;
        }
        return size;
    }

public:
    bool Failed() const { return failed_; }

private:
    Output& out_;
    bool failed_ = false;
};

} // namespace

void PaintPage(QPainter& painter, const Page& page, const Style& style, const Transform& toDevice, double pixelsPerMm)
{
    Paint(painter, page, style, toDevice, pixelsPerMm, nullptr, 0);
}

const Painting& QtPainting()
{
    static const QtPaintingImpl painting;
    return painting;
}

void UseQtPainting()
{
    // The error text is left alone, because this source always has a painting to give.
    SetPaintingSource([](std::string&) { return &QtPainting(); });
}

std::string WritePdf(const Picture& picture, const RenderOptions& s, Output& out, double dpi)
{
    // With hardware copies each sheet is laid out once; otherwise the copies become pages of their
    // own.
    const auto sheets = Sheets(picture, s, PageMode::Extent, s.hardwareCopies ? 1 : s.copies);
    if (sheets.empty())
        return "the plot file holds no picture";
    // Device, writer and painter are declared in this order so that each is destroyed before the
    // one it writes to.
    OutputDevice device(out);
    QPdfWriter writer(&device);
    writer.setCreator("rastrexw");
    // Held to 72..2400 and cut to a whole number: 299.9 becomes 299. The same value scales all
    // coordinates below, so they agree with the writer.
    const int resolution = int(std::clamp(dpi, 72.0, 2400.0));
    writer.setResolution(resolution);
    // Inches become mm, so 8.5 gives 215.9; the exact match keeps Qt from taking a standard size
    // close by.
    auto pageSize = [](const Sheet& sh) {
        return QPageSize(QSizeF(sh.pageW * 25.4, sh.pageH * 25.4), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    };
    // The size must be set before the page it is for begins: here before the painter starts, in
    // the loop before each new page.
    writer.setPageSize(pageSize(sheets[0]));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return out.Error();
    const Style style = ResolveStyle(picture, s.pens, false, resolution);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(pageSize(sheets[i]));
            writer.newPage();
        }
        // Painted before the clip, so the black reaches the sheet's edges beyond the window.
        if (style.reverse)
            painter.fillRect(QRectF(0, 0, sheets[i].pageW * resolution, sheets[i].pageH * resolution), Qt::black);
        const Transform t = sheets[i].place.toPage * Transform::Scale(resolution, resolution);
        painter.save();
        painter.setClipRect(QRectF(sheets[i].place.windowX * resolution, sheets[i].place.windowY * resolution,
                                   sheets[i].place.windowW * resolution, sheets[i].place.windowH * resolution));
        // A copy for each sheet, so the inversion starts from the resolved colours every time: a
        // black pen turns white, and would turn back on the next sheet if the style itself were
        // changed.
        Style shown = style;
        if (style.reverse)
            for (PenStyle& p : shown.pens)
                p.colour = Rgb{std::uint8_t(255 - p.colour.r), std::uint8_t(255 - p.colour.g), std::uint8_t(255 - p.colour.b)};
        shown.minWidthPx = 0;
        PaintPage(painter, *sheets[i].page, shown, t, resolution / 25.4);
        painter.restore();
    }
    // Ending the painter writes the rest of the PDF, so the device is asked about failures only
    // after that.
    return painter.end() && !device.Failed() ? std::string() : out.Error();
}

} // namespace rastrex
