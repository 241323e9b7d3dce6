/*
 * Shows the plotter settings, steps four numeric entries with arrows, checks them on OK and builds
 * three switches from the result. The constructor registers each numeric edit three times, as a
 * bound text, with an arrow rule and with an OK check, so a change of range has to be made in both
 * the rule and the check. Apply works from the settings rather than the controls, so the edits
 * have to be stored before it runs.
 */
#include "dialogs/MiscPlotterDialog.h"

#include "options/MiscPlotter.h"
#include "resources/TemplateMiscPlotter.h"

namespace varko {

namespace {

constexpr std::size_t EntryRead = 9;
// What a chord entry may take: three of them with their commas and letters fill the chord
// switch's 21 characters.
constexpr std::size_t ChordRoom = 5;
// The largest value allowed, 4064, has four digits, so five characters leave one to spare.
constexpr std::size_t DpiRoom = 5;
constexpr const char* ChordArrowMessage = "Entry must be an number from 0.1 - 180";
constexpr const char* DpiMessage = "Entry must be an integer from 10 - 4064";

} // namespace

TMiscPlotterDialog::TMiscPlotterDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MiscPlotterTemplate(), settings)
{
    // The arrow callbacks below capture s by reference and are kept beyond this constructor. That
    // works because s refers to the caller's settings object, which has to outlive the dialog.
    TSettings& s = Settings();
    BindText(misc::DefaultChord, &TSettings::DefaultChord, EntryRead, EntryKind::Real);
    BindText(misc::MaxChord, &TSettings::MaxChord, EntryRead, EntryKind::Real);
    BindText(misc::MinChord, &TSettings::MinChord, EntryRead, EntryKind::Real);
    BindText(misc::Dpi, &TSettings::DPIValue, EntryRead, EntryKind::Integer);
    BindRadios(&TSettings::DYSwitchB, {{misc::SetToD, true}, {misc::SetToY, false}});
    BindRadios(&TSettings::SESwitchB, {{misc::SetToS, true}, {misc::SetToE, false}});
    BindCheck(misc::ReadAdi, &TSettings::ReadADIB);
    BindCheck(misc::StartOnY, &TSettings::StartOnYB);
    BindRadios(&TSettings::ReadHPGL, std::vector<std::pair<int, std::int16_t>>{
                                         {misc::HpglYes, 2}, {misc::HpglExceptPens, 1}, {misc::HpglNo, 3}});
    BindCheck(misc::ColorToShade, &TSettings::Color2ShadeB);
    BindCheck(misc::EnhancedFont, &TSettings::EnhFontB);
    BindCheck(misc::LargePolygon, &TSettings::PolyB);

    // One rule serves all three chords: steps of 0.1 between 0.1 and 180, with one decimal so that
    // a stepped value such as 12.4 keeps its tenth.
    TSpinRule chord;
    chord.readLength = EntryRead;
    chord.low = 0.1;
    chord.high = 180;
    chord.step = 0.1;
    chord.check = TSpinRule::Check::Refuse;
    chord.format.decimals = 1;
    AddSpin({misc::DefaultChord, misc::DefaultArrows, chord, ChordArrowMessage, MB_ICONHAND,
             [&s](const std::string& text) { s.DefaultChord = text; }, {}});
    AddSpin({misc::MinChord, misc::MinArrows, chord, ChordArrowMessage, MB_ICONHAND,
             [&s](const std::string& text) { s.MinChord = text; }, {}});
    AddSpin({misc::MaxChord, misc::MaxArrows, chord, ChordArrowMessage, MB_ICONHAND,
             [&s](const std::string& text) { s.MaxChord = text; }, {}});
    // Starts as a copy of the chord rule, so the read length and the Refuse check carry over; a
    // later change to those reaches the resolution too.
    TSpinRule dpi = chord;
    dpi.low = 10;
    dpi.high = 4064;
    dpi.step = 1;
    dpi.format.decimals = 0;
    AddSpin({misc::Dpi, misc::DpiArrows, dpi, DpiMessage, MB_ICONHAND,
             [&s](const std::string& text) { s.DPIValue = text; }, {}});

    // OK judges default, maximum, minimum, then the resolution, so that no unchecked text
    // reaches the command line as a switch of its own.
    AddCheck({misc::DefaultChord, EntryRead, EntryKind::Real, 0.1, 180,
              "\"Default\" entry must be an number from 0.1 - 180", MB_ICONHAND, ChordRoom});
    // The length counts as well as the range: 12.3456 lies within 0.1 to 180 but has seven
    // characters, over the five of ChordRoom.
    AddCheck({misc::MaxChord, EntryRead, EntryKind::Real, 0.1, 180, "\"Maximum\" must be an number from 0.1 - 180",
              MB_ICONHAND, ChordRoom});
    AddCheck({misc::MinChord, EntryRead, EntryKind::Real, 0.1, 180,
              "\"Minimum\" entry must be an number from 0.1 - 180", MB_ICONHAND, ChordRoom});
    AddCheck({misc::Dpi, EntryRead, EntryKind::Integer, 10, 4064, DpiMessage, MB_ICONHAND, DpiRoom});
}

void TMiscPlotterDialog::Apply()
{
    TSettings& s = Settings();
    const TSwitch chord = ChordSwitch(s.DefaultChord, s.MinChord, s.MaxChord, s.Color2ShadeB, s.EnhFontB);
    s.ParamChord = chord.text;
    s.ParamChordB = chord.enabled;

    TSwitchPositions positions;
    positions.setToD = s.DYSwitchB;
    positions.setToS = s.SESwitchB;
    positions.readAdi = s.ReadADIB;
    positions.readHpgl = s.ReadHPGL;
    positions.startOnY = s.StartOnYB;
    positions.largePolygon = s.PolyB;
    const TSwitch dyse = SwitchPositionSwitch(positions);
    s.ParamDYSE = dyse.text;
    s.ParamDYSEB = dyse.enabled;

    const TSwitch dpi = ResolutionSwitch(s.DPIValue);
    s.ParamDPI = dpi.text;
    s.ParamDPIB = dpi.enabled;
}

} // namespace varko
