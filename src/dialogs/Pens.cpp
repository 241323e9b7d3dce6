/*
 * Edits the pen table in the settings directly, one pen at a time: arrows and radio buttons change
 * the record that PenNum selects, and the display is then redrawn from that record. Because the
 * table changes before OK, cancelling has to put back the table that Opened() holds. OK only
 * derives the three switches from the table. The changed_ flag marks single edits, so that Cancel
 * can ask before dropping them.
 */
#include "dialogs/Pens.h"

#include "platform/MessageBox.h"
#include "resources/Pens.h"

#include <string>

namespace varko {

TPensDialog::TPensDialog(QWidget* parent, TSettings& settings) : TOptionDialog(parent, PensTemplate(), settings)
{
    // Moving to another pen alters no record, so changed_ is left alone. Other scroll codes only
    // redraw.
    OnNotify(pens::NumberArrows, [this](int code) {
        TSettings& s = Settings();
        if (code == SB_LINEUP || code == SB_LINEDOWN)
            s.PenNum = StepIndex(s.PenNum, PenCount, code == SB_LINEUP);
        ShowCurrentPen();
    });
    OnNotify(pens::WidthArrows, [this](int code) { Step(&TPenRecord::WidthIndex, WidthCount, code); });
    OnNotify(pens::ShadeArrows, [this](int code) { Step(&TPenRecord::ShadeIndex, ShadeCount, code); });
    OnNotify(pens::ColorArrows, [this](int code) { Step(&TPenRecord::ColorIndex, ColorCount, code); });
    OnNotify(pens::Opaque, [this](int) { SetOpacity(true); });
    OnNotify(pens::Translucent, [this](int) { SetOpacity(false); });

    OnCommand(pens::DefaultShade, [this] {
        ResetAll("Reset All Pen Shades",
                 "WARNING!! All pen SHADES will be reset to the default value of 100% if you select Yes.\r\r Proceed?",
                 [](TPenTable& table) {
                     // Pens are numbered from 1, so the loop has to include PenCount itself.
                     for (int pen = 1; pen <= PenCount; ++pen)
                         table[pen].ShadeIndex = DefaultShade;
                 });
    });
    OnCommand(pens::DefaultColor, [this] {
        ResetAll("Reset All Pen Colors",
                 "WARNING!! All pen COLORS will be reset to BLACK and OPAQUE if you select Yes.\r\r Proceed?",
                 [](TPenTable& table) {
                     for (int pen = 1; pen <= PenCount; ++pen) {
                         table[pen].ColorIndex = DefaultColor;
                         table[pen].Opaque = true;
                     }
                 });
    });
    OnCommand(pens::DefaultWidth, [this] {
        ResetAll("Reset All Pen Widths",
                 "WARNING!! Pen #1 WIDTH will be reset to 0.2mm and all others will be set to \"off\" if you "
                 "select Yes.\r Proceed?",
                 [](TPenTable& table) {
                     table[1].WidthIndex = DefaultWidth;
                     // Pen 1 was given its width above, so switching off starts at pen 2.
                     for (int pen = 2; pen <= PenCount; ++pen)
                         table[pen].WidthIndex = WidthOff;
                 });
    });
}

// The reference points into the settings, so a write through it changes the stored table at once.
// PenNum passes through ShownPen on each call, not just in Setup.
TPenRecord& TPensDialog::CurrentPen()
{
    return Settings().PenArray[ShownPen(Settings().PenNum)];
}

void TPensDialog::Setup()
{
    TSettings& s = Settings();
    // A pen number from a damaged file is never used as an index.
    s.PenNum = ShownPen(s.PenNum);
    // Only edits made from here on make Cancel ask its question.
    changed_ = false;
    ShowCurrentPen();
}

// Rewrites all the pen controls from the record, so a caller changes the record first and then
// calls this. The two radio buttons are set to opposite values from the one Opaque flag.
void TPensDialog::ShowCurrentPen()
{
    const TPenRecord& pen = CurrentPen();
    SetEditText(pens::Number, std::to_string(ShownPen(Settings().PenNum)));
    SetEditText(pens::Width, std::string(WidthText(pen.WidthIndex)));
    SetEditText(pens::Shade, std::string(ShadeText(pen.ShadeIndex)));
    SetEditText(pens::Color, std::string(ColorName(pen.ColorIndex)));
    SetRadio(pens::Opaque, pen.Opaque);
    SetRadio(pens::Translucent, !pen.Opaque);
}

// The member pointer picks the index to move, so one method serves width, shade and color; count
// must belong to the same list as the field. A code other than the two line codes changes nothing
// and leaves changed_ as it was.
void TPensDialog::Step(std::int16_t TPenRecord::*field, int count, int scrollCode)
{
    if (scrollCode == SB_LINEUP || scrollCode == SB_LINEDOWN) {
        TPenRecord& pen = CurrentPen();
        pen.*field = StepIndex(pen.*field, count, scrollCode == SB_LINEUP);
        changed_ = true;
    }
    ShowCurrentPen();
}

// Counts as a change even when the pen already had this opacity.
void TPensDialog::SetOpacity(bool opaque)
{
    CurrentPen().Opaque = opaque;
    changed_ = true;
    ShowCurrentPen();
}

// The second button, No, is the default, so a hasty Enter resets nothing. The reset is a plain
// function pointer: the lambdas passed in cannot capture and work only on the table they are
// handed.
void TPensDialog::ResetAll(const char* caption, const char* question, void (*reset)(TPenTable&))
{
    if (MessageBox(this, question, caption, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != IDYES)
        return;
    reset(Settings().PenArray);
    ShowCurrentPen();
}

// The pen records are already in the settings. Text and flag of each switch are stored together,
// also when the switch is off.
void TPensDialog::Apply()
{
    TSettings& s = Settings();
    const TPenSwitches switches = PenSwitches(s.PenArray);
    s.ParamColor = switches.color.text;
    s.ParamColorB = switches.color.enabled;
    s.ParamShade = switches.shade.text;
    s.ParamShadeB = switches.shade.enabled;
    s.ParamWidth = switches.width.text;
    s.ParamWidthB = switches.width.enabled;
}

// Returns false before anything is restored if the user chooses to keep the changes. With changed_
// unset the question is skipped and the table is put back without asking.
bool TPensDialog::CancelWork()
{
    if (changed_ &&
        MessageBox(this,
                   "WARNING!! Changes have been made to the pen configuration. If you select Yes these changes "
                   "will be lost. Discard changes?",
                   "Pen Configuration has changed", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    // A reset by a Default button is undone too, though it asked nothing of Cancel.
    Settings().PenArray = Opened().PenArray;
    return true;
}

} // namespace varko
