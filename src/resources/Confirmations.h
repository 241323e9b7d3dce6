#pragma once

#include "platform/Template.h"

namespace varko {

inline constexpr int ConfirmationsTemplateId = 744; // "Varko Confirmations"

namespace confirm {
enum : int {
    Ready = 101,       // "&Ready to go on multiple plots"
    SaveConfig = 102,  // "Con&figuration has changed"
    Quit = 103,        // "&Quiting Varko"
    CommandLine = 104, // "&RastrexW command line is ready"
    Deselect = 105,    // "Deselecting a &Selected File"
    Overwrite = 107,   // "Over&writing a configuration file"
    Compression = 108, // "&Device compression is supported"
};
}

inline const TDialogTemplate& ConfirmationsTemplate()
{
    using K = ControlKind;
    // The old resource's places, a little wider: the check boxes and the buttons with their
    // pictures need the room here. The dividing lines between the boxes are ours.
    static const TDialogTemplate t{
        ConfirmationsTemplateId, "Varko Confirmations", 50, 51, 170, 160,
        {
            {confirm::Ready, K::CheckBox, StyleGroup | StyleTabStop, "&Ready to go on multiple plots", 13, 18, 148, 10},
            {confirm::SaveConfig, K::CheckBox, StyleTabStop, "Con&figuration has changed", 13, 34, 148, 10},
            {confirm::Quit, K::CheckBox, StyleTabStop, "&Quiting Varko", 13, 50, 148, 10},
            {confirm::CommandLine, K::CheckBox, StyleTabStop, "&RastrexW command line is ready", 13, 66, 148, 10},
            {confirm::Deselect, K::CheckBox, StyleTabStop, "Deselecting a &Selected File", 13, 83, 148, 10},
            {confirm::Overwrite, K::CheckBox, StyleTabStop, "Over&writing a configuration file", 13, 99, 148, 10},
            {confirm::Compression, K::CheckBox, StyleTabStop, "&Device compression is supported", 13, 115, 148, 10},
            {IDOK, K::PushButton, StyleDefault | StyleTabStop, "&o", 10, 133, 48, 24},
            {IDCANCEL, K::PushButton, StyleTabStop, "&c", 62, 134, 48, 22},
            {IDHELP, K::PushButton, StyleTabStop, "&H", 114, 134, 48, 22},
            {-1, K::Static, StyleCentre, "If checked, I will confirm when:", 7, 4, 156, 8},
            {106, K::Frame, StyleNone, "", 7, 13, 156, 116},
            {-1, K::HorizontalLine, StyleNone, "", 7, 30, 156, 1},
            {-1, K::HorizontalLine, StyleNone, "", 7, 46, 156, 1},
            {-1, K::HorizontalLine, StyleNone, "", 7, 62, 156, 1},
            {-1, K::HorizontalLine, StyleNone, "", 7, 79, 156, 1},
            {-1, K::HorizontalLine, StyleNone, "", 7, 95, 156, 1},
            {-1, K::HorizontalLine, StyleNone, "", 7, 111, 156, 1},
        },
        12, // help context
    };
    return t;
}

} // namespace varko
