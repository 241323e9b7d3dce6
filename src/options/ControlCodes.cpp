/*
 * Builds a control code switch; with empty codes the caller's previous text survives, only marked
 * off.
 */
#include "options/ControlCodes.h"

#include <string>

namespace varko {

TSwitch CodesSwitch(std::string_view letter, std::string_view codes, std::string_view previous)
{
    if (codes.empty())
        return {std::string(previous), false};
    return {std::string(letter) + std::string(codes), true};
}

} // namespace varko
