#pragma once

#include "platform/Template.h"

#include <QObject>

#include <vector>

class QKeyEvent;

namespace varko {

class TFrameWindow;

// The message pre-processing of the main window: the accelerator table first, before menu
// mnemonics and before the keyboard handling of the window; then Enter as command 1, which
// goes to the focused control first. It acts only while the main window is the active
// window with no modal dialog or popup in front of it.
class TAcceleratorFilter : public QObject {
    Q_OBJECT
public:
    TAcceleratorFilter(TFrameWindow* window, std::vector<TAccelSpec> table, QObject* parent = nullptr);
    ~TAcceleratorFilter() override;

    // The command of a key event, or 0 when the table has no entry for it.
    int Match(const QKeyEvent& event) const;

    // While a launch waits, messages are dispatched without the accelerator table.
    class Pause {
    public:
        Pause() { ++paused_; }
        ~Pause() { --paused_; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ForMainWindow(QObject* watched) const;

    TFrameWindow* window_;
    std::vector<TAccelSpec> table_;
    static inline int paused_ = 0;
};

} // namespace varko
