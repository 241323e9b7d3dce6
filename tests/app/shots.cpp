// Saves pictures of the main window (and dialogs) as the user sees them, for looking at:
//   QT_QPA_PLATFORM=offscreen varko-shots <output directory>
#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "dialogs/AutoPlotDialog.h"
#include "dialogs/CommandLineDialog.h"
#include "dialogs/FileNameDialog.h"
#include "dialogs/ReadyDialog.h"
#include "resources/TemplateReady.h"
#include "launch/AutoPlot.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "resources/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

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
    TAutoPlotDialog parameters(&w, s, texts);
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
    return 0;
}
