// Every spin pair of every dialog under the mouse: a press on an arrow goes through the window
// system as a user's does, held or let go at once. An arrow on a refused text shows its message
// once and is then over, although the button's release went to the box; an arrow on a good
// text steps, repeats while held and stops at the release.
#define QTEST_QPA_MOUSE_HANDLING

#include "dialogs/Copies.h"
#include "dialogs/Magnify.h"
#include "dialogs/Margins.h"
#include "dialogs/MiscPlotter.h"
#include "dialogs/Multipliers.h"
#include "dialogs/OptionalResolution.h"
#include "dialogs/Origin.h"
#include "dialogs/Page.h"
#include "dialogs/Pens.h"
#include "dialogs/PortDelay.h"
#include "dialogs/Tiling.h"
#include "resources/Copies.h"
#include "resources/Magnify.h"
#include "resources/Margins.h"
#include "resources/MiscPlotter.h"
#include "resources/Multipliers.h"
#include "resources/OptionalResolution.h"
#include "resources/Origin.h"
#include "resources/Page.h"
#include "resources/Pens.h"
#include "resources/PortDelay.h"
#include "resources/Tiling.h"
#include "platform/Controls.h"
#include "support/Seams.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace varko;
using namespace varko::test;

namespace {

using Make = std::function<std::unique_ptr<TDialog>(TSettings&)>;

template <class Dialog>
Make MakeDialog()
{
    return [](TSettings& s) { return std::make_unique<Dialog>(nullptr, s); };
}

struct Pair {
    const char* name;
    Make make;
    int edit;
    int arrows;
    const char* text; // typed before the press; "" leaves the dialog's own
    const char* box;  // the pair's message for that text; "" when the arrow steps
    bool stepsAfterBox = false; // a warning that steps anyway (one step, not a repeat)
    std::function<void(TDialog&)> prepare = {};
};

const char* const Margin = "Entry must be a number from -32 to 999";
const char* const Chord = "Entry must be an number from 0.1 - 180";
const char* const Multiplier = "Entry must be a number from 0.50 - 2.00";

std::vector<Pair> Pairs()
{
    auto numberedSet = [](TDialog& d) { d.Press(margins::Set1); };
    auto enabled = [](TDialog& d) { d.Press(optres::Enable); };
    return {
        {"copies", MakeDialog<TCopiesDialog>(), copies::Number, copies::Arrows, "0",
         "Entry must be an integer number > 0."},
        {"multiplier h", MakeDialog<TMultipliersDialog>(), multipliers::Horizontal, multipliers::HorizontalArrows,
         "2.01", Multiplier},
        {"multiplier v", MakeDialog<TMultipliersDialog>(), multipliers::Vertical, multipliers::VerticalArrows, "2.01",
         Multiplier},
        {"margin width", MakeDialog<TMarginsDialog>(), margins::Width, margins::WidthArrows, "abc", Margin, false,
         numberedSet},
        {"margin height", MakeDialog<TMarginsDialog>(), margins::Height, margins::HeightArrows, "abc", Margin, false,
         numberedSet},
        {"margin left", MakeDialog<TMarginsDialog>(), margins::LeftMargin, margins::LeftArrows, "abc", Margin, false,
         numberedSet},
        {"margin top", MakeDialog<TMarginsDialog>(), margins::TopMargin, margins::TopArrows, "abc", Margin, false,
         numberedSet},
        {"default chord", MakeDialog<TMiscPlotterDialog>(), misc::DefaultChord, misc::DefaultArrows, "abc", Chord},
        {"minimum chord", MakeDialog<TMiscPlotterDialog>(), misc::MinChord, misc::MinArrows, "abc", Chord},
        {"maximum chord", MakeDialog<TMiscPlotterDialog>(), misc::MaxChord, misc::MaxArrows, "abc", Chord},
        {"dpi", MakeDialog<TMiscPlotterDialog>(), misc::Dpi, misc::DpiArrows, "abc",
         "Entry must be an integer from 10 - 4064"},
        {"resolution i", MakeDialog<TOptionalResolutionDialog>(), optres::I, optres::IArrows, "abc",
         "i must be an integer from 10 to 1200", true, enabled},
        {"resolution j", MakeDialog<TOptionalResolutionDialog>(), optres::J, optres::JArrows, "abc",
         "j must be an integer from 10 to 1200", true, enabled},
        {"page", MakeDialog<TPageDialog>(), page::Entry, page::Arrows, "abc",
         "Entry must be a number or the word \"all\""},
        {"copies, good text", MakeDialog<TCopiesDialog>(), copies::Number, copies::Arrows, "", ""},
        {"multiplier h, good text", MakeDialog<TMultipliersDialog>(), multipliers::Horizontal,
         multipliers::HorizontalArrows, "", ""},
        {"magnification", MakeDialog<TMagnifyDialog>(), magnify::Factor, magnify::Arrows, "", ""},
        {"origin x", MakeDialog<TOriginDialog>(), origin::X, origin::XArrows, "", ""},
        {"origin y", MakeDialog<TOriginDialog>(), origin::Y, origin::YArrows, "", ""},
        {"port delay", MakeDialog<TPortDelayDialog>(), portdelay::Delay, portdelay::Arrows, "", ""},
        {"tiles across", MakeDialog<TTilingDialog>(), tiling::I, tiling::IArrows, "", ""},
        {"tiles down", MakeDialog<TTilingDialog>(), tiling::J, tiling::JArrows, "", ""},
        {"overlap", MakeDialog<TTilingDialog>(), tiling::X, tiling::XArrows, "", ""},
        {"pen number", MakeDialog<TPensDialog>(), pens::Number, pens::NumberArrows, "", ""},
        {"pen width", MakeDialog<TPensDialog>(), pens::Width, pens::WidthArrows, "", ""},
        {"pen shade", MakeDialog<TPensDialog>(), pens::Shade, pens::ShadeArrows, "", ""},
        {"pen colour", MakeDialog<TPensDialog>(), pens::Color, pens::ColorArrows, "", ""},
    };
}

// The upper arrow of a spin pair's scroll bar, in its own coordinates.
QPoint UpperArrow(const TScrollBar& bar)
{
    return {bar.width() / 2, 2};
}

// A dialog shown as ExecDialog would show it, but driven from here, so the test can press and
// wait while it is open. Its boxes are answered OK and counted.
struct OpenDialog {
    TSettings settings;
    std::unique_ptr<TDialog> dialog;
    TScrollBar* bar = nullptr;
    TEdit* edit = nullptr;
    int changes = 0; // texts the arrows wrote into the edit

    bool Open(const Pair& pair)
    {
        dialog = pair.make(settings);
        dialog->RunSetup();
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return false;
        if (pair.prepare)
            pair.prepare(*dialog);
        edit = dialog->Control<TEdit>(pair.edit);
        bar = dialog->Control<TScrollBar>(pair.arrows);
        if (*pair.text)
            edit->SetText(pair.text);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { ++changes; });
        return true;
    }
    void Press() { QTest::mousePress(bar, Qt::LeftButton, {}, UpperArrow(*bar)); }
    void Release() { QTest::mouseRelease(bar, Qt::LeftButton, {}, UpperArrow(*bar)); }
};

// Long enough, with the layer's timers shortened, for the first repeat and several more.
int PastTheRepeatDelay()
{
    return TimerPeriod(TScrollBar::RepeatDelay) + 8 * TimerPeriod(TScrollBar::RepeatRate);
}

} // namespace

class SpinArrowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyPairUnderAClickAndAHeldPress();
    void aRealBoxEndsTheClickOnce();
};

void SpinArrowsTest::init()
{
    SetTimerPeriodHook([](int ms) { return std::max(1, ms / 25); });
}

void SpinArrowsTest::cleanup()
{
    SetTimerPeriodHook(nullptr);
}

// A short click and a press held past the repeat delay, on every pair.
void SpinArrowsTest::everyPairUnderAClickAndAHeldPress()
{
    for (const Pair& pair : Pairs())
        for (const bool held : {false, true}) {
            const QByteArray name = QByteArray(pair.name) + (held ? ", held" : ", clicked");
            ScriptedMessageBoxes boxes({IDOK, IDOK, IDOK});
            OpenDialog open;
            QVERIFY2(open.Open(pair), name);
            const std::string before = open.edit->GetText();
            open.Press();
            if (!held)
                open.Release();
            QTest::qWait(PastTheRepeatDelay());
            if (*pair.box) {
                // The box took the press: nothing repeats, and a release that follows finds the
                // arrow already up.
                QVERIFY2(boxes.shown.size() == 1, name + ": " + QByteArray::number(qsizetype(boxes.shown.size())) + " boxes");
                QCOMPARE(boxes.shown[0].text, std::string(pair.box));
                QCOMPARE(boxes.shown[0].caption, std::string("Entry Error."));
                QVERIFY2(open.changes == (pair.stepsAfterBox ? 1 : 0),
                         name + ": " + QByteArray::number(open.changes) + " steps");
                QVERIFY2(pair.stepsAfterBox || open.edit->GetText() == before, name + ": the refused text changed");
            } else {
                QVERIFY2(boxes.shown.empty(), name + ": a box");
                QVERIFY2(held ? open.changes > 1 : open.changes == 1,
                         name + ": " + QByteArray::number(open.changes) + " steps");
            }
            if (held) {
                open.Release();
                const int atRelease = open.changes;
                QTest::qWait(PastTheRepeatDelay());
                QVERIFY2(open.changes == atRelease, name + ": steps after the release");
            }
            QVERIFY2(!open.bar->Repeating(), name + ": still repeating");
        }
}

// The real box, at the toolkit's own timing: it opens while the button is down, the release goes
// to it (the dialog below is blocked), and once it is closed nothing opens another.
void SpinArrowsTest::aRealBoxEndsTheClickOnce()
{
    SetTimerPeriodHook(nullptr);
    const Pair pair = Pairs().front();
    OpenDialog open;
    QVERIFY(open.Open(pair));
    int boxes = 0;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++boxes;
        QCOMPARE(box->text(), QString(pair.box));
        open.Release(); // the user lets go while the box is up
        box->button(QMessageBox::Ok)->click();
    });
    closer.start();
    open.Press();
    QTest::qWait(TScrollBar::RepeatDelay + 6 * TScrollBar::RepeatRate);
    closer.stop();
    QCOMPARE(boxes, 1);
    QCOMPARE(open.edit->GetText(), std::string(pair.text));
    QVERIFY(!open.bar->Repeating());
}

QTEST_MAIN(SpinArrowsTest)
#include "tst_spin_arrows.moc"
