#pragma once

// What every option dialog is made of: a template, a table that binds controls to settings
// (its entry fields with their arrows and checks, its check boxes and radio groups), and the few
// lines of its own OK and Cancel work. The base fills the bound controls at setup, judges the
// fields on OK in the order they were given, stores the bound controls into the settings when
// all pass, lets the dialog build its switch texts, marks the configuration changed and closes. A Cancel marks it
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

// What a field's edit shows when the dialog opens, and where its text goes.
struct TFieldText {
    std::function<std::string()> load;
    std::function<void(const std::string& text)> store;
};

// One entry field of a dialog, declared once (designated initializers read best): its edit,
// its text, the arrows beside it and how they step, and how OK judges what was typed. OK
// judges the fields in the order they were added, and stores them once every check passed.
struct TEntryField {
    int edit;
    TFieldText text;
    int arrows = 0;                  // its spin scroll bar; 0 for none
    TSpinRule rule = {};             // how the arrows step (the dialog may change it while open)
    std::string arrowMessage = {};   // the box of an arrow click that the rule refuses
    unsigned arrowIcon = MB_ICONHAND;
    bool arrowsStore = false;        // an arrow's text also goes into the setting at once
    // How OK judges the entry: a number by `entry` (stored in its plain form), or by `accept`
    // (the text to store, or nothing for a refusal) with `message`; with neither, the text is
    // stored as it stands, cut to `readLength` characters (0: all).
    std::optional<TEntryRule> entry = {};
    std::function<std::optional<std::string>(std::string_view editText)> accept = {};
    std::string message = {};
    std::size_t readLength = 0;
    unsigned icon = MB_ICONHAND;
    bool keepsRefused = false;       // a refused text is stored all the same, for the next opening
    std::function<bool()> applies = {};                       // OK judges and stores only while this says so
    std::function<void(int scrollCode)> onEveryNotification = {}; // work done at every arrow notification
};

class TOptionDialog : public TDialog {
    Q_OBJECT
public:
    TOptionDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, TSettings& settings);

    void SetupWindow() final;
    void CmOk() final;
    void CmCancel() final;

    // The entry-error box: "Entry Error.", an OK button and `icon`, owned by this dialog.
    void ShowEntryError(std::string_view text, unsigned icon = MB_ICONHAND);

    // EntryText of an edit: its text after the leading spaces, at most `readLength` characters.
    std::string EntryOf(int editId, std::size_t readLength) const;

protected:
    TSettings& Settings() { return settings_; }

    // ---- the binding table, filled by the dialog's constructor

    // The text of a text setting, for a field.
    template <std::size_t N>
    TFieldText Text(TFixedText<N> TSettings::*setting)
    {
        return {[this, setting] { return (settings_.*setting).str(); },
                [this, setting](const std::string& text) { settings_.*setting = text; }};
    }
    // An entry field (its edit, arrows and OK check).
    void AddField(TEntryField field);
    // An edit that shows a text setting; OK stores at most `readLength` characters of it (0: all).
    template <std::size_t N>
    void BindText(int editId, TFixedText<N> TSettings::*setting, std::size_t readLength = 0)
    {
        AddField({.edit = editId, .text = Text(setting), .readLength = readLength});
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

    // The field of an edit, to change its arrows' rule while the dialog is open.
    TEntryField& Field(int editId);
    // The settings as the dialog found them, before its setup.
    const TSettings& Opened() const { return opened_; }

private:
    struct TBinding {
        std::function<void()> load;
        std::function<void()> store;
    };
    bool RunChecks();
    void Arrow(std::size_t field, int scrollCode);
    bool Applies(const TEntryField& field) const { return !field.applies || field.applies(); }

    TSettings& settings_;
    TSettings opened_; // the settings as the dialog found them
    std::vector<TBinding> bindings_;
    std::vector<TEntryField> fields_;
    std::vector<std::optional<std::string>> accepted_; // what OK's checks accepted, by field
};

} // namespace varko
