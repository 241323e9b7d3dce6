#include "dialogs/ColorProcessing.h"

#include "resources/ColorProcessing.h"

namespace varko {

TColorProcessingDialog::TColorProcessingDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, ColorProcessingTemplate(), settings)
{
    BindCheck(colorproc::Enable, &TSettings::ColorProcB);
    // Read on OK also while it is disabled.
    BindCheck(colorproc::FourPlane, &TSettings::FourPlaneB);
    OnNotify(colorproc::Enable, [this](int) { FollowEnable(); });
}

void TColorProcessingDialog::Setup()
{
    FollowEnable();
}

void TColorProcessingDialog::FollowEnable()
{
    // Four planes mean something only while colours are processed; the box keeps its mark.
    EnableControl(colorproc::FourPlane, Checked(colorproc::Enable));
}

bool TColorProcessingDialog::ChangesConfiguration()
{
    return false; // only a change of the two settings does, and the base sees that
}

} // namespace varko
