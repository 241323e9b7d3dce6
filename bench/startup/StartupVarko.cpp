// Varko as its main starts it: the application, then the main window shown.
#include "StartupReport.h"

#include "app/ShellApp.h"

int main(int argc, char** argv)
{
    varko::TShellApp app(argc, argv);
    TStartupReport report;
    app.InitInstance();
    return app.exec();
}
