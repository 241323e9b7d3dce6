/*
 * Draws the program's icon and dialog pictures as vectors, at whatever size and pixel ratio is
 * asked for. ResourceBitmap makes a transparent pixmap and lets DrawPicture fill it; DrawPicture
 * either stretches a dimension arrow over the area or scales a square canvas and runs the drawing
 * chosen by id. The icon is picture 0 and reaches the same code through an icon engine. The
 * drawing helpers share the painter's pen, brush and transform, and several leave them changed, so
 * each step sets what it needs first.
 */
#include "resources/Pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace varko {

namespace {

// Most pictures are drawn on a square canvas of 64 x 64 units, centred in the area asked
// for; the two dimension arrows use the whole area, since they are meant to be long.
constexpr qreal Canvas = 64.0;

// Shared palette. Shadows and highlights are mostly derived from these with lighter() and
// darker(), so changing a base colour shifts its shades too.
const QColor Ink(24, 52, 120);        // the plotted curve
const QColor Outline(60, 64, 72);
const QColor Paper(252, 252, 248);
const QColor Grid(196, 214, 236);
const QColor PenBody(200, 48, 40);
const QColor PenBodyDark(140, 28, 24);
const QColor Metal(168, 172, 180);
const QColor Go(40, 150, 70);

// A stroke never thinner than about one device pixel, so small renderings keep their lines.
qreal Stroke(const QPainter& p, qreal units)
{
    // The length of the transform's first row is the number of device pixels per unit, and a
    // rotation doesn't alter it. A 64-unit canvas on 16 pixels gives 0.25, so one pixel is 4 units
    // and a stroke of 1.2 becomes 4; on 128 pixels it stays 1.2. The floor of 1e-6 keeps a
    // collapsed transform from dividing by zero.
    const QTransform t = p.deviceTransform();
    const qreal scale = std::max(std::hypot(t.m11(), t.m12()), 1e-6);
    return std::max(units, 1.0 / scale);
}

QPen LinePen(const QPainter& p, const QColor& colour, qreal units)
{
    // The width is worked out from the transform in force now, so set the painter's scale before
    // asking for a pen.
    QPen pen(colour, Stroke(p, units));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void Sheet(QPainter& p, const QRectF& r)
{
    // The shadow goes first so that the paper covers all but its lower right rim. On return the
    // brush is still Paper, so callers must choose their own before drawing a path.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(r.translated(1.6, 1.6), 2, 2);
    p.setBrush(Paper);
    p.setPen(LinePen(p, Outline, 1.2));
    p.drawRoundedRect(r, 2, 2);
}

void SheetGrid(QPainter& p, const QRectF& r, qreal step)
{
    // Below about three device pixels between lines the grid only blurs the picture.
    const QTransform t = p.deviceTransform();
    // With a step of 9.2, a 16-pixel icon has 2.3 pixels between lines and gets no grid, while a
    // 24-pixel one has 3.45 and does.
    if (std::hypot(t.m11(), t.m12()) * step < 3.0)
        return;
    p.setPen(LinePen(p, Grid, 0.6));
    // Starts one step in and stops a unit before the edge, so rounding can't put a line on the
    // outline: a sheet from 4 to 50 with step 9.2 gets lines at 13.2, 22.4, 31.6 and 40.8. The
    // step must be positive or the loop would not end.
    for (qreal x = r.left() + step; x < r.right() - 1; x += step)
        p.drawLine(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2));
    for (qreal y = r.top() + step; y < r.bottom() - 1; y += step)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A plotter pen with its tip at `tip`, leaning `angle` degrees clockwise from upright,
// `length` units long from tip to cap.
void PlotterPen(QPainter& p, const QPointF& tip, qreal angle, qreal length, const QColor& body,
                const QColor& bodyDark)
{
    // With the origin at the tip, the rotation turns about the tip and the pen can be drawn
    // upright, running up through negative y. The save and restore also give the caller back its
    // own pen and brush.
    p.save();
    p.translate(tip);
    p.rotate(angle);
    const qreal w = length * 0.30;    // body width
    const qreal cone = length * 0.24; // tip cone length

    // Tip cone and nib.
    QPainterPath conePath;
    // At its top the cone is 0.84 of the body's width, which leaves a small shoulder under the
    // body.
    conePath.moveTo(0, 0);
    conePath.lineTo(-w * 0.42, -cone);
    conePath.lineTo(w * 0.42, -cone);
    conePath.closeSubpath();
    // Set in the pen's own coordinates, so the sheen runs across the barrel at any lean.
    QLinearGradient metal(-w / 2, 0, w / 2, 0);
    metal.setColorAt(0, Metal.darker(130));
    metal.setColorAt(0.45, Metal.lighter(125));
    metal.setColorAt(1, Metal.darker(150));
    p.setBrush(metal);
    p.setPen(LinePen(p, Outline, 0.8));
    p.drawPath(conePath);

    // Body with a highlight down one side.
    const QRectF bodyRect(-w / 2, -length, w, length - cone);
    // The body runs from the cap end down to the top of the cone: for a length of 30, from -30 to
    // -7.2. The outline pen set for the cone still applies to the body, flange and cap.
    QLinearGradient shade(bodyRect.left(), 0, bodyRect.right(), 0);
    shade.setColorAt(0, bodyDark);
    shade.setColorAt(0.35, body.lighter(135));
    shade.setColorAt(1, bodyDark);
    p.setBrush(shade);
    p.drawRoundedRect(bodyRect, w * 0.18, w * 0.18);

    // The flange that holds the pen in the plotter's carriage.
    const QRectF flange(-w * 0.68, -cone - length * 0.16, w * 1.36, length * 0.07);
    // The flange is wider than the gradient, whose end colours simply continue past its ends. It
    // is drawn after the body because it lies across it.
    p.setBrush(metal);
    p.drawRoundedRect(flange, 0.6, 0.6);

    // Cap.
    const QRectF cap(-w / 2, -length, w, length * 0.14);
    // Covers the top 14 percent of the body, so it has to come after it.
    p.setBrush(bodyDark.darker(140));
    p.drawRoundedRect(cap, w * 0.18, w * 0.18);
    p.restore();
}

QPainterPath PlotCurve(const QRectF& r)
{
    // A wave that rises from the lower left and ends inside the upper right of `r`.
    QPainterPath path;
    // The first pair of control points lies above and below the box to give the wave its swing,
    // yet the curve itself stays inside. It ends exactly on the top right corner, which DrawIcon
    // uses to place the pen's tip.
    path.moveTo(r.left(), r.bottom());
    path.cubicTo(QPointF(r.left() + r.width() * 0.25, r.top() - r.height() * 0.15),
                 QPointF(r.left() + r.width() * 0.45, r.bottom() + r.height() * 0.35),
                 QPointF(r.left() + r.width() * 0.70, r.top() + r.height() * 0.45));
    path.cubicTo(QPointF(r.left() + r.width() * 0.82, r.top() + r.height() * 0.15),
                 QPointF(r.left() + r.width() * 0.92, r.top() + r.height() * 0.05),
                 r.topRight());
    return path;
}

void DrawIcon(QPainter& p)
{
    // The curve's box ends at (38, 32), where the pen's tip is put. Leaning 30 degrees with a
    // length of 30, the pen's top lands near (53, 6), still on the canvas. Draw the pen last so
    // that its nib covers the end of the line.
    const QRectF sheet(4, 14, 46, 46);
    Sheet(p, sheet);
    SheetGrid(p, sheet, 9.2);
    const QRectF curveBox(9, 32, 29, 21);
    p.setBrush(Qt::NoBrush);
    p.setPen(LinePen(p, Ink, 3.2));
    p.drawPath(PlotCurve(curveBox));
    PlotterPen(p, curveBox.topRight(), 30, 30, PenBody, PenBodyDark);
}

void DrawReady(QPainter& p)
{
    const QRectF sheet(4, 6, 40, 48);
    Sheet(p, sheet);
    SheetGrid(p, sheet, 8);
    // The sheet leaves a paper brush behind, which would fill the open curve.
    p.setBrush(Qt::NoBrush);
    p.setPen(LinePen(p, Ink, 2.6));
    p.drawPath(PlotCurve(QRectF(9, 20, 30, 22)));

    // A green "go" disc with a forward triangle.
    const QPointF centre(45, 45);
    const qreal radius = 15;
    // The gradient's centre is moved up and left of the disc's, so the disc looks lit from there.
    QRadialGradient disc(centre - QPointF(4, 4), radius * 1.4);
    disc.setColorAt(0, Go.lighter(140));
    disc.setColorAt(1, Go.darker(120));
    p.setBrush(disc);
    p.setPen(LinePen(p, Go.darker(170), 1.2));
    p.drawEllipse(centre, radius, radius);
    QPainterPath arrow;
    // The corners lie 5 left, 9 right and 5 left of the centre, an average of only a third of a
    // unit off, so the triangle looks centred although its box is not.
    arrow.moveTo(centre + QPointF(-5, -8));
    arrow.lineTo(centre + QPointF(9, 0));
    arrow.lineTo(centre + QPointF(-5, 8));
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(LinePen(p, Qt::white, 1.0));
    p.drawPath(arrow);
}

void DrawPlotFiles(QPainter& p)
{
    // Three sheets fanned behind each other, the front one plotted.
    const QRectF base(14, 12, 38, 46);
    // Counts down so that the rear sheet is painted first and the front one, with i = 0 and no
    // turn or shift, ends on top.
    for (int i = 2; i >= 0; --i) {
        p.save();
        // Turns each sheet about its own centre, then shifts it within the turned frame: the rear
        // one by 18 degrees anticlockwise and (-6, -4). The save and restore around it stop the
        // turns from adding up.
        p.translate(base.center());
        p.rotate(-9.0 * i);
        p.translate(-base.center() + QPointF(-3.0 * i, -2.0 * i));
        Sheet(p, base);
        if (i == 0) {
            SheetGrid(p, base, 7.6);
            p.setBrush(Qt::NoBrush);
            p.setPen(LinePen(p, Ink, 2.4));
            p.drawPath(PlotCurve(QRectF(19, 24, 28, 22)));
            p.setPen(LinePen(p, PenBody, 2.0));
            p.drawEllipse(QRectF(22, 44, 10, 8));
        }
        p.restore();
    }
}

void DrawCommandLine(QPainter& p)
{
    // A console window with a prompt, a typed line of switches and a waiting cursor.
    const QRectF window(4, 10, 56, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(window.translated(1.6, 1.6), 3, 3);
    p.setBrush(QColor(30, 34, 44));
    p.setPen(LinePen(p, Outline.darker(150), 1.2));
    p.drawRoundedRect(window, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 96, 150));
    // Inset by half the window's 1.2 outline so that the bar doesn't paint over it. The bar spans
    // 10.6 to 17.6, which puts the middle of the dots at 14.1, or window top plus 4.1.
    p.drawRoundedRect(QRectF(window.left() + 0.6, window.top() + 0.6, window.width() - 1.2, 7), 2.4, 2.4);
    p.setBrush(QColor(220, 224, 232));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(window.right() - 5 - 4.5 * i, window.top() + 4.1), 1.3, 1.3);

    // Prompt chevron.
    p.setPen(LinePen(p, QColor(110, 220, 120), 2.4));
    // The chevron is an open path, and the brush left from the dots would fill it.
    p.setBrush(Qt::NoBrush);
    QPainterPath chevron;
    chevron.moveTo(10, 24);
    chevron.lineTo(15, 28);
    chevron.lineTo(10, 32);
    p.drawPath(chevron);
    // The typed switches: a slash and dashes.
    p.setPen(LinePen(p, QColor(230, 232, 236), 2.0));
    p.drawLine(QPointF(19, 32), QPointF(22, 24));
    p.drawLine(QPointF(25, 28), QPointF(33, 28));
    p.drawLine(QPointF(37, 28), QPointF(50, 28));
    p.setPen(LinePen(p, QColor(160, 166, 178), 2.0));
    p.drawLine(QPointF(10, 38), QPointF(30, 38));
    p.drawLine(QPointF(34, 38), QPointF(42, 38));
    // Cursor.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 220, 120));
    p.drawRect(QRectF(10, 43, 7, 3));
}

void DrawPens(QPainter& p)
{
    // Four plotter pens of different colours standing in a holder.
    const QColor bodies[] = {QColor(40, 40, 44), QColor(200, 48, 40), QColor(40, 150, 70), QColor(40, 90, 200)};
    p.setPen(LinePen(p, Outline, 1.0));
    QLinearGradient tray(0, 44, 0, 58);
    tray.setColorAt(0, QColor(150, 154, 162));
    tray.setColorAt(1, QColor(96, 100, 108));
    for (int i = 0; i < 4; ++i) {
        // Tips stand at 12, 25.3, 38.6 and 51.9 with leans of -12, -4, 4 and 12 degrees, so the
        // pens fan outwards evenly from the middle.
        const qreal x = 12 + 13.3 * i;
        const qreal tilt = -12 + 8 * i;
        PlotterPen(p, QPointF(x, 50), tilt, 40, bodies[i].lighter(110), bodies[i].darker(150));
    }
    // Drawn after the pens: their tips reach down to 50 and the tray starts at 44, so the pens
    // appear to stand in it.
    p.setBrush(tray);
    p.setPen(LinePen(p, Outline, 1.0));
    p.drawRoundedRect(QRectF(3, 44, 58, 14), 3, 3);
    p.setPen(LinePen(p, QColor(255, 255, 255, 110), 1.0));
    p.drawLine(QPointF(6, 46.5), QPointF(58, 46.5));
}

void ArrowHead(QPainter& p, const QPointF& tip, const QPointF& direction, qreal length, qreal width)
{
    // `direction` must have length 1, or the head is scaled by it. With the tip at (10, 5),
    // direction (1, 0), length 4 and width 3, the rear corners are (6, 6.5) and (6, 3.5). Pen and
    // brush are the caller's.
    const QPointF back = tip - direction * length;
    const QPointF side(-direction.y() * width / 2, direction.x() * width / 2);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back + side);
    head.lineTo(back - side);
    head.closeSubpath();
    p.drawPath(head);
}

// A dimension arrow across the whole of `area`, horizontal or vertical: extension lines at
// both ends and a double-headed arrow between them.
void DrawDimension(QPainter& p, const QRectF& area, bool horizontal)
{
    // Sizes are taken along and across the arrow, so one calculation serves both directions. An
    // area of 120 by 40 gives a margin of 3.2, a line of 2 and heads 16.8 long and 12.6 wide; in a
    // short area the first limit, 0.22 of the length, keeps the heads apart.
    const qreal along = horizontal ? area.width() : area.height();
    const qreal across = horizontal ? area.height() : area.width();
    const qreal margin = std::max(1.0, std::min(along, across) * 0.08);
    const qreal line = std::max(1.2, across * 0.05);
    const qreal headLength = std::min(along * 0.22, across * 0.42);
    const qreal headWidth = headLength * 0.75;

    // Turns a position along and across the arrow into a point of the area, swapping the axes for
    // a vertical arrow.
    auto point = [&](qreal a, qreal c) {
        return horizontal ? QPointF(area.left() + a, area.top() + c) : QPointF(area.left() + c, area.top() + a);
    };
    const QPointF dir = horizontal ? QPointF(1, 0) : QPointF(0, 1);

    p.setPen(LinePen(p, Outline, line * 0.8));
    p.drawLine(point(margin, across * 0.12), point(margin, across * 0.88));
    p.drawLine(point(along - margin, across * 0.12), point(along - margin, across * 0.88));

    // Keeps the tips one line width inside the extension lines, so they don't run together. In the
    // 120 by 40 example the tips are at 5.2 and 114.8.
    const qreal start = margin + line;
    const qreal end = along - margin - line;
    p.setPen(LinePen(p, Ink, line));
    // The shaft reaches a fifth of the way into each head, so no gap shows where they meet.
    p.drawLine(point(start + headLength * 0.8, across / 2), point(end - headLength * 0.8, across / 2));
    // An outline would make the heads larger and push the tips towards the extension lines.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    ArrowHead(p, point(start, across / 2), -dir, headLength, headWidth);
    ArrowHead(p, point(end, across / 2), dir, headLength, headWidth);
}

using CanvasDrawing = void (*)(QPainter&);

CanvasDrawing CanvasDrawingFor(int id)
{
    // Null stands for an id without a canvas drawing, including the two dimension arrows, which
    // need the area and a direction. A new square picture needs only its case here; DrawPicture
    // and HasResourceBitmap then both know it.
    switch (id) {
    case 0:
        return DrawIcon;
    case ReadyBitmapId:
        return DrawReady;
    case PlotFilesBitmapId:
        return DrawPlotFiles;
    case CommandLineBitmapId:
        return DrawCommandLine;
    case PensBitmapId:
        return DrawPens;
    default:
        return nullptr;
    }
}

// Draws picture `id` into `target` (logical coordinates of the painter).
void DrawPicture(QPainter& p, int id, const QRectF& target)
{
    // Set before any save, so the hints stay on the painter afterwards; a caller that lends its
    // own painter must save it, as the icon engine does.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (id == HorizontalDimensionBitmapId || id == VerticalDimensionBitmapId) {
        DrawDimension(p, target, id == HorizontalDimensionBitmapId);
        return;
    }
    const CanvasDrawing drawing = CanvasDrawingFor(id);
    // An unknown id draws nothing and leaves the target as it was.
    if (!drawing)
        return;
    // Fits the largest centred square. A target of 100 by 60 gives a side of 60, an origin at (20,
    // 0) and a scale of 0.9375. Translate before scaling, since the offset is in the target's
    // units.
    const qreal side = std::min(target.width(), target.height());
    p.save();
    p.translate(target.center() - QPointF(side / 2, side / 2));
    p.scale(side / Canvas, side / Canvas);
    drawing(p);
    p.restore();
}

QImage Grayed(QImage image)
{
    // This format has 32 bits a pixel, as the QRgb cast needs, and colours not multiplied by
    // alpha, so the grey value is right for translucent pixels and alpha can be halved on its own.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return image;
}

// The icon as vectors: every size a window manager or a dialog asks for is drawn afresh.
class TamroIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Greying works pixel by pixel, so a disabled icon is first rendered to a pixmap at the
        // device's ratio: a 32 by 32 rect at ratio 2 becomes 64 by 64 pixels and stays sharp. The
        // other modes are drawn straight onto the painter and look alike.
        if (mode == QIcon::Disabled) {
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            QPixmap grey = QPixmap::fromImage(Grayed(ResourceBitmap(0, rect.size(), ratio).toImage()));
            grey.setDevicePixelRatio(ratio);
            painter->drawPixmap(rect, grey);
            return;
        }
        painter->save();
        DrawPicture(*painter, 0, rect);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already; QIcon sets the pixel ratio of the result itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override
    {
        // The ratio must stay 1 here; another one would multiply a size that already counts device
        // pixels.
        QPixmap picture = ResourceBitmap(0, size, 1.0);
        if (mode == QIcon::Disabled)
            picture = QPixmap::fromImage(Grayed(picture.toImage()));
        return picture;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Suggestions for callers that pick from a list; other sizes are drawn just as well.
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48),
                QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    }

    QString key() const override { return QStringLiteral("TamroIconEngine"); }
    // The engine holds no state, so a new one is a full copy.
    QIconEngine* clone() const override { return new TamroIconEngine; }
};

} // namespace

QIcon TamroIcon()
{
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new TamroIconEngine);
}

bool HasResourceBitmap(int id)
{
    // Must accept the same ids as DrawPicture, so a picture handled there outside the canvas
    // switch has to be added here too. Id 0, the icon, counts as present.
    return CanvasDrawingFor(id) != nullptr || id == HorizontalDimensionBitmapId ||
           id == VerticalDimensionBitmapId;
}

QPixmap ResourceBitmap(int id, const QSize& size, qreal devicePixelRatio)
{
    // `size` is in logical units and the ratio turns it into pixels; zero or a negative ratio
    // counts as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize logical = size.isValid() ? size : QSize(0, 0);
    // Rounded to whole pixels: 15 by 15 at ratio 1.5 is 22.5 and becomes 23 by 23.
    QPixmap picture(QSize(std::lround(logical.width() * ratio), std::lround(logical.height() * ratio)));
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so it is cleared first; an unknown id then yields a
    // fully transparent picture.
    picture.fill(Qt::transparent);
    // An empty or invalid size gives a null pixmap, on which a painter can't begin.
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    // The pixmap's ratio already scales the painter, so the target is given in logical units.
    DrawPicture(painter, id, QRectF(QPointF(0, 0), QSizeF(logical)));
    return picture;
}

} // namespace varko
