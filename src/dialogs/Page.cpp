/*
 * Describes the page edit and its arrows as one field on the PlotPagePChar setting, and on OK
 * turns the stored text into the page switch. PageChoice judges the text both when it is accepted
 * and in Apply.
 */
#include "dialogs/Page.h"

#include "options/Page.h"
#include "resources/Page.h"

namespace varko {

static_assert(PageLength == PageEntryLimit, "the page rule reads what the page edit holds");

TPageDialog::TPageDialog(QWidget* parent, TSettings& settings) : TOptionDialog(parent, PageTemplate(), settings)
{
    // A refused text stays in the setting and shows at the next opening.
    AddField({.edit = page::Entry, .text = Text(&TSettings::PlotPagePChar), .arrows = page::Arrows,
              .rule = PageArrows, .arrowMessage = PageMessage, .arrowIcon = MB_ICONASTERISK,
              .accept = [](std::string_view text) -> std::optional<std::string> {
                  if (const auto choice = PageChoice(text))
                      return choice->page;
                  return std::nullopt;
              },
              .message = PageMessage, .keepsRefused = true});
}

void TPageDialog::Apply()
{
    TSettings& s = Settings();
    // Dereferenced without a test: Apply relies on the setting holding a text that PageChoice
    // accepts.
    const TPageChoice choice = *PageChoice(s.PlotPagePChar.str());
    // With the switch off, ParamPlotPage keeps its earlier text and only PlotPageB changes.
    if (choice.pageSwitch.enabled)
        s.ParamPlotPage = choice.pageSwitch.text;
    s.PlotPageB = choice.pageSwitch.enabled;
}

} // namespace varko
