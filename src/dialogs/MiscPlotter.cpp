/*
 * Ties the chord angles, the resolution and the plotter options to their settings and, on OK,
 * turns the stored values into three switches. The constructor fills the base's tables; the base
 * then shows the values, judges the four entries and stores them before it calls Apply. Apply can
 * therefore read TSettings instead of the controls, and it leaves each switch as a text and an
 * enabled flag in the Param settings.
 */
#include "dialogs/MiscPlotter.h"

#include "options/MiscPlotter.h"
#include "resources/MiscPlotter.h"

namespace varko {

// With arrowsStore set, an arrow click writes its text to the setting at once and Cancel does not
// undo it, while typed text waits until OK has accepted all four entries.
TMiscPlotterDialog::TMiscPlotterDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MiscPlotterTemplate(), settings)
{
    // OK judges default, maximum, minimum, then the resolution, so that no unchecked text
    // reaches the command line as a switch of its own.
    AddField({.edit = misc::DefaultChord, .text = Text(&TSettings::DefaultChord), .arrows = misc::DefaultArrows,
              .rule = ChordArrows, .arrowMessage = ChordArrowMessage, .arrowsStore = true, .entry = DefaultChordEntry});
    AddField({.edit = misc::MaxChord, .text = Text(&TSettings::MaxChord), .arrows = misc::MaxArrows,
              .rule = ChordArrows, .arrowMessage = ChordArrowMessage, .arrowsStore = true, .entry = MaxChordEntry});
    AddField({.edit = misc::MinChord, .text = Text(&TSettings::MinChord), .arrows = misc::MinArrows,
              .rule = ChordArrows, .arrowMessage = ChordArrowMessage, .arrowsStore = true, .entry = MinChordEntry});
    AddField({.edit = misc::Dpi, .text = Text(&TSettings::DPIValue), .arrows = misc::DpiArrows, .rule = DpiArrows,
              .arrowMessage = DpiMessage, .arrowsStore = true, .entry = DpiEntry});
    BindRadios(&TSettings::DYSwitchB, {{misc::SetToD, true}, {misc::SetToY, false}});
    BindRadios(&TSettings::SESwitchB, {{misc::SetToS, true}, {misc::SetToE, false}});
    BindCheck(misc::ReadAdi, &TSettings::ReadADIB);
    BindCheck(misc::StartOnY, &TSettings::StartOnYB);
    // A stored value other than 1, 2 or 3 checks no button, and OK then keeps it unless one is
    // picked.
    BindRadios(&TSettings::ReadHPGL, std::vector<std::pair<int, std::int16_t>>{
                                         {misc::HpglYes, 2}, {misc::HpglExceptPens, 1}, {misc::HpglNo, 3}});
    BindCheck(misc::ColorToShade, &TSettings::Color2ShadeB);
    BindCheck(misc::EnhancedFont, &TSettings::EnhFontB);
    BindCheck(misc::LargePolygon, &TSettings::PolyB);
}

void TMiscPlotterDialog::Apply()
{
    TSettings& s = Settings();
    // The minimum goes in before the maximum, the reverse of the order in which OK judges them.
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
