#include "dialogs/Origin.h"

#include "options/Origin.h"
#include "resources/Origin.h"

namespace varko {

namespace {

// The position goes into the command line as typed: only a number may, or it would pass as
// switches of its own. An empty edit stands for 0.
std::optional<std::string> AcceptedPosition(std::string_view editText)
{
    const std::string entry = EntryText(editText);
    if (!entry.empty() && (!ParseRealEntry(entry) || entry.size() > PositionLength))
        return std::nullopt;
    return PositionText(entry);
}

} // namespace

TOriginDialog::TOriginDialog(QWidget* parent, TSettings& settings) : TOptionDialog(parent, OriginTemplate(), settings)
{
    // Only the edits change with the arrows; the position is stored on OK.
    AddField({.edit = origin::X, .text = Text(&TSettings::XPosition), .arrows = origin::XArrows,
              .rule = PositionArrows, .accept = AcceptedPosition,
              .message = "X must be a number of at most 9 characters", .icon = MB_ICONASTERISK});
    AddField({.edit = origin::Y, .text = Text(&TSettings::YPosition), .arrows = origin::YArrows,
              .rule = PositionArrows, .accept = AcceptedPosition,
              .message = "Y must be a number of at most 9 characters", .icon = MB_ICONASTERISK});
}

void TOriginDialog::Apply()
{
    TSettings& s = Settings();
    s.ParamPosition = s.XPosition.str() + "," + s.YPosition.str();
}

} // namespace varko
