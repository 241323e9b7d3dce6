/*
 * Drives TMiscPlotterDialog through scripted sessions and checks the three command line switches
 * it builds: chord, plotter options and resolution. OK judges the entries, stores them and
 * composes the switches, and a switch whose values equal the defaults stays empty. The arrows work
 * from the text in the edit, and for the chord values they store the result at once. Cancel
 * therefore asks nothing here, keeps what the arrows stored and marks the configuration as
 * changed. A separate test looks at the standard buttons of a dialog that is built but not run.
 */
#include "dialogs/MiscPlotter.h"
#include "resources/MiscPlotter.h"
#include "support/DialogCases.h"

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

// OK has one message for each chord value and checks default, maximum and minimum in that order,
// so with several bad entries only the first of these is reported.
const char* const DefaultMessage = "\"Default\" entry must be an number from 0.1 - 180";
const char* const MaximumMessage = "\"Maximum\" must be an number from 0.1 - 180";
const char* const MinimumMessage = "\"Minimum\" entry must be an number from 0.1 - 180";
// The three chord arrows share this message, which names no field.
const char* const ArrowMessage = "Entry must be an number from 0.1 - 180";
// The resolution has one message for both OK and its arrows, since both want a whole number from
// 10 to 4064.
const char* const DpiMessage = "Entry must be an integer from 10 - 4064";

// Builds a step that compares the checked state of the listed buttons. The list is captured by
// value because the step runs after this function has returned.
DialogStep Checks(std::vector<std::pair<int, bool>> states)
{
    return Inspect([states](TDialog& d) {
        for (const auto& [id, on] : states) {
            // The common base class covers radio buttons and check boxes alike. The cast yields
            // null for another kind of control, which the next check catches before the pointer is
            // used.
            auto* button = qobject_cast<QAbstractButton*>(d.ControlWidget(id));
            QVERIFY(button);
            QCOMPARE(button->isChecked(), on);
        }
    });
}

// Compares the three switches and their flags together, in the order chord, plotter options,
// resolution. A switch expected to be empty is thus also checked to be off.
void Switches(const TSettings& s, const char* chord, const char* dyse, const char* dpi)
{
    QCOMPARE(s.ParamChord.str(), std::string(chord));
    // The flag is derived from the expected text: on exactly when that text is not empty.
    QCOMPARE(s.ParamChordB, *chord != '\0');
    QCOMPARE(s.ParamDYSE.str(), std::string(dyse));
    QCOMPARE(s.ParamDYSEB, *dyse != '\0');
    QCOMPARE(s.ParamDPI.str(), std::string(dpi));
    QCOMPARE(s.ParamDPIB, *dpi != '\0');
}

} // namespace

class PlotterDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cases();
    void standardButtonsShowTheirWords();
};

void PlotterDialogTest::cases()
{
    using namespace misc;
    const std::vector<DialogCase> cases{
        {"defaults", NoChange,
         {Checks({{SetToD, true}, {SetToY, false}, {SetToS, true}, {SetToE, false}, {HpglNo, true},
                  {HpglYes, false}, {ReadAdi, false}}),
          Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) {
             // The chord values 10, 5 and 180 and the resolution 1016 are the defaults, so nothing
             // needs to be passed. The configuration counts as changed by OK alone.
             Switches(s, "", "", "");
             QVERIFY(s.ConfigChanged);
         }},
        {"enhanced font alone", NoChange, {Press(EnhancedFont), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // A letter without changed chord values stands alone as /ZE. Once a value differs,
             // all three numbers follow the letters, as in /ZCE12,5,180.
             Switches(s, "/ZE", "", "");
             QVERIFY(s.EnhFontB);
         }},
        {"chord default 12 and both boxes", NoChange,
         {Type(DefaultChord, "12"), Press(EnhancedFont), Press(ColorToShade), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { Switches(s, "/ZCE12,5,180", "", ""); }},
        {"every switch position", NoChange,
         {Press(SetToY), Press(SetToE), Press(ReadAdi), Press(HpglYes), Press(StartOnY), Press(LargePolygon),
          // Three groups: a click in one leaves the others alone.
          Checks({{SetToY, true}, {SetToD, false}, {SetToE, true}, {HpglYes, true}, {HpglNo, false}}),
          Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) {
             // After /Y the parts come in a fixed order: Y and E for the two set-to choices, A for
             // reading ADI, the HP-GL/2 digit, N for starting on Y and B for the large polygon. A
             // choice left at its default adds nothing.
             Switches(s, "", "/YYEA2NB", "");
             // The first two flags are true for the D and S buttons, so choosing Y and E turns
             // them false. The other three are true when ticked.
             QVERIFY(!s.DYSwitchB && !s.SESwitchB && s.ReadADIB && s.StartOnYB && s.PolyB);
             QCOMPARE(s.ReadHPGL, std::int16_t(2));
         }},
        {"except pens", NoChange, {Press(HpglExceptPens), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { Switches(s, "", "/Y1", ""); }},
        {"the settings come back into the dialog",
         [](TSettings& s) {
             // Y, HP-GL/2 value 1 and the polygon give /YY1B. Color to shade is switched off again
             // before OK, so the chord switch, which would carry its C, stays empty.
             s.DYSwitchB = false;
             s.ReadHPGL = 1;
             s.PolyB = true;
             s.Color2ShadeB = true;
         },
         {Checks({{SetToY, true}, {SetToD, false}, {HpglExceptPens, true}, {LargePolygon, true}, {ColorToShade, true}}),
          Press(ColorToShade), Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) {
             Switches(s, "", "/YY1B", "");
             QVERIFY(!s.Color2ShadeB);
         }},
        {"a damaged HP-GL/2 value checks nothing and is kept", [](TSettings& s) { s.ReadHPGL = 9; },
         {Checks({{HpglYes, false}, {HpglExceptPens, false}, {HpglNo, false}}), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The value matches none of the three buttons. It is left alone rather than replaced
             // by a default, and it puts no digit into the switch.
             QCOMPARE(s.ReadHPGL, std::int16_t(9));
             Switches(s, "", "", "");
         }},
        {"internal DPI 300", NoChange, {Type(Dpi, "300"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { Switches(s, "", "", "/R300"); }},
        {"chord values typed with decimals are numbers", NoChange,
         {Type(DefaultChord, "10.0"), Type(MinChord, "5.0"), Type(MaxChord, "180.0"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The values are compared with the defaults as numbers, so 10.0 equals 10 and no
             // switch results. The settings still keep the text as it was typed.
             Switches(s, "", "", "");
             QCOMPARE(s.DefaultChord.str(), std::string("10.0"));
             QCOMPARE(s.MaxChord.str(), std::string("180.0"));
         }},
        {"chord default 200", NoChange, {Type(DefaultChord, "200"), Press(IDOK)}, {}, 0,
         {EntryError(DefaultMessage)}, [](const TSettings& s) { QVERIFY(!s.ConfigChanged); }},
        {"chord checks run default, maximum, minimum", NoChange,
         {Type(MinChord, "0"), Type(MaxChord, "x"), Press(IDOK)}, {}, 0, {EntryError(MaximumMessage)}, {}},
        {"chord minimum empty", NoChange, {Type(MinChord, ""), Press(IDOK)}, {}, 0, {EntryError(MinimumMessage)}, {}},
        // A valid entry the switch cannot take whole is refused, never cut into 12.34.
        {"chord 12.345 does not fit", NoChange, {Type(DefaultChord, "12.345"), Press(IDOK)}, {}, 0,
         {EntryError(DefaultMessage)},
         [](const TSettings& s) {
             // The entry has six characters and the setting keeps five, so 12.345 is refused
             // although it lies within 0.1 to 180. The old value stays.
             QCOMPARE(s.DefaultChord.str(), std::string("10"));
             QVERIFY(!s.ParamChordB);
         }},
        {"chord 12.34 fits", NoChange, {Type(DefaultChord, "12.34"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { Switches(s, "/Z12.34,5,180", "", ""); }},
        // The resolution is judged on OK: no unchecked text reaches the command line.
        {"a resolution that is a switch", NoChange, {Type(Dpi, "1 /DW"), Press(IDOK)}, {}, 0,
         {EntryError(DpiMessage)},
         [](const TSettings& s) {
             // The text would add a switch of its own if it were copied behind /R. It is no whole
             // number, so OK refuses it and stores nothing.
             QCOMPARE(s.DPIValue.str(), std::string("1016"));
             QVERIFY(!s.ParamDPIB);
         }},
        {"resolution out of range", NoChange, {Type(Dpi, "5000"), Press(IDOK)}, {}, 0, {EntryError(DpiMessage)}, {}},
        {"resolution with a fraction", NoChange, {Type(Dpi, "1016.5"), Press(IDOK)}, {}, 0, {EntryError(DpiMessage)},
         {}},
        {"resolution in its plain form", NoChange, {Type(Dpi, "01016"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // The resolution is stored as a plain decimal, unlike the chord values: 01016 becomes
             // 1016, which is the default, so no switch follows.
             QCOMPARE(s.DPIValue.str(), std::string("1016"));
             Switches(s, "", "", "");
         }},
        {"chord arrows wrap", [](TSettings& s) { s.MaxChord = "180.0"; },
         {Up(MaxArrows), Type(MinChord, "0.1"), Down(MinArrows), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // Maximum 180.0 stepped up wraps to 0.1. The minimum was stored as 5, but its arrow
             // starts from the typed 0.1 and wraps down to 180.0. The switch lists default,
             // minimum and maximum, hence /Z10,180.0,0.1.
             QCOMPARE(s.MaxChord.str(), std::string("0.1"));
             QCOMPARE(s.MinChord.str(), std::string("180.0"));
             Switches(s, "/Z10,180.0,0.1", "", "");
         }},
        {"resolution arrows wrap", [](TSettings& s) { s.DPIValue = "4064"; },
         {Up(DpiArrows), Inspect([](TDialog& d) { QCOMPARE(d.Control<TEdit>(Dpi)->GetText(), std::string("10")); }),
          Down(DpiArrows), Press(IDOK)},
         {}, IDOK, {}, [](const TSettings& s) { Switches(s, "", "", "/R4064"); }},
        // The arrows judge the resolution as OK does: a whole number, hexadecimal too.
        {"an arrow on a resolution with a fraction", NoChange, {Type(Dpi, "100.5"), Up(DpiArrows), Press(IDCANCEL)},
         {}, IDCANCEL, {EntryError(DpiMessage)},
         [](const TSettings& s) { QCOMPARE(s.DPIValue.str(), std::string("1016")); }},
        {"an arrow on a hexadecimal resolution", NoChange,
         {Type(Dpi, "$10"), Up(DpiArrows),
          Inspect([](TDialog& d) { QCOMPARE(d.Control<TEdit>(Dpi)->GetText(), std::string("17")); }),
          Type(Dpi, "$10"), Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) {
             // $10 is hexadecimal for 16, so the arrow shows 17. Typed again and confirmed with
             // OK, it is stored and passed in decimal.
             QCOMPARE(s.DPIValue.str(), std::string("16"));
             Switches(s, "", "", "/R16");
         }},
        {"an arrow on a bad chord", NoChange, {Type(DefaultChord, "abc"), Up(DefaultArrows), Press(IDCANCEL)}, {},
         IDCANCEL, {EntryError(ArrowMessage)},
         [](const TSettings& s) {
             // A refused step stores nothing, so Cancel has no change to mark.
             QCOMPARE(s.DefaultChord.str(), std::string("10"));
             QVERIFY(!s.ConfigChanged);
         }},
        {"an arrow stores at once; Cancel keeps it and marks it", NoChange,
         {Up(DefaultArrows), Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) {
             // One step adds 0.1 to the default 10. The switch stays off because only OK builds
             // it.
             QCOMPARE(s.DefaultChord.str(), std::string("10.1"));
             QVERIFY(!s.ParamChordB);
             QVERIFY(s.ConfigChanged);
         }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TMiscPlotterDialog>(nullptr, s); });
}

// The dialog is only constructed, so captions and icons must be in place before it is shown.
void PlotterDialogTest::standardButtonsShowTheirWords()
{
    // OK and Cancel carry the old resource's captions, "Button" and none: they show their own
    // words, without a mnemonic.
    TSettings s;
    TMiscPlotterDialog dialog(nullptr, s);
    QCOMPARE(dialog.Control<TButton>(IDOK)->text(), QString("OK"));
    QCOMPARE(dialog.Control<TButton>(IDCANCEL)->text(), QString("Cancel"));
    // Help keeps the mnemonic of its caption, unlike the two buttons above.
    QCOMPARE(dialog.Control<TButton>(IDHELP)->text(), QString("&Help"));
    QVERIFY(!dialog.Control<TButton>(IDOK)->icon().isNull());
}

QTEST_MAIN(PlotterDialogTest)
#include "tst_misc_plotter.moc"
