// Saves pictures of the main window (and dialogs) as the user sees them, for looking at:
//   QT_QPA_PLATFORM=offscreen varko-shots <output directory>
#include "app/ShellWindow.h"
#include "dialogs/AutoPlotDialog.h"
#include "dialogs/AutoPlotReadyDialog.h"
#include "launch/AutoPlot.h"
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
    TAutoPlotReadyDialog ready(&w, s);
    shoot(ready, "autoplot-ready.png");
    return 0;
}
