#include "dialogs/AutoPlotParameters.h"

#include "core/Settings.h"
#include "platform/Controls.h"
#include "resources/AutoPlotParameters.h"


namespace varko {

TAutoPlotParametersDialog::TAutoPlotParametersDialog(QWidget* parent, TSettings& settings, TAutoPlotTexts& texts)
    : TDialog(parent, AutoPlotParametersTemplate()), settings_(settings), texts_(texts)
{
    // The edits' changes and the prompt box take effect only through OK.
    for (int id : {autoplot::Path, autoplot::Mask, autoplot::Switches, autoplot::Prompt})
        OnNotify(id, [](int) {});
}

void TAutoPlotParametersDialog::SetupWindow()
{
    auto show = [this](int id, const std::string& text) {
        auto* edit = Control<TEdit>(id);
        edit->SetText(text);
        edit->setCursorPosition(0); // the start of a long path is what tells it apart
    };
    show(autoplot::Switches, texts_.AutoPlotSwitches);
    show(autoplot::Path, texts_.AutoPlotDir);
    show(autoplot::Mask, texts_.AutoPlotMask);
    Control<TCheckBox>(autoplot::Prompt)->SetCheck(settings_.AutoPlotPrompt ? BF_CHECKED : BF_UNCHECKED);
    switch (settings_.AutoRunMode) {
    case 1:
        Control<TRadioButton>(autoplot::Normal)->SetCheck(BF_CHECKED);
        break;
    case 2:
        Control<TRadioButton>(autoplot::Minimized)->SetCheck(BF_CHECKED);
        break;
    case 3:
        Control<TRadioButton>(autoplot::Maximized)->SetCheck(BF_CHECKED);
        break;
    default:
        break; // no button stands for it
    }
}

void TAutoPlotParametersDialog::CmOk()
{
    // Read back whole: the edits are read-only, so nothing changes, and a cut directory
    // would name another one.
    texts_.AutoPlotSwitches = Control<TEdit>(autoplot::Switches)->GetText();
    texts_.AutoPlotDir = Control<TEdit>(autoplot::Path)->GetText();
    texts_.AutoPlotMask = Control<TEdit>(autoplot::Mask)->GetText();
    settings_.AutoPlotPrompt = Control<TCheckBox>(autoplot::Prompt)->GetCheck() == BF_CHECKED;
    // AutoPlotSpec stays as AutoPlot made it from the browser: the edits cannot change, and a
    // mask's own directory part is already in it.
    if (Control<TRadioButton>(autoplot::Normal)->GetCheck() == BF_CHECKED)
        settings_.AutoRunMode = 1;
    else if (Control<TRadioButton>(autoplot::Minimized)->GetCheck() == BF_CHECKED)
        settings_.AutoRunMode = 2;
    else if (Control<TRadioButton>(autoplot::Maximized)->GetCheck() == BF_CHECKED)
        settings_.AutoRunMode = 3;
    EndDialog(IDOK);
}

} // namespace varko
