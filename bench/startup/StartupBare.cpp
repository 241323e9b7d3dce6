// A bare window of the same Qt as Varko, about the size of Varko's main window, with a title,
// and with one line of text when asked.
#include "StartupReport.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TStartupReport report;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(480, 350);
    // "text": one line, so that the window reads the fonts as any window with text must.
    if (argc > 1 && std::string(argv[1]) == "text")
        (new QLabel(QStringLiteral("Plot File Mask"), &window))->move(10, 10);
    window.show();
    return app.exec();
}
