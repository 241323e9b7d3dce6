// "SVGA Display Mode" (769).
#include "dialogs/SvgaMode.h"
#include "resources/SvgaMode.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

class SvgaModeTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds its test functions through the private slots, so a method declared outside
    // this section would not be run.
    void svgaMode();
};

void SvgaModeTest::svgaMode()
{
    // Folds the mode text and whatever Changed adds into one string, so each row checks both at
    // once: OK on the untouched default expects "$ changed", while Cancel after typing "$6A"
    // expects plain "$".
    const State state = [](const TSettings& s) { return s.SVGAMode.str() + Changed(s); };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    using svga::Mode;
    Run<TSvgaModeDialog>({
        {"default", NoChange, {ExpectText(Mode, "$"), Press(IDOK)}, {}, IDOK, {}, gives("$ changed")},
        {"a mode", NoChange, {Type(Mode, "$6A"), Press(IDOK)}, {}, IDOK, {}, gives("$6A changed")},
        // The edit takes the nine characters that the setting keeps.
        {"nine characters", NoChange, {Type(Mode, "1234567890"), ExpectText(Mode, "123456789"), Press(IDOK)}, {},
         IDOK, {}, gives("123456789 changed")},
        {"cancel", NoChange, {Type(Mode, "$6A"), Press(IDCANCEL)}, {}, IDCANCEL, {}, gives("$")},
    });
}

QTEST_MAIN(SvgaModeTest)
#include "tst_svga_mode.moc"
