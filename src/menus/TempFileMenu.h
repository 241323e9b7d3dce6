#pragma once

namespace varko {

struct TShellContext;

// "Temp Fi&le": "&Filename" (/T) and "F&orce File" (/T+) choose the converter's temporary
// file in the save dialog; a cancelled dialog stops passing it.
void ConnectTempFileMenu(TShellContext& shell);

} // namespace varko
