#include "app/ConfigurationCommands.h"

#include "browser/Browser.h"
#include "config/FilePath.h"
#include "config/SaveLoad.h"
#include "config/VarkoIni.h"
#include "core/Commands.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "dialogs/FileName.h"
#include "menus/MenuGroups.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "resources/Tamro.h"

#include <QMenu>

namespace varko {

namespace {

// The configuration code asks its questions through this; they are the window's boxes.
class TWindowUi : public TConfigUi {
public:
    explicit TWindowUi(TWindowBase& window) : window_(window) {}
    int Ask(const std::string& text, const std::string& caption, unsigned flags) override
    {
        return MessageBox(window_.Widget(), text, caption, flags);
    }

private:
    TWindowBase& window_;
};

// "&Files" holds nine items of its own; the recent items follow a separator below them.
constexpr int FilesMenuPosition = 0;
constexpr int OwnFilesItems = 9;

} // namespace

TConfigurationCommands::TConfigurationCommands(TSession& session, TBrowser& browser)
    : c_(session), browser_(browser), directory_(ConfigDirectory()), recent_(LoadRecentList(directory_))
{
}

TConfigurationCommands::~TConfigurationCommands()
{
    SaveRecentList(directory_, recent_);
}

void TConfigurationCommands::Connect()
{
    TWindowBase& w = c_.window;
    w.OnCommand(CM_SAVE_CONFIG, [this] { Save(); });
    w.OnMessage(PM_SAVECONFIG, [this] { Save(); });
    w.OnCommand(CM_LOAD_CONFIG, [this] { Load(); });
    w.OnNotify(tamro::ConfigLabel, [this](int) { Load(); });
    w.OnMessage(PM_LOADLASTCONFIG, [this] { LoadLast(); });
    for (int i = 1; i <= TRecentList::MaxEntries; ++i)
        w.OnCommand(TRecentList::FirstCommand + i - 1, [this, i] { OpenRecent(i); });
}

TConfigTarget TConfigurationCommands::Target()
{
    // Item 765's state is what the file keeps as OptResMenu; a load brings it back here.
    optResMenu_ = !(c_.menu.GetMenuState(CM_OPTIONAL_RESOLUTION) & (MF_GRAYED | MF_DISABLED));
    return TConfigTarget{c_.settings, c_.printPlotter, c_.displayType, optResMenu_};
}

void TConfigurationCommands::ShowConfigName()
{
    c_.configName.SetText(ConfigNameDisplay(c_.settings));
}

void TConfigurationCommands::LoadLastAtStart(const std::string& given)
{
    TWindowUi ui(c_.window);
    TSettings& s = c_.settings;
    // Every quit records the configuration in use, also the default one that was never saved;
    // that one is no error at the next start: its settings are the defaults.
    const std::string neverSaved = DefaultConfigFile(s);
    if (!given.empty()) {
        // As Load Configuration without its dialog: the given file, with its messages.
        if (SetConfigFile(ui, s, given))
            c_.window.SendMessage(PM_LOADLASTCONFIG);
        else
            s.ConfigFileName = neverSaved;
    } else if (ReadVarkoIni(ui, directory_, s) &&
        !(s.ConfigFileName == neverSaved && !std::filesystem::exists(PathFromText(neverSaved))))
        c_.window.SendMessage(PM_LOADLASTCONFIG);
    ShowRecentItems(); // as read: nothing to write back
}

void TConfigurationCommands::RecordLastConfiguration()
{
    TWindowUi ui(c_.window);
    WriteVarkoIni(ui, directory_, last_.ToRecord(c_.settings.ConfigFileName.str()));
}

void TConfigurationCommands::Save()
{
    TSettings& s = c_.settings;
    TWindowUi ui(c_.window);
    const std::string plotDirectory = c_.path.GetText();
    TFileNameDialog dialog(c_.window.Widget(), TFileNameDialog::Variant::Save, s.ConfigFileName, 6);
    if (ExecDialog(dialog) != IDOK)
        return;
    EnterDirectory(ui, plotDirectory, PlotPathGoneText);
    // What is saved of the browser is what it shows.
    s.PlotFilePath = c_.path.GetText();
    s.FileMask = c_.mask.GetText();
    if (SaveConfiguration(ui, Target(), s.ConfigFileName.str(), directory_) == TSaveStatus::Saved) {
        last_.Settled();
        ShowConfigName();
    }
}

void TConfigurationCommands::Load()
{
    Load(std::nullopt);
}

void TConfigurationCommands::LoadDropped(const std::string& path)
{
    Load(path);
}

void TConfigurationCommands::Load(const std::optional<std::string>& dropped)
{
    TSettings& s = c_.settings;
    TWindowUi ui(c_.window);
    const int answer = AskSaveBeforeLoad(ui, s);
    if (answer == IDYES)
        Save();
    else if (answer != IDNO)
        return;

    const std::string previous = s.ConfigFileName.str();
    bool picked = false;
    if (dropped) {
        // The file dropped stands for the one the dialog would have given.
        picked = SetConfigFile(ui, s, *dropped);
    } else {
        const std::string plotDirectory = c_.path.GetText();
        EnterDirectory(ui, s.configFilePath.str(), ConfigPathGoneText);
        TFixedText<255> chosen(LoadDialogFileName);
        TFileNameDialog dialog(c_.window.Widget(), TFileNameDialog::Variant::Open, chosen, 7);
        picked = ExecDialog(dialog) == IDOK && SetConfigFile(ui, s, chosen.str());
        EnterDirectory(ui, plotDirectory, PlotPathGoneText);
    }
    if (!picked)
        return;

    const TLoadResult result = LoadConfiguration(ui, Target(), &recent_, previous);
    ApplyLoad(result, previous);
    RecentChanged();
}

void TConfigurationCommands::LoadLast()
{
    TWindowUi ui(c_.window);
    // At start the configuration in use is the default one.
    ApplyLoad(LoadConfiguration(ui, Target(), nullptr, std::string()), DefaultConfigFile(c_.settings));
}

void TConfigurationCommands::OpenRecent(int i)
{
    TWindowUi ui(c_.window);
    const int countBefore = recent_.RecentCount();
    const std::string previous = c_.settings.ConfigFileName.str();
    const auto result = OpenRecentConfiguration(ui, Target(), recent_, i);
    if (result)
        ApplyLoad(*result, previous);
    if (result || recent_.RecentCount() != countBefore)
        RecentChanged();
}

void TConfigurationCommands::ApplyLoad(const TLoadResult& result, const std::string& previous)
{
    TSettings& s = c_.settings;
    if (result.status == TLoadStatus::Loaded)
        last_.Settled();
    else if (result.status != TLoadStatus::NoFile)
        last_.LoadFailed(s.ConfigFileName.str(), previous);
    if (result.linesStored == 0)
        return; // nothing was read
    if (result.Stored(PlotFilePathLine) && !browser_.ListDirectories(s.PlotFilePath.str()))
        MessageBox(c_.window.Widget(), PlotPathErrorText, PlotPathErrorCaption, MB_ICONHAND);
    if (result.Stored(FileMaskLine))
        c_.mask.SetText(s.FileMask.str()); // its change notification refills the matching list
    // The groups in the order of their lines, 119 to 125.
    for (std::size_t group = 0; group < MenuGroups().size(); ++group)
        if (result.Stored(FirstMenuStateLine + static_cast<int>(group)))
            RestoreGroupMark(c_.menu, s, MenuGroups()[group], result.before.items[group]);
    if (result.Stored(OptResMenuLine))
        c_.menu.EnableMenuItem(CM_OPTIONAL_RESOLUTION, optResMenu_ ? MF_ENABLED : MF_GRAYED);
    // The mask's refill counts as a change; a complete load leaves nothing changed.
    if (result.status == TLoadStatus::Loaded) {
        s.ConfigChanged = false;
        ShowConfigName();
    }
}

void TConfigurationCommands::RecentChanged()
{
    SaveRecentList(directory_, recent_);
    ShowRecentItems();
}

void TConfigurationCommands::ShowRecentItems()
{
    QMenu* files = c_.menu.GetSubMenu(FilesMenuPosition);
    while (c_.menu.GetMenuItemCount(files) > OwnFilesItems)
        c_.menu.DeleteMenuByPosition(files, OwnFilesItems);
    const auto items = recent_.MenuItems();
    if (items.empty())
        return;
    c_.menu.AppendMenu(files, MF_SEPARATOR, 0, "");
    for (const auto& [command, text] : items)
        c_.menu.AppendMenu(files, MF_ENABLED, command, text);
}

} // namespace varko
