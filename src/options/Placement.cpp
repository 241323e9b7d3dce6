/*
 * Holds two fixed tables that pair menu commands with switch texts and hands them out by
 * reference.
 */
#include "options/Placement.h"

#include "core/Commands.h"

namespace varko {

const std::vector<TItemSwitch>& OriginItems()
{
    // Built on the first call; later calls return the same list, so the reference stays good until
    // the program ends.
    static const std::vector<TItemSwitch> items{
        {CM_ORIGIN_DEFAULT, ""},
        {CM_ORIGIN_TOP_LEFT, "/O1"},
        {CM_ORIGIN_BOTTOM_LEFT, "/O2"},
        {CM_ORIGIN_BOTTOM_RIGHT, "/O3"},
        {CM_ORIGIN_TOP_RIGHT, "/O4"},
        {CM_ORIGIN_TOP_LEFT_MIRRORED, "/O1L"},
        {CM_ORIGIN_BOTTOM_LEFT_MIRRORED, "/O2L"},
    };
    return items;
}

const std::vector<TItemSwitch>& ScalingItems()
{
    static const std::vector<TItemSwitch> items{
        {CM_SCALE_DEFAULT, ""},
        {CM_SCALE_FIT_MARGIN, "/IW"},
        {CM_SCALE_FIT, "/IWN"},
        {CM_SCALE_RATIO_MARGIN, "/IR"},
        {CM_SCALE_RATIO, "/IRN"},
    };
    return items;
}

} // namespace varko
