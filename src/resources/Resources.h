#pragma once

// Varko's resources as data: the main menu, the accelerator table and the index of the dialog
// templates. Each template has a header of its own (TemplateCopies.h ...) with its number, the
// names of its control ids and the function that returns it.

#include "platform/Template.h"

#include <vector>

namespace varko {

inline constexpr int MainMenuId = 110;
inline constexpr int AcceleratorTableId = 800;

// Menu 110: the popups "&Files" to "&Help" of the main window's menu bar. The returned
// item is the bar itself; its items are the top-level popups in bar order.
const MenuSpec& MainMenu();

// Accelerator table 800.
const std::vector<AccelSpec>& AcceleratorTable800();

// Every dialog template of these resources (the main window's TAMRO is not a dialog).
const std::vector<const DialogTemplate*>& DialogTemplates();

// The template of number `id`, or nullptr when these resources hold none of that number.
const DialogTemplate* FindDialogTemplate(int id);

} // namespace varko
