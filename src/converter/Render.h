#pragma once

// The renderer, from the picture to pixels: how the pens look (PenStyle.h), where the picture
// lands on the page (Placement.h), dash patterns (Dashes.h), the rasteriser of solid strokes
// (Rasterizer.h), the Painting of the rest (Painting.h) and the banded renderer that paints a
// page on all cores (Bands.h). Users of the whole renderer include this.

#include "converter/Bands.h"
#include "converter/Dashes.h"
#include "converter/Painting.h"
#include "converter/PenStyle.h"
#include "converter/Placement.h"
#include "converter/Rasterizer.h"
