#include "core/Commands.h"
#include "resources/Resources.h"

namespace varko {

namespace {

MenuSpec Item(int command, const char* text, std::uint32_t flags = MF_ENABLED)
{
    return MenuSpec{flags, command, text, {}};
}

MenuSpec Separator()
{
    return MenuSpec{MF_SEPARATOR, 0, "", {}};
}

MenuSpec Popup(const char* text, std::vector<MenuSpec> items, std::uint32_t flags = 0)
{
    return MenuSpec{MF_POPUP | flags, 0, text, std::move(items)};
}

MenuSpec FilesPopup()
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

MenuSpec DestinationPopup()
{
    return Popup("Plot &Destination", {
        Item(CM_DEST_APPENDED_BINARY, "&Appended Binary File "),
        Item(CM_DEST_SEPARATE_BINARY, "S&eparate Binary Files"),
        Item(CM_DEST_SINGLE_BINARY, "&Single Binary File"),
        Separator(),
        Popup("Continuous Flow L&PTx:", {
            Item(615, "port &1"),
            Item(616, "port &2"),
            Item(617, "port &3"),
        }),
        Popup("Continuous &Flow Parallel Port, delay", {
            Item(629, "port &1"),
            Item(630, "port &2"),
            Item(631, "port &3"),
        }),
        Popup("&Direct Parallel Port, delay ", {
            Item(625, "port &1"),
            Item(626, "port &2"),
            Item(627, "port &3"),
        }),
        Popup("&LPTx:", {
            Item(116, "LPT&1:"),
            Item(117, "LPT&2:"),
            Item(118, "LPT&3:"),
        }),
        Separator(),
        Popup("&BIOS printer:", {
            Item(500, "port &1"),
            Item(501, "port &2"),
            Item(502, "port &3"),
        }),
        Popup("C&ontinuous Flow BIOS Printer:", {
            Item(606, "port &1"),
            Item(607, "port &2"),
            Item(608, "port &3"),
        }),
        Separator(),
        Popup("&COMx:", {
            Item(510, "COM&1:"),
            Item(602, "COM&2:"),
            Item(509, "COM&3:"),
            Item(604, "COM&4:"),
        }),
        Popup("Continuous Flow CO&Mx:", {
            Item(620, "port &1"),
            Item(621, "port 2"), // this one has no mnemonic
            Item(622, "port &3"),
            Item(623, "port &4"),
        }),
        Popup("Co&nt Flow Serial Port (RTS/CTS)", {
            Item(611, "com &1"),
            Item(612, "com &2"),
            Item(613, "com &3"),
            Item(614, "com &4"),
        }),
        Popup("Serial Port (&RTS/CTS):", {
            Item(505, "port &1"),
            Item(506, "port &2"),
            Item(507, "port &3"),
            Item(508, "port &4"),
        }),
        Popup("Serial Port (&xon/xoff):", {
            Item(120, "port &1"),
            Item(121, "port &2"),
            Item(122, "port &3"),
            Item(123, "port &4"),
        }),
        Separator(),
        Item(CM_DEST_PRINT_MANAGER, "&Windows Print Manager"),
    });
}

MenuSpec DevicesPopup()
{
    return Popup("&Print / Plot Devices", {
        Popup("&Canon", {
            Item(125, "&BJ IBM Mode, IBM ExecJet 360 X 360"),
            Item(124, "B&J IBM Mode, IBM ExecJet 360 X 360 (2 pass)"),
            Item(137, "BJ/BJ&C Native Mode 360 X 360"),
            Item(CM_DEVICE_BJC_800, "BJC &800 (360 X 360)"),
            Item(141, "BJC Ca&PSL Mode 360 X 360"),
            Item(127, "BJ/BJC &Epson Mode 360 X 360 (line overlap)"),
            Item(142, "BJ/BJC Ep&son Mode 360 X 360, Epson Stylus"),
            Item(130, "BJ (BJ&130 mode) 360 X 360"),
            Separator(),
            Item(128, "&LBP (ISO/CaPSL mode) 150 X 150"),
            Item(129, "LBP (&ISO/CaPSL mode) 300 X 300"),
            Item(143, "LBP (ISO/CaPSL mode) &600 X 600"),
        }),
        Popup("&Epson", {
            Item(131, "&9 pin 120 X 72"),
            Item(132, "9 &pin (3 pass) 120 X 216"),
            Item(133, "9 pin (&6 pass) 240 X 216"),
            Item(139, "9 pin &alternate 120 X 72"),
            Item(138, "9 pin a&lternate (3 pass) 120 X 216"),
            Item(140, "9 pin al&ternate (6 pass) 240 X 216"),
            Separator(),
            Item(134, "&24 pin 180 X 180"),
            Item(135, "2&4 pin (2 pass) 360 X 180"),
            Item(136, "24 pi&n (4 pass) 360 X 360"),
            Separator(),
            Item(144, "&Esc / P2 360 X 360"),
            Item(148, "E&sc / P2 720 X 720"),
        }),
        Popup("&Fujitsu", {
            Item(145, "&24 pin 180 X 180"),
            Item(146, "2&4 pin (2 pass) 360 X 180"),
            Item(147, "24 &pin (4 pass) 360 X 360"),
        }),
        Popup("&Hewlett Packard", {
            Item(154, "HP &DeskJet 500C, color PCL 150 X 150"),
            Item(155, "HP Desk&Jet 500C, color PCL 300 X 300"),
            Separator(),
            Item(152, "HP-&GL 1016 X 1016"),
            Item(150, "&HP-GL/2 Printers 600 X 600"),
            Item(151, "H&P-GL/2 Raster Plotters 600 X 600"),
            Separator(),
            Item(162, "HP L&aserJet 150 X 150"),
            Item(163, "HP La&serJet 300 X 300"),
            Item(156, "HP &LaserJet III, DeskJet 150 X 150"),
            Item(157, "HP LaserJet III, DeskJet &300 X 300"),
            Item(165, "HP LaserJet &4 600 X 600"),
            Separator(),
            Item(164, "HP-&RTL Raster Plotters 300 X 300"),
            Separator(),
            Item(160, "PaintJet &180 X 180"),
            Item(161, "&QuietJet (PCL mode) 192 X 192"),
        }),
        Popup("&IBM", {
            Item(170, "&9 pin 120 X 72"),
            Item(171, "9 p&in (2 pass) 120 X 144"),
            Item(172, "9 pi&n (4 pass) 240 X 144"),
            Separator(),
            Item(177, "&24 pin alternate 1 180 X 180"),
            Item(178, "24 pin alternate &1 (2 pass) 360 X 180"),
            Item(179, "24 pin alternate 1 (&4 pass) 360 X 360"),
            Item(183, "24 pin al&ternate 2 180 X 180"),
            Item(184, "24 pin alt&ernate 2 (2 pass) 360 X 180"),
            Item(185, "24 pin alternate 2 (4 pass) &360 X 360"),
            Separator(),
            Item(175, "&LaserPrinter (PPDS mode) 150 X 150"),
            Item(176, "L&aserPrinter (PPDS mode) 300 X 300"),
            Item(186, "La&serPrinter (PPDS mode) 600 X 600"),
            Separator(),
            Item(180, "&Proprinter X24 180 X 182"),
            Item(181, "P&roprinter X24 (2 pass) 360 X 182"),
            Item(182, "Pr&oprinter X24 (4 pass) 360 X 364"),
            Separator(),
            Item(173, "&QuietWriter II 120 X 144"),
            Item(174, "Quiet&Writer III 240 X 240"),
        }),
        Popup("&NEC", {
            Item(190, "&24 pin 180 X 180"),
            Item(191, "2&4 pin (2 pass) 360 X 180"),
            Item(192, "24 &pin (4 pass) 360 X 360"),
        }),
        Popup("&Postscript", {
            Item(200, "&Append EPS preview bit map 72 X 72"),
            Item(201, "&PostScript   i X j"),
        }),
        Popup("&Toshiba", {
            Item(210, "&24 pin  180 X 180"), // two blanks, as the resource has it
            Item(211, "2&4 pin (2 pass) 360 X 180"),
            Item(212, "24 &pin (4 pass) 360 X 360"),
        }),
        Separator(),
        Popup("&Other Devices", {
            Item(224, "&JRL J BubbleJet Epson Mode 360 X 360"),
            Item(221, "&Kodak Diconix Color 4 192 X 192"),
            Item(220, "&PDP Protracer (IBM mode) 360 X 360"),
            Item(225, "&Star Micronics SJ-144 360 X 360"),
            Item(222, "&Tektronix ColorQuick 216 X 216"),
            Item(CM_DEVICE_DEFAULT_PRINTER, "&Windows Default Printer"),
            Item(223, "&ZSoft PCX 100 X 100"),
        }),
    });
}

MenuSpec PrinterPlotterPopup()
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

MenuSpec DisplayPopup()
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

MenuSpec ConverterOptionsPopup()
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

MenuSpec VarkoPopup()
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

MenuSpec HelpPopup()
{
    return Popup("&Help", {
        Item(CM_HELP_ON_HELP, "&Help with Help"),
        Item(CM_HELP_INDEX, "&Varko Help Index"),
        Separator(),
        Item(CM_ABOUT, "&About Varko"),
    }, MF_HELP);
}

} // namespace

const MenuSpec& MainMenu()
{
    static const MenuSpec menu{MF_POPUP, 0, "", {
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
