#pragma once

namespace varko {

struct TSession;

// Enters every option command of the menus into the main window's response table: the
// commands that open option dialogs and the menu groups with one check mark.
void ConnectOptionCommands(TSession& shell);

} // namespace varko
