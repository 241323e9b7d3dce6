#include "app/ShellApp.h"

#include "app/ShellWindow.h"
#include "platform/Accelerators.h"
#include "platform/Window.h"
#include "resources/Pictures.h"
#include "resources/Resources.h"

namespace varko {

TShellApp::TShellApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tamro"));
    SetPictureProvider(&ResourceBitmap);
}

TShellApp::~TShellApp()
{
    accelerators_.reset();
    mainWindow_.reset();
}

void TShellApp::InitInstance()
{
    mainWindow_ = std::make_unique<TShellWindow>();
    mainWindow_->show();
    accelerators_ = std::make_unique<TAcceleratorFilter>(mainWindow_.get(), AcceleratorTable800());
}

} // namespace varko
