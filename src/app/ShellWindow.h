#pragma once

#include "core/Settings.h"
#include "platform/Window.h"

#include <memory>
#include <string>

namespace varko {

class TAutoPlot;
class TBrowser;
class TConfigurationCommands;
class TConverterCommands;
class TButton;
class TCheckBox;
class TDirectoryList;
class TEdit;
class TMatchingList;
class TSelectedList;
class TStatic;
struct TSession;
class TPreviews;

// The main window, made from template TAMRO with menu 110. It owns the settings record and
// the browser's controls, and dispatches every command by number.
class TShellWindow : public TFrameWindow {
    Q_OBJECT
public:
    // `givenConfiguration`, when not empty, is loaded at start in place of the last one (a
    // configuration opened from a file manager).
    explicit TShellWindow(std::string givenConfiguration = {});
    ~TShellWindow() override;

    // The per-command device switches of Print (and AutoPlot) and of Display.
    TFixedText<17> ParamPrintPlotter{"/FW%"};
    TFixedText<17> ParamDisplayType{"/FV%"};
    // The AutoPlot window timer's id; it is never changed.
    std::uint16_t AutoPlotTimerId = 0;

    TSettings& Settings() { return settings_; }

    bool CanClose() override;
    std::string HelpFile() const override { return settings_.HelpFilePath.str(); }
    TBrowser& Browser() { return *browser_; }
    TAutoPlot& AutoPlot() { return *autoPlot_; }
    TConfigurationCommands& Configuration() { return *configuration_; }
    TPreviews& Previews() { return *previews_; }

    // Control objects, in the order the window creates them.
    TStatic* ConfigLabel;      // 747
    TSelectedList* Selected;   // 101
    TDirectoryList* Directories; // 107
    TMatchingList* Matching;   // 110
    TStatic* PathDisplay;      // 601
    TEdit* MaskEdit;           // 600
    TButton* SelectAllButton;  // 108
    TButton* ClearAllButton;   // 109
    TStatic* MatchingLabel;    // 632
    TStatic* SelectedLabel;    // 605
    TStatic* ConfigName;       // 745
    TCheckBox* AutoPlotBox;    // 106

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files from a file manager: plot files dropped on Selected Files are selected, a directory
    // is listed, a configuration file (.VKC) is loaded as Files > Load loads one.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Every tick of the window's timer is an AutoPlot tick, whatever its id.
    void EvTimer(int timerId) override;

private:
    bool OnSelected(const QPoint& at) const; // `at` in the window's coordinates
    void SetupWindow();
    void BuildResponseTable();
    void ApplyMenuDefaults();
    void ShowConfigName();

    void CmQuit();

    TSettings settings_;
    std::string givenConfiguration_;
    std::unique_ptr<TBrowser> browser_;
    std::unique_ptr<TConverterCommands> converter_;
    std::unique_ptr<TAutoPlot> autoPlot_;
    std::unique_ptr<TConfigurationCommands> configuration_;
    std::unique_ptr<TSession> session_;
    TPreviews* previews_ = nullptr; // a child of the window
};

// A directory without its final separator, unless it is a root ("/", "C:\").
std::string WithoutFinalSeparator(const std::string& directory);

} // namespace varko
