/*
 * Drives the pen dialog through a table of cases, each with starting settings, steps, answers to
 * the questions raised and a check of the settings afterwards. The steps edit one pen at a time,
 * the one PenNum selects. OK turns the pen table into the colour, shade and width switch texts;
 * Cancel puts the table back, asking first when a pen was changed by hand. A separate test opens a
 * real message box to see which button Enter would press on a reset question.
 */
#include "dialogs/Pens.h"
#include "resources/Pens.h"
#include "support/DialogCases.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

const ShownBox DiscardQuestion{"WARNING!! Changes have been made to the pen configuration. If you select Yes these "
                               "changes will be lost. Discard changes?",
                               "Pen Configuration has changed", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2};
// The text warns of both colour and opacity because this reset sets both: a translucent pen comes
// out opaque as well as black.
const ShownBox ColorQuestion{"WARNING!! All pen COLORS will be reset to BLACK and OPAQUE if you select Yes.\r\r Proceed?",
                             "Reset All Pen Colors", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2};
const ShownBox ShadeQuestion{"WARNING!! All pen SHADES will be reset to the default value of 100% if you select "
                             "Yes.\r\r Proceed?",
                             "Reset All Pen Shades", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2};
const ShownBox WidthQuestion{"WARNING!! Pen #1 WIDTH will be reset to 0.2mm and all others will be set to \"off\" if "
                             "you select Yes.\r Proceed?",
                             "Reset All Pen Widths", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2};

// Checks the whole picture of the selected pen at once, so a step that moves a neighbouring value
// fails too. The pointers are captured as they are, which holds for string literals; a temporary's
// c_str() would be dead when the step runs.
DialogStep Shows(const char* number, const char* width, const char* shade, const char* color, bool opaque)
{
    return Inspect([=](TDialog& d) {
        QCOMPARE(d.Control<TEdit>(pens::Number)->GetText(), std::string(number));
        QCOMPARE(d.Control<TEdit>(pens::Width)->GetText(), std::string(width));
        QCOMPARE(d.Control<TEdit>(pens::Shade)->GetText(), std::string(shade));
        QCOMPARE(d.Control<TEdit>(pens::Color)->GetText(), std::string(color));
        QCOMPARE(d.Control<TRadioButton>(pens::Opaque)->isChecked(), opaque);
        QCOMPARE(d.Control<TRadioButton>(pens::Translucent)->isChecked(), !opaque);
    });
}

// Gives all pens colour 6 and makes the odd ones translucent: pen 1 translucent, pen 2 opaque. The
// mix shows that a reset reaches pens that differ. The table is used from index 1 to PenCount.
void Translucent(TSettings& s)
{
    for (int pen = 1; pen <= PenCount; ++pen) {
        s.PenArray[pen].Opaque = pen % 2 == 0;
        s.PenArray[pen].ColorIndex = 6;
    }
}

} // namespace

class PenDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cases();
    void resetQuestionsDefaultToNo();
};

void PenDialogTest::cases()
{
    const TSettings defaults;
    const std::vector<DialogCase> cases{
        {"defaults", NoChange, {Shows("1", "0.2mm", "100%", "black", true), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // With the default pens OK still builds the three texts; it is the flags that stay
             // false.
             QCOMPARE(s.ParamColor.str(), std::string("/COK"));
             QCOMPARE(s.ParamShade.str(), std::string("/S0"));
             QCOMPARE(s.ParamWidth.str(), std::string("/WA"));
             QVERIFY(!s.ParamColorB && !s.ParamShadeB && !s.ParamWidthB);
             QVERIFY(s.ConfigChanged);
         }},
        {"pen number wraps both ways",
         [](TSettings& s) { s.PenNum = 40; },
         {Shows("40", "off", "100%", "black", true), Up(pens::NumberArrows), Shows("1", "0.2mm", "100%", "black", true),
          Down(pens::NumberArrows), Down(pens::NumberArrows), Shows("39", "off", "100%", "black", true),
          Press(IDCANCEL)},
         {}, IDCANCEL, {},
         [](const TSettings& s) {
             // No question: the pen number is no change of the table; it is kept, and saved.
             QCOMPARE(s.PenNum, std::int16_t(39));
             QVERIFY(s.ConfigChanged);
         }},
        {"width wraps: off, up, 0.1mm, down, off",
         [](TSettings& s) { s.PenNum = 2; },
         {Up(pens::WidthArrows), Shows("2", "0.1mm", "100%", "black", true), Down(pens::WidthArrows),
          Shows("2", "off", "100%", "black", true), Down(pens::ShadeArrows), Up(pens::ColorArrows), Press(IDOK)},
         {}, IDOK, {},
         [](const TSettings& s) {
             // 29 is the width shown as "off": Up wrapped from it to 0.1mm and Down came back.
             QCOMPARE(s.PenArray[2].WidthIndex, std::int16_t(29));
             // The default shade is index 11, so one Down gives 10; colour goes from 4, black, to
             // 5.
             QCOMPARE(s.PenArray[2].ShadeIndex, std::int16_t(10));
             QCOMPARE(s.PenArray[2].ColorIndex, std::int16_t(5));
             // Pen 2 is off, so the switches still describe pen 1 alone.
             QCOMPARE(s.ParamColor.str(), std::string("/COK"));
             QVERIFY(!s.ParamShadeB);
         }},
        {"steps build the switches",
         [](TSettings& s) {
             s.PenArray[1].ColorIndex = 6; // red
             // The order is width, shade, colour, opaque: width 2 is 0.2mm, shade 11 is 100%, and
             // the pen is translucent.
             s.PenArray[2] = TPenRecord{2, 11, 1, false};
             s.PenArray[3] = TPenRecord{2, 11, 3, false};
         },
         {Up(pens::ShadeArrows), Shows("1", "0.2mm", "1.6%", "red", true), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             // Two letters for each pen that is on, opacity first: pen 1, opaque and red, is OR,
             // and the translucent pens 2 and 3 give TB and TG. The shade text has one character
             // per pen, so the C of pen 1 tells of its step to 1.6%.
             QCOMPARE(s.ParamColor.str(), std::string("/CORTBG"));
             QCOMPARE(s.ParamShade.str(), std::string("/SC00"));
             QCOMPARE(s.ParamWidth.str(), std::string("/WAAA"));
             QVERIFY(s.ParamColorB && s.ParamShadeB && !s.ParamWidthB);
         }},
        {"translucent radio",
         NoChange,
         {Press(pens::Translucent), Shows("1", "0.2mm", "100%", "black", false), Press(IDOK)}, {}, IDOK, {},
         [](const TSettings& s) {
             QVERIFY(!s.PenArray[1].Opaque);
             QCOMPARE(s.ParamColor.str(), std::string("/CTK"));
             QVERIFY(s.ParamColorB);
         }},
        {"other scroll codes change nothing",
         NoChange,
         {Scroll(pens::WidthArrows, SB_PAGEUP), Scroll(pens::NumberArrows, SB_THUMBTRACK),
          Shows("1", "0.2mm", "100%", "black", true), Press(IDCANCEL)},
         {}, IDCANCEL, {},
         [](const TSettings& s) { QVERIFY(!s.ConfigChanged); }},
        {"a change, Cancel, No keeps the dialog open",
         NoChange, {Up(pens::WidthArrows), Press(IDCANCEL)}, {IDNO}, 0, {DiscardQuestion},
         [](const TSettings& s) { QCOMPARE(s.PenArray[1].WidthIndex, std::int16_t(3)); }},
        {"a change, Cancel, Yes puts the table back",
         NoChange, {Up(pens::WidthArrows), Press(pens::Opaque), Press(IDCANCEL)}, {IDYES}, IDCANCEL,
         {DiscardQuestion},
         [defaults](const TSettings& s) {
             QVERIFY(s.PenArray == defaults.PenArray);
             QVERIFY(!s.ConfigChanged);
             // Still empty, because the switch texts are built by OK and Cancel skips that.
             QVERIFY(s.ParamColor.empty());
         }},
        {"default colour on translucent pens",
         Translucent, {Press(pens::DefaultColor), Shows("1", "0.2mm", "100%", "black", true), Press(IDOK)}, {IDYES},
         IDOK, {ColorQuestion},
         [](const TSettings& s) {
             for (int pen = 1; pen <= PenCount; ++pen)
                 QVERIFY(s.PenArray[pen].ColorIndex == 4 && s.PenArray[pen].Opaque);
         }},
        {"default shade and width, answered No, change nothing",
         [](TSettings& s) { s.PenArray[7] = TPenRecord{5, 3, 4, true}; },
         {Press(pens::DefaultShade), Press(pens::DefaultWidth), Press(IDCANCEL)}, {IDNO, IDNO}, IDCANCEL,
         {ShadeQuestion, WidthQuestion},
         [](const TSettings& s) { QVERIFY(s.PenArray[7] == (TPenRecord{5, 3, 4, true})); }},
        {"a reset asks nothing of Cancel and is undone by it",
         [](TSettings& s) { s.PenArray[7] = TPenRecord{5, 3, 4, true}; },
         {Press(pens::DefaultShade), Press(pens::DefaultWidth), Inspect([](TDialog& d) {
              QCOMPARE(d.Control<TEdit>(pens::Width)->GetText(), std::string("0.2mm"));
          }),
          Press(IDCANCEL)},
         {IDYES, IDYES}, IDCANCEL, {ShadeQuestion, WidthQuestion},
         [](const TSettings& s) {
             // Pen 7 was set apart from the defaults beforehand, so its return shows that Cancel
             // undid both resets. No discard question is among the expected boxes.
             QVERIFY(s.PenArray[7] == (TPenRecord{5, 3, 4, true}));
             QVERIFY(!s.ConfigChanged);
         }},
    };
    RunDialogCases(cases, [](TSettings& s) { return std::make_unique<TPensDialog>(nullptr, s); });
}

void PenDialogTest::resetQuestionsDefaultToNo()
{
    // The real box: Enter on a reset question answers No.
    QString defaultButton;
    // The timer is set before the box opens, because MessageBox blocks until it is answered; a
    // zero timer then fires from the box's own event loop, where the box is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box && box->defaultButton());
        defaultButton = box->defaultButton()->text().remove('&');
        // Yes is clicked just to close the box and let the call return; the answer is not checked,
        // only the default button.
        box->button(QMessageBox::Yes)->click();
    });
    MessageBox(nullptr, "Proceed?", "Reset", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2);
    QCOMPARE(defaultButton, QString("No"));
}

QTEST_MAIN(PenDialogTest)
#include "tst_pens.moc"
