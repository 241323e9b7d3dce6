/*
 * Edits the margin sets in MarginArray one at a time, with MarginIndex naming the set in use. The
 * field readers and writers call SelectedSet each time they run, so changing the index redirects
 * them without binding anything again. Select stores the check marks of the set being left and
 * then shows the new one. OK builds the switch from the selected set, while Cancel puts the opened
 * state back.
 */
#include "dialogs/Margins.h"

#include "options/Margins.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "resources/Margins.h"

namespace varko {

namespace {

struct TMarginEntry {
    int edit;
    int arrows;
    TFixedText<7> TMarginRecord::*field;
    const char* message;
};

// One row for each size edit; the member pointer lets the same loops bind and show a field of
// whichever set is selected.
constexpr TMarginEntry Entries[] = {
    {margins::Width, margins::WidthArrows, &TMarginRecord::Width, "Width must be a number from -32 to 999"},
    {margins::Height, margins::HeightArrows, &TMarginRecord::Height, "Height must be a number from -32 to 999"},
    {margins::LeftMargin, margins::LeftArrows, &TMarginRecord::LeftMargin,
     "Left Margin must be a number from -32 to 999"},
    {margins::TopMargin, margins::TopArrows, &TMarginRecord::TopMargin, "Top Margin must be a number from -32 to 999"},
};

} // namespace

TMarginsDialog::TMarginsDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, MarginsTemplate(), settings)
{
    // The default set never gets sizes: its entries are neither judged nor stored.
    const auto numbered = [this] { return Settings().MarginIndex != 0; };
    for (const TMarginEntry& entry : Entries) {
        const auto field = entry.field;
        TFieldText text{[this, field] { return (SelectedSet().*field).str(); },
                        [this, field, numbered](const std::string& value) {
                            // The writer makes its own test, so it leaves set 0 alone whoever
                            // calls it.
                            if (numbered())
                                SelectedSet().*field = value;
                        }};
        AddField({.edit = entry.edit, .text = std::move(text), .arrows = entry.arrows, .rule = MarginArrows,
                  .arrowMessage = MarginArrowMessage, .arrowsStore = true, .entry = MarginEntry(entry.message),
                  .applies = numbered, .onEveryNotification = [this](int) { changed_ = true; }});
    }
    for (int box : {margins::FormFeed, margins::BoxWindow, margins::Reverse})
        OnNotify(box, [this](int) { changed_ = true; });
    OnCommand(margins::SetDefault, [this] { Select(0); });
    // The button ids must run on from Set1 without gaps: set 3 answers to Set1 + 2.
    for (int set = 1; set < MarginSetCount; ++set)
        OnCommand(margins::Set1 + set - 1, [this, set] { Select(set); });
}

// Returns a reference into the live settings, so a write through it takes effect before OK and has
// to be undone by CancelWork.
TMarginRecord& TMarginsDialog::SelectedSet()
{
    return Settings().MarginArray[ShownMarginSet(Settings().MarginIndex)];
}

void TMarginsDialog::Setup()
{
    TSettings& s = Settings();
    // A set number from a damaged file is never used as an index.
    s.MarginIndex = static_cast<std::int16_t>(ShownMarginSet(s.MarginIndex));
    changed_ = false;
    ShowSelectedSet();
}

void TMarginsDialog::ShowSelectedSet()
{
    const int set = Settings().MarginIndex;
    for (const TMarginEntry& entry : Entries) {
        // Set 0 still shows its sizes, but disabled. The check boxes stay usable for it.
        EnableControl(entry.edit, set != 0);
        EnableControl(entry.arrows, set != 0);
        SetEditText(entry.edit, (SelectedSet().*entry.field).str());
    }
    const TMarginRecord& record = SelectedSet();
    SetChecked(margins::BoxWindow, record.BoxWindow != 0);
    SetChecked(margins::FormFeed, record.FormFeed != 0);
    SetChecked(margins::Reverse, record.ReverseImage != 0);
    Control<TStatic>(margins::SetName)->SetText(MarginSetName(set));
}

void TMarginsDialog::StoreChecks(TMarginRecord& set)
{
    // A nonzero value shows as ticked, and a ticked box is stored as 1.
    set.BoxWindow = Checked(margins::BoxWindow) ? 1 : 0;
    set.FormFeed = Checked(margins::FormFeed) ? 1 : 0;
    set.ReverseImage = Checked(margins::Reverse) ? 1 : 0;
}

void TMarginsDialog::Select(int set)
{
    // Only the check boxes go with the set being left; typed texts are stored by OK alone.
    StoreChecks(SelectedSet());
    // The index moves only after the marks are stored; the other way round they would land in the
    // new set.
    Settings().MarginIndex = static_cast<std::int16_t>(set);
    ShowSelectedSet();
}

void TMarginsDialog::Apply()
{
    TSettings& s = Settings();
    TMarginRecord& record = SelectedSet();
    // The marks must be in the record before the switch is made from it.
    StoreChecks(record);
    const TSwitch margins = MarginsSwitch(s.MarginIndex, record);
    s.ParamMargins = margins.text;
    s.ParamMarginsB = margins.enabled;
}

bool TMarginsDialog::CancelWork()
{
    // Without a recorded change no question is asked. An answer other than Yes returns before
    // anything is restored.
    if (changed_ && MessageBox(this, "Changes have been made.\r\n\r\nDiscard them?", "Discard Changes?",
                               MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The selected set goes back with the sets, so the dialog, the saved file and the switch
    // of the last OK all name the same set.
    TSettings& s = Settings();
    // The whole array goes back, because Select may have stored marks in several sets.
    s.MarginArray = Opened().MarginArray;
    s.MarginIndex = static_cast<std::int16_t>(ShownMarginSet(Opened().MarginIndex));
    return true;
}

} // namespace varko
