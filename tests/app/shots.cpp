// Saves pictures of the main window (and dialogs) as the user sees them, for looking at:
//   QT_QPA_PLATFORM=offscreen varko-shots <output directory>
#include "app/ShellWindow.h"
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
    return 0;
}
