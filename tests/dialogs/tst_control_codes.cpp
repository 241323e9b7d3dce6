// "Enter Printer / Plotter Control Codes" (701).
#include "dialogs/ControlCodes.h"
#include "resources/ControlCodes.h"
#include "support/DialogCases.h"

#include <QTest>

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

// Both codes are set and switched on, each with its switch text: "/J" plus "P" and "/K" plus "S".
void BothCodes(TSettings& s)
{
    s.PrefixCodes = "P";
    s.SuffixCodes = "S";
    s.ParamPrefixCodes = "/JP";
    s.ParamSuffixCodes = "/KS";
    s.PrintPrefixB = true;
    s.PrintSuffixB = true;
}

} // namespace

class ControlCodesTest : public QObject {
    Q_OBJECT
private slots:
    void controlCodes();
};

void ControlCodesTest::controlCodes()
{
    using namespace codes;
    // The escape character and the "E" stand in separate literals because a hex escape takes in
    // every hex digit after it, and E is one.
    const std::vector<DialogCase> cases{
        {"a prefix, no suffix", NoChange, {Type(Prefix, "\x1b" "E /DW"), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // Sent exactly as typed.
             QCOMPARE(s.ParamPrefixCodes.str(), std::string("/J\x1b" "E /DW"));
             QVERIFY(s.PrintPrefixB && !s.PrintSuffixB && s.ConfigChanged);
         }},
        {"an emptied code keeps its switch text but is off", BothCodes,
         {ExpectText(Prefix, "P"), ExpectText(Suffix, "S"), Type(Suffix, ""), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // Emptying the suffix clears its flag and its code but leaves "/KS" behind, so the
             // flag and not the switch text tells whether a suffix is in use.
             QVERIFY(s.PrintPrefixB && !s.PrintSuffixB);
             QCOMPARE(s.ParamSuffixCodes.str(), std::string("/KS"));
             QVERIFY(s.SuffixCodes.empty());
         }},
        {"Cancel clears both", BothCodes, {Type(Prefix, "other"), Press(IDCANCEL)}, {}, IDCANCEL, {},
         [](const TSettings& s) {
             // Cancel turns both flags off but drops the typed "other": codes and switch texts
             // stay as they were. As the flags were on before, this counts as a change.
             QVERIFY(!s.PrintPrefixB && !s.PrintSuffixB);
             QCOMPARE(s.PrefixCodes.str(), std::string("P"));
             QCOMPARE(s.ParamPrefixCodes.str(), std::string("/JP"));
             QVERIFY(s.ConfigChanged);
         }},
        {"the edits take what a configuration keeps", NoChange,
         {Type(Prefix, std::string(300, 'x')), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // 300 characters are typed and CodeRoom of them are kept; the switch text is two
             // longer because of "/J".
             QCOMPARE(s.PrefixCodes.size(), std::size_t(CodeRoom));
             QCOMPARE(s.ParamPrefixCodes.str(), "/J" + std::string(CodeRoom, 'x'));
         }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TControlCodesDialog>(nullptr, s); });
}

QTEST_MAIN(ControlCodesTest)
#include "tst_control_codes.moc"
