/*
 * Ties the mode edit to the SVGAMode setting, handing over SvgaModeLimit, and adds no check here.
 */
#include "dialogs/SvgaMode.h"

#include "resources/SvgaMode.h"

namespace varko {

TSvgaModeDialog::TSvgaModeDialog(QWidget* parent, TSettings& settings)
    : TOptionDialog(parent, SvgaModeTemplate(), settings)
{
    BindText(svga::Mode, &TSettings::SVGAMode, SvgaModeLimit);
}

} // namespace varko
