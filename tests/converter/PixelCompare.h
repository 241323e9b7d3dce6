#pragma once

// Comparing pictures by their ink: whether a pixel is inked, the box round the ink, and how
// much of one picture's ink has none of another's near it.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <algorithm>

namespace rastrex::testing {

inline bool Ink(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

// The share of one image's ink that has no ink of the other within `reach` pixels.
inline double Unmatched(const QImage& a, const QImage& b, int reach)
{
    long ink = 0, missing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!Ink(a, x, y))
                continue;
            ++ink;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && Ink(b, u, v);
                }
            missing += !found;
        }
    return ink ? double(missing) / double(ink) : 1.0;
}

// The box round an image's ink.
inline QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Ink(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The image's ink box scaled to a size, to lay it over another program's picture.
inline QImage Normalised(const QImage& image, QSize size)
{
    return image.copy(InkBox(image)).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The image in greys, each pixel as dark as its darkest channel: lines of a light colour
// (yellow, green) are ink as dark ones are.
inline QImage ByDarkestChannel(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb px = grey.pixel(x, y);
            const int v = std::min({qRed(px), qGreen(px), qBlue(px)});
            grey.setPixel(x, y, qRgb(v, v, v));
        }
    return grey;
}

// The ink inside an image's ink box on a grid of `size` cells: a cell is black where any
// pixel of it is inked, so that thin lines stay whole whatever the scale.
inline QImage InkOnGrid(const QImage& image, QSize size)
{
    const QRect box = InkBox(image);
    QImage grid(size, QImage::Format_RGB32);
    grid.fill(Qt::white);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Ink(image, x, y))
                grid.setPixel(std::min(size.width() - 1, (x - box.left()) * size.width() / box.width()),
                              std::min(size.height() - 1, (y - box.top()) * size.height() / box.height()), qRgb(0, 0, 0));
    return grid;
}

// Ghostscript's picture of a PostScript page at 100 dpi, by way of files in `dir`; a null
// image when it fails.
inline QImage GhostscriptPicture(const QByteArray& postScript, const QDir& dir)
{
    QFile ps(dir.filePath("page.ps"));
    if (!ps.open(QIODevice::WriteOnly) || ps.write(postScript) != postScript.size())
        return {};
    ps.close();
    QProcess gs;
    gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r100", "-dTextAlphaBits=4",
                    "-dGraphicsAlphaBits=4", "-sOutputFile=" + dir.filePath("gs.png"), ps.fileName()});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
        return {};
    return QImage(dir.filePath("gs.png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace rastrex::testing
