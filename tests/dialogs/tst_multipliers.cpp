// "Plot Multipliers" (700).
#include "dialogs/Multipliers.h"
#include "resources/Multipliers.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

// Plays scripts against TMultipliersDialog and compares one line of text per case, which sums up
// both factors, the on flag and the changed flag.
class MultipliersTest : public QObject {
    Q_OBJECT
private slots:
    void multipliers();
};

void MultipliersTest::multipliers()
{
    using namespace multipliers;
    // Turns the settings into a line such as "1.50 0.75 on changed". The stored text is compared,
    // not its value, so 1.5 and 1.50 count as different.
    const State state = [](const TSettings& s) {
        return s.HorizMult.str() + " " + s.VertMult.str() + (s.MultipltierB ? " on" : " off") + Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    // OK reports either factor with this one message, while an arrow speaks of its own entry only.
    const ShownBox ok = EntryError("Both entries must be a number from 0.50 - 2.00");
    const ShownBox arrow = EntryError("Entry must be a number from 0.50 - 2.00");
    // The multipliers are off by default, so the Cancel case has to switch them on first to show
    // that Cancel changes something.
    const auto on = [](TSettings& s) { s.MultipltierB = true; };
    // OK turns the multipliers on even when both stay at 1.00. Arrows alter the edits but store
    // nothing, so Cancel leaves 1.00 1.00. They wrap before the bound is reached: 1.95 up shows
    // 0.50 and 0.54 down shows 2.00, while 1.00 down shows 0.99.
    Run<TMultipliersDialog>({
        {"defaults", NoChange, {Press(IDOK)}, {}, IDOK, {}, gives("1.00 1.00 on changed")},
        {"typed", NoChange, {Type(Horizontal, "1.50"), Type(Vertical, "0.75"), Press(IDOK)}, {}, IDOK, {},
         gives("1.50 0.75 on changed")},
        {"leading blank skipped", NoChange, {Type(Horizontal, " 1.5"), Press(IDOK)}, {}, IDOK, {},
         gives("1.5 1.00 on changed")},
        {"above 2", NoChange, {Type(Horizontal, "2.01"), Press(IDOK)}, {}, 0, {ok}, gives("1.00 1.00 off")},
        {"below 0.5", NoChange, {Type(Vertical, "0.49"), Press(IDOK)}, {}, 0, {ok}, gives("1.00 1.00 off")},
        {"no number", NoChange, {Type(Horizontal, "x"), Press(IDOK)}, {}, 0, {ok}, gives("1.00 1.00 off")},
        // Six characters are kept: 1.23456 would be kept as another number.
        {"longer than its setting", NoChange, {Type(Horizontal, "1.23456"), Press(IDOK)}, {}, 0, {ok},
         gives("1.00 1.00 off")},
        {"arrows step the edits only", NoChange,
         {Type(Horizontal, "1.95"), Up(HorizontalArrows), ExpectText(Horizontal, "0.50"), Down(VerticalArrows),
          ExpectText(Vertical, "0.99"), Type(Vertical, "0.54"), Down(VerticalArrows), ExpectText(Vertical, "2.00"),
          Press(IDCANCEL)},
         {}, IDCANCEL, {}, gives("1.00 1.00 off")},
        {"an arrow refuses a bad text", NoChange,
         {Type(Horizontal, "2.01"), Up(HorizontalArrows), ExpectText(Horizontal, "2.01"), Press(IDCANCEL)}, {},
         IDCANCEL, {arrow}, gives("1.00 1.00 off")},
        // Cancel switches the multipliers off: a change the quit question must know of.
        {"cancel switches them off", on, {Type(Horizontal, "1.5"), Press(IDCANCEL)}, {}, IDCANCEL, {},
         gives("1.00 1.00 off changed")},
    });
}

QTEST_MAIN(MultipliersTest)
#include "tst_multipliers.moc"
