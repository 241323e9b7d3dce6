/*
 * Edits two code texts and derives a switch text and an enabled flag from each. OK leads to Apply,
 * Cancel to CancelWork.
 */
#include "dialogs/ControlCodes.h"

#include "options/ControlCodes.h"
#include "resources/ControlCodes.h"

namespace varko {

TControlCodesDialog::TControlCodesDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, ControlCodesTemplate(), settings)
{
    BindText(codes::Prefix, &TSettings::PrefixCodes);
    BindText(codes::Suffix, &TSettings::SuffixCodes);
}

void TControlCodesDialog::Apply()
{
    TSettings& s = Settings();
    // The previous switch text is an input here and is replaced by the result on the next line.
    const TSwitch prefix = CodesSwitch("/J", s.PrefixCodes, s.ParamPrefixCodes);
    s.ParamPrefixCodes = prefix.text;
    s.PrintPrefixB = prefix.enabled;
    const TSwitch suffix = CodesSwitch("/K", s.SuffixCodes, s.ParamSuffixCodes);
    s.ParamSuffixCodes = suffix.text;
    s.PrintSuffixB = suffix.enabled;
}

bool TControlCodesDialog::CancelWork()
{
    // "Cancel - Clear both": neither code is sent; the texts stay for the next time.
    Settings().PrintPrefixB = false;
    // Only the flags are cleared; the switch texts also stay.
    Settings().PrintSuffixB = false;
    return true;
}

} // namespace varko
