#include "dialogs/PageDialog.h"

#include "resources/TemplatePage.h"

namespace varko {

namespace {
constexpr const char* PageMessage = "Entry must be a number or the word \"all\"";
}

TPageDialog::TPageDialog(QWidget* parent, TSettings& settings) : TOptionDialog(parent, PageTemplate(), settings)
{
    // "all" stands below page 1; the arrows read the four characters the edit holds, so at
    // 9999 the upper arrow stops.
    TSpinRule arrows;
    arrows.kind = EntryKind::Integer;
    arrows.readLength = PageEntryLimit;
    arrows.low = 1;
    arrows.atBound = TSpinRule::AtBound::Clamp;
    arrows.check = TSpinRule::Check::Refuse;
    arrows.checkLow = -TSpinRule::Unbounded;
    arrows.checkHigh = TSpinRule::Unbounded;
    arrows.word = "all";
    AddSpin({page::Entry, page::Arrows, arrows, PageMessage, MB_ICONASTERISK});
}

void TPageDialog::Setup()
{
    SetEditText(page::Entry, Settings().PlotPagePChar.str());
}

bool TPageDialog::CheckMore()
{
    const std::string text = EditText(page::Entry);
    if (const auto choice = PageChoice(text)) {
        choice_ = *choice;
        return true;
    }
    // The rejected text stays in the setting and shows at the next opening.
    Settings().PlotPagePChar = text;
    ShowEntryError(PageMessage, MB_ICONHAND);
    return false;
}

void TPageDialog::Apply()
{
    TSettings& s = Settings();
    s.PlotPagePChar = choice_.page;
    if (choice_.pageSwitch.enabled)
        s.ParamPlotPage = choice_.pageSwitch.text;
    s.PlotPageB = choice_.pageSwitch.enabled;
}

} // namespace varko
