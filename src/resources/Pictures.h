#pragma once

// Varko's pictures: the program icon and the bitmaps of the dialogs. All are drawn as
// vectors at the size asked for, so they stay sharp at any scale.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace varko {

inline constexpr int ReadyBitmapId = 1902;            // "Ready to go", "AutoPlot Ready", SVGA mode
inline constexpr int PlotFilesBitmapId = 1903;        // a stack of plot sheets
inline constexpr int CommandLineBitmapId = 1904;      // the command-line confirmation
inline constexpr int PensBitmapId = 7005;             // the pen configuration
inline constexpr int HorizontalDimensionBitmapId = 7095; // window width
inline constexpr int VerticalDimensionBitmapId = 7099;   // window height

// The icon TAMRO: a plotter pen drawing a curve on a sheet.
QIcon TamroIcon();

// True for the ids ResourceBitmap draws: 0 (the icon, as icon controls ask for it) and the
// bitmaps above.
bool HasResourceBitmap(int id);

// The picture `id` drawn for `size` logical pixels at `devicePixelRatio`; transparent where
// the picture leaves the area free. An unknown id gives a transparent pixmap of that size.
QPixmap ResourceBitmap(int id, const QSize& size, qreal devicePixelRatio);

} // namespace varko
