/*
 * Saves and loads configurations, asking the user before a file is overwritten or a missing one
 * leaves the menu. The settings' ConfigFileName links the steps: a save sets it from the chosen
 * path before writing, and a load reads the file it names, so it must be set before
 * LoadConfiguration. ConfigChanged is cleared after a successful save or a complete load.
 */
#include "config/SaveLoad.h"

#include "config/FilePath.h"
#include "config/TextFile.h"
#include "config/VarkoIni.h"

#include <system_error>

namespace varko {

namespace fs = std::filesystem;

namespace {

bool OpensForReading(const std::string& name)
{
    TTextFile file;
    file.Bind(name);
    return file.Open() == 0;
}

bool IsExistingFile(const std::string& name)
{
    std::error_code ec;
    // With an error_code the query reports failure instead of throwing; a failed query and a
    // directory both count as no file.
    const fs::file_status status = fs::status(PathFromText(name), ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

} // namespace

std::string OverwriteQuestion(std::string_view configFileName)
{
    return std::string(configFileName) + " exists.\r\n\nOverwrite it?";
}

std::string ConfigGoneQuestion(std::string_view entry)
{
    return "Can't find\r\n" + std::string(entry) + "\r\n Remove it from the menu?";
}

std::string ConfigDirectoryOf(const std::string& path)
{
    return TextFromPath(PathFromText(path).parent_path());
}

bool SetConfigFile(TConfigUi& ui, TSettings& s, const std::string& chosen)
{
    std::error_code ec;
    fs::path full = PathFromText(chosen);
    // A relative name would mean another file once EnterDirectory changes the current directory.
    if (!full.is_absolute()) {
        const fs::path absolute = fs::absolute(full, ec);
        if (!ec)
            full = absolute;
    }
    const std::string name = TextFromPath(full);
    // Refused before anything is stored, so the old name and directory stay together.
    if (name.empty() || name.size() > s.ConfigFileName.MaxLength) {
        ReportIoFailure(ui);
        return false;
    }
    s.ConfigFileName = name;
    s.configFilePath = ConfigDirectoryOf(name);
    return true;
}

std::string ConfigNameDisplay(const TSettings& s)
{
    return TextFromPath(PathFromText(s.ConfigFileName.str()).filename());
}

bool EnterDirectory(TConfigUi& ui, const std::string& directory, const char* failureText)
{
    std::error_code ec;
    if (directory.empty())
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    else
        fs::current_path(PathFromText(directory), ec);
    if (ec) {
        ui.Ask(failureText, DirectoryErrorCaption, MB_OK | MB_ICONHAND);
        return false;
    }
    return true;
}

TSaveStatus SaveConfiguration(TConfigUi& ui, TConfigTarget target, const std::string& chosenPath,
                              const fs::path& iniDirectory)
{
    TSettings& s = target.s;
    if (!SetConfigFile(ui, s, chosenPath))
        return TSaveStatus::Failed;

    const std::string name = s.ConfigFileName.str();
    if (s.OverWriteConfigB && OpensForReading(name)) {
        const int answer = ui.Ask(OverwriteQuestion(name), FileExistsCaption,
                                  MB_YESNO | MB_ICONHAND);
        // Closing the box in any way but Yes counts as no.
        if (answer != IDYES)
            return TSaveStatus::Declined;
    }
    if (!SaveConfigurationFile(ui, name, target))
        return TSaveStatus::Failed;
    // Reached only when the new file is in place, so a failed save does not get its name written
    // here.
    WriteVarkoIni(ui, iniDirectory, s.ConfigFileName.str());
    s.ConfigChanged = false;
    return TSaveStatus::Saved;
}

int AskSaveBeforeLoad(TConfigUi& ui, const TSettings& s)
{
    // With nothing to save no box appears, and the caller gets the same answer as when the user
    // declines to save.
    if (!s.ConfigChanged)
        return IDNO;
    return ui.Ask(UnsavedConfigText, UnsavedConfigCaption, MB_YESNOCANCEL | MB_ICONHAND);
}

TLoadResult LoadConfiguration(TConfigUi& ui, TConfigTarget target, TRecentList* addPreviousTo,
                              const std::string& previousName)
{
    TSettings& s = target.s;
#ifdef _WIN32
    // Names are kept in upper case where the file system ignores case.
    std::string upper = s.ConfigFileName.str();
    // Only ASCII letters change, so the bytes of other UTF-8 characters stay intact.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    s.ConfigFileName = upper;
#endif
    if (s.ConfigFileName.empty()) {
        TLoadResult nothing;
        // Equal states tell the caller that no menu check marks have to move.
        nothing.before = nothing.after = MenuStatesOf(s);
        return nothing;
    }

    const std::string name = s.ConfigFileName.str();
    // The previous name is added from the callback, so a file that fails to open or fails the
    // version test leaves the list alone.
    TLoadResult result = ReadConfiguration(ui, name, target, [&] {
        if (addPreviousTo)
            addPreviousTo->Add(previousName);
    });
    if (result.status == TLoadStatus::Loaded)
        s.ConfigChanged = false;
    return result;
}

void TLastConfiguration::LoadFailed(const std::string& name, const std::string& previous)
{
    // ToRecord must run before failed_ is replaced, so that failures in a row keep the last good
    // name. If A is followed by a failed B, before_ is A; if C then fails with B as previous,
    // ToRecord(B) still gives A.
    before_ = ToRecord(previous);
    failed_ = name;
}

std::string TLastConfiguration::ToRecord(const std::string& current) const
{
    return !failed_.empty() && current == failed_ ? before_ : current;
}

std::optional<TLoadResult> OpenRecentConfiguration(TConfigUi& ui, TConfigTarget target,
                                                   TRecentList& list, int i)
{
    if (i < 1 || i > list.RecentCount())
        return std::nullopt;
    // A copy, because adding to or removing from the list moves its entries.
    const std::string chosen = list.RecentConfigs(i);
    if (!IsExistingFile(chosen)) {
        if (ui.Ask(ConfigGoneQuestion(chosen), ConfigGoneCaption, MB_YESNO | MB_ICONHAND) ==
            IDYES)
            list.Remove(i);
        return std::nullopt;
    }
    // The name being left must be listed before it is replaced below; the load therefore gets no
    // list to add to.
    list.Add(target.s.ConfigFileName.str());
    target.s.ConfigFileName = chosen;
    target.s.ConfigChanged = false;
    return LoadConfiguration(ui, target, nullptr, std::string());
}

} // namespace varko
