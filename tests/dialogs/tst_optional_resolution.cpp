// "Optional Output Resolution" (764).
#include "dialogs/OptionalResolution.h"
#include "resources/OptionalResolution.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

// Plays scripts against TOptionalResolutionDialog and compares a one-line summary of the settings
// after each.
class OptionalResolutionTest : public QObject {
    Q_OBJECT
private slots:
    void optionalResolution();
};

void OptionalResolutionTest::optionalResolution()
{
    using namespace optres;
    // Gives a line such as "on 600 400 changed", with dpi before the last word when that mode is
    // set. Parts that are off are left out, so an unchanged case must end without the word
    // "changed".
    const State state = [](const TSettings& s) {
        return std::string(s.OptResB ? "on " : "off ") + s.OptResI.str() + " " + s.OptResJ.str() +
               (s.DpiOptResB ? " dpi" : "") + Changed(s);
    };
    const auto gives = [&](std::string after) { return Gives(state, std::move(after)); };
    // These boxes carry the information icon, so it has to be passed explicitly.
    const ShownBox iBounds = EntryError("i must be an integer from 75 to 1200", MB_ICONASTERISK);
    const ShownBox jBounds = EntryError("j must be an integer from 75 to 1200", MB_ICONASTERISK);
    // The bounds of a plotter, 75 to 1200.
    const auto off = [](TSettings& s) { s.MinRes = 75; };
    const auto on = [](TSettings& s) {
        s.MinRes = 75;
        s.OptResB = true;
    };
    // Starts in the mode where only i counts: j and its arrows are disabled and j's text is not
    // judged.
    const auto dpi = [](TSettings& s) {
        s.MinRes = 75;
        s.OptResB = true;
        s.DpiOptResB = true;
    };
    // The controls that depend on the enabling box. The box itself is not listed, because it stays
    // usable when they are disabled.
    const std::vector<int> entries{I, IArrows, J, JArrows, Dpi};
    // Numbers are stored in plain decimal: +600 becomes 600, and $190 is hexadecimal for 256 + 144
    // = 400. 66000 must be refused as a whole, since cut to 16 bits it would be 464 and pass as
    // valid. An arrow on a bad text warns and then counts from 0, so abc becomes 1. Unlike the dpi
    // box, the enabling box is stored only by OK, and OK without an alteration does not mark the
    // configuration.
    Run<TOptionalResolutionDialog>({
        {"off stays off", off, {ExpectEnabled({}, entries), Press(IDOK)}, {}, IDOK, {}, gives("off 300 300")},
        {"switched off", on, {Press(Enable), ExpectEnabled({}, entries), Press(IDOK)}, {}, IDOK, {},
         gives("off 300 300 changed")},
        {"i and j", off, {Press(Enable), Type(I, "600"), Type(J, "400"), Press(IDOK)}, {}, IDOK, {},
         gives("on 600 400 changed")},
        {"plain decimal", on, {Type(I, "+600"), Type(J, " $190"), Press(IDOK)}, {}, IDOK, {},
         gives("on 600 400 changed")},
        {"the bounds", on, {Type(I, "75"), Type(J, "1200"), Press(IDOK)}, {}, IDOK, {}, gives("on 75 1200 changed")},
        // A refused entry stores nothing: the box stays as it was, also after Cancel.
        {"i too small", off, {Press(Enable), Type(I, "50"), Press(IDOK), Press(IDCANCEL)}, {}, IDCANCEL, {iBounds},
         gives("off 300 300")},
        {"j too large", on, {Type(J, "1300"), Press(IDOK)}, {}, 0, {jBounds}, gives("on 300 300")},
        {"five digits", on, {Type(I, "66000"), Press(IDOK)}, {}, 0, {iBounds}, gives("on 300 300")},
        {"five characters are read", on, {Type(I, "600abc"), Press(IDOK)}, {}, 0, {iBounds}, gives("on 300 300")},
        {"dpi leaves j alone", on,
         {Press(Dpi), ExpectEnabled({I, IArrows, Dpi}, {J, JArrows}), Type(J, "x"), Press(IDOK)}, {}, IDOK, {},
         gives("on 300 300 dpi changed")},
        {"opened in dpi", dpi,
         {ExpectEnabled({I, IArrows, Dpi}, {J, JArrows}), Press(Dpi), ExpectEnabled(entries, {}), Press(IDOK)}, {},
         IDOK, {}, gives("on 300 300 changed")},
        // The dpi box acts at once; Cancel keeps it, and the change is one to save.
        {"dpi and cancel", on, {Press(Dpi), Press(IDCANCEL)}, {}, IDCANCEL, {}, gives("on 300 300 dpi changed")},
        {"arrows wrap, and warn then step", on,
         {Type(I, "1200"), Up(IArrows), ExpectText(I, "75"), Down(IArrows), ExpectText(I, "1200"), Type(J, "abc"),
          Up(JArrows), ExpectText(J, "1"), Press(IDCANCEL)},
         {}, IDCANCEL, {jBounds}, gives("on 300 300")},
    });
}

QTEST_MAIN(OptionalResolutionTest)
#include "tst_optional_resolution.moc"
