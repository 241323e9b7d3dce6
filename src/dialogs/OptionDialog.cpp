/*
 * Runs the common life of an option dialog: fill the controls, react to arrows, judge the entries
 * on OK, store them and note whether the configuration changed. Fields and bindings are gathered
 * in two lists before the window is set up, and SetupWindow copies the settings into opened_ for
 * the comparison made at closing. On OK, RunChecks puts the accepted texts into accepted_, index
 * for index with fields_, and CmOk writes them out once no check has failed.
 */
#include "dialogs/OptionDialog.h"

#include "config/ConfigFile.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

namespace varko {

TOptionDialog::TOptionDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, TSettings& settings)
    : TDialog(parent, dialogTemplate), settings_(settings)
{
}

void TOptionDialog::ShowEntryError(std::string_view text, unsigned icon)
{
    MessageBox(this, text, EntryErrorCaption, MB_OK | icon);
}

std::string TOptionDialog::EditText(int editId) const
{
    return Control<TEdit>(editId)->GetText();
}

void TOptionDialog::SetEditText(int editId, const std::string& text)
{
    Control<TEdit>(editId)->SetText(text);
}

bool TOptionDialog::Checked(int boxId) const
{
    return Control<TCheckBox>(boxId)->GetCheck() == BF_CHECKED;
}

void TOptionDialog::SetChecked(int boxId, bool on)
{
    Control<TCheckBox>(boxId)->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

bool TOptionDialog::RadioChecked(int radioId) const
{
    return Control<TRadioButton>(radioId)->GetCheck() == BF_CHECKED;
}

void TOptionDialog::SetRadio(int radioId, bool on)
{
    Control<TRadioButton>(radioId)->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

void TOptionDialog::EnableControl(int controlId, bool on)
{
    Control<QWidget>(controlId)->setEnabled(on);
}

std::string TOptionDialog::EntryOf(int editId, std::size_t readLength) const
{
    return EntryText(EditText(editId), readLength);
}

void TOptionDialog::BindCheck(int boxId, bool TSettings::*setting)
{
    bindings_.push_back({[this, boxId, setting] { SetChecked(boxId, settings_.*setting); },
                         [this, boxId, setting] { settings_.*setting = Checked(boxId); }});
}

void TOptionDialog::AddField(TEntryField field)
{
    // The handler keeps the index, not a reference, because fields_ may move its elements when it
    // grows.
    const std::size_t index = fields_.size();
    if (field.arrows != 0)
        OnNotify(field.arrows, [this, index](int code) { Arrow(index, code); });
    fields_.push_back(std::move(field));
}

// Searches by edit id; an unknown id ends the program through qFatal. The reference holds until
// another field is added.
TEntryField& TOptionDialog::Field(int editId)
{
    for (TEntryField& field : fields_)
        if (field.edit == editId)
            return field;
    qFatal("dialog %d has no field %d", Template() ? Template()->id : -1, editId);
}

void TOptionDialog::Arrow(std::size_t index, int scrollCode)
{
    // The dialog may change a field's rule while it is open (bounds that follow a check box).
    const TEntryField& field = fields_[index];
    // Runs before the step, so a rule it changes already applies to this click.
    if (field.onEveryNotification)
        field.onEveryNotification(scrollCode);
    const TSpinOutcome outcome = SpinClick(field.rule, EditText(field.edit), scrollCode);
    if (outcome.showError)
        ShowEntryError(field.arrowMessage, field.arrowIcon);
    if (!outcome.changed)
        return;
    SetEditText(field.edit, outcome.text);
    if (field.arrowsStore)
        field.text.store(outcome.text);
}

bool TOptionDialog::RunChecks()
{
    // Starts from empty slots, so nothing from an earlier refused OK is left. A field that does
    // not apply keeps its empty slot, and CmOk then leaves its setting alone.
    accepted_.assign(fields_.size(), std::nullopt);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const TEntryField& field = fields_[i];
        if (!Applies(field))
            continue;
        const std::string text = EditText(field.edit);
        std::optional<std::string> accepted;
        std::string message = field.message;
        if (field.entry) {
            accepted = AcceptedEntry(*field.entry, text);
            message = field.entry->message;
        } else if (field.accept) {
            accepted = field.accept(text);
        } else {
            accepted = std::string(CutUtf8(text, field.readLength > 0 ? field.readLength : text.size()));
        }
        // Stored before the later fields are judged, so it stays even when one of them is refused.
        if (field.keepsRefused)
            field.text.store(accepted ? *accepted : text);
        if (!accepted) {
            ShowEntryError(message, field.icon);
            return false;
        }
        accepted_[i] = std::move(accepted);
    }
    return CheckMore();
}

void TOptionDialog::SetupWindow()
{
    // Taken before any load or Setup, so that whatever Setup alters in the settings shows up in
    // the comparison at closing.
    opened_ = settings_;
    for (const TEntryField& field : fields_)
        if (field.text.load)
            SetEditText(field.edit, field.text.load());
    for (const TBinding& binding : bindings_)
        binding.load();
    Setup();
}

void TOptionDialog::CmOk()
{
    if (!RunChecks())
        return;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (accepted_[i] && fields_[i].text.store)
            fields_[i].text.store(*accepted_[i]);
    for (const TBinding& binding : bindings_)
        binding.store();
    // Follows the stores so that it can build on the new settings, and precedes the comparison so
    // that what it writes is compared too.
    Apply();
    if (ChangesConfiguration() || SavedSettingsDiffer(opened_, settings_))
        settings_.ConfigChanged = true;
    EndDialog(IDOK);
}

void TOptionDialog::CmCancel()
{
    // Comes first since it may veto the closing or change settings, and the comparison has to see
    // those changes.
    if (!CancelWork())
        return;
    if (SavedSettingsDiffer(opened_, settings_))
        settings_.ConfigChanged = true;
    EndDialog(IDCANCEL);
}

} // namespace varko
