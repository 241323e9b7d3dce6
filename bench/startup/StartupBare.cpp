// A bare window of the same Qt as Varko, about the size of Varko's main window, with a title.
#include "StartupReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TStartupReport report;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(480, 350);
    window.show();
    return app.exec();
}
