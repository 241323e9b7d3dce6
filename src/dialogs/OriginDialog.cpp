#include "dialogs/OriginDialog.h"

#include "options/Placement.h"
#include "resources/TemplateOrigin.h"

#include <utility>

namespace varko {

namespace {

constexpr std::size_t PositionRead = 9;

TSpinRule PositionArrows()
{
    TSpinRule rule;
    rule.step = 0.01;
    rule.format.decimals = 2;
    return rule;
}

} // namespace

TOriginDialog::TOriginDialog(QWidget* parent, TSettings& settings) : TOptionDialog(parent, OriginTemplate(), settings)
{
    // Only the edits change; the position is stored on OK.
    AddSpin({origin::X, origin::XArrows, PositionArrows(), "", MB_ICONASTERISK, {}, {}});
    AddSpin({origin::Y, origin::YArrows, PositionArrows(), "", MB_ICONASTERISK, {}, {}});
}

void TOriginDialog::Setup()
{
    SetEditText(origin::X, Settings().XPosition.str());
    SetEditText(origin::Y, Settings().YPosition.str());
}

bool TOriginDialog::CheckMore()
{
    // The position goes into the command line as typed: only a number may, or it would pass
    // as switches of its own. An empty edit stands for 0.
    for (const auto& [edit, message] : {std::pair{origin::X, "X must be a number of at most 9 characters"},
                                        std::pair{origin::Y, "Y must be a number of at most 9 characters"}}) {
        const std::string entry = EntryOf(edit, 0);
        if (!entry.empty() && (!ParseRealEntry(entry) || entry.size() > PositionRead)) {
            ShowEntryError(message, MB_ICONASTERISK);
            return false;
        }
    }
    return true;
}

void TOriginDialog::Apply()
{
    TSettings& s = Settings();
    s.XPosition = PositionText(EntryOf(origin::X, PositionRead));
    s.YPosition = PositionText(EntryOf(origin::Y, PositionRead));
    s.ParamPosition = s.XPosition.str() + "," + s.YPosition.str();
}

} // namespace varko
