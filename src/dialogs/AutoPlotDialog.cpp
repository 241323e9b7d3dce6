#include "dialogs/AutoPlotDialog.h"

#include "core/Settings.h"
#include "platform/Controls.h"
#include "resources/Resources.h"


namespace varko {

TAutoPlotDialog::TAutoPlotDialog(QWidget* parent, TSettings& settings, TAutoPlotTexts& texts)
    : TDialog(parent, AutoPlotTemplate()), settings_(settings), texts_(texts)
{
    // The edits' changes and the prompt box take effect only through OK.
    for (int id : {101, 102, 103, 741})
        OnNotify(id, [](int) {});
}

void TAutoPlotDialog::SetupWindow()
{
    auto show = [this](int id, const std::string& text) {
        auto* edit = Control<TEdit>(id);
        edit->SetText(text);
        edit->setCursorPosition(0); // the start of a long path is what tells it apart
    };
    show(103, texts_.AutoPlotSwitches);
    show(101, texts_.AutoPlotDir);
    show(102, texts_.AutoPlotMask);
    Control<TCheckBox>(741)->SetCheck(settings_.AutoPlotPrompt ? BF_CHECKED : BF_UNCHECKED);
    switch (settings_.AutoRunMode) {
    case 1:
        Control<TRadioButton>(104)->SetCheck(BF_CHECKED);
        break;
    case 2:
        Control<TRadioButton>(106)->SetCheck(BF_CHECKED);
        break;
    case 3:
        Control<TRadioButton>(107)->SetCheck(BF_CHECKED);
        break;
    default:
        break; // no button stands for it
    }
}

void TAutoPlotDialog::CmOk()
{
    // Read back whole: the edits are read-only, so nothing changes, and a cut directory
    // would name another one.
    texts_.AutoPlotSwitches = Control<TEdit>(103)->GetText();
    texts_.AutoPlotDir = Control<TEdit>(101)->GetText();
    texts_.AutoPlotMask = Control<TEdit>(102)->GetText();
    settings_.AutoPlotPrompt = Control<TCheckBox>(741)->GetCheck() == BF_CHECKED;
    texts_.AutoPlotSpec = texts_.AutoPlotDir + texts_.AutoPlotMask;
    if (Control<TRadioButton>(104)->GetCheck() == BF_CHECKED)
        settings_.AutoRunMode = 1;
    else if (Control<TRadioButton>(106)->GetCheck() == BF_CHECKED)
        settings_.AutoRunMode = 2;
    else if (Control<TRadioButton>(107)->GetCheck() == BF_CHECKED)
        settings_.AutoRunMode = 3;
    EndDialog(IDOK);
}

} // namespace varko
