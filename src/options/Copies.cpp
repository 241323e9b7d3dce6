/*
 * Picks the copies switch by comparing text, so a count of one must arrive as "1".
 */
#include "options/Copies.h"

namespace varko {

TSwitch CopiesSwitch(std::string_view copies, bool hardware)
{
    if (copies == "1")
        return hardware ? TSwitch{"/QH", true} : TSwitch{"", false};
    return TSwitch{std::string(hardware ? "/QH" : "/Q") + std::string(copies), true};
}

} // namespace varko
