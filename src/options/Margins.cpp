/*
 * Chooses the margin set to show, names it and writes its switch; set 0 stands for the default
 * throughout.
 */
#include "options/Margins.h"

namespace varko {

int ShownMarginSet(int marginIndex)
{
    return marginIndex >= 0 && marginIndex < MarginSetCount ? marginIndex : 0;
}

std::string MarginSetName(int set)
{
    return set == 0 ? std::string("Default") : "Selection #" + std::to_string(set);
}

TSwitch MarginsSwitch(int set, const TMarginRecord& r)
{
    const bool box = r.BoxWindow != 0;
    const bool formFeed = r.FormFeed != 0;
    const bool reverse = r.ReverseImage != 0;
    if (!box && formFeed && !reverse && set == 0)
        return {"", false};
    std::string text = "/L";
    if (box)
        text += 'B';
    if (!formFeed)
        text += 'N';
    if (reverse)
        text += 'R';
    // Set 0 never passes its numbers, so a boxed default set with form feed gives just "/LB",
    // while set 2 with form feed alone gives "/L" and four numbers.
    if (set != 0)
        text += r.Width.str() + "," + r.Height.str() + "," + r.LeftMargin.str() + "," + r.TopMargin.str();
    return {text, true};
}

} // namespace varko
