// "Select Page Number" (105).
#include "dialogs/Page.h"
#include "resources/Page.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

class PageTest : public QObject {
    Q_OBJECT
private slots:
    void page();
};

void PageTest::page()
{
    // Text, bracketed switch text, flag and change mark stand on one line, so each case also shows
    // which of them a step left alone.
    const State state = [](const TSettings& s) {
        return s.PlotPagePChar.str() + " [" + s.ParamPlotPage.str() + "]" + (s.PlotPageB ? " on" : " off") +
               Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    const ShownBox ok = EntryError("Entry must be a number or the word \"all\"");
    const ShownBox arrow = EntryError("Entry must be a number or the word \"all\"", MB_ICONASTERISK);
    // Begins on page 3 so that leftovers can be seen; from the defaults an untouched switch text
    // would be empty either way.
    const auto third = [](TSettings& s) {
        s.PlotPagePChar = "3";
        s.ParamPlotPage = "/N3";
        s.PlotPageB = true;
    };
    using page::Arrows;
    using page::Entry;
    // A text refused by OK still reaches the setting, but the switch text and the flag follow
    // accepted texts only: after "2.5" they remain "/N3" and on. The edit cuts "12345" to "1234",
    // so 9999 is the largest page that can be typed, and Up leaves it there instead of wrapping or
    // growing to five digits.
    Run<TPageDialog>({
        {"all", NoChange, {Press(IDOK)}, {}, IDOK, {}, gives("all [] off changed")},
        {"a page", NoChange, {Type(Entry, "3"), Press(IDOK)}, {}, IDOK, {}, gives("3 [/N3] on changed")},
        {"plain decimal", NoChange, {Type(Entry, " +3"), Press(IDOK)}, {}, IDOK, {}, gives("3 [/N3] on changed")},
        {"typed in capitals", third, {Type(Entry, "ALL"), ExpectText(Entry, "all"), Press(IDOK)}, {}, IDOK, {},
         gives("all [/N3] off changed")},
        // The rejected text stays in the setting, to be shown at the next opening.
        {"empty", NoChange, {Type(Entry, ""), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok},
         gives(" [] off changed")},
        {"not whole", third, {Type(Entry, "2.5"), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {ok},
         gives("2.5 [/N3] on changed")},
        {"arrows", NoChange,
         {Up(Arrows), ExpectText(Entry, "1"), Down(Arrows), ExpectText(Entry, "all"), Down(Arrows),
          ExpectText(Entry, "all"), Type(Entry, "0"), Up(Arrows), ExpectText(Entry, "1"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, gives("all [] off")},
        {"an arrow refuses a bad text", NoChange, {Type(Entry, "x"), Up(Arrows), ExpectText(Entry, "x"), Press(IDCANCEL)},
         {}, IDCANCEL, {arrow}, gives("all [] off")},
        // The edit holds four characters, the arrows read four: the largest page stays.
        {"the largest page", NoChange,
         {Type(Entry, "12345"), ExpectText(Entry, "1234"), Type(Entry, "9999"), Up(Arrows), ExpectText(Entry, "9999"),
          Inspect([](TDialog& d) { QVERIFY(d.Control<TEdit>(page::Entry)->Fits("9999")); }), Press(IDOK)},
         {}, IDOK, {}, gives("9999 [/N9999] on changed")},
    });
}

// The generated file is included last because it needs the class above, which carries Q_OBJECT and
// is defined in this source.
QTEST_MAIN(PageTest)
#include "tst_page.moc"
