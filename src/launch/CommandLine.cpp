/*
 * Turns the settings and a file name into command lines for the converter and the editor; nothing
 * here starts a program or changes a setting. Print and Display each build a switch string from
 * the device text and the colour mark, and both end with the same option switches. Program, file
 * and switches stay separate in the result: Text() joins them for reading, Launch() makes the
 * argument list. A change to one of these two forms needs the matching change in the other.
 */
#include "launch/CommandLine.h"

namespace varko {

std::string TConverterCommand::Text() const
{
    std::string text;
    // The 4 covers " /p" (three characters) and the space before the switches.
    text.reserve(program.size() + plotFile.size() + switches.size() + 4);
    text += program;
    text += " /p";
    text += plotFile;
    text += ' ';
    text += switches;
    return text;
}

TLaunchCommand TConverterCommand::Launch() const
{
    // The path is glued to "/p", so "/tmp/a b.plt" travels as the one argument "/p/tmp/a b.plt",
    // its space intact.
    TLaunchCommand command{program, {"/p" + plotFile}};
    if (!switches.empty())
        command.arguments.push_back(switches);
    return command;
}

std::string TEditorCommand::Text() const
{
    return program + ' ' + file;
}

TLaunchCommand TEditorCommand::Launch() const
{
    return TLaunchCommand{program, {file}};
}

std::string_view ColourMark(const TSettings& settings)
{
    // Tested first: with ColorProcB off, FourPlaneB has no effect.
    if (!settings.ColorProcB)
        return "~";
    return settings.FourPlaneB ? "`" : "";
}

void AppendOptionSwitches(const TSettings& s, std::string& commandLine)
{
    // The converter reads these in this order; it is part of the command-line contract.
    const struct {
        bool enabled;
        std::string_view text;
    } options[] = {
        {s.PlotPageB, s.ParamPlotPage},       {s.ParamPositionB, s.ParamPosition},
        {s.ParamTileB, s.ParamTile},          {s.ParamColorB, s.ParamColor},
        {s.ParamShadeB, s.ParamShade},        {s.ParamWidthB, s.ParamWidth},
        {s.PrintPrefixB, s.ParamPrefixCodes}, {s.PrintSuffixB, s.ParamSuffixCodes},
        {s.MagnifyB, s.ParamMagnify},         {s.OriginB, s.ParamOrigin},
        {s.ParamScaleB, s.ParamScale},        {s.ParamMarginsB, s.ParamMargins},
        {s.TempFileB, s.ParamTempFile},       {s.ParamChordB, s.ParamChord},
        {s.ParamDPIB, s.ParamDPI},
    };
    // With only ParamScaleB and ParamDPIB set, ParamDPI follows ParamScale directly; any separator
    // has to be part of the stored texts.
    for (const auto& option : options) {
        if (option.enabled)
            commandLine += option.text;
    }
}

std::string PrintSwitchPart(const TSettings& s, std::string_view printPlotter)
{
    std::string part(printPlotter);
    part += ColourMark(s);
    // Multipliers of 2 and 3 add "2,3" right behind the colour mark.
    if (s.MultipltierB) {
        part += s.HorizMult;
        part += ',';
        part += s.VertMult;
    }
    if (s.ParamDestinationB)
        part += s.ParamDestination;
    if (s.ParamDYSEB)
        part += s.ParamDYSE;
    if (s.CopiesB)
        part += s.ParamCopies;
    AppendOptionSwitches(s, part);
    return part;
}

std::string DisplaySwitchPart(const TSettings& s, std::string_view displayType)
{
    std::string part(displayType);
    part += ColourMark(s);
    AppendOptionSwitches(s, part);
    return part;
}

TConverterCommand PrintCommandLine(const TSettings& s, std::string_view printPlotter,
                                  std::string_view plotFile)
{
    return TConverterCommand{s.RastrexLoc.str(), std::string(plotFile),
                            PrintSwitchPart(s, printPlotter)};
}

TConverterCommand DisplayCommandLine(const TSettings& s, std::string_view displayType,
                                    std::string_view plotFile)
{
    return TConverterCommand{s.RastrexLoc.str(), std::string(plotFile),
                            DisplaySwitchPart(s, displayType)};
}

TConverterCommand AutoPlotCommandLine(const TSettings& s, std::string_view autoPlotSwitches)
{
    // The plot file is read from AutoPlotFile at the time of the call, so that setting must
    // already name the file in hand.
    return TConverterCommand{s.RastrexLoc.str(), s.AutoPlotFile, std::string(autoPlotSwitches)};
}

TEditorCommand EditCommandLine(const TSettings& s, std::string_view file)
{
    return TEditorCommand{s.Editor.str(), std::string(file)};
}

} // namespace varko
