#include "app/ShellWindow.h"

#include "app/ConfigurationCommands.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "core/Commands.h"
#include "core/Messages.h"
#include "launch/AutoPlot.h"
#include "launch/ConverterCommands.h"
#include "launch/EditorDefault.h"
#include "menus/OptionCommands.h"
#include "menus/ShellContext.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/Quit.h"
#include "resources/Pictures.h"
#include "resources/Resources.h"
#include "resources/TemplateTamro.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>

namespace varko {

std::string WithoutFinalSeparator(const std::string& directory)
{
    const bool root = QDir(QString::fromStdString(directory)).isRoot();
    if (!root && directory.size() > 1 && directory.back() == QDir::separator().toLatin1())
        return directory.substr(0, directory.size() - 1);
    return directory;
}

TShellWindow::TShellWindow()
    : TFrameWindow(TamroTemplate(), MainMenu(),
                   {{tamro::Selected, [this](TWindowBase* owner, const ControlSpec& spec) -> QWidget* {
                         return new TSelectedList(owner, spec.id, settings_);
                     }},
                    {tamro::Directories, [](TWindowBase* owner, const ControlSpec& spec) -> QWidget* {
                         return new TDirectoryList(owner, spec.id);
                     }},
                    {tamro::Matching, [](TWindowBase* owner, const ControlSpec& spec) -> QWidget* {
                         return new TMatchingList(owner, spec.id);
                     }}})
{
    ConfigLabel = Control<TStatic>(tamro::ConfigLabel);
    Selected = Control<TSelectedList>(tamro::Selected);
    Directories = Control<TDirectoryList>(tamro::Directories);
    Matching = Control<TMatchingList>(tamro::Matching);
    PathDisplay = Control<TStatic>(tamro::Path);
    MaskEdit = Control<TEdit>(tamro::Mask);
    SelectAllButton = Control<TButton>(tamro::SelectAll);
    ClearAllButton = Control<TButton>(tamro::ClearAll);
    MatchingLabel = Control<TStatic>(tamro::MatchingCaption);
    SelectedLabel = Control<TStatic>(tamro::SelectedCaption);
    ConfigName = Control<TStatic>(tamro::ConfigName);
    AutoPlotBox = Control<TCheckBox>(tamro::AutoPlot);

    setWindowIcon(TamroIcon());
    browser_ = std::make_unique<TBrowser>(TBrowserControls{*this, settings_, *MaskEdit, *Directories, *PathDisplay,
                                                           *Matching, *MatchingLabel, *Selected,
                                                           *SelectedLabel});
    converter_ = std::make_unique<TConverterCommands>(
        TLaunchControls{*this, settings_, ParamPrintPlotter, ParamDisplayType, *Selected, *PathDisplay, Menu()});
    autoPlot_ = std::make_unique<TAutoPlot>(TAutoPlotControls{*this, settings_, ParamPrintPlotter, *PathDisplay, *MaskEdit,
                                                              *AutoPlotBox, Menu(), *converter_, AutoPlotTimerId});
    shell_ = std::make_unique<TShellContext>(TShellContext{*this, Menu(), settings_, ParamPrintPlotter, ParamDisplayType});
    configuration_ = std::make_unique<TConfigurationCommands>(
        TConfigurationControls{*this, settings_, ParamPrintPlotter, ParamDisplayType, Menu(), *browser_, *MaskEdit,
                               *PathDisplay, *ConfigName});
    BuildResponseTable();
    SetupWindow();
}

TShellWindow::~TShellWindow() = default;

void TShellWindow::BuildResponseTable()
{
    OnCommand(CM_QUIT, [this] { CmQuit(); });
    browser_->Connect();
    converter_->Connect();
    autoPlot_->Connect();
    configuration_->Connect();
    ConnectOptionCommands(*shell_);
}

const std::vector<int>& TShellWindow::NotBuiltCommands()
{
    // The menu commands whose work is not built yet, by menu. Their items are grayed, so none
    // of them can be chosen and then do nothing. This list only ever shrinks.
    static const std::vector<int> commands = [] {
        std::vector<int> list = {
            // "Plot &Destination"
            CM_DEST_APPENDED_BINARY, CM_DEST_SEPARATE_BINARY, CM_DEST_SINGLE_BINARY,
            615, 616, 617, 629, 630, 631, 625, 626, 627, 116, 117, 118, 500, 501, 502, 606, 607, 608,
            510, 602, 509, 604, 620, 621, 622, 623, 611, 612, 613, 614, 505, 506, 507, 508,
            120, 121, 122, 123, CM_DEST_PRINT_MANAGER,
            // "&Print / Plot Devices"
            125, 124, 137, CM_DEVICE_BJC_800, 141, 127, 142, 130, 128, 129, 143,
            131, 132, 133, 139, 138, 140, 134, 135, 136, 144, 148, 145, 146, 147,
            154, 155, 152, 150, 151, 162, 163, 156, 157, 165, 164, 160, 161,
            170, 171, 172, 177, 178, 179, 183, 184, 185, 175, 176, 186, 180, 181, 182, 173, 174,
            190, 191, 192, 200, 201, 210, 211, 212, 224, 221, 220, 225, 222, CM_DEVICE_DEFAULT_PRINTER, 223,
            // "&Printer/Plotter"
            CM_COLOR_PROCESSING, CM_OPTIONAL_RESOLUTION, CM_PRINTER_SETUP, CM_CONTROL_PANEL,
            // "&Display"
            CM_DISPLAY_DEFAULT, CM_DISPLAY_VGA, CM_DISPLAY_SVGA, CM_DISPLAY_VESA_800, CM_DISPLAY_VESA_1024,
            CM_DISPLAY_VESA_1280,
            // "Rastr&exW"
            CM_MAGNIFICATION, CM_MISC_PLOTTER, CM_MULTIPLIERS, CM_PRINTER_CODES, CM_PEN_SETUP, CM_PLOT_PAGE,
            CM_TILING, CM_MARGINS, CM_ORIGIN_DEFAULT, CM_ORIGIN_TOP_LEFT, CM_ORIGIN_BOTTOM_LEFT,
            CM_ORIGIN_BOTTOM_RIGHT, CM_ORIGIN_TOP_RIGHT, CM_ORIGIN_TOP_LEFT_MIRRORED,
            CM_ORIGIN_BOTTOM_LEFT_MIRRORED, CM_POSITION_CENTERED, CM_POSITION_AT_CENTER, CM_POSITION_AT_ORIGIN,
            CM_SCALE_DEFAULT, CM_SCALE_FIT_MARGIN, CM_SCALE_FIT, CM_SCALE_RATIO_MARGIN, CM_SCALE_RATIO,
            CM_TEMP_FILENAME, CM_TEMP_FORCE,
            // "&Varko"
            CM_CONFIRMATIONS,
            // "&Help"
            CM_HELP_ON_HELP, CM_HELP_INDEX, CM_ABOUT,
        };
        return list;
    }();
    return commands;
}

void TShellWindow::SetupWindow()
{
    // Text settings start with their defaults (the record's constructor); then the paths
    // that depend on where the program lives.
    std::string programDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    if (programDir.empty() || programDir.back() != QDir::separator().toLatin1())
        programDir += QDir::separator().toLatin1(); // a root already ends in one
    settings_.ProgramDir = programDir;
    settings_.HelpFilePath = programDir + "VARKO.HLP";
    settings_.RastrexMask = programDir + "RASTREXW.*";
    settings_.configFilePath = WithoutFinalSeparator(programDir);
    settings_.Editor = DefaultEditor();

    for (int command : NotBuiltCommands())
        Menu().EnableMenuItem(command, MF_GRAYED);
    Menu().EnableMenuItem(CM_AUTOPLOT_PARAMETERS, MF_GRAYED);
    Menu().EnableMenuItem(CM_OPTIONAL_RESOLUTION, MF_GRAYED);
    setWindowTitle(QString::fromUtf8(VersionText));
    ApplyMenuDefaults();

    // Putting the mask into its edit raises the change notification: the matching list is
    // filled here already, and the configuration counts as changed until the next line.
    MaskEdit->SetText(settings_.FileMask.str());
    PathDisplay->SetText(settings_.PlotFilePath.str());
    settings_.ConfigChanged = false;

    browser_->ListAtStart();
    configuration_->LoadLastAtStart();
}

void TShellWindow::ApplyMenuDefaults()
{
    ParamPrintPlotter = "/FW%";
    ParamDisplayType = "/FV%";
    settings_.ParamDestination = "/DW";
    settings_.PlotDeviceMenuSave = CM_DEVICE_DEFAULT_PRINTER;
    settings_.DisplayMenuSave = CM_DISPLAY_DEFAULT;
    settings_.DestinationSave = CM_DEST_PRINT_MANAGER;
    settings_.RastreRunModeSave = CM_RUN_NORMAL;
    settings_.OriginSave = CM_ORIGIN_DEFAULT;
    settings_.PosSave = CM_POSITION_CENTERED;
    settings_.ScaleSave = CM_SCALE_DEFAULT;
    for (CommandNumber command : {settings_.PlotDeviceMenuSave, settings_.DisplayMenuSave,
                                  settings_.DestinationSave, settings_.RastreRunModeSave,
                                  settings_.OriginSave, settings_.PosSave, settings_.ScaleSave})
        Menu().CheckMenuItem(command, MF_CHECKED);
    ShowConfigName();
    settings_.BinFileName = "OUTPUT.BIN";
}

void TShellWindow::ShowConfigName()
{
    configuration_->ShowConfigName();
}

bool TShellWindow::CanClose()
{
    configuration_->RecordLastConfiguration();
    if (settings_.ConfigChanged && settings_.SaveConfigB) {
        const int answer = MessageBox(this,
                                      "Whoa Big Fella!\n\r\nYour configuration has been changed. Save it before quitting?",
                                      "Save Configuration", MB_YESNOCANCEL | MB_ICONHAND);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES)
            SendMessage(PM_SAVECONFIG);
    }
    if (settings_.QuitB)
        return MessageBox(this, "Are you sure you want to quit Varko?", "Quit Varko?",
                          MB_YESNO | MB_ICONQUESTION) == IDYES;
    return true;
}

void TShellWindow::closeEvent(QCloseEvent* event)
{
    TFrameWindow::closeEvent(event);
    // An agreed close ends Varko at once, also from inside a wait for the converter.
    if (event->isAccepted())
        PostQuitMessage(0);
}

void TShellWindow::EvTimer(int /*timerId*/)
{
    autoPlot_->Tick();
}

void TShellWindow::CmQuit()
{
    close();
}

} // namespace varko
