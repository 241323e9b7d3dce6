#include "app/ShellWindow.h"

#include "app/ConfigurationCommands.h"
#include "app/OutsideTools.h"
#include "app/ShellApp.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "browser/DirList.h"
#include "browser/Session.h"
#include "config/FilePath.h"
#include "config/VarkoIni.h"
#include "core/Commands.h"
#include "core/Messages.h"
#include "help/HelpWindow.h"
#include "launch/AutoPlot.h"
#include "launch/ConverterCommands.h"
#include "launch/EditorDefault.h"
#include "menus/OptionCommands.h"
#include "platform/Controls.h"
#include "platform/Help.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/Quit.h"
#include "preview/Previews.h"
#include "resources/Resources.h"
#include "resources/Tamro.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QShortcut>

#include <filesystem>

namespace varko {

std::string WithoutFinalSeparator(const std::string& directory)
{
    const bool root = QDir(QString::fromStdString(directory)).isRoot();
    if (!root && directory.size() > 1 && directory.back() == QDir::separator().toLatin1())
        return directory.substr(0, directory.size() - 1);
    return directory;
}

namespace {

std::string GivenConfigurationPath(const std::string& given)
{
    if (given.empty())
        return given;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromText(given), error);
    return error ? given : TextFromPath(absolute);
}

} // namespace

TShellWindow::TShellWindow(std::string givenConfiguration)
    : TFrameWindow(TamroTemplate(), MainMenu(),
                   {{tamro::Selected, [this](TWindowBase* owner, const TControlSpec& spec) -> QWidget* {
                         return new TSelectedList(owner, spec.id, settings_);
                     }},
                    {tamro::Directories, [](TWindowBase* owner, const TControlSpec& spec) -> QWidget* {
                         return new TDirectoryList(owner, spec.id);
                     }},
                    {tamro::Matching, [](TWindowBase* owner, const TControlSpec& spec) -> QWidget* {
                         return new TMatchingList(owner, spec.id);
                     }}}),
      // A relative name means the directory Varko was started in, which setup leaves.
      givenConfiguration_(GivenConfigurationPath(givenConfiguration))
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
    // Long paths keep their file name in sight.
    Selected->SetElideMiddle();
    PathDisplay->SetElideMiddle();

    // The window shows the application's icon (TShellApp).
    session_ = std::make_unique<TSession>(TSession{*this, Menu(), settings_, ParamPrintPlotter, ParamDisplayType,
                                                   *MaskEdit, *Directories, *PathDisplay, *Matching, *MatchingLabel,
                                                   *Selected, *SelectedLabel, *ConfigName, *AutoPlotBox});
    browser_ = std::make_unique<TBrowser>(*session_);
    converter_ = std::make_unique<TConverterCommands>(*session_);
    autoPlot_ = std::make_unique<TAutoPlot>(*session_, *browser_, *converter_, AutoPlotTimerId);
    configuration_ = std::make_unique<TConfigurationCommands>(*session_, *browser_);
    // Previews come from the converter in use, else from the one installed beside Varko.
    previews_ = new TPreviews(this, [this] {
        if (settings_.RastrexLocated && !settings_.RastrexLoc.empty())
            return settings_.RastrexLoc.str();
        const std::string beside = settings_.ProgramDir.str() + "rastrexw";
        return std::filesystem::exists(PathFromText(beside)) ? beside : std::string();
    });
    previews_->Watch(*Matching, [this](int row) {
        return QString::fromStdString(JoinPath(PathDisplay->GetText(), Matching->GetString(row)));
    });
    previews_->Watch(*Selected, [this](int row) { return QString::fromStdString(Selected->GetString(row)); });
    BuildResponseTable();
    SetupWindow();
    setAcceptDrops(true);
}

TShellWindow::~TShellWindow() = default;

void TShellWindow::BuildResponseTable()
{
    OnCommand(CM_QUIT, [this] { CmQuit(); });
    browser_->Connect();
    converter_->Connect();
    autoPlot_->Connect();
    configuration_->Connect();
    ConnectOptionCommands(*session_);
    ConnectOutsideTools(*this, settings_);
    // F1 shows the main window's topic, as it shows a dialog's in a dialog.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [this] { WinHelp(this, HelpFile(), HELP_CONTEXT, MainWindowHelpContext); });
}

void TShellWindow::SetupWindow()
{
    // Text settings start with their defaults (the record's constructor); then the paths
    // that depend on where the program lives.
    const std::string programDir = ProgramDirectory();
    settings_.ProgramDir = programDir;
    settings_.HelpFilePath = HelpSetFor(programDir);
    settings_.RastrexMask = programDir + "RASTREXW.*";
    settings_.Editor = DefaultEditor();
    // Where a user of this desktop expects them: configurations beside VARKO.INI, made here
    // when missing so the file dialogs open there, and the first listing in the home directory
    // (the root of the file system stays one entry away).
    settings_.configFilePath = WithoutFinalSeparator(DefaultConfigDirectory(settings_));
#ifndef _WIN32
    std::error_code unmade; // a directory that cannot be made is reported when it is used
    std::filesystem::create_directories(ConfigDirectory(), unmade);
    settings_.PlotFilePath = TextFromPath(HomeDirectory());
#endif

    Menu().EnableMenuItem(CM_AUTOPLOT_PARAMETERS, MF_GRAYED);
    Menu().EnableMenuItem(CM_OPTIONAL_RESOLUTION, MF_GRAYED);
    setWindowTitle(QString::fromUtf8(VersionText));
    ApplyMenuDefaults();

    // Putting the mask into its edit raises the change notification; the first listing waits
    // for ListAtStart, and the configuration counts as changed until the next line.
    MaskEdit->SetText(settings_.FileMask.str());
    PathDisplay->SetText(settings_.PlotFilePath.str());
    settings_.ConfigChanged = false;

    browser_->ListAtStart();
    configuration_->LoadLastAtStart(givenConfiguration_);
}

void TShellWindow::ApplyMenuDefaults()
{
    // The record starts with each group's default item; the menu shows it.
    for (CommandNumber TSettings::*state : MenuStateSettings)
        Menu().CheckMenuItem(settings_.*state, MF_CHECKED);
    ShowConfigName();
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

namespace {

// What a drop brings, by kind: configurations, directories and other files, as local paths.
struct TDropped {
    std::vector<std::string> configurations;
    std::vector<std::string> directories;
    std::vector<std::string> files;
};

TDropped DroppedOf(const QMimeData* data)
{
    TDropped dropped;
    if (!data)
        return dropped;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // The file's bytes, whatever its name is made of.
        const std::string path = QFile::encodeName(url.toLocalFile()).toStdString();
        std::error_code error;
        const std::filesystem::path file = PathFromText(path);
        if (std::filesystem::is_directory(file, error))
            dropped.directories.push_back(path);
        else if (QString::fromStdString(TextFromPath(file.extension())).compare(".vkc", Qt::CaseInsensitive) == 0)
            dropped.configurations.push_back(path);
        else if (std::filesystem::is_regular_file(file, error))
            dropped.files.push_back(path);
    }
    return dropped;
}

} // namespace

bool TShellWindow::OnSelected(const QPoint& at) const
{
    return Selected->rect().contains(Selected->mapFrom(this, at));
}

void TShellWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const TDropped dropped = DroppedOf(event->mimeData());
    if (!dropped.configurations.empty() || !dropped.directories.empty() || !dropped.files.empty())
        event->acceptProposedAction();
}

void TShellWindow::dragMoveEvent(QDragMoveEvent* event)
{
    const TDropped dropped = DroppedOf(event->mimeData());
    const bool takes = !dropped.configurations.empty() || !dropped.directories.empty() ||
                       (!dropped.files.empty() && OnSelected(event->position().toPoint()));
    if (takes)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TShellWindow::dropEvent(QDropEvent* event)
{
    const TDropped dropped = DroppedOf(event->mimeData());
    event->acceptProposedAction();
    // One thing at a time, as the menus would do it: a configuration replaces everything.
    if (!dropped.configurations.empty()) {
        configuration_->LoadDropped(dropped.configurations.front());
        return;
    }
    if (!dropped.directories.empty())
        browser_->OpenDroppedDirectory(dropped.directories.front());
    if (OnSelected(event->position().toPoint()))
        browser_->AddFiles(dropped.files);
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
