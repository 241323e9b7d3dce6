#pragma once

// Varko's resources as data: the main menu, the accelerator table, the main window's
// template and the dialog templates. The platform layer turns them into Qt widgets.

#include "platform/Template.h"

#include <vector>

namespace varko {

inline constexpr int MainMenuId = 110;
inline constexpr int AcceleratorTableId = 800;

// Dialog template numbers.
inline constexpr int CommandLineTemplateId = 767;
inline constexpr int ReadyTemplateId = 768;
inline constexpr int AutoPlotTemplateId = 740;
inline constexpr int AutoPlotReadyTemplateId = 770;
inline constexpr int FileOpenTemplateId = 32515;
inline constexpr int FileSaveTemplateId = 32516;

// Menu 110: the popups "&Files" to "&Help" of the main window's menu bar. The returned
// item is the bar itself; its items are the top-level popups in bar order.
const MenuSpec& MainMenu();

// Accelerator table 800.
const std::vector<AccelSpec>& AcceleratorTable800();

// The main window TAMRO (template number 0). Its caption is set at setup.
const DialogTemplate& TamroTemplate();

// The dialog templates, one function each.
const DialogTemplate& CommandLineTemplate();      // 767 "RastrexW Command Line"
const DialogTemplate& ReadyTemplate();            // 768 "Ready to go"
const DialogTemplate& AutoPlotTemplate();         // 740 "Current AutoPlot Parameters"
const DialogTemplate& AutoPlotReadyTemplate();    // 770 "AutoPlot Ready"
const DialogTemplate& FileOpenTemplate();         // 32515 "File Open"
const DialogTemplate& FileSaveTemplate();         // 32516 "Single Binary Output File"

// The template of number `id`, or nullptr when these resources hold none of that number.
const DialogTemplate* FindDialogTemplate(int id);

// The template of number `id`. An unknown number gives an empty template (id -1, no
// controls), so a caller never holds a dangling reference.
const DialogTemplate& DialogTemplateById(int id);

// The help context that the Help button (998) of dialog template `id` shows; 0 for a
// template without one (the file dialogs, the main window).
int HelpContextForTemplate(int id);

} // namespace varko
