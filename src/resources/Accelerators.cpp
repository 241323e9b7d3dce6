#include "resources/Resources.h"

namespace varko {

const std::vector<AccelSpec>& AcceleratorTable800()
{
    // Alt entries carry lower-case letters and digits; the others are control characters
    // (1 = Ctrl+A), matched before the menus and the dialog keys, so Ctrl+M and Ctrl+I
    // are characters here, not Enter and Tab.
    static const std::vector<AccelSpec> table{
        {'d', true, 112},
        {'g', true, 111},
        {'e', true, 113},
        {'p', true, 114},
        {'s', true, 3},
        {'l', true, 4},
        {'x', true, 115},
        {'u', true, 731},
        {'a', true, 730},
        {'c', true, 714},
        {'f', true, 713},
        {'1', true, 757}, // Alt+1 to Alt+5: the recent configurations
        {'2', true, 758},
        {'3', true, 759},
        {'4', true, 760},
        {'5', true, 761},
        {1, false, 261},  // Ctrl+A
        {3, false, 416},  // Ctrl+C
        {5, false, 250},  // Ctrl+E
        {7, false, 763},  // Ctrl+G
        {9, false, 410},  // Ctrl+I
        {12, false, 411}, // Ctrl+L
        {13, false, 254}, // Ctrl+M
        {15, false, 765}, // Ctrl+O
        {16, false, 243}, // Ctrl+P
        {18, false, 720}, // Ctrl+R
        {20, false, 721}, // Ctrl+T
        {23, false, 244}, // Ctrl+W
        {24, false, 256}, // Ctrl+X
    };
    return table;
}

} // namespace varko
