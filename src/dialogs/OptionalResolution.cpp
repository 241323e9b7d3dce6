#include "dialogs/OptionalResolution.h"

#include "options/OptionalResolution.h"
#include "resources/OptionalResolution.h"

namespace varko {

TOptionalResolutionDialog::TOptionalResolutionDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, OptionalResolutionTemplate(), settings)
{
    using namespace optres;
    TSettings& s = Settings();
    BindCheck(Enable, &TSettings::OptResB);
    BindCheck(Dpi, &TSettings::DpiOptResB);
    OnNotify(Enable, [this](int) { FollowChecks(); });
    // The dpi box acts at once; Cancel does not take it back.
    OnNotify(Dpi, [this](int) {
        Settings().DpiOptResB = Checked(Dpi);
        FollowChecks();
    });

    // The bounds are the chosen device's, as they are when the dialog opens. With the box off,
    // i and j stay as they were; j also while i alone is in dots per inch.
    const std::string iMessage = ResolutionMessage("i", s.MinRes, s.MaxRes);
    const std::string jMessage = ResolutionMessage("j", s.MinRes, s.MaxRes);
    AddField({.edit = I, .text = Text(&TSettings::OptResI), .arrows = IArrows,
              .rule = ResolutionArrows(s.MinRes, s.MaxRes), .arrowMessage = iMessage, .arrowIcon = MB_ICONASTERISK,
              .entry = ResolutionEntry(s.MinRes, s.MaxRes, iMessage), .icon = MB_ICONASTERISK,
              .applies = [this] { return Checked(Enable); }});
    AddField({.edit = J, .text = Text(&TSettings::OptResJ), .arrows = JArrows,
              .rule = ResolutionArrows(s.MinRes, s.MaxRes), .arrowMessage = jMessage, .arrowIcon = MB_ICONASTERISK,
              .entry = ResolutionEntry(s.MinRes, s.MaxRes, jMessage), .icon = MB_ICONASTERISK,
              .applies = [this] { return Checked(Enable) && !Checked(Dpi); }});
}

void TOptionalResolutionDialog::Setup()
{
    FollowChecks();
}

void TOptionalResolutionDialog::FollowChecks()
{
    using namespace optres;
    const bool on = Checked(Enable);
    for (int id : {IArrows, JArrows, I, J, Dpi})
        EnableControl(id, on);
    if (Settings().DpiOptResB) {
        EnableControl(J, false);
        EnableControl(JArrows, false);
    }
}

bool TOptionalResolutionDialog::ChangesConfiguration()
{
    // With the box off only a change does, and the base sees that.
    return Checked(optres::Enable);
}

} // namespace varko
