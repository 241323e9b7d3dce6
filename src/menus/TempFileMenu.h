#pragma once

namespace varko {

struct TSession;

// "Temp Fi&le": "&Filename" (/T) and "F&orce File" (/T+) choose the converter's temporary
// file in the save dialog; a cancelled dialog stops passing it.
void ConnectTempFileMenu(TSession& shell);

} // namespace varko
