#pragma once

#include "core/Commands.h"
#include "core/FixedText.h"

#include <array>
#include <cstdint>
#include <string>

namespace varko {

inline constexpr const char* VersionText = "Varko v1.54c";
// A configuration file must carry this text at the start of its first value.
inline constexpr const char* FormatVersion = "Varko v1.54";

using CommandNumber = std::uint16_t;

// Positions in the pen dialog's lists of widths, shades and colours (numbered from 1).
inline constexpr std::int16_t WidthOff = 29;     // "off": ends the pens the switches describe
inline constexpr std::int16_t DefaultWidth = 2;  // "0.2mm"
inline constexpr std::int16_t DefaultShade = 11; // "100%"
inline constexpr std::int16_t DefaultColor = 4;  // "black"

// A pen of the table; a pen with its width off ends the pens the switches describe.
struct TPenRecord {
    std::int16_t WidthIndex = WidthOff;
    std::int16_t ShadeIndex = DefaultShade;
    std::int16_t ColorIndex = DefaultColor;
    bool Opaque = true;

    friend bool operator==(const TPenRecord&, const TPenRecord&) = default;
};

struct TMarginRecord {
    TFixedText<7> Width;
    TFixedText<7> Height;
    TFixedText<7> LeftMargin;
    TFixedText<7> TopMargin;
    std::int16_t FormFeed = 1;
    std::int16_t BoxWindow = 0;
    std::int16_t ReverseImage = 0;

    friend bool operator==(const TMarginRecord&, const TMarginRecord&) = default;
};

inline constexpr int PenCount = 40;
inline constexpr int MarginSetCount = 5;

// The one record of every option Varko keeps. Members carry their configuration keys.
// The two per-command device switches (ParamPrintPlotter, ParamDisplayType) belong to the
// main window, not to this record.
struct TSettings {
    TSettings();

    // Pens
    TFixedText<255> ParamColor;
    TFixedText<255> ParamWidth;
    TFixedText<255> ParamShade;
    bool ParamColorB = false;
    bool ParamWidthB = false;
    bool ParamShadeB = false;
    std::int16_t PenNum = 1;
    std::array<TPenRecord, PenCount + 1> PenArray; // pens are numbered 1..40; [0] is unused

    // Destination
    TFixedText<255> ParamDestination{"/DW"};
    bool ParamDestinationB = false;
    CommandNumber DestinationSave = CM_DEST_PRINT_MANAGER;
    TFixedText<255> BinFileName{"OUTPUT.BIN"};
    TFixedText<4> PortDelayPChar{"001"};

    // Page
    TFixedText<5> PlotPagePChar{"all"};
    TFixedText<15> ParamPlotPage;
    bool PlotPageB = false;

    // Plot-file browser
    TFixedText<255> PlotFilePath{"\\*.*"};
    TFixedText<255> FileMask{"*.*"};

    // Position
    TFixedText<15> XPosition{"0"};
    TFixedText<15> YPosition{"0"};
    TFixedText<30> ParamPosition;
    bool ParamPositionB = false;
    CommandNumber PosSave = CM_POSITION_CENTERED;

    // Tiling
    TFixedText<10> iTile{"1"};
    TFixedText<10> jTile{"1"};
    TFixedText<10> xTile{"0.0000"};
    // Room for the longest tiling switch, "/B" with i and j of 3 characters and x of 7.
    TFixedText<18> ParamTile;
    bool ParamTileB = false;

    // Multipliers
    TFixedText<7> HorizMult{"1.00"};
    TFixedText<7> VertMult{"1.00"};
    bool MultipltierB = false;

    // Printer control codes
    TFixedText<255> PrefixCodes;
    TFixedText<255> SuffixCodes;
    bool PrintPrefixB = false;
    bool PrintSuffixB = false;
    TFixedText<257> ParamPrefixCodes;
    TFixedText<257> ParamSuffixCodes;

    // Magnification
    TFixedText<256> Magnification{"0.9"};
    bool MagnifyB = false;
    bool FitMagnifyB = true;
    TFixedText<12> ParamMagnify;

    // Origin and rotation
    bool OriginB = false;
    TFixedText<10> ParamOrigin;
    CommandNumber OriginSave = CM_ORIGIN_DEFAULT;

    // Scaling
    TFixedText<8> ParamScale;
    bool ParamScaleB = false;
    CommandNumber ScaleSave = CM_SCALE_DEFAULT;

    // Windows and margins
    std::int16_t MarginIndex = 0;
    std::array<TMarginRecord, MarginSetCount> MarginArray;
    TFixedText<30> ParamMargins;
    bool ParamMarginsB = false;

    // Temporary file
    bool TempFileB = false;
    TFixedText<255> ParamTempFile;
    TFixedText<255> TempFileName;

    // Copies
    bool CopiesB = false;
    TFixedText<12> Copies{"1"};
    TFixedText<13> ParamCopies;
    bool HardwareCheckB = false;

    // Miscellaneous plotter settings
    TFixedText<7> DefaultChord{"10"};
    TFixedText<7> MaxChord{"180"};
    TFixedText<7> MinChord{"5"};
    bool ParamChordB = false;
    TFixedText<22> ParamChord;
    bool DYSwitchB = true;
    bool SESwitchB = true;
    bool ReadADIB = false;
    bool EnhFontB = false;
    bool Color2ShadeB = false;
    std::int16_t ReadHPGL = 3;
    bool PolyB = false;
    bool StartOnYB = false;
    bool ParamDYSEB = false;
    TFixedText<20> ParamDYSE;
    TFixedText<8> DPIValue{"1016"};
    TFixedText<20> ParamDPI;
    bool ParamDPIB = false;

    // Device and display (the switches themselves live in the main window)
    CommandNumber PlotDeviceMenuSave = CM_DEVICE_DEFAULT_PRINTER;
    CommandNumber DisplayMenuSave = CM_DISPLAY_DEFAULT;
    std::int16_t MaxRes = 1200;
    std::int16_t MinRes = 10;
    bool OptResB = false;
    bool DpiOptResB = false;
    TFixedText<6> OptResI{"300"};
    TFixedText<6> OptResJ{"300"};
    bool CompressionB = false;
    bool ColorProcB = true;
    bool FourPlaneB = false;
    TFixedText<10> SVGAMode{"$"};
    // OptResMenu has no variable: it is the enabled state of menu item 765.

    // Confirmations
    bool SaveConfigB = true;
    bool ReadyB = true;
    bool QuitB = true;
    bool RXTWB = true;
    bool OverWriteConfigB = true;
    bool DeselectB = true;
    bool UseCompressionB = true;

    // Run modes
    CommandNumber RastreRunModeSave = CM_RUN_NORMAL;
    std::int16_t RunMode = 1;
    std::int16_t AutoRunMode = 1;

    // Programs and paths
    TFixedText<255> RastrexLoc;
    bool RastrexLocated = false;
    TFixedText<255> RastrexMask;
    TFixedText<255> Editor{"NOTEPAD.EXE"};
    TFixedText<255> ProgramDir;
    TFixedText<255> HelpFilePath;
    TFixedText<255> ConfigFileName{"DEFAULT.VKC"};
    TFixedText<255> configFilePath;

    // Run-time state, never saved. The command line, the plot name and the AutoPlot file
    // are kept whole: a cut path would name another file.
    bool ConfigChanged = false;
    bool AutoPlotPrompt = false;
    std::string CommandLine;
    std::string CurrentPlotName;
    std::string AutoPlotFile;

    friend bool operator==(const TSettings&, const TSettings&) = default;
};

// The menu groups with one check mark each keep their checked item in a setting (its key ends
// in "Save"); here they are in the order of their lines in a configuration file (119 to 125).
// Each setting's default is its group's default item.
inline constexpr int MenuGroupCount = 7;
inline constexpr std::array<CommandNumber TSettings::*, MenuGroupCount> MenuStateSettings{
    &TSettings::DestinationSave, &TSettings::DisplayMenuSave, &TSettings::PlotDeviceMenuSave,
    &TSettings::RastreRunModeSave, &TSettings::OriginSave, &TSettings::ScaleSave, &TSettings::PosSave};

// The show command for a run-mode menu item: 715 normal (1), 105 minimized (2),
// 106 maximized (3).
int RunModeForCommand(CommandNumber command);

} // namespace varko
