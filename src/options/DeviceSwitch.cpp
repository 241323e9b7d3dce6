/*
 * Builds a device switch's resolution suffix from the stored entries, checking each against the
 * range before rewriting it in plain decimal.
 */
#include "options/DeviceSwitch.h"

#include "options/NumericEntry.h"

namespace varko {

namespace {

bool Within(const std::string& entry, const TSettings& s)
{
    return EntryWithin(entry, EntryKind::Integer, s.MinRes, s.MaxRes);
}

} // namespace

std::string ResolutionSuffix(const TSettings& s, bool withJ)
{
    if (!s.OptResB)
        return {};
    const std::string i = EntryText(s.OptResI);
    if (!Within(i, s))
        return {};
    // Returning here leaves OptResJ unread, so a bad j cannot suppress a suffix that needs i
    // alone.
    if (!withJ || s.DpiOptResB)
        return PlainEntry(i, EntryKind::Integer);
    const std::string j = EntryText(s.OptResJ);
    if (!Within(j, s))
        return {};
    return PlainEntry(i, EntryKind::Integer) + "," + PlainEntry(j, EntryKind::Integer);
}

} // namespace varko
