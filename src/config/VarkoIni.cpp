#include "config/VarkoIni.h"

#include "config/ConfigFile.h"
#include "config/FilePath.h"
#include "config/TextFile.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace varko {

namespace fs = std::filesystem;

namespace {

// Paths in these files are never cut at the 255 characters of a configuration line: a cut
// path would name another file.
constexpr std::size_t PathLineLength = 4096;
// VARKO.INI has one line, the recent list six: reading stops after as many longest lines.
constexpr std::uint64_t IniReadBytes = 6 * (PathLineLength + 2);
constexpr const char* RecentCountKey = "RecentCount|";

} // namespace

fs::path HomeDirectory()
{
#ifndef _WIN32
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
#endif
    return fs::current_path();
}

std::string DefaultConfigDirectory(const TSettings& s)
{
#ifdef _WIN32
    return s.ProgramDir.str();
#else
    (void)s;
    return TextFromPath(ConfigDirectory() / "");
#endif
}

std::string DefaultConfigFile(const TSettings& s)
{
    return DefaultConfigDirectory(s) + DefaultConfigName;
}

fs::path ConfigDirectory()
{
#ifdef _WIN32
    if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData && *appData)
        return fs::path(appData) / "Varko";
    return fs::current_path() / "Varko";
#else
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        const fs::path base(xdg);
        if (base.is_absolute())
            return base / "varko";
    }
    return HomeDirectory() / ".config" / "varko";
#endif
}

fs::path StateDirectory()
{
#ifdef _WIN32
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local && *local)
        return fs::path(local) / "Varko";
    return ConfigDirectory();
#else
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
        const fs::path base(xdg);
        if (base.is_absolute())
            return base / "varko";
    }
    return HomeDirectory() / ".local" / "state" / "varko";
#endif
}

fs::path VarkoIniPath(const fs::path& directory)
{
    return directory / VarkoIniName;
}

fs::path RecentListPath(const fs::path& directory)
{
    return directory / RecentListName;
}

bool ReadVarkoIni(TConfigUi& ui, const fs::path& directory, TSettings& s)
{
    TTextFile file;
    file.Bind(TextFromPath(VarkoIniPath(directory)));
    file.LimitReading(IniReadBytes);
    std::string name;
    bool found = false;
    if (file.Open() == 0) {
        std::string line;
        if (file.ReadLine(line, PathLineLength, true) != 0) {
            ReportIoFailure(ui);
        } else {
            name = ValueAfterKey(line);
            // An empty name, or one too long to keep whole, names no configuration.
            found = !name.empty() && name.size() <= s.ConfigFileName.MaxLength;
        }
        file.Close();
    }
    if (found) {
        s.ConfigFileName = name;
        return true;
    }
    s.ConfigFileName = DefaultConfigFile(s);
    return false;
}

bool WriteVarkoIni(TConfigUi& ui, const fs::path& directory, std::string_view lastConfig)
{
    std::error_code ec;
    fs::create_directories(directory, ec); // a failure shows up as the create's failure

    // A complete new file takes the old one's place, so a kill never leaves it damaged. The
    // first step that fails says so once; the steps after it could only fail with it.
    TTextFile file;
    file.Bind(TextFromPath(VarkoIniPath(directory)));
    int status = file.CreateReplacement(LastConfigKey);
    if (status == 0)
        status = file.Write(LastConfigKey + std::string(lastConfig), true);
    if (status == 0)
        status = file.Commit();
    if (status != 0)
        ReportIoFailure(ui);
    return status == 0;
}

TRecentList LoadRecentList(const fs::path& directory)
{
    TRecentList list;
    TTextFile file;
    file.Bind(TextFromPath(RecentListPath(directory)));
    file.LimitReading(IniReadBytes);
    if (file.Open() != 0)
        return list;
    std::string line;
    if (file.ReadLine(line, PathLineLength, true) != 0)
        return list;
    const int count = ParseInteger(ValueAfterKey(line));
    std::array<std::string, TRecentList::MaxEntries> entries;
    for (std::string& entry : entries) {
        if (file.ReadLine(line, PathLineLength, true) != 0)
            return list;
        entry = ValueAfterKey(line);
    }
    list.Assign(count, entries);
    return list;
}

bool SaveRecentList(const fs::path& directory, const TRecentList& list)
{
    std::error_code ec;
    fs::create_directories(directory, ec);

    TTextFile file;
    file.Bind(TextFromPath(RecentListPath(directory)));
    if (file.CreateReplacement(RecentCountKey) != 0)
        return false;
    bool ok = file.Write(RecentCountKey + std::to_string(list.RecentCount()), true) == 0;
    for (int i = 1; ok && i <= TRecentList::MaxEntries; ++i)
        ok = file.Write("Recent" + std::to_string(i) + "|" + list.RecentConfigs(i), true) == 0;
    return ok && file.Commit() == 0; // a replacement not committed is dropped
}

} // namespace varko
