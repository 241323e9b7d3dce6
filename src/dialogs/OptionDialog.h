#pragma once

// What every option dialog is made of: a template, a table that binds controls to settings, the
// spin pairs of its numbers, the checks of its OK, and the few lines of its own OK and Cancel
// work. The base fills the bound controls at setup, runs the checks on OK in the order they
// were given, stores the bound controls into the settings when all pass, lets the dialog
// build its switch texts, marks the configuration changed and closes. A Cancel marks it
// changed too when the dialog has changed a saved setting on the way (arrows that store at
// once, a Cancel that switches an option off), so the quit question never loses a change.

#include "core/FixedText.h"
#include "core/Settings.h"
#include "core/WinTypes.h"
#include "options/NumericEntry.h"
#include "platform/Window.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varko {

class TEdit;

// The caption of every entry error, and the box that shows one.
inline constexpr const char* EntryErrorCaption = "Entry Error.";

// How OK reads a numeric edit: the text through EntryText (leading spaces skipped, then at
// most `readLength` characters), a number of `kind` within low..high, and short enough for the
// setting it goes into (`room` characters, 0 for no limit) in the form it is stored: an integer
// in plain decimal, a real as typed. A valid entry that would not fit is refused with the same
// message, never cut into another number. A check with `applies` runs only while that says
// so (an entry that a check box switches off is not judged).
struct TEntryCheck {
    int editId;
    std::size_t readLength;
    EntryKind kind;
    double low;
    double high;
    std::string message;
    unsigned icon = MB_ICONHAND;
    std::size_t room = 0;
    std::function<bool()> applies = {}; // empty: always
};

// One spin pair: the edit and the scroll bar beside it, the rule of its arrows, the message of
// a failed click check, and where a new value goes besides the edit.
struct TSpinPair {
    int editId;
    int scrollId;
    TSpinRule rule;
    std::string message; // for a click check
    unsigned icon = MB_ICONHAND;
    std::function<void(const std::string& text)> destination = {}; // empty: the edit only
    std::function<void(int scrollCode)> onEveryNotification = {}; // work done whatever the code
};

class TOptionDialog : public TDialog {
    Q_OBJECT
public:
    TOptionDialog(QWidget* parent, const DialogTemplate& dialogTemplate, TSettings& settings);

    void SetupWindow() final;
    void CmOk() final;
    void CmCancel() final;

    // The entry-error box: "Entry Error.", an OK button and `icon`, owned by this dialog.
    void ShowEntryError(std::string_view text, unsigned icon = MB_ICONHAND);

    // The text OK would store for a bound edit: EntryText of the edit, a number in its plain
    // form. Public for the dialogs' own checks.
    std::string EntryOf(int editId, std::size_t readLength) const;

protected:
    TSettings& Settings() { return settings_; }

    // ---- the binding table, filled by the dialog's constructor

    // An edit shows a text setting; OK stores at most `readLength` characters of it (0: all).
    // With `number`, OK stores the entry as EntryText reads it, an integer in plain decimal.
    template <std::size_t N>
    void BindText(int editId, FixedText<N> TSettings::*setting, std::size_t readLength = 0,
                  std::optional<EntryKind> number = std::nullopt)
    {
        BindEdit(
            editId, [this, setting] { return (settings_.*setting).str(); },
            [this, setting](const std::string& text) { settings_.*setting = text; }, readLength, number);
    }
    // A check box shows a boolean setting.
    void BindCheck(int boxId, bool TSettings::*setting);
    // A radio group stands for the values of one setting; a value no button stands for checks
    // none of them, and OK then keeps it.
    template <class Value>
    void BindRadios(Value TSettings::*setting, std::vector<std::pair<int, Value>> buttons)
    {
        bindings_.push_back({
            [this, setting, buttons] {
                for (const auto& [id, value] : buttons)
                    SetRadio(id, settings_.*setting == value);
            },
            [this, setting, buttons] {
                for (const auto& [id, value] : buttons)
                    if (RadioChecked(id)) {
                        settings_.*setting = value;
                        return;
                    }
            },
        });
    }
    // An edit bound through functions, for texts that are not members of the settings.
    void BindEdit(int editId, std::function<std::string()> load, std::function<void(const std::string&)> store,
                  std::size_t readLength = 0, std::optional<EntryKind> number = std::nullopt);

    void AddSpin(TSpinPair pair);
    void AddCheck(TEntryCheck check);

    // ---- the dialog's own work

    // After the bound controls were shown: anything more the setup does.
    virtual void Setup() {}
    // OK's checks beyond the table's, run after them; false leaves the dialog open (the
    // dialog has shown its message).
    virtual bool CheckMore() { return true; }
    // After the bound controls were stored: the switch texts and their flags.
    virtual void Apply() {}
    // Whether this OK marks the configuration changed (every OK does unless a dialog says).
    virtual bool ChangesConfiguration() { return true; }
    // Cancel's own work; false keeps the dialog open (a "Discard changes?" answered No).
    virtual bool CancelWork() { return true; }

    // Control helpers for the dialogs.
    std::string EditText(int editId) const;
    void SetEditText(int editId, const std::string& text);
    bool Checked(int boxId) const;
    void SetChecked(int boxId, bool on);
    bool RadioChecked(int radioId) const;
    void SetRadio(int radioId, bool on);
    void EnableControl(int controlId, bool on);

    std::vector<TSpinPair>& SpinPairs() { return spins_; }
    // The settings as the dialog found them, before its setup.
    const TSettings& Opened() const { return opened_; }

private:
    struct TBinding {
        std::function<void()> load;
        std::function<void()> store;
    };
    bool RunChecks();
    void Arrow(std::size_t pair, int scrollCode);

    TSettings& settings_;
    TSettings opened_; // the settings as the dialog found them
    std::vector<TBinding> bindings_;
    std::vector<TSpinPair> spins_;
    std::vector<TEntryCheck> checks_;
};

} // namespace varko
