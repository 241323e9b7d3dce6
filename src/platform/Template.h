#pragma once

// Resources as data: dialog templates (and the main window's template), menus and
// accelerator tables. The platform layer turns them into Qt widgets, menus and key bindings.

#include "core/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varko {

enum class ControlKind {
    Edit,
    ListBox,
    PushButton,   // ordinary push button
    CheckBox,     // automatic check box
    RadioButton,  // automatic radio button
    Static,       // text label
    ScrollBar,    // small vertical scroll bar used as a pair of arrows
    GroupBox,     // frame with a title
    Frame,        // decorative frame without behaviour
    HorizontalLine,
    Icon,         // the program icon
    Bitmap,       // a picture drawn by us, no command
};

// Style bits that matter to the layer; anything else in the old resource is dropped.
enum ControlStyle : std::uint32_t {
    StyleNone = 0,
    StyleTabStop = 1u << 0,
    StyleBorder = 1u << 1,
    StyleDefault = 1u << 2,     // default push button
    StyleSorted = 1u << 3,      // list box keeps its entries sorted
    StyleVScroll = 1u << 4,
    StyleHScroll = 1u << 5,
    StyleCentre = 1u << 6,      // centred text (statics and edits)
    StyleReadOnly = 1u << 7,
    StyleAutoHScroll = 1u << 8, // edit scrolls horizontally as one types
    StyleLowerCase = 1u << 9,   // edit turns typed letters into lower case
    StyleRight = 1u << 10,      // right-aligned text
    StyleGroup = 1u << 11,      // first control of a group: radio buttons up to the next one form a group
    StyleDisabled = 1u << 12,
    StyleMultiSelect = 1u << 13,
};

// The style bits the layer honours for each kind of control. A template that asks for any
// other bit is refused when its window is made, and the template test walks every template.
std::uint32_t HonouredStyles(ControlKind kind);

struct TControlSpec {
    int id;              // -1 for controls the code never addresses
    ControlKind kind;
    std::uint32_t style; // ControlStyle bits
    const char* text;    // nullptr or "" for none
    int x, y, cx, cy;    // dialog units; all 0 when the template gives no coordinates
    int picture = 0;     // Bitmap controls: the bitmap shown, when it is not the control's id
    int limit = 0;       // edits: the most characters the user may type (0: as many as fit)
};

struct TDialogTemplate {
    int id;                  // template number (0 for the main window TAMRO)
    const char* caption;
    int x, y, cx, cy;        // dialog units; cx == 0 asks for a tidy layout of our own
    std::vector<TControlSpec> controls;
    int helpContext = 0;     // context number shown by the Help button (998); 0 for none
};

// What is wrong with a template, one sentence per fault: style bits the layer does not
// honour, missing coordinates, two controls of one id that are not a control and its
// decoration, a radio button outside any group, a control that sticks out of its group box.
// Empty for a sound template.
std::vector<std::string> TemplateProblems(const TDialogTemplate& dialogTemplate);

// Menus: a tree of popups, items and separators. Command numbers address items.
enum MenuFlags : std::uint32_t {
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_SEPARATOR = 0x0800,
    MF_HELP = 0x4000,      // popup placed at the right end of the menu bar
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
    MF_UNCHECKED = 0x0000,
};

struct TMenuSpec {
    std::uint32_t flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_HELP
    int command;          // 0 for popups and separators
    const char* text;     // "\t" separates the accelerator text
    std::vector<TMenuSpec> items; // for popups
};

// Accelerator tables: character keys. `alt` entries are matched with the Alt key and
// the given lower-case character; the others are control characters (1 = Ctrl+A ...).
struct TAccelSpec {
    int character; // 'd', '1' ... or a control character code 1..26
    bool alt;
    int command;
};

} // namespace varko
