#include "ConfigTestSupport.h"
#include "config/RecentList.h"
#include "config/SaveLoad.h"
#include "config/TextFile.h"
#include "config/VarkoIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#ifdef __linux__
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace varko;
using namespace varko::test;

namespace {

std::vector<std::string> Entries(const TRecentList& list)
{
    std::vector<std::string> entries;
    for (int i = 1; i <= TRecentList::MaxEntries; ++i)
        entries.push_back(list.RecentConfigs(i));
    return entries;
}

using TEntries = std::vector<std::string>;

} // namespace

class ConfigCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    std::filesystem::path IniDir() const { return std::filesystem::path(Path("ini")); }

    // A small valid configuration whose ParamColor tells which file was loaded.
    std::string MakeConfig(const std::string& name, const std::string& color)
    {
        const std::string path = Path(name);
        WriteWhole(path, "Configuration File|Varko v1.54c\r\nParamColor|" + color + "\r\n");
        return path;
    }

private slots:
    void recentListRules();
    void recentMenuItemsAndCommands();
    void recentListPersists();
    void configDirectoryFollowsXdgConfigHome();
    void varkoIniNamesTheLastConfiguration();
    void varkoIniWriteFailureShowsOneBox();
    void pipesDevicesAndEndlessFilesAreNoIniFiles();
    void killsDuringIniWritesLeaveThemWhole();
    void configFileNameAndDirectory();
    void saveAsksBeforeOverwriting();
    void saveFailureChangesNothingElse();
    void loadAsksAboutUnsavedChanges();
    void loadPutsThePreviousConfigurationOnTop();
    void failedLoadKeepsConfigChanged();
    void openRecentLoadsOrOffersRemoval();
    void enterDirectoryReportsAVanishedDirectory();
};

void ConfigCommandsTest::recentListRules()
{
    TRecentList list;
    QVERIFY(list.Add("A"));
    QVERIFY(list.Add("B"));
    QCOMPARE(Entries(list), (TEntries{"B", "A", "", "", ""}));
    QCOMPARE(list.RecentCount(), 2);

    // A name already listed keeps its place; case counts.
    QVERIFY(!list.Add("A"));
    QCOMPARE(Entries(list), (TEntries{"B", "A", "", "", ""}));
    QVERIFY(list.Add("a"));

    // A sixth entry pushes out the oldest; the count stays at five.
    for (const char* name : {"C", "D", "E"})
        list.Add(name);
    QCOMPARE(Entries(list), (TEntries{"E", "D", "C", "a", "B"}));
    QCOMPARE(list.RecentCount(), 5);

    // Removing closes up the later entries.
    QVERIFY(list.Remove(2));
    QCOMPARE(Entries(list), (TEntries{"E", "C", "a", "B", ""}));
    QVERIFY(list.Remove(4));
    QCOMPARE(Entries(list), (TEntries{"E", "C", "a", "", ""}));
    QVERIFY(!list.Remove(4)); // above the count
    QVERIFY(!list.Remove(0));
    QCOMPARE(list.RecentCount(), 3);
    list.Remove(1);
    list.Remove(1);
    list.Remove(1);
    QCOMPARE(list.RecentCount(), 0);
    QVERIFY(list.MenuItems().empty()); // no items, so no separator either
}

void ConfigCommandsTest::recentMenuItemsAndCommands()
{
    TRecentList list;
    list.Add("/cfg/one.vkc");
    list.Add("/cfg/two.vkc");
    const std::vector<std::pair<int, std::string>> items = list.MenuItems();
    QCOMPARE(items.size(), std::size_t(2));
    QCOMPARE(items[0], (std::pair<int, std::string>{757, "&1 /cfg/two.vkc"}));
    QCOMPARE(items[1], (std::pair<int, std::string>{758, "&2 /cfg/one.vkc"}));
    QCOMPARE(TRecentList::IndexOfCommand(757), 1);
    QCOMPARE(TRecentList::IndexOfCommand(761), 5);
    QCOMPARE(TRecentList::IndexOfCommand(756), 0);
    QCOMPARE(TRecentList::IndexOfCommand(762), 0);
}

void ConfigCommandsTest::recentListPersists()
{
    const std::filesystem::path dir = IniDir() / "recent";
    QCOMPARE(LoadRecentList(dir).RecentCount(), 0); // nothing kept yet

    TRecentList list;
    for (const char* name : {"/a b/one.vkc", "/x|y/two.vkc", "/three.vkc"})
        list.Add(name);
    QVERIFY(SaveRecentList(dir, list)); // creates the directory
    const TRecentList back = LoadRecentList(dir);
    QCOMPARE(back.RecentCount(), 3);
    QCOMPARE(Entries(back), Entries(list));
    QCOMPARE(SplitCrLf(ReadWhole((dir / RecentListName).string()))[0], std::string("RecentCount|3"));

    // A hand-edited count beyond five is held to five, entries beyond the count are dropped.
    WriteWhole((dir / RecentListName).string(),
               "RecentCount|9\r\nRecent1|p\r\nRecent2|q\r\nRecent3|r\r\nRecent4|s\r\nRecent5|t\r\n");
    QCOMPARE(LoadRecentList(dir).RecentCount(), 5);
    WriteWhole((dir / RecentListName).string(), "RecentCount|1\r\nRecent1|p\r\nRecent2|q\r\n");
    QCOMPARE(Entries(LoadRecentList(dir)), (TEntries{"p", "", "", "", ""}));

    // Where a file cannot be written, nothing is reported and false comes back.
    WriteWhole(Path("plainfile"), "x");
    QVERIFY(!SaveRecentList(std::filesystem::path(Path("plainfile")) / "sub", list));
}

void ConfigCommandsTest::configDirectoryFollowsXdgConfigHome()
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    QCOMPARE(ConfigDirectory(), std::filesystem::path(dir_.path().toStdString()) / "varko");
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("HOME", "/home/someone");
    QCOMPARE(ConfigDirectory(), std::filesystem::path("/home/someone/.config/varko"));
    qputenv("HOME", home);
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

void ConfigCommandsTest::varkoIniNamesTheLastConfiguration()
{
    const std::filesystem::path dir = IniDir() / "last";
    TRecordingUi ui;
    TSettings s;
    s.ProgramDir = "/opt/varko/";
    QVERIFY(!ReadVarkoIni(ui, dir, s)); // none yet: the default name, no message
    // Beside VARKO.INI, not in the program's directory, which an installed program cannot write.
    QCOMPARE(s.ConfigFileName.str(), (ConfigDirectory() / "DEFAULT.VKC").string());
    QVERIFY(ui.shown.empty());

    s.ConfigFileName = "/home/me/plots|old/A.VKC";
    QVERIFY(WriteVarkoIni(ui, dir, s.ConfigFileName.str())); // creates the directory
    QCOMPARE(ReadWhole((dir / VarkoIniName).string()),
             std::string("LastConfig|/home/me/plots|old/A.VKC\r\n"));
    TSettings next;
    QVERIFY(ReadVarkoIni(ui, dir, next));
    QCOMPARE(next.ConfigFileName.str(), std::string("/home/me/plots|old/A.VKC"));

    // A file that names nothing, or a directory in its place, falls back to the default.
    WriteWhole((dir / VarkoIniName).string(), "LastConfig|\r\n");
    QVERIFY(!ReadVarkoIni(ui, dir, next));
    QCOMPARE(next.ConfigFileName.str(), (ConfigDirectory() / "DEFAULT.VKC").string());
    std::filesystem::remove(dir / VarkoIniName);
    std::filesystem::create_directory(dir / VarkoIniName);
    next.ConfigFileName = "stale";
    QVERIFY(!ReadVarkoIni(ui, dir, next));
    QCOMPARE(next.ConfigFileName.str(), (ConfigDirectory() / "DEFAULT.VKC").string());
    QVERIFY(ui.shown.empty());
}

void ConfigCommandsTest::varkoIniWriteFailureShowsOneBox()
{
    WriteWhole(Path("plainfile"), "x");
    TRecordingUi ui;
    TSettings s;
    // A directory path through a regular file fails for root too. The one failure says so once.
    QVERIFY(!WriteVarkoIni(ui, std::filesystem::path(Path("plainfile")) / "varko", s.ConfigFileName.str()));
    QCOMPARE(ui.CountOf(IoFailureText), 1);
    QCOMPARE(ui.shown.size(), std::size_t(1));
}

void ConfigCommandsTest::pipesDevicesAndEndlessFilesAreNoIniFiles()
{
#ifdef __linux__
    // Neither a pipe nobody writes to nor /dev/zero holds the start up; they name nothing and
    // show nothing, as a missing file does.
    const std::filesystem::path dir = IniDir() / "special";
    std::filesystem::create_directories(dir);
    const auto ini = dir / VarkoIniName;
    const auto recent = dir / RecentListName;
    for (const std::string_view kind : {"pipe", "zero"}) {
        std::filesystem::remove(ini);
        std::filesystem::remove(recent);
        for (const auto& file : {ini, recent}) {
            if (kind == "pipe")
                QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
            else
                std::filesystem::create_symlink("/dev/zero", file);
        }
        TRecordingUi ui;
        TSettings s;
        s.ProgramDir = "/opt/varko/";
        QVERIFY(!ReadVarkoIni(ui, dir, s));
        QCOMPARE(s.ConfigFileName.str(), (ConfigDirectory() / "DEFAULT.VKC").string());
        QCOMPARE(LoadRecentList(dir).RecentCount(), 0);
        QVERIFY(ui.shown.empty());
    }
    // 64 GB of nothing after the line (sparse, it takes no room): the line is read, and
    // reading stops after a bounded amount.
    std::filesystem::remove(ini);
    std::filesystem::remove(recent);
    WriteWhole(ini.string(), "LastConfig|/cfg/A.VKC");
    WriteWhole(recent.string(), "RecentCount|1\r\nRecent1|/cfg/B.VKC\r\nRecent2|");
    for (const auto& file : {ini, recent})
        QCOMPARE(::truncate(file.c_str(), 64ll << 30), 0);
    TRecordingUi ui;
    TSettings s;
    QVERIFY(ReadVarkoIni(ui, dir, s));
    QCOMPARE(s.ConfigFileName.str(), std::string("/cfg/A.VKC"));
    QCOMPARE(Entries(LoadRecentList(dir)), (TEntries{"/cfg/B.VKC", "", "", "", ""}));
    QVERIFY(ui.shown.empty());
    std::filesystem::remove(ini);
    std::filesystem::remove(recent);
#endif
}

void ConfigCommandsTest::killsDuringIniWritesLeaveThemWhole()
{
#ifdef __linux__
    // VARKO.INI and the recent list written and killed at any point: each is always whole, the
    // old one or the new one, and at most one temporary file of each is ever left.
    const std::filesystem::path dir = IniDir() / "killed";
    TRecordingUi ui;
    TSettings s;
    TRecentList one, two;
    one.Add("/cfg/ONE.VKC");
    two.Add("/cfg/TWO.VKC");
    two.Add("/cfg/THREE.VKC");
    const auto write = [&](int n) {
        s.ConfigFileName = n % 2 ? "/cfg/ONE.VKC" : "/cfg/TWO.VKC";
        WriteVarkoIni(ui, dir, s.ConfigFileName.str());
        SaveRecentList(dir, n % 2 ? one : two);
    };
    write(1);
    const std::string iniOne = ReadWhole((dir / VarkoIniName).string());
    const std::string recentOne = ReadWhole((dir / RecentListName).string());
    write(2);
    const std::string iniTwo = ReadWhole((dir / VarkoIniName).string());
    const std::string recentTwo = ReadWhole((dir / RecentListName).string());
    int writes = 0;
    int maxLeftovers = 0;
    KillDuring(
        200, [&] { write(++writes); },
        [&] {
            const std::string ini = ReadWhole((dir / VarkoIniName).string());
            const std::string recent = ReadWhole((dir / RecentListName).string());
            QVERIFY(ini == iniOne || ini == iniTwo);
            QVERIFY(recent == recentOne || recent == recentTwo);
            maxLeftovers = std::max(maxLeftovers, int(NamesIn(dir).size()) - 2);
        });
    QVERIFY2(maxLeftovers <= 2, std::to_string(maxLeftovers).c_str());
    write(1);
    QCOMPARE(NamesIn(dir), std::vector<std::string>({RecentListName, VarkoIniName}));
    QVERIFY(ui.shown.empty());
#endif
}

void ConfigCommandsTest::configFileNameAndDirectory()
{
    TRecordingUi ui;
    TSettings s;
    QVERIFY(SetConfigFile(ui, s, "/home/me/cfg/WORK.VKC"));
    QCOMPARE(s.ConfigFileName.str(), std::string("/home/me/cfg/WORK.VKC"));
    QCOMPARE(s.configFilePath.str(), std::string("/home/me/cfg"));
    QCOMPARE(ConfigNameDisplay(s), std::string("WORK.VKC"));
    QVERIFY(SetConfigFile(ui, s, "/TOP.VKC"));
    QCOMPARE(s.configFilePath.str(), std::string("/")); // a root keeps its separator

    // A path that would be cut names another file: refused, nothing changes.
    const std::string tooLong = "/" + std::string(300, 'd') + "/X.VKC";
    QVERIFY(!SetConfigFile(ui, s, tooLong));
    QCOMPARE(s.ConfigFileName.str(), std::string("/TOP.VKC"));
    QCOMPARE(ui.CountOf(IoFailureText), 1);
}

void ConfigCommandsTest::saveAsksBeforeOverwriting()
{
    const std::string path = Path("save.vkc");
    TConfigHolder h;
    h.s.ConfigChanged = true;
    h.s.ParamColor = "/C5";

    // A new file: no question; the file, VARKO.INI and ConfigChanged follow.
    {
        TRecordingUi ui;
        QCOMPARE(SaveConfiguration(ui, h.Target(), path, IniDir()), TSaveStatus::Saved);
        QVERIFY(ui.shown.empty());
        QVERIFY(!h.s.ConfigChanged);
        QCOMPARE(SplitCrLf(ReadWhole(path)).size(), std::size_t(ConfigLineCount));
        QCOMPARE(ReadWhole((IniDir() / VarkoIniName).string()), "LastConfig|" + path + "\r\n");
    }
    // It exists now: No writes nothing, but the name is already the declined file's.
    const std::string before = ReadWhole(path);
    {
        TRecordingUi ui;
        ui.answers = {IDNO};
        h.s.ParamColor = "/C6";
        h.s.ConfigChanged = true;
        h.s.ConfigFileName = "/elsewhere/OTHER.VKC";
        QCOMPARE(SaveConfiguration(ui, h.Target(), path, IniDir()), TSaveStatus::Declined);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, path + " exists.\r\n\nOverwrite it?");
        QCOMPARE(ui.shown[0].caption, std::string("File Exists"));
        QCOMPARE(ui.shown[0].flags, MB_YESNO | MB_ICONHAND);
        QCOMPARE(ReadWhole(path), before);
        QCOMPARE(h.s.ConfigFileName.str(), path);
        QVERIFY(h.s.ConfigChanged);
    }
    {
        TRecordingUi ui;
        ui.answers = {IDYES};
        QCOMPARE(SaveConfiguration(ui, h.Target(), path, IniDir()), TSaveStatus::Saved);
        QCOMPARE(SplitCrLf(ReadWhole(path))[1], std::string("ParamColor|/C6"));
    }
    // Without the confirmation the file is overwritten at once.
    {
        TRecordingUi ui;
        h.s.OverWriteConfigB = false;
        h.s.ParamColor = "/C7";
        QCOMPARE(SaveConfiguration(ui, h.Target(), path, IniDir()), TSaveStatus::Saved);
        QVERIFY(ui.shown.empty());
        QCOMPARE(SplitCrLf(ReadWhole(path))[1], std::string("ParamColor|/C7"));
    }
}

void ConfigCommandsTest::saveFailureChangesNothingElse()
{
    QDir(dir_.path()).mkpath("taken.vkc");
    const std::filesystem::path iniDir = IniDir() / "failure";
    TRecordingUi ui;
    TConfigHolder h;
    h.s.ConfigChanged = true;
    h.s.OverWriteConfigB = false;
    QCOMPARE(SaveConfiguration(ui, h.Target(), Path("taken.vkc"), iniDir), TSaveStatus::Failed);
    QCOMPARE(ui.CountOf(IoFailureText), 1);
    QVERIFY(h.s.ConfigChanged);
    QVERIFY(!std::filesystem::exists(iniDir / VarkoIniName)); // not written after a failure
}

void ConfigCommandsTest::loadAsksAboutUnsavedChanges()
{
    TRecordingUi ui;
    TSettings s;
    QCOMPARE(AskSaveBeforeLoad(ui, s), IDNO); // nothing to lose, nothing asked
    QVERIFY(ui.shown.empty());

    s.ConfigChanged = true;
    ui.answers = {IDCANCEL};
    QCOMPARE(AskSaveBeforeLoad(ui, s), IDCANCEL);
    QCOMPARE(ui.shown.size(), std::size_t(1));
    QCOMPARE(ui.shown[0].text,
             std::string("The current configuration has not been saved.\r\n\nDo you wish to save it "
                         "before loading another?"));
    QCOMPARE(ui.shown[0].caption, std::string("Unsaved Configuration"));
    QCOMPARE(ui.shown[0].flags, MB_YESNOCANCEL | MB_ICONHAND);
}

void ConfigCommandsTest::loadPutsThePreviousConfigurationOnTop()
{
    const std::string a = MakeConfig("A.VKC", "/CA");
    const std::string b = MakeConfig("B.VKC", "/CB");
    const std::string bad = Path("BAD.VKC");
    WriteWhole(bad, "Configuration File|Varko v1.53c\r\n");

    TRecordingUi ui;
    TConfigHolder h;
    TRecentList list;
    h.s.ConfigFileName = a;
    h.s.ConfigChanged = true;

    // Loading B with the dialog while A is current: A goes on top, B is loaded.
    std::string previous = h.s.ConfigFileName.str();
    QVERIFY(SetConfigFile(ui, h.s, b));
    TLoadResult result = LoadConfiguration(ui, h.Target(), &list, previous);
    QCOMPARE(result.status, TLoadStatus::Loaded);
    QCOMPARE(h.s.ParamColor.str(), std::string("/CB"));
    QVERIFY(!h.s.ConfigChanged);
    QCOMPARE(Entries(list), (TEntries{a, "", "", "", ""}));

    // A file that fails the version test adds nothing to the list, but keeps its name.
    previous = h.s.ConfigFileName.str();
    QVERIFY(SetConfigFile(ui, h.s, bad));
    result = LoadConfiguration(ui, h.Target(), &list, previous);
    QCOMPARE(result.status, TLoadStatus::NotConfiguration);
    QCOMPARE(Entries(list), (TEntries{a, "", "", "", ""}));
    QCOMPARE(h.s.ConfigFileName.str(), bad);
    QCOMPARE(ui.CountOf(NotConfigurationText), 1);

    // Without a list (the last configuration at setup) the list stays as it is.
    h.s.ConfigFileName = a;
    QCOMPARE(LoadConfiguration(ui, h.Target(), nullptr, b).status, TLoadStatus::Loaded);
    QCOMPARE(list.RecentCount(), 1);
    h.s.ConfigFileName = "";
    QCOMPARE(LoadConfiguration(ui, h.Target(), &list, b).status, TLoadStatus::NoFile);
    QCOMPARE(list.RecentCount(), 1);
}

void ConfigCommandsTest::failedLoadKeepsConfigChanged()
{
    TRecordingUi ui;
    TConfigHolder h;
    h.s.ConfigFileName = Path("VANISHED.VKC");
    h.s.ConfigChanged = true;
    QCOMPARE(LoadConfiguration(ui, h.Target(), nullptr, "").status, TLoadStatus::OpenFailed);
    QVERIFY(h.s.ConfigChanged);
    QCOMPARE(ui.CountOf(IoFailureText), 1);
}

void ConfigCommandsTest::openRecentLoadsOrOffersRemoval()
{
    const std::string a = MakeConfig("RA.VKC", "/CA");
    const std::string b = MakeConfig("RB.VKC", "/CB");
    const std::string gone = Path("GONE.VKC");
    const std::string gone2 = Path("GONE2.VKC");

    TRecordingUi ui;
    TConfigHolder h;
    TRecentList list;
    list.Add(a);
    h.s.ConfigFileName = b;
    h.s.ConfigChanged = true; // dropped without a question

    // Loading A from the list while B is current puts B on top and loads A.
    std::optional<TLoadResult> result = OpenRecentConfiguration(ui, h.Target(), list, 1);
    QVERIFY(result.has_value());
    QCOMPARE(result->status, TLoadStatus::Loaded);
    QCOMPARE(h.s.ParamColor.str(), std::string("/CA"));
    QCOMPARE(h.s.ConfigFileName.str(), a);
    QVERIFY(!h.s.ConfigChanged);
    QCOMPARE(Entries(list), (TEntries{b, a, "", "", ""}));
    QVERIFY(ui.shown.empty());

    QVERIFY(!OpenRecentConfiguration(ui, h.Target(), list, 3).has_value()); // above the count
    QVERIFY(ui.shown.empty());

    // A vanished file: No keeps it, Yes removes it and the rest close up.
    list.Add(gone);
    list.Add(gone2);
    QCOMPARE(Entries(list), (TEntries{gone2, gone, b, a, ""}));
    ui.answers = {IDNO, IDYES};
    QVERIFY(!OpenRecentConfiguration(ui, h.Target(), list, 2).has_value());
    QCOMPARE(list.RecentCount(), 4);
    QVERIFY(!OpenRecentConfiguration(ui, h.Target(), list, 2).has_value());
    QCOMPARE(Entries(list), (TEntries{gone2, b, a, "", ""}));
    QCOMPARE(ui.shown.size(), std::size_t(2));
    QCOMPARE(ui.shown[0].text, "Can't find\r\n" + gone + "\r\n Remove it from the menu?");
    QCOMPARE(ui.shown[0].caption, std::string("Config File Gone"));
    QCOMPARE(ui.shown[0].flags, MB_YESNO | MB_ICONHAND);
    QCOMPARE(h.s.ConfigFileName.str(), a); // nothing loaded meanwhile
}

void ConfigCommandsTest::enterDirectoryReportsAVanishedDirectory()
{
    const std::filesystem::path start = std::filesystem::current_path();
    TRecordingUi ui;
    QVERIFY(EnterDirectory(ui, dir_.path().toStdString(), PlotPathGoneText));
    QVERIFY(ui.shown.empty());
    QVERIFY(!EnterDirectory(ui, Path("no-such-dir"), ConfigPathGoneText));
    QCOMPARE(ui.shown.size(), std::size_t(1));
    QCOMPARE(ui.shown[0].text, std::string("Configuration file path no longer exists"));
    QCOMPARE(ui.shown[0].caption, std::string("Drive/Directory Error"));
    QCOMPARE(ui.shown[0].flags, MB_OK | MB_ICONHAND);
    std::filesystem::current_path(start);
}

QTEST_GUILESS_MAIN(ConfigCommandsTest)
#include "tst_save_load.moc"
