#include "dialogs/OptionDialog.h"

#include "platform/Controls.h"
#include "platform/MessageBox.h"

namespace varko {

TOptionDialog::TOptionDialog(QWidget* parent, const DialogTemplate& dialogTemplate, TSettings& settings)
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

void TOptionDialog::BindEdit(int editId, std::function<std::string()> load,
                             std::function<void(const std::string&)> store, std::size_t readLength,
                             std::optional<EntryKind> number)
{
    bindings_.push_back({
        [this, editId, load = std::move(load)] { SetEditText(editId, load()); },
        [this, editId, store = std::move(store), readLength, number] {
            if (number) {
                store(PlainEntry(EntryOf(editId, readLength), *number));
                return;
            }
            std::string text = EditText(editId);
            if (readLength > 0 && text.size() > readLength)
                text.resize(CutUtf8(text, readLength).size());
            store(text);
        },
    });
}

void TOptionDialog::AddSpin(TSpinPair pair)
{
    const std::size_t index = spins_.size();
    const int scrollId = pair.scrollId;
    spins_.push_back(std::move(pair));
    OnNotify(scrollId, [this, index](int code) { Arrow(index, code); });
}

void TOptionDialog::AddCheck(TEntryCheck check)
{
    checks_.push_back(std::move(check));
}

void TOptionDialog::Arrow(std::size_t index, int scrollCode)
{
    // The dialog may change its pairs' rules while it is open (bounds that follow a check box).
    const TSpinPair& pair = spins_[index];
    if (pair.onEveryNotification)
        pair.onEveryNotification(scrollCode);
    const TSpinOutcome outcome = SpinClick(pair.rule, EditText(pair.editId), scrollCode);
    if (outcome.showError)
        ShowEntryError(pair.message, pair.icon);
    if (!outcome.changed)
        return;
    SetEditText(pair.editId, outcome.text);
    if (pair.destination)
        pair.destination(outcome.text);
}

bool TOptionDialog::RunChecks()
{
    for (const TEntryCheck& check : checks_) {
        if (check.applies && !check.applies())
            continue;
        const std::string entry = EntryOf(check.editId, check.readLength);
        const bool fits = check.room == 0 || PlainEntry(entry, check.kind).size() <= check.room;
        if (!EntryWithin(entry, check.kind, check.low, check.high) || !fits) {
            ShowEntryError(check.message, check.icon);
            return false;
        }
    }
    return CheckMore();
}

void TOptionDialog::SetupWindow()
{
    opened_ = settings_;
    for (const TBinding& binding : bindings_)
        binding.load();
    Setup();
}

void TOptionDialog::CmOk()
{
    if (!RunChecks())
        return;
    for (const TBinding& binding : bindings_)
        binding.store();
    Apply();
    if (ChangesConfiguration() || SavedSettingsDiffer(opened_, settings_))
        settings_.ConfigChanged = true;
    EndDialog(IDOK);
}

void TOptionDialog::CmCancel()
{
    if (!CancelWork())
        return;
    if (SavedSettingsDiffer(opened_, settings_))
        settings_.ConfigChanged = true;
    EndDialog(IDCANCEL);
}

} // namespace varko
