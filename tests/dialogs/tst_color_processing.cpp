// "Color Processing" (762).
#include "dialogs/ColorProcessing.h"
#include "resources/ColorProcessing.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

class ColorProcessingTest : public QObject {
    Q_OBJECT
private slots:
    void colorProcessing();
};

// Each row gives a name, a change to the settings beforehand, the steps, the expected dialog
// result and the text that gives() expects from the settings afterwards. In "opened off", pressing
// Enable and then Cancel still ends in "off off": a tick reaches the settings with OK and not
// before.
void ColorProcessingTest::colorProcessing()
{
    using namespace colorproc;
    // Colour processing comes first, four planes second, then what Changed(s) returns: fresh
    // settings with four planes ticked and OK pressed read "on on changed".
    const State state = [](const TSettings& s) {
        return std::string(s.ColorProcB ? "on" : "off") + (s.FourPlaneB ? " on" : " off") + Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const auto fourPlane = [](TSettings& s) { s.FourPlaneB = true; };
    // Fresh settings have colour processing on, so the row that opens with the box clear has to
    // switch it off first.
    const auto off = [](TSettings& s) { s.ColorProcB = false; };
    Run<TColorProcessingDialog>({
        // Only a change marks the configuration changed.
        {"unchanged", NoChange, {ExpectEnabled({FourPlane}, {}), Press(IDOK)}, {}, IDOK, {}, gives("on off")},
        {"switched off", NoChange, {Press(Enable), Press(IDOK)}, {}, IDOK, {}, gives("off off changed")},
        {"four planes", NoChange, {Press(FourPlane), Press(IDOK)}, {}, IDOK, {}, gives("on on changed")},
        // Four planes are grayed without colour processing, keep their mark and are read.
        {"grayed four planes keep their mark", fourPlane,
         {Press(Enable), ExpectEnabled({}, {FourPlane}),
          Inspect([](TDialog& d) { QVERIFY(d.Control<TCheckBox>(FourPlane)->isChecked()); }), Press(IDOK)},
         {}, IDOK, {}, gives("off on changed")},
        {"opened off", off,
         {ExpectEnabled({}, {FourPlane}), Press(Enable), ExpectEnabled({FourPlane}, {}), Press(IDCANCEL)}, {},
         IDCANCEL, {}, gives("off off")},
    });
}

QTEST_MAIN(ColorProcessingTest)
#include "tst_color_processing.moc"
