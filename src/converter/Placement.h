#pragma once

// Where the picture lands on the page: origin, magnification, fit, window, position and tiling.

#include "converter/Geometry.h"
#include "converter/Picture.h"
#include "converter/RenderOptions.h"

#include <vector>

namespace rastrex {

enum class PageMode {
    Extent, // the page is the picture (or the /L window): raster files, EPS, the screen
    Paper,  // a sheet of paper of a given size: printers and page descriptions
};

struct PagePlacement {
    Transform toPage;      // plotter units to page inches, y down, origin at the page's top left
    double windowX = 0, windowY = 0, windowW = 0, windowH = 0; // inches on the page, for the box
};

struct Placement {
    double pageW = 0, pageH = 0; // inches
    std::vector<PagePlacement> pages; // one per tile
};

// A4 portrait, in inches: the paper of the page devices unless the printer says otherwise.
constexpr double A4Width = 8.27;
constexpr double A4Height = 11.69;

Placement Place(const Bounds& picture, const PlaceOptions& options, PageMode mode, double paperW = A4Width,
                double paperH = A4Height);

} // namespace rastrex
