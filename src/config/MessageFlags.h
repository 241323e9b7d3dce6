#pragma once

// Message-box style flags and results used by the configuration code. The values are those
// of the window system Varko's behaviour is written in. They sit in their own namespace so
// that this header and the platform layer's own copy can be included side by side.

namespace varko::mb {

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

} // namespace varko::mb
