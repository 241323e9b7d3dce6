// Saves pictures of the main window (and dialogs) as the user sees them, for looking at:
//   QT_QPA_PLATFORM=offscreen varko-shots <output directory>
#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "dialogs/About.h"
#include "dialogs/AutoPlotParameters.h"
#include "dialogs/ColorProcessing.h"
#include "dialogs/CommandLine.h"
#include "dialogs/Confirmations.h"
#include "dialogs/ControlCodes.h"
#include "dialogs/Copies.h"
#include "dialogs/FileName.h"
#include "dialogs/Magnify.h"
#include "dialogs/Margins.h"
#include "dialogs/MiscPlotter.h"
#include "dialogs/Multipliers.h"
#include "dialogs/OptionalResolution.h"
#include "dialogs/Origin.h"
#include "dialogs/Page.h"
#include "dialogs/Pens.h"
#include "dialogs/PortDelay.h"
#include "dialogs/Ready.h"
#include "dialogs/SvgaMode.h"
#include "dialogs/Tiling.h"
#include "help/HelpWindow.h"
#include "launch/AutoPlot.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "resources/Pictures.h"
#include "resources/Ready.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>

using namespace varko;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetPictureProvider(&ResourceBitmap);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    TShellWindow w;
    w.Selected->AddString(QDir::homePath().toStdString() + "/plots/a plot file with a long name.plt");
    w.Browser().UpdateSelectedCaption();
    w.show();
    app.processEvents();
    w.grab().save(out + "/main-window.png");

    // The AutoPlot dialogs, filled as a running AutoPlot fills them.
    TSettings& s = w.Settings();
    s.AutoPlotPrompt = true;
    s.AutoRunMode = 2;
    s.AutoPlotFile = "/srv/plots/incoming/drawing 0042.plt";
    TAutoPlotTexts texts{"/srv/plots/incoming/", "*.PLT", "/srv/plots/incoming/*.PLT", "/FW%/DLPT1/Q2"};
    auto shoot = [&](TDialog& dialog, const QString& name) {
        dialog.RunSetup();
        dialog.show();
        app.processEvents();
        dialog.grab().save(out + "/" + name);
        dialog.hide();
    };
    TAutoPlotParametersDialog parameters(&w, s, texts);
    shoot(parameters, "autoplot-parameters.png");
    TReadyDialog ready(&w, AutoPlotReadyTemplate(), s.AutoPlotFile, s.AutoPlotPrompt, s.ConfigChanged);
    shoot(ready, "autoplot-ready.png");

    // The confirmations of Print and Display, and the file dialogs.
    TCommandLineDialog commandLine(&w, s, "/opt/rastrex/rastrexw /p/srv/plots/drawing 0042.plt /FW%/DLPT1/Q2");
    shoot(commandLine, "command-line.png");
    s.CurrentPlotName = "drawing 0042.plt";
    TReadyDialog readyToGo(&w, ReadyTemplate(), s.CurrentPlotName, s.ReadyB, s.ConfigChanged);
    shoot(readyToGo, "ready-to-go.png");
    TFileNameDialog open(&w, TFileNameDialog::Variant::Open, s.RastrexMask, 8);
    shoot(open, "file-open.png");
    TFileNameDialog save(&w, TFileNameDialog::Variant::Save, s.ConfigFileName, 6);
    shoot(save, "file-save.png");

    // The output options: multipliers, page, port delay, colour, resolution and SVGA mode.
    TMultipliersDialog multipliers(&w, s);
    shoot(multipliers, "multipliers.png");
    TPageDialog page(&w, s);
    shoot(page, "plot-page.png");
    TPortDelayDialog portDelay(&w, s);
    shoot(portDelay, "port-delay.png");
    TColorProcessingDialog colorProcessing(&w, s);
    shoot(colorProcessing, "color-processing.png");
    s.OptResB = true;
    s.MinRes = 75;
    s.MaxRes = 1200;
    TOptionalResolutionDialog resolution(&w, s);
    shoot(resolution, "optional-resolution.png");
    TSvgaModeDialog svga(&w, s);
    shoot(svga, "svga-mode.png");

    // The converter's options: pens, margins, plotter settings, tiling, origin, magnification,
    // copies and control codes, and the confirmations.
    s.PenNum = 2;
    s.PenArray[2] = TPenRecord{20, 6, 20, false};
    TPensDialog pens(&w, s);
    shoot(pens, "pens.png");
    s.MarginIndex = 3;
    TMarginsDialog margins(&w, s);
    shoot(margins, "margins.png");
    TMiscPlotterDialog plotter(&w, s);
    shoot(plotter, "plotter-settings.png");
    TTilingDialog tiling(&w, s);
    shoot(tiling, "tiling.png");
    s.XPosition = "-12.25";
    TOriginDialog origin(&w, s);
    shoot(origin, "origin.png");
    TMagnifyDialog magnify(&w, s);
    shoot(magnify, "magnification.png");
    TCopiesDialog copies(&w, s);
    shoot(copies, "copies.png");
    s.PrefixCodes = "\\027E\\027&l1O";
    TControlCodesDialog codes(&w, s);
    shoot(codes, "control-codes.png");
    TConfirmationsDialog confirmations(&w, s);
    shoot(confirmations, "confirmations.png");

    // The about box, and the help window with a dialog's topic.
    TAboutDialog about(&w);
    shoot(about, "about.png");
    THelpViewer help;
    WinHelp(&w, VARKO_BUILD_HELP, HELP_CONTEXT, 10);
    app.processEvents();
    help.Window()->grab().save(out + "/help-window.png");
    help.Window()->hide();

    // Everything again at 200 % scale, into <directory>/200: the pictures are vectors and the
    // layout follows the font, so all of it must stay sharp and readable.
    if (qEnvironmentVariable("QT_SCALE_FACTOR").isEmpty()) {
        QProcess twice;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", "2");
        twice.setProcessEnvironment(environment);
        twice.setProcessChannelMode(QProcess::ForwardedChannels);
        twice.start(QCoreApplication::applicationFilePath(), {out + "/200"});
        if (!twice.waitForFinished(120000) || twice.exitCode() != 0)
            return 1;
    }
    return 0;
}
