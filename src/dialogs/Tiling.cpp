#include "dialogs/Tiling.h"

#include "options/Tiling.h"
#include "resources/Tiling.h"

namespace varko {

namespace {

// An emptied edit stands for `empty`; then the rule judges it.
std::function<std::optional<std::string>(std::string_view)> Tiles(const TEntryRule& rule, const char* empty)
{
    return [&rule, empty](std::string_view editText) -> std::optional<std::string> {
        std::string entry = EntryText(editText, rule.readLength);
        if (entry.empty())
            entry = empty;
        if (!EntryWithin(entry, rule.kind, rule.low, rule.high))
            return std::nullopt;
        return entry;
    };
}

} // namespace

TTilingDialog::TTilingDialog(QWidget* parent, TSettings& settings) : TOptionDialog(parent, TilingTemplate(), settings)
{
    // In the order OK judges them. Each text is stored before it is judged: a refused or
    // cancelled entry is what the next opening shows, while the switch keeps the last
    // accepted one.
    AddField({.edit = tiling::X, .text = Text(&TSettings::xTile), .arrows = tiling::XArrows, .rule = TileOverlapArrows,
              .arrowIcon = MB_ICONASTERISK, .arrowsStore = true, .accept = Tiles(TileOverlapEntry, "0.0000"),
              .message = TileOverlapEntry.message, .icon = MB_ICONASTERISK, .keepsRefused = true});
    AddField({.edit = tiling::I, .text = Text(&TSettings::iTile), .arrows = tiling::IArrows, .rule = TileCountArrows,
              .arrowIcon = MB_ICONASTERISK, .arrowsStore = true, .accept = Tiles(TilesAcrossEntry, "1"),
              .message = TilesAcrossEntry.message, .icon = MB_ICONASTERISK, .keepsRefused = true});
    AddField({.edit = tiling::J, .text = Text(&TSettings::jTile), .arrows = tiling::JArrows, .rule = TileCountArrows,
              .arrowIcon = MB_ICONASTERISK, .arrowsStore = true, .accept = Tiles(TilesDownEntry, "1"),
              .message = TilesDownEntry.message, .icon = MB_ICONASTERISK, .keepsRefused = true});
}

void TTilingDialog::Apply()
{
    TSettings& s = Settings();
    const TSwitch tile = TileSwitch(s.iTile, s.jTile, s.xTile);
    s.ParamTile = tile.text;
    s.ParamTileB = tile.enabled;
}

} // namespace varko
