#pragma once

// Windows and dialogs made from templates, with response tables that dispatch commands,
// control notifications and private messages by number.

#include "core/WinTypes.h"
#include "platform/Template.h"

#include <QDialog>
#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class QTimer;

namespace varko {

class TControl;
class TMenu;
class TRadioButton;

class TWindowBase {
public:
    explicit TWindowBase(QWidget* self) : self_(self) {}
    virtual ~TWindowBase();
    TWindowBase(const TWindowBase&) = delete;
    TWindowBase& operator=(const TWindowBase&) = delete;

    QWidget* Widget() const { return self_; }

    // Response table.
    void OnCommand(int command, std::function<void()> handler);
    void OnNotify(int controlId, std::function<void(int code)> handler);
    void OnMessage(int message, std::function<void()> handler);
    bool HasCommand(int command) const { return commands_.count(command) != 0; }

    // A command from a menu, an accelerator, a button or Enter: offered to the focused
    // control of this window first, then to the window. True when someone handled it.
    bool RouteCommand(int command);
    // The window's own handling of a command; dialogs add their OK/Cancel/Help defaults.
    virtual bool Command(int command);
    void ControlNotify(int controlId, int code);
    // A private message sent to this window (handled at once, never queued).
    void SendMessage(int message);

    // Controls, by template id.
    QWidget* ControlWidget(int id) const;
    // The control of a template id as its class. An id the template lacks, or a control of
    // another kind, is a mistake in the program: it stops here with the id named.
    template <class T>
    T* Control(int id) const
    {
        T* control = dynamic_cast<T*>(ControlWidget(id));
        if (!control)
            ControlLookupFailed(id, typeid(T).name());
        return control;
    }
    const TDialogTemplate* Template() const { return template_; }

    // Window timers. The period may be shortened by the test seam (SetTimerPeriodHook).
    void SetTimer(int timerId, int milliseconds);
    void KillTimer(int timerId);
    bool TimerRunning(int timerId) const;
    virtual void EvTimer(int /*timerId*/) {}

    // The help file that the Help buttons of this window's dialogs show: the main window
    // knows it; a dialog asks the window it belongs to.
    virtual std::string HelpFile() const;

    // Automatic radio buttons: a click checks the button and unchecks the others of its group,
    // the controls from one with StyleGroup up to the next one.
    void RadioClicked(TRadioButton* radio);
    std::vector<TRadioButton*> RadioGroupOf(TRadioButton* radio) const;

    using ControlFactory = std::function<QWidget*(TWindowBase* owner, const TControlSpec& spec)>;
    using ControlFactories = std::map<int, ControlFactory>;

protected:
    // Builds every control of the template into `client`, at its dialog-unit rectangle.
    // `custom` makes the control of an id with a class of the window's own. A template with
    // faults (TemplateProblems) is refused.
    void CreateControls(const TDialogTemplate& dialogTemplate, QWidget* client,
                        const ControlFactories& custom = {});

private:
    [[noreturn]] void ControlLookupFailed(int id, const char* wanted) const;

    QWidget* self_;
    const TDialogTemplate* template_ = nullptr;
    std::unordered_map<TRadioButton*, int> radioGroups_;
    std::unordered_map<int, std::function<void()>> commands_;
    std::unordered_map<int, std::function<void(int)>> notifies_;
    std::unordered_map<int, std::function<void()>> messages_;
    std::unordered_map<int, QWidget*> controls_;
    std::unordered_map<int, QTimer*> timers_;
};

// Dialog units to pixels for a font, as the old dialog manager computed them.
QSize DialogBaseUnits(const QFont& font);
QRect DialogUnitsToPixels(const QRect& dialogUnits, const QSize& baseUnits);

// The test seam of window timers: the period actually used for a requested one.
using TimerPeriodHook = std::function<int(int requestedMilliseconds)>;
TimerPeriodHook SetTimerPeriodHook(TimerPeriodHook hook);
// The period that the layer's timers (window timers, the arrows' repeat) use for a requested one:
// the hook's, else VARKO_TIMER_MS when it is set (for tests that start Varko as a process).
int TimerPeriod(int requestedMilliseconds);

// Gives a top-level window the size it wants, as far as the available area of its screen (the
// one under the pointer, at the present scale) has room with its frame, and places it inside
// that area.
void ResizeWithinScreen(QWidget& window, QSize wanted);

// Pictures (icon, bitmaps) come from the resources; the layer only places them.
using PictureProvider = std::function<QPixmap(int bitmapId, const QSize& size, qreal devicePixelRatio)>;
void SetPictureProvider(PictureProvider provider);

// A top-level window made from a template, with a menu. Closing asks CanClose().
class TFrameWindow : public QMainWindow, public TWindowBase {
    Q_OBJECT
public:
    TFrameWindow(const TDialogTemplate& dialogTemplate, const TMenuSpec& menu,
                 const ControlFactories& custom = {});
    ~TFrameWindow() override;

    TMenu& Menu() { return *menu_; }
    // The close check; true lets the window close.
    virtual bool CanClose() { return true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TMenu* menu_;
};

// A modal dialog made from a template. Run it with ExecDialog (ModalDialog.h).
class TDialog : public QDialog, public TWindowBase {
    Q_OBJECT
public:
    TDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, const ControlFactories& custom = {});

    // Fills the controls; runs once, after the controls exist and before the dialog shows.
    virtual void SetupWindow() {}
    void RunSetup();

    // Defaults of the standard buttons: 1 OK, 2 Cancel, 998 Help (leaves the dialog open).
    bool Command(int command) override;
    virtual void CmOk() { EndDialog(IDOK); }
    virtual void CmCancel() { EndDialog(IDCANCEL); }
    void CmHelp();

    void EndDialog(int result);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

    // Presses a control as a click would (tests and scripted runs use this).
    void Press(int controlId);

    void reject() override; // Escape and the close box are Cancel (command 2)

private:
    bool setupDone_ = false;
    bool ended_ = false;
    int result_ = 0;
};

} // namespace varko
