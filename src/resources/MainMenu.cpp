/*
 * Builds the main menu as a tree of TMenuSpec nodes. Three helpers make the nodes (an item, a
 * dividing line, a popup with its children), one function per popup fills in the contents, and
 * MainMenu() joins them under a root. The destination and device popups are generated from their
 * tables, while the others are written out here.
 */
#include "core/Commands.h"
#include "resources/DestinationTable.h"
#include "resources/DeviceTable.h"
#include "resources/Resources.h"

#include <cstring>

namespace varko {

namespace {

// A leaf of the tree. Its flags are stored as given, so an item is enabled unless the caller
// passes something else, as "M&aximized" does with MF_GRAYED.
TMenuSpec Item(int command, const char* text, std::uint32_t flags = MF_ENABLED)
{
    return TMenuSpec{flags, command, text, {}};
}

TMenuSpec Separator()
{
    return TMenuSpec{MF_SEPARATOR, 0, "", {}};
}

// The children are taken by value and moved into the node, so a braced list can be passed
// directly. A popup has command 0, since choosing it only opens it, and extra flags are added to
// MF_POPUP instead of replacing it.
TMenuSpec Popup(const char* text, std::vector<TMenuSpec> items, std::uint32_t flags = 0)
{
    return TMenuSpec{MF_POPUP | flags, 0, text, std::move(items)};
}

// The key after each tab is only part of the text; nothing here binds it to the command, so a
// changed shortcut has to be changed where keys are handled as well.
TMenuSpec FilesPopup()
{
    // The recent configurations are appended below "&Quit Varko" at run time.
    return Popup("&Files", {
        Item(CM_DISPLAY, "&Display Plot File \tAlt+D"),
        Item(CM_EDIT, "&Edit Plot File \tAlt+E"),
        Item(CM_PRINT, "&Print Plot File \tAlt+P"),
        Item(CM_LOCATE_CONVERTER, "Specify RASTREX&W Location \tAlt+G"),
        Separator(),
        Item(CM_LOAD_CONFIG, "&Load Configuration \tAlt+L"),
        Item(CM_SAVE_CONFIG, "&Save Configuration \tAlt+S"),
        Separator(),
        Item(CM_QUIT, "&Quit Varko \tAlt+X"),
    });
}

// Turns the flat rows into nested submenus in a single pass, remembering the submenu of the row
// before. The present table gives 19 entries: 4 direct items, 11 submenus and 4 dividing lines.
TMenuSpec DestinationPopup()
{
    // From the destination table: rows without a submenu are items of the popup itself.
    TMenuSpec popup = Popup("Plot &Destination", {});
    const char* submenu = nullptr;
    for (const TDestinationRow& row : DestinationTable()) {
        // The line goes into the destination popup itself, before the row is placed, so it stands
        // above the submenu and not inside it.
        if (row.lineBefore)
            popup.items.push_back(Separator());
        if (!row.submenu) {
            popup.items.push_back(Item(row.command, row.text));
        } else {
            // Opens a submenu when the text changes or none is open; the null test also keeps
            // strcmp from getting a null pointer. After a dividing line a new one is needed in any
            // case, because back() is then the separator. So 615 draws a line and opens a submenu,
            // 616 joins it, and 629 opens the next without a line.
            if (row.lineBefore || !submenu || std::strcmp(submenu, row.submenu) != 0)
                popup.items.push_back(Popup(row.submenu, {}));
            popup.items.back().items.push_back(Item(row.command, row.text));
        }
        // This becomes null after a direct item, so a submenu row that follows one opens a new
        // submenu.
        submenu = row.submenu;
    }
    return popup;
}

// Goes through the whole device table once per maker and keeps the matching rows, so the makers'
// list sets the order of submenus and the table the order inside each. Canon, for example, gets 12
// entries: 11 devices and one line above 128.
TMenuSpec DevicesPopup()
{
    // From the device table: one submenu per maker.
    TMenuSpec popup = Popup("&Print / Plot Devices", {});
    for (const TDeviceMaker& maker : DeviceMakers()) {
        if (maker.lineBefore)
            popup.items.push_back(Separator());
        TMenuSpec submenu = Popup(maker.popup, {});
        for (const TDeviceRow& row : DeviceTable()) {
            // Compares the text, not the pointers, because equal literals in different places need
            // not share an address.
            if (std::strcmp(row.maker, maker.popup) != 0)
                continue;
            // Unlike in the destination popup, a row's line goes inside the submenu; a line above
            // the submenu comes from the maker.
            if (row.lineBefore)
                submenu.items.push_back(Separator());
            submenu.items.push_back(Item(row.command, row.text));
        }
        popup.items.push_back(std::move(submenu));
    }
    return popup;
}

TMenuSpec PrinterPlotterPopup()
{
    // 765 is enabled here; setup grays it.
    return Popup("&Printer/Plotter", {
        DestinationPopup(),
        DevicesPopup(),
        Separator(),
        Item(CM_COLOR_PROCESSING, "&Color Processing \tCtrl+G"),
        Item(CM_OPTIONAL_RESOLUTION, "&Optional Resolution \tCtrl+O"),
        Separator(),
        Item(CM_PRINTER_SETUP, "Printer Se&tup \tCtrl+T"),
        Item(CM_CONTROL_PANEL, "&Run Control Panel \tCtrl+R"),
    });
}

// The mnemonics differ within this popup: V and S are taken by the plain modes, so the VESA items
// use E, 1 and 2. A new item needs a free one.
TMenuSpec DisplayPopup()
{
    return Popup("&Display", {
        Item(CM_DISPLAY_DEFAULT, "&Default Windows Display"),
        Separator(),
        Item(CM_DISPLAY_VGA, "&VGA 640 X 480"),
        Item(CM_DISPLAY_SVGA, "&SVGA 800 X 600"),
        Separator(),
        Item(CM_DISPLAY_VESA_800, "V&ESA VGA 800 X 600"),
        Item(CM_DISPLAY_VESA_1024, "VESA VGA &1024 X 768"),
        Item(CM_DISPLAY_VESA_1280, "VESA VGA 1&280 X 1024"),
    });
}

// Items and submenus are both TMenuSpec values, so they can be mixed in one list and nested in
// place.
TMenuSpec ConverterOptionsPopup()
{
    return Popup("Rastr&exW", {
        Item(CM_MAGNIFICATION, "M&agnification \tCtrl+A"),
        Item(CM_MISC_PLOTTER, "Misc P&lotter Settings \tCtrl+L"),
        Popup("&Modify Output", {
            Item(CM_MULTIPLIERS, "&Set Horiz/Vert Multipliers \tCtrl+M"),
            Item(CM_PRINTER_CODES, "&Set &Printer Codes \tCtrl+X"),
        }),
        Item(CM_COPIES, "Number of &Copies \tCtrl+C"),
        Popup("&Origin / Rotate", {
            Item(CM_ORIGIN_DEFAULT, "&Default"),
            Item(CM_ORIGIN_TOP_LEFT, "Origin &Top Left"),
            Item(CM_ORIGIN_BOTTOM_LEFT, "Origin &Bottom Left"),
            Item(CM_ORIGIN_BOTTOM_RIGHT, "Origin Bottom &Right"),
            Item(CM_ORIGIN_TOP_RIGHT, "Origin T&op Right"),
            Item(CM_ORIGIN_TOP_LEFT_MIRRORED, "Origin Top &Left - Mirrored"),
            Item(CM_ORIGIN_BOTTOM_LEFT_MIRRORED, "O&rigin Bottom Left - Mirrored"),
        }),
        Item(CM_PEN_SETUP, "&Pen Setup \tCtrl+P"),
        Popup("&Position", {
            Item(CM_POSITION_CENTERED, "&Centered @ print window center"),
            Item(CM_POSITION_AT_CENTER, "&Plot x,y @ Plot Center"),
            Item(CM_POSITION_AT_ORIGIN, "Plot x,y @ Plot &Origin"),
        }),
        Popup("&Scaling Points", {
            Item(CM_SCALE_DEFAULT, "&Default"),
            Item(CM_SCALE_FIT_MARGIN, "Fit with &0.25 inch margin"),
            Item(CM_SCALE_FIT, "Fit with &No margin"),
            Item(CM_SCALE_RATIO_MARGIN, "Fit with Ratio 0.&72, 0.25 inch margin"),
            Item(CM_SCALE_RATIO, "Fit with Ratio 0.72, no &margin"),
        }),
        Item(CM_PLOT_PAGE, "S&elect Plot Page \tCtrl+E"),
        Popup("Temp Fi&le", {
            Item(CM_TEMP_FILENAME, "&Filename"),
            Item(CM_TEMP_FORCE, "F&orce File"),
        }),
        Item(CM_TILING, "T&iling \tCtrl+I"),
        Item(CM_MARGINS, "&Windows / Margins \tCtrl+W"),
    });
}

TMenuSpec VarkoPopup()
{
    // 731 is enabled here; setup grays it and AutoPlot enables it while it runs.
    // Only "M&aximized" is grayed in the resource itself.
    return Popup("&Varko", {
        Item(CM_AUTOPLOT, "&AutoPlot Files \tAlt+A"),
        Item(CM_AUTOPLOT_PARAMETERS, "A&utoPlot Parameters \tAlt+U"),
        Separator(),
        Item(CM_CONFIRMATIONS, "&Confirmations \tAlt+C"),
        Popup("&RastrexW Run Mode", {
            Item(CM_RUN_NORMAL, "&Normal"),
            Item(CM_RUN_MINIMIZED, "&Minimized"),
            Item(CM_RUN_MAXIMIZED, "M&aximized", MF_GRAYED),
        }),
        Item(CM_SPECIFY_EDITOR, "&Specify Editor \tAlt+F"),
    });
}

// MF_HELP is added to the popup's flags; on a Windows menu bar this bit right-justifies the entry.
TMenuSpec HelpPopup()
{
    return Popup("&Help", {
        Item(CM_HELP_ON_HELP, "&Help with Help"),
        Item(CM_HELP_INDEX, "&Varko Help Index"),
        Separator(),
        Item(CM_ABOUT, "&About Varko"),
    }, MF_HELP);
}

} // namespace

// The root has no text or command and only holds the popups of the menu bar, in display order. The
// tree is built at the first call and is const, so later changes, such as graying or the recent
// configurations, cannot be stored in it.
const TMenuSpec& MainMenu()
{
    static const TMenuSpec menu{MF_POPUP, 0, "", {
        FilesPopup(),
        PrinterPlotterPopup(),
        DisplayPopup(),
        ConverterOptionsPopup(),
        VarkoPopup(),
        HelpPopup(),
    }};
    return menu;
}

} // namespace varko
