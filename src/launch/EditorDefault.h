#pragma once

#include <string>

namespace varko {

// The editor the Edit command starts until the user chooses one: NOTEPAD.EXE on Windows;
// elsewhere the first common desktop text editor found on PATH, else "xdg-open", which
// opens the file in whatever the desktop associates with it.
std::string DefaultEditor();

} // namespace varko
