#pragma once

// Test helpers over the platform's seams: scripted message boxes, dialogs and popup menus
// that record what was shown. Each installs itself for its lifetime.

#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Window.h"

#include <QtGlobal>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace varko::test {

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

// Answers message boxes from a queue; a box with no answer left is recorded as unexpected
// and answered IDCANCEL.
class ScriptedMessageBoxes {
public:
    explicit ScriptedMessageBoxes(std::deque<int> answers = {}) : answers_(std::move(answers))
    {
        previous_ = SetMessageBoxHook([this](const TMessageBoxRequest& request) {
            shown.push_back({request.text, request.caption, request.flags});
            if (answers_.empty()) {
                ++unexpected;
                return IDCANCEL;
            }
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    ~ScriptedMessageBoxes() { SetMessageBoxHook(std::move(previous_)); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void Answer(int answer) { answers_.push_back(answer); }
    std::size_t Unanswered() const { return answers_.size(); }

    std::vector<ShownBox> shown;
    int unexpected = 0;

private:
    std::deque<int> answers_;
    MessageBoxHook previous_;
};

// Runs each dialog through the next script, which acts on the dialog and presses a button.
// A dialog that no script expects, or that a script leaves open, counts as a fault.
class ScriptedDialogs {
public:
    using Script = std::function<void(TDialog&)>;
    explicit ScriptedDialogs(std::deque<Script> scripts = {}) : scripts_(std::move(scripts))
    {
        previous_ = SetModalDialogHook([this](TDialog& dialog) {
            captions.push_back(dialog.windowTitle().toStdString());
            if (scripts_.empty()) {
                ++unexpected;
                return IDCANCEL;
            }
            Script script = std::move(scripts_.front());
            scripts_.pop_front();
            script(dialog);
            if (!dialog.Ended()) {
                ++leftOpen;
                return IDCANCEL;
            }
            return dialog.Result();
        });
    }
    ~ScriptedDialogs() { SetModalDialogHook(std::move(previous_)); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void Then(Script script) { scripts_.push_back(std::move(script)); }
    std::size_t Pending() const { return scripts_.size(); }

    std::vector<std::string> captions;
    int unexpected = 0;
    int leftOpen = 0;

private:
    std::deque<Script> scripts_;
    ModalDialogHook previous_;
};

// Chooses popup-menu items by command (0 = dismissed) and records every popup shown.
class ScriptedPopups {
public:
    explicit ScriptedPopups(std::deque<int> choices = {}) : choices_(std::move(choices))
    {
        previous_ = SetPopupMenuHook([this](const std::vector<TPopupItem>& items, const QPoint& at) {
            shown.push_back({items, at});
            if (choices_.empty())
                return 0;
            const int choice = choices_.front();
            choices_.pop_front();
            return choice;
        });
    }
    ~ScriptedPopups() { SetPopupMenuHook(std::move(previous_)); }
    ScriptedPopups(const ScriptedPopups&) = delete;
    ScriptedPopups& operator=(const ScriptedPopups&) = delete;

    struct Shown {
        std::vector<TPopupItem> items;
        QPoint at;
    };
    std::vector<Shown> shown;

private:
    std::deque<int> choices_;
    PopupMenuHook previous_;
};

// For a whole suite: a message box or dialog that no script answers is a fault, never a real
// modal window that would wait for a user who is not there. Counts what it caught.
inline int& UnexpectedModals()
{
    static int count = 0;
    return count;
}

inline void GuardAgainstRealModals()
{
    SetMessageBoxHook([](const TMessageBoxRequest& request) {
        qWarning("unexpected message box: %s / %s", request.caption.c_str(), request.text.c_str());
        ++UnexpectedModals();
        return IDCANCEL;
    });
    SetModalDialogHook([](TDialog& dialog) {
        qWarning("unexpected dialog: %s", qPrintable(dialog.windowTitle()));
        ++UnexpectedModals();
        return IDCANCEL;
    });
}

} // namespace varko::test
