#pragma once

// A table of dialog cases: settings before, the script, the answers to its questions, how the
// dialog ends, every box it shows, and a look at the settings after. Each failing comparison
// names its case.

#include "core/Settings.h"
#include "support/DialogScript.h"

#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varko::test {

struct DialogCase {
    const char* name;
    std::function<void(TSettings&)> before;
    std::vector<DialogStep> steps;
    std::deque<int> answers;
    int result; // 0: the script leaves the dialog open
    std::vector<ShownBox> boxes;
    std::function<void(const TSettings&)> after; // QCOMPAREs on the settings
};

inline ShownBox EntryError(std::string text, unsigned icon = MB_ICONHAND)
{
    return {std::move(text), "Entry Error.", MB_OK | icon};
}

inline void NoChange(TSettings&) {}

// A case's look at the settings after, written as one line of text.
using State = std::function<std::string(const TSettings&)>;
inline std::function<void(const TSettings&)> Gives(const State& state, std::string expected)
{
    return [state, expected](const TSettings& s) { QCOMPARE(state(s), expected); };
}
inline std::string Changed(const TSettings& s)
{
    return s.ConfigChanged ? " changed" : "";
}

// What a user sees in the controls while the dialog is open.
inline DialogStep ExpectText(int editId, std::string text)
{
    return Inspect([editId, text](TDialog& d) { QCOMPARE(d.Control<TEdit>(editId)->GetText(), text); });
}
inline DialogStep ExpectEnabled(std::vector<int> on, std::vector<int> off)
{
    return Inspect([on, off](TDialog& d) {
        for (int id : on)
            QVERIFY2(d.ControlWidget(id)->isEnabled(), std::to_string(id).c_str());
        for (int id : off)
            QVERIFY2(!d.ControlWidget(id)->isEnabled(), std::to_string(id).c_str());
    });
}

// Runs each case on a fresh settings record with a dialog made by `make`. Stops at the first
// case that fails and names it.
template <class Make>
void RunDialogCases(const std::vector<DialogCase>& cases, Make make)
{
    for (const DialogCase& c : cases) {
        TSettings s;
        c.before(s);
        auto dialog = make(s);
        const DialogRun run = RunDialog(*dialog, c.steps, c.answers);
        const QByteArray name(c.name);
        QVERIFY2(run.result == c.result, name + ": ended with " + QByteArray::number(run.result));
        QVERIFY2(run.unexpectedBoxes == 0, name + ": a question without an answer");
        QVERIFY2(run.boxes.size() == c.boxes.size(), name + ": " + QByteArray::number(qsizetype(run.boxes.size())) +
                                                         " boxes" +
                                                         (run.boxes.empty() ? "" : ", first: " + QByteArray(run.boxes[0].text.c_str())));
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            QVERIFY2(run.boxes[i].text == c.boxes[i].text, name + ": box text " + run.boxes[i].text.c_str());
            QVERIFY2(run.boxes[i].caption == c.boxes[i].caption, name + ": box caption " + run.boxes[i].caption.c_str());
            QVERIFY2(run.boxes[i].flags == c.boxes[i].flags, name + ": box flags");
        }
        if (c.after)
            c.after(s);
        if (QTest::currentTestFailed())
            QFAIL(name + ": settings after");
    }
}

// The cases, each on a dialog of the class made afresh.
template <class Dialog>
void Run(const std::vector<DialogCase>& cases)
{
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<Dialog>(nullptr, s); });
}

} // namespace varko::test
