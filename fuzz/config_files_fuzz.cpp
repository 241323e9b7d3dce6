// Feeds arbitrary bytes, as VARKO.INI, as the recent list and as a configuration they may
// name, to what Varko does with them: the last configuration is read and loaded as at start,
// every recent item is opened, then the configuration is saved, and VARKO.INI and the recent
// list are written again. Beyond not crashing or overrunning: every load shows at most one
// message, what is written reads back as it was, a saved configuration has its 147 lines and
// saves to the same bytes again, and no file but Varko's own is left in the directory.
//
// The input is the two small files, each ended by a backslash and one other character, then the
// configuration; its last four bytes answer the questions (FuzzedDataProvider).
// The work directory is the current one, so relative names in the files ("a.vkc") reach the
// configuration of the input.

#include "ConfigFuzz.h"
#include "config/SaveLoad.h"
#include "config/VarkoIni.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using namespace varko;
using fuzz::Check;
using fuzz::THolder;
namespace fs = std::filesystem;

// Answers questions from a word of the input and counts every box.
struct TScriptedUi : TConfigUi {
    std::uint32_t answers = 0;
    int shown = 0;
    int Ask(const std::string&, const std::string&, unsigned) override
    {
        const bool yes = answers & 1;
        answers = answers >> 1 | answers << 31;
        ++shown;
        return yes ? IDYES : IDNO;
    }
};

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(out.good(), "input file");
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CheckRecentList(const TRecentList& list)
{
    Check(list.RecentCount() >= 0 && list.RecentCount() <= TRecentList::MaxEntries, "recent count");
    for (int i = 1; i <= TRecentList::MaxEntries; ++i) {
        Check(list.RecentConfigs(i).size() <= 255, "recent entry longer than its text");
        Check(i <= list.RecentCount() || list.RecentConfigs(i).empty(), "entry above the count");
    }
}

// A directory of this process's own, current while the fuzzer runs, removed at its end (the
// path is never destroyed, so it is still there when the removal runs).
const fs::path& WorkDirectory()
{
    static const fs::path* directory = [] {
        const char* base = std::getenv("TMPDIR");
        auto* path = new fs::path(fs::path(base && *base ? base : "/tmp") /
                                  ("varko-fuzz-files-" + std::to_string(::getpid())));
        fs::create_directories(*path / "ini");
        fs::current_path(*path);
        std::atexit([] {
            std::error_code ec;
            fs::current_path("/", ec);
            fs::remove_all(*directory, ec);
        });
        return path;
    }();
    return *directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& work = WorkDirectory();
    const fs::path iniDir = work / "ini";
    FuzzedDataProvider input(data, size);
    TScriptedUi ui;
    ui.answers = input.ConsumeIntegral<std::uint32_t>();
    const std::string ini = input.ConsumeRandomLengthString(8192);
    const std::string recent = input.ConsumeRandomLengthString(16384);
    const std::string configuration = input.ConsumeRemainingBytesAsString();
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path().filename() != "ini")
            fs::remove_all(entry.path());
    WriteBytes(iniDir / VarkoIniName, ini);
    WriteBytes(iniDir / RecentListName, recent);
    WriteBytes(work / "a.vkc", configuration);

    // Start: the last configuration, then the recent items as the menu offers them.
    THolder h;
    h.s.ProgramDir = work.string() + "/";
    if (ReadVarkoIni(ui, iniDir, h.s)) {
        Check(!h.s.ConfigFileName.empty(), "VARKO.INI named nothing but was taken");
        ui.shown = 0;
        LoadConfiguration(ui, h.Target(), nullptr, std::string());
        Check(ui.shown <= 1, "more than one message for the last configuration");
    }
    TRecentList list = LoadRecentList(iniDir);
    CheckRecentList(list);
    for (int i = TRecentList::MaxEntries; i >= 1; --i) {
        ui.shown = 0;
        OpenRecentConfiguration(ui, h.Target(), list, i);
        Check(ui.shown <= 1, "more than one message for a recent item");
        CheckRecentList(list);
    }

    // Save: the configuration, VARKO.INI and the recent list.
    ui.shown = 0;
    h.s.OverWriteConfigB = false;
    const std::string saved = (work / "saved.vkc").string();
    Check(SaveConfiguration(ui, h.Target(), saved, iniDir) == TSaveStatus::Saved, "save");
    Check(ui.shown == 0, "message on a save that succeeded");
    const std::string once = ReadBytes(saved);
    fuzz::CheckWrittenConfiguration(once);
    Check(ReadBytes(iniDir / VarkoIniName) == std::string(LastConfigKey) + saved + "\r\n", "VARKO.INI");
    Check(SaveRecentList(iniDir, list), "recent list written");
    const TRecentList back = LoadRecentList(iniDir);
    Check(back.RecentCount() == list.RecentCount(), "recent count read back");
    for (int i = 1; i <= TRecentList::MaxEntries; ++i)
        Check(back.RecentConfigs(i) == list.RecentConfigs(i), "recent entry read back");

    // What was saved loads whole and saves to the same bytes.
    THolder again;
    again.s.ConfigFileName = saved;
    Check(LoadConfiguration(ui, again.Target(), nullptr, std::string()).status == TLoadStatus::Loaded,
          "saved configuration loads");
    again.s.OverWriteConfigB = false;
    Check(SaveConfiguration(ui, again.Target(), saved, iniDir) == TSaveStatus::Saved, "save again");
    THolder third;
    third.s.ConfigFileName = saved;
    LoadConfiguration(ui, third.Target(), nullptr, std::string());
    const std::string twice = ReadBytes(saved);
    third.s.OverWriteConfigB = false;
    Check(SaveConfiguration(ui, third.Target(), saved, iniDir) == TSaveStatus::Saved, "save a third time");
    Check(ReadBytes(saved) == twice, "saved configuration is not stable");
    Check(ui.shown == 0, "message while saving and loading what was saved");

    // Nothing of the saves is left behind.
    Check(NamesIn(work) == std::vector<std::string>({"a.vkc", "ini", "saved.vkc"}), "files left in the directory");
    Check(NamesIn(iniDir) == std::vector<std::string>({RecentListName, VarkoIniName}), "files left beside VARKO.INI");
    return 0;
}
