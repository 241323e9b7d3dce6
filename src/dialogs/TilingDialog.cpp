/*
 * Edits the tile overlap and the two tile counts. A table ties each edit to its setting, bounds
 * and message, and both Setup and CheckMore walk it. CheckMore stores and judges the entries in
 * turn, and Apply builds the tiling switch from the stored texts. The arrows write to the same
 * settings through their callbacks.
 */
#include "dialogs/TilingDialog.h"

#include "options/Tiling.h"
#include "resources/TemplateTiling.h"

namespace varko {

namespace {

struct TTileEntry {
    int edit;
    // A pointer to member lets the constant table name a field before any settings object exists.
    FixedText<10> TSettings::*setting;
    std::size_t read;
    const char* empty; // what an emptied edit stands for
    double low;
    double high;
    const char* message;
};

// In the order OK judges them.
constexpr TTileEntry TileEntries[] = {
    {tiling::X, &TSettings::xTile, 7, "0.0000", 0, 1, "[x] entry must be between 0 and 1"},
    {tiling::I, &TSettings::iTile, 3, "1", 1, 5, "[i] entry must be a number from 1 - 5"},
    {tiling::J, &TSettings::jTile, 3, "1", 1, 5, "[j] entry must be a number from 1 - 5"},
};

} // namespace

TTilingDialog::TTilingDialog(QWidget* parent, TSettings& settings) : TOptionDialog(parent, TilingTemplate(), settings)
{
    TSettings& s = Settings();
    TSpinRule count;
    count.low = 1;
    count.high = 5;
    count.step = 1;
    // Capturing s by reference binds to the settings object, not to the local name, so the
    // callback still works after the constructor has returned.
    AddSpin({tiling::I, tiling::IArrows, count, "", MB_ICONASTERISK,
             [&s](const std::string& text) { s.iTile = text; }, {}});
    AddSpin({tiling::J, tiling::JArrows, count, "", MB_ICONASTERISK,
             [&s](const std::string& text) { s.jTile = text; }, {}});
    TSpinRule overlap;
    overlap.low = 0;
    overlap.high = 1;
    overlap.step = 0.0001;
    overlap.format.decimals = 4;
    AddSpin({tiling::X, tiling::XArrows, overlap, "", MB_ICONASTERISK,
             [&s](const std::string& text) { s.xTile = text; }, {}});
}

void TTilingDialog::Setup()
{
    for (const TTileEntry& entry : TileEntries)
        SetEditText(entry.edit, (Settings().*entry.setting).str());
}

bool TTilingDialog::CheckMore()
{
    // Each text is stored before it is judged: a refused or cancelled entry is what the next
    // opening shows, while the switch keeps the last accepted one.
    TSettings& s = Settings();
    // The loop stops at the first refusal: if [i] is refused, the new [x] and [i] are already
    // stored while [j] keeps its old text.
    for (const TTileEntry& entry : TileEntries) {
        std::string text = EntryOf(entry.edit, entry.read);
        // An emptied overlap becomes 0.0000 and an emptied count 1; that text is then stored and
        // judged like a typed one.
        if (text.empty())
            text = entry.empty;
        s.*entry.setting = text;
        if (!EntryWithin(text, EntryKind::Real, entry.low, entry.high)) {
            ShowEntryError(entry.message, MB_ICONASTERISK);
            return false;
        }
    }
    return true;
}

// Reads the settings, not the edits, so CheckMore must have filled them first.
void TTilingDialog::Apply()
{
    TSettings& s = Settings();
    const TSwitch tile = TileSwitch(s.iTile, s.jTile, s.xTile);
    s.ParamTile = tile.text;
    s.ParamTileB = tile.enabled;
}

} // namespace varko
