/*
 * Edits an optional resolution, i and j or i alone, within the device's bounds, and disables the
 * controls that do not count at the moment. Two check boxes steer it: FollowChecks sets which
 * controls are enabled, the OK checks judge i and j under matching conditions, and Apply stores
 * them under the same ones. The dpi setting is written as soon as its box is clicked, and both
 * FollowChecks and Apply read it from the settings.
 */
#include "dialogs/OptResDialog.h"

#include "resources/TemplateOptionalResolution.h"

#include <string>

namespace varko {

namespace {

constexpr std::size_t ArrowRead = 9;
constexpr std::size_t OkRead = 5;

std::string BoundsMessage(const char* value, const TSettings& s)
{
    return std::string(value) + " must be an integer from " + std::to_string(s.MinRes) + " to " +
           std::to_string(s.MaxRes);
}

} // namespace

TOptResDialog::TOptResDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, OptionalResolutionTemplate(), settings)
{
    using namespace optres;
    TSettings& s = Settings();
    BindCheck(Enable, &TSettings::OptResB);
    BindCheck(Dpi, &TSettings::DpiOptResB);
    OnNotify(Enable, [this](int) { FollowChecks(); });
    // The dpi box acts at once; Cancel does not take it back.
    OnNotify(Dpi, [this](int) {
        // Stored first because FollowChecks reads the setting, not the box.
        Settings().DpiOptResB = Checked(Dpi);
        FollowChecks();
    });

    // The bounds are the chosen device's, as they are when the dialog opens.
    const std::string iMessage = BoundsMessage("i", s);
    const std::string jMessage = BoundsMessage("j", s);
    TSpinRule arrows;
    arrows.kind = EntryKind::Integer;
    arrows.readLength = ArrowRead;
    arrows.low = s.MinRes;
    arrows.high = s.MaxRes;
    arrows.check = TSpinRule::Check::WarnAndStep;
    AddSpin({I, IArrows, arrows, iMessage, MB_ICONASTERISK});
    AddSpin({J, JArrows, arrows, jMessage, MB_ICONASTERISK});
    AddCheck({I, OkRead, EntryKind::Integer, double(s.MinRes), double(s.MaxRes), iMessage, MB_ICONASTERISK,
              s.OptResI.MaxLength, [this] { return Checked(Enable); }});
    // With the dpi box checked, j is neither judged here nor stored by Apply, so leftover text in
    // its disabled edit cannot block OK.
    AddCheck({J, OkRead, EntryKind::Integer, double(s.MinRes), double(s.MaxRes), jMessage, MB_ICONASTERISK,
              s.OptResJ.MaxLength, [this] { return Checked(Enable) && !Checked(Dpi); }});
}

void TOptResDialog::Setup()
{
    SetEditText(optres::I, Settings().OptResI.str());
    SetEditText(optres::J, Settings().OptResJ.str());
    // Needs the check boxes to be loaded already, since it reads Enable from the control.
    FollowChecks();
}

void TOptResDialog::FollowChecks()
{
    using namespace optres;
    const bool on = Checked(Enable);
    for (int id : {IArrows, JArrows, I, J, Dpi})
        EnableControl(id, on);
    // Has to follow the loop, which would otherwise enable j again.
    if (Settings().DpiOptResB) {
        EnableControl(J, false);
        EnableControl(JArrows, false);
    }
}

void TOptResDialog::Apply()
{
    using namespace optres;
    if (!Checked(Enable))
        return; // i and j stay as they were
    TSettings& s = Settings();
    s.OptResI = PlainEntry(EntryOf(I, OkRead), EntryKind::Integer);
    if (!s.DpiOptResB)
        s.OptResJ = PlainEntry(EntryOf(J, OkRead), EntryKind::Integer);
}

bool TOptResDialog::ChangesConfiguration()
{
    // With the box off only a change does, and the base sees that.
    return Checked(optres::Enable);
}

} // namespace varko
