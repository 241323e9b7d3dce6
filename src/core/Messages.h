#pragma once

namespace varko {

// Private messages that the main window sends to itself (always sent, never queued).
inline constexpr int PM_SELCOUNT = 711;
inline constexpr int PM_LOADLASTCONFIG = 712;
inline constexpr int PM_OPENDIRECTORY = 742;
inline constexpr int PM_ADDMATCHING = 743;
inline constexpr int PM_SAVECONFIG = 766;

} // namespace varko
