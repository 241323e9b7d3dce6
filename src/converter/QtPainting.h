#pragma once

// The toolkit's side of drawing: fills, dashed lines and boxes for the banded renderer (a
// Painting), whole pages on a QPainter for printing and PDF, and the PDF writer. Only the
// display, printing, PDF and pages that hold fills or dashed lines bring this in.

#include "converter/Render.h"

#include <QColor>
#include <QTransform>

#include <string>

class QPainter;

namespace rastrex {

class Output;

inline QColor ToQColor(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}

inline Transform FromQTransform(const QTransform& t)
{
    return Transform(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
}

inline QTransform ToQTransform(const Transform& t)
{
    return QTransform(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy);
}

// Every primitive of `page` on `painter`, with `toDevice` (plotter units to device pixels);
// `pixelsPerMm` converts widths.
void PaintPage(QPainter& painter, const Page& page, const Style& style, const Transform& toDevice, double pixelsPerMm);

// The renderer's Painting, on QPainter.
const Painting& QtPainting();

// Makes QtPainting the renderer's source (a program or suite that links the toolkit).
void UseQtPainting();

// Writes a PDF of the picture to `out` (a file, standard output); returns an error text,
// empty on success.
std::string WritePdf(const Picture& picture, const RenderOptions& options, Output& out, double dpi);

} // namespace rastrex
