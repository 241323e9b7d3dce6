#pragma once

// Varko's resources as data: the main menu and the accelerator table. Each dialog template has
// a header of its own, named as its dialog is (Copies.h ...), with its number, the names of its
// control ids and the template itself.

#include "platform/Template.h"

#include <vector>

namespace varko {

inline constexpr int MainMenuId = 110;
inline constexpr int AcceleratorTableId = 800;

// Menu 110: the popups "&Files" to "&Help" of the main window's menu bar. The returned
// item is the bar itself; its items are the top-level popups in bar order.
const TMenuSpec& MainMenu();

// Accelerator table 800.
const std::vector<TAccelSpec>& AcceleratorTable800();

} // namespace varko
