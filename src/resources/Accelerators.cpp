#include "core/Commands.h"
#include "resources/Resources.h"

namespace varko {

const std::vector<TAccelSpec>& AcceleratorTable800()
{
    // Alt entries carry lower-case letters and digits; the others are control characters
    // (1 = Ctrl+A), matched before the menus and the dialog keys, so Ctrl+M and Ctrl+I
    // are characters here, not Enter and Tab.
    static const std::vector<TAccelSpec> table{
        {'d', true, CM_DISPLAY},
        {'g', true, CM_LOCATE_CONVERTER},
        {'e', true, CM_EDIT},
        {'p', true, CM_PRINT},
        {'s', true, CM_SAVE_CONFIG},
        {'l', true, CM_LOAD_CONFIG},
        {'x', true, CM_QUIT},
        {'u', true, CM_AUTOPLOT_PARAMETERS},
        {'a', true, CM_AUTOPLOT},
        {'c', true, CM_CONFIRMATIONS},
        {'f', true, CM_SPECIFY_EDITOR},
        {'1', true, CM_RECENT_FIRST}, // Alt+1 to Alt+5: the recent configurations
        {'2', true, CM_RECENT_FIRST + 1},
        {'3', true, CM_RECENT_FIRST + 2},
        {'4', true, CM_RECENT_FIRST + 3},
        {'5', true, CM_RECENT_LAST},
        {1, false, CM_MAGNIFICATION},  // Ctrl+A
        {3, false, CM_COPIES},  // Ctrl+C
        {5, false, CM_PLOT_PAGE},  // Ctrl+E
        {7, false, CM_COLOR_PROCESSING},  // Ctrl+G
        {9, false, CM_TILING},  // Ctrl+I
        {12, false, CM_MISC_PLOTTER}, // Ctrl+L
        {13, false, CM_MULTIPLIERS}, // Ctrl+M
        {15, false, CM_OPTIONAL_RESOLUTION}, // Ctrl+O
        {16, false, CM_PEN_SETUP}, // Ctrl+P
        {18, false, CM_CONTROL_PANEL}, // Ctrl+R
        {20, false, CM_PRINTER_SETUP}, // Ctrl+T
        {23, false, CM_MARGINS}, // Ctrl+W
        {24, false, CM_PRINTER_CODES}, // Ctrl+X
    };
    return table;
}

} // namespace varko
