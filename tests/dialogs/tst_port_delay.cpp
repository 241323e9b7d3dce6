// "Printer Port Delay" (631).
#include "dialogs/PortDelay.h"
#include "resources/PortDelay.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

class PortDelayTest : public QObject {
    Q_OBJECT
private slots:
    void portDelay();
};

void PortDelayTest::portDelay()
{
    using namespace portdelay;
    const State state = [](const TSettings& s) { return s.PortDelayPChar.str() + Changed(s); };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const ShownBox ok = EntryError("Entry must be a number from 001 - 999");
    Run<TPortDelayDialog>({
        {"default", NoChange, {Press(IDOK)}, {}, IDOK, {}, gives("001 changed")},
        {"one digit stays as typed", NoChange, {Type(Delay, "5"), Press(IDOK)}, {}, IDOK, {}, gives("5 changed")},
        // The whole text is judged: 1000 is not a delay of 100. A rejected text stays in the
        // setting (as much as it holds) to be shown at the next opening.
        {"four digits", NoChange, {Type(Delay, "1000"), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok},
         gives("100 changed")},
        {"zero", NoChange, {Type(Delay, "0"), Press(IDOK)}, {}, 0, {ok}, gives("0")},
        {"empty", NoChange, {Type(Delay, ""), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok}, gives(" changed")},
        {"arrows wrap and pad", NoChange,
         {Type(Delay, "999"), Up(Arrows), ExpectText(Delay, "001"), Down(Arrows), ExpectText(Delay, "999"),
          Type(Delay, "abc"), Up(Arrows), ExpectText(Delay, "001"), Type(Delay, "41"), Up(Arrows),
          ExpectText(Delay, "042"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, gives("001")},
    });
}

QTEST_MAIN(PortDelayTest)
#include "tst_port_delay.moc"
