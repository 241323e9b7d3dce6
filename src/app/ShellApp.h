#pragma once

#include <QApplication>

#include <memory>

namespace varko {

class TAcceleratorFilter;
class TShellWindow;

// The application: creates and shows the main window, then loads accelerator table 800,
// whose keys are matched before anything else sees them.
class TShellApp : public QApplication {
    Q_OBJECT
public:
    TShellApp(int& argc, char** argv);
    ~TShellApp() override;

    void InitInstance();
    TShellWindow* MainWindow() const { return mainWindow_.get(); }

private:
    std::unique_ptr<TShellWindow> mainWindow_;
    std::unique_ptr<TAcceleratorFilter> accelerators_;
};

} // namespace varko
