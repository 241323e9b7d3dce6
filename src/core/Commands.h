#pragma once

// The command numbers of menu 110 and accelerator table 800. The menu, the accelerators, the
// handlers and the tests all name a command by these; the numbers are the old resource's and
// must not change. The device items and the port items of the destination menu are named by
// their tables (resources/DeviceTable.h, resources/DestinationTable.h), which pair each number
// with its switch.

namespace varko {

// "&Files"
inline constexpr int CM_SAVE_CONFIG = 3;
inline constexpr int CM_LOAD_CONFIG = 4;
inline constexpr int CM_LOCATE_CONVERTER = 111;
inline constexpr int CM_DISPLAY = 112;
inline constexpr int CM_EDIT = 113;
inline constexpr int CM_PRINT = 114;
inline constexpr int CM_QUIT = 115;
inline constexpr int CM_RECENT_FIRST = 757; // "&1 " ...; Alt+1
inline constexpr int CM_RECENT_LAST = 761;  // "&5 " ...; Alt+5

// "&Printer/Plotter" > "Plot &Destination": the file destinations and the print manager.
inline constexpr int CM_DEST_SINGLE_BINARY = 101;
inline constexpr int CM_DEST_APPENDED_BINARY = 102;
inline constexpr int CM_DEST_SEPARATE_BINARY = 103;
inline constexpr int CM_DEST_PRINT_MANAGER = 624;

// "&Printer/Plotter" > "&Print / Plot Devices": the start device and the item without behaviour.
inline constexpr int CM_DEVICE_DEFAULT_PRINTER = 242;
inline constexpr int CM_DEVICE_BJC_800 = 126;

// "&Printer/Plotter"
inline constexpr int CM_COLOR_PROCESSING = 763;
inline constexpr int CM_OPTIONAL_RESOLUTION = 765;
inline constexpr int CM_CONTROL_PANEL = 720;
inline constexpr int CM_PRINTER_SETUP = 721;

// "&Display"
inline constexpr int CM_DISPLAY_DEFAULT = 240;
inline constexpr int CM_DISPLAY_VGA = 234;
inline constexpr int CM_DISPLAY_SVGA = 241;
inline constexpr int CM_DISPLAY_VESA_800 = 237;
inline constexpr int CM_DISPLAY_VESA_1024 = 236;
inline constexpr int CM_DISPLAY_VESA_1280 = 239;

// "Rastr&exW"
inline constexpr int CM_MAGNIFICATION = 261;
inline constexpr int CM_MISC_PLOTTER = 411;
inline constexpr int CM_MULTIPLIERS = 254;
inline constexpr int CM_PRINTER_CODES = 256;
inline constexpr int CM_COPIES = 416;
inline constexpr int CM_PEN_SETUP = 243;
inline constexpr int CM_PLOT_PAGE = 250;
inline constexpr int CM_TILING = 410;
inline constexpr int CM_MARGINS = 244;
inline constexpr int CM_ORIGIN_DEFAULT = 265;
inline constexpr int CM_ORIGIN_TOP_LEFT = 266;
inline constexpr int CM_ORIGIN_BOTTOM_LEFT = 267;
inline constexpr int CM_ORIGIN_BOTTOM_RIGHT = 268;
inline constexpr int CM_ORIGIN_TOP_RIGHT = 269;
inline constexpr int CM_ORIGIN_TOP_LEFT_MIRRORED = 270;
inline constexpr int CM_ORIGIN_BOTTOM_LEFT_MIRRORED = 271;
inline constexpr int CM_POSITION_CENTERED = 275;
inline constexpr int CM_POSITION_AT_CENTER = 276;
inline constexpr int CM_POSITION_AT_ORIGIN = 277;
inline constexpr int CM_SCALE_DEFAULT = 280;
inline constexpr int CM_SCALE_FIT_MARGIN = 281;
inline constexpr int CM_SCALE_FIT = 282;
inline constexpr int CM_SCALE_RATIO_MARGIN = 283;
inline constexpr int CM_SCALE_RATIO = 284;
inline constexpr int CM_TEMP_FILENAME = 420;
inline constexpr int CM_TEMP_FORCE = 421;

// "&Varko"
inline constexpr int CM_AUTOPLOT = 730;
inline constexpr int CM_AUTOPLOT_PARAMETERS = 731;
inline constexpr int CM_CONFIRMATIONS = 714;
inline constexpr int CM_RUN_NORMAL = 715;
inline constexpr int CM_RUN_MINIMIZED = 105;
inline constexpr int CM_RUN_MAXIMIZED = 106;
inline constexpr int CM_SPECIFY_EDITOR = 713;

// "&Help"
inline constexpr int CM_HELP_ON_HELP = 748;
inline constexpr int CM_HELP_INDEX = 749;
inline constexpr int CM_ABOUT = 750;

} // namespace varko
