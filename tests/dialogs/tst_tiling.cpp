/*
 * Drives the tiling and origin dialogs through tables of cases and checks what each leaves in the
 * settings. A row gives a name, a preparation of the settings, the steps to perform, the expected
 * result, the expected message boxes and a check of the settings. RunDialogCases takes the table
 * with a factory that builds the dialog on the settings passed to it, so the final check can see
 * what the dialog stored. Rows whose OK is refused expect the result 0 and a box.
 */
#include "dialogs/Origin.h"
#include "dialogs/Tiling.h"
#include "resources/Origin.h"
#include "resources/Tiling.h"
#include "support/DialogCases.h"

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

// The comparison waits until the step is performed, so it sees the edit as the steps before it
// left it. The lambda copies the pointer, not the characters, so the text must outlive the table,
// as a literal does. A failing QCOMPARE returns from the lambda only.
DialogStep EditShows(int id, const char* text)
{
    return Inspect([=](TDialog& d) { QCOMPARE(d.Control<TEdit>(id)->GetText(), std::string(text)); });
}

const char* const XMessage = "[x] entry must be between 0 and 1";
const char* const IMessage = "[i] entry must be a number from 1 - 5";
const char* const JMessage = "[j] entry must be a number from 1 - 5";

} // namespace

class TilingDialogTest : public QObject {
    Q_OBJECT
private slots:
    void tiling();
    void origin();
};

void TilingDialogTest::tiling()
{
    using namespace tiling;
    // Typed values are not clamped before an arrow moves them: 9 goes down to 8, although OK
    // accepts no more than 5. Text that is no number steps up to 1.
    const std::vector<DialogCase> cases{
        {"defaults", NoChange,
         {EditShows(I, "1"), EditShows(J, "1"), EditShows(X, "0.0000"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QCOMPARE(s.ParamTile.str(), std::string("/B1,1,0.0000"));
             // The switch text is written even for the defaults, but its flag stays off for a
             // single tile without overlap.
             QVERIFY(!s.ParamTileB);
             QVERIFY(s.ConfigChanged);
         }},
        {"two by three", NoChange, {Type(I, "2"), Type(J, "3"), Type(X, "0.1"), Press(IDOK)}, {}, IDOK,
         {},
         [](const TSettings& s) {
             // The overlap goes into the switch as typed, 0.1 and not 0.1000.
             QCOMPARE(s.ParamTile.str(), std::string("/B2,3,0.1"));
             QVERIFY(s.ParamTileB);
         }},
        {"an emptied overlap is 0.0000", NoChange, {Type(X, ""), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QCOMPARE(s.xTile.str(), std::string("0.0000"));
             // The emptied edit was replaced by the default text, so the flag stays off as for an
             // untouched dialog.
             QVERIFY(!s.ParamTileB);
         }},
        {"seven characters of overlap", NoChange, {Type(X, "0.00000"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QCOMPARE(s.ParamTile.str(), std::string("/B1,1,0.00000"));
             // Five decimals are still zero in value, yet the flag goes on: the text differs from
             // 0.0000.
             QVERIFY(s.ParamTileB);
         }},
        // The longest switch the entries allow is passed whole.
        {"the longest switch", NoChange,
         {Type(I, "2.5"), Type(J, "2.5"), Type(X, "0.12345"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamTile.str(), std::string("/B2.5,2.5,0.12345")); }},
        {"overlap 1.5", NoChange, {Type(X, "1.5"), Press(IDOK)}, {}, 0, {EntryError(XMessage, MB_ICONASTERISK)},
         [](const TSettings& s) {
             // Stored though refused; the switch keeps the last accepted one.
             QCOMPARE(s.xTile.str(), std::string("1.5"));
             // Empty because no OK has been accepted in this case.
             QVERIFY(s.ParamTile.empty());
         }},
        {"overlap abc", NoChange, {Type(X, "abc"), Press(IDOK)}, {}, 0, {EntryError(XMessage, MB_ICONASTERISK)},
         {}},
        {"i of 0, 6 and x", NoChange,
         {Type(I, "0"), Press(IDOK), Type(I, "6"), Press(IDOK), Type(I, "x"), Press(IDOK)}, {}, 0,
         {EntryError(IMessage, MB_ICONASTERISK), EntryError(IMessage, MB_ICONASTERISK),
          EntryError(IMessage, MB_ICONASTERISK)},
         {}},
        {"the checks run x, i, j", NoChange, {Type(J, "9"), Type(I, "9"), Type(X, "9"), Press(IDOK)}, {},
         0, {EntryError(XMessage, MB_ICONASTERISK)}, {}},
        {"j", NoChange, {Type(J, "9"), Press(IDOK)}, {}, 0, {EntryError(JMessage, MB_ICONASTERISK)}, {}},
        {"arrows wrap and store at once", [](TSettings& s) { s.iTile = "5"; },
         {Up(IArrows), EditShows(I, "1"), Down(JArrows), EditShows(J, "5"), Up(XArrows),
          EditShows(X, "0.0001"), Type(X, "1.0000"), Up(XArrows), EditShows(X, "0.0000"),
          Down(XArrows), EditShows(X, "1.0000"), Press(IDCANCEL)},
         {}, IDCANCEL, {},
         [](const TSettings& s) {
             // Cancel does not take back what the arrows stored: i went from 5 round to 1, j from
             // 1 round to 5, and x from 1.0000 to 0.0000 and back.
             QCOMPARE(s.iTile.str(), std::string("1"));
             QCOMPARE(s.jTile.str(), std::string("5"));
             QCOMPARE(s.xTile.str(), std::string("1.0000"));
             // Off although i and j no longer hold their defaults, since the dialog was left by
             // Cancel.
             QVERIFY(!s.ParamTileB);
             QVERIFY(s.ConfigChanged); // the arrows changed saved texts
         }},
        {"a typed value far out walks back", NoChange,
         {Type(I, "9"), Down(IArrows), EditShows(I, "8"), Type(I, "abc"), Up(IArrows),
          EditShows(I, "1"), Press(IDCANCEL)},
         {}, IDCANCEL, {}, {}},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TTilingDialog>(nullptr, s); });
}

void TilingDialogTest::origin()
{
    using namespace origin;
    const ShownBox XError = EntryError("X must be a number of at most 9 characters", MB_ICONASTERISK);
    const std::vector<DialogCase> cases{
        {"defaults", NoChange, {EditShows(X, "0"), EditShows(Y, "0"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QCOMPARE(s.ParamPosition.str(), std::string("0,0"));
             QVERIFY(!s.ParamPositionB); // the position commands decide
             // Accepting the dialog marks the configuration changed even when both values stay as
             // they were.
             QVERIFY(s.ConfigChanged);
         }},
        {"zeros become 0", NoChange, {Type(X, "0.0"), Type(Y, ""), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // Both "0.0" and an empty edit are stored as "0", so the position reads the same as
             // for the defaults.
             QCOMPARE(s.XPosition.str(), std::string("0"));
             QCOMPARE(s.YPosition.str(), std::string("0"));
             QCOMPARE(s.ParamPosition.str(), std::string("0,0"));
         }},
        {"a position", NoChange, {Type(X, " 1.5"), Type(Y, "-2"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) { QCOMPARE(s.ParamPosition.str(), std::string("1.5,-2")); }},
        // Only numbers reach the command line: "1 /DW" would pass as a destination of its own.
        {"a switch is no position", NoChange, {Type(X, "1 /DW"), Press(IDOK)}, {}, 0, {XError},
         [](const TSettings& s) {
             // Unlike the tiling overlap, a refused x is not stored.
             QCOMPARE(s.XPosition.str(), std::string("0"));
             QVERIFY(s.ParamPosition.empty());
         }},
        {"y is judged too", NoChange, {Type(Y, "1,5"), Press(IDOK)}, {}, 0,
         {EntryError("Y must be a number of at most 9 characters", MB_ICONASTERISK)}, {}},
        {"too long to keep whole", NoChange, {Type(X, "1234567890"), Press(IDOK)}, {}, 0, {XError}, {}},
        {"arrows change only the edits", NoChange,
         {Type(X, "0.00"), Up(XArrows), EditShows(X, "0.01"), Type(Y, "0.00"), Down(YArrows), EditShows(Y, "-0.01"),
          Type(X, "abc"), Up(XArrows), EditShows(X, "0.01"), Press(IDCANCEL)},
         {}, IDCANCEL, {},
         [](const TSettings& s) {
             // The arrows moved the edit to 0.01, but here nothing reaches the settings before OK,
             // so Cancel leaves them untouched.
             QCOMPARE(s.XPosition.str(), std::string("0"));
             QVERIFY(!s.ConfigChanged);
         }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TOriginDialog>(nullptr, s); });
}

QTEST_MAIN(TilingDialogTest)
#include "tst_tiling.moc"
