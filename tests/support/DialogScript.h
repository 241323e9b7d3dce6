#pragma once

// Runs a dialog the way a user would work through it: a script of steps acts on its controls
// by id (type into 101, click the upper arrow of 102, tick 103, press OK), every message box on
// the way is recorded, and the run returns how the dialog ended. A dialog test is then a table
// of cases: settings before, steps, result, boxes and settings after.

#include "core/WinTypes.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Window.h"
#include "support/Seams.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace varko::test {

using DialogStep = std::function<void(TDialog&)>;

// Replaces the edit's text as typing it would (the change notification follows).
inline DialogStep Type(int editId, std::string text)
{
    return [editId, text](TDialog& d) { d.Control<TEdit>(editId)->SetText(text); };
}
// The upper arrow, the lower arrow, or any other code of a scroll bar.
inline DialogStep Scroll(int scrollId, int code)
{
    return [scrollId, code](TDialog& d) { d.Control<TScrollBar>(scrollId)->Click(code); };
}
inline DialogStep Up(int scrollId)
{
    return Scroll(scrollId, SB_LINEUP);
}
inline DialogStep Down(int scrollId)
{
    return Scroll(scrollId, SB_LINEDOWN);
}
// A click on a button, a check box or a radio button.
inline DialogStep Press(int controlId)
{
    return [controlId](TDialog& d) { d.Press(controlId); };
}
// Looks at the dialog in the middle of the script.
inline DialogStep Inspect(std::function<void(TDialog&)> look)
{
    return look;
}

struct DialogRun {
    int result = 0;        // IDOK, IDCANCEL ...; 0 when the script left the dialog open
    std::vector<ShownBox> boxes;
    int unexpectedBoxes = 0; // questions the script had no answer for (answered Cancel)
};

// Sets the dialog up and runs `steps` in its modal loop. A box with only an OK button is
// answered OK; every other box takes the next of `answers`.
inline DialogRun RunDialog(TDialog& dialog, const std::vector<DialogStep>& steps, std::deque<int> answers = {})
{
    DialogRun run;
    const MessageBoxHook previousBoxes = SetMessageBoxHook([&](const TMessageBoxRequest& request) {
        run.boxes.push_back({request.text, request.caption, request.flags});
        if ((request.flags & MB_TYPEMASK) == MB_OK)
            return IDOK;
        if (answers.empty()) {
            ++run.unexpectedBoxes;
            return IDCANCEL;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
    const ModalDialogHook previousDialogs = SetModalDialogHook([&](TDialog& d) {
        for (const DialogStep& step : steps) {
            if (d.Ended())
                break;
            step(d);
        }
        return d.Ended() ? d.Result() : 0;
    });
    run.result = ExecDialog(dialog);
    SetModalDialogHook(previousDialogs);
    SetMessageBoxHook(previousBoxes);
    return run;
}

} // namespace varko::test
