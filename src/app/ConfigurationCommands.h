#pragma once

// Save Configuration, Load Configuration, the reload of the last configuration at start, the
// recent-configuration items of the "&Files" menu and VARKO.INI, on the main window.

#include "browser/Session.h"
#include "config/RecentList.h"
#include "config/SaveLoad.h"

#include <filesystem>
#include <optional>
#include <string>

namespace varko {

class TBrowser;
struct TConfigTarget;
struct TLoadResult;
struct TSettings;


class TConfigurationCommands {
public:
    TConfigurationCommands(TSession& session, TBrowser& browser);
    ~TConfigurationCommands();

    // Enters 3, 4, 757 to 761, PM_SAVECONFIG, PM_LOADLASTCONFIG and control 747.
    void Connect();
    // Setup: the last configuration named by VARKO.INI is loaded, or `given` in its place when
    // Varko was started with one; the recent items are shown.
    void LoadLastAtStart(const std::string& given = {});
    // The close check records the configuration in use as the last one, whatever follows.
    void RecordLastConfiguration();

    void Save();
    void Load();
    // A configuration file dropped on the window: loaded as Load does, with its questions,
    // the dropped file in place of the dialog's choice.
    void LoadDropped(const std::string& path);
    void LoadLast();
    void OpenRecent(int i);

    void ShowConfigName();
    const TRecentList& Recent() const { return recent_; }
    std::filesystem::path Directory() const { return directory_; }

private:
    void Load(const std::optional<std::string>& dropped);
    // The load's effects on the window; a load that failed does not become the last
    // configuration, `previous` stays it.
    void ApplyLoad(const TLoadResult& result, const std::string& previous);
    // The list changed: it is kept at once and the menu shows it.
    void RecentChanged();
    void ShowRecentItems();
    TConfigTarget Target();

    TSession& c_;
    TBrowser& browser_;
    std::filesystem::path directory_;
    TRecentList recent_;
    TLastConfiguration last_;
    bool optResMenu_ = false;
};

} // namespace varko
