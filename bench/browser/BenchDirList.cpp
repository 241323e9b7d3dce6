// Times the refill of the matching-files list for one keystroke of the mask in a directory
// of 100,000 files, and in the same run the least a listing can cost: one readdir pass,
// a case-folded match and one sort. Usage: bench_dir_list [directory]
// (default /tmp/varko-bench-100k; made on the first run and reused after).

#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "browser/BrowserLists.h"
#include "browser/DirList.h"
#include "platform/Controls.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int FileCount = 100000;
constexpr int Runs = 15;
// FileName takes these in turn by i % 4, so two of every four names match the mask in either case:
// 50,000 of the 100,000.
const char* const Extensions[] = {".PLT", ".plt", ".Hpg", ".txt"};

// The number alone makes each name unique and the extension follows from it: 5 gives
// "Plot000005.plt", since 5 % 4 is 1.
std::string FileName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Plot%06d%s", i, Extensions[i % 4]);
    return name;
}

// Returns -1 for a directory that cannot be opened, which never equals FileCount, so main then
// goes on to make the files.
int CountRegularFiles(const std::string& directory)
{
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir))
        count += entry->d_type == DT_REG;
    ::closedir(dir);
    return count;
}

bool MakeFiles(const std::string& directory)
{
    std::error_code error;
    // Everything the directory held is deleted first, so that leftovers cannot push the count past
    // FileCount.
    std::filesystem::remove_all(directory, error);
    std::filesystem::create_directories(directory, error);
    if (error)
        return false;
    for (int i = 0; i < FileCount; ++i) {
        const std::string path = directory + "/" + FileName(i);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// The bare listing: what any refill has to do at least.
bool BareGlob(const char* p, const char* t)
{
    // star is the pattern position just after the last '*', resume the text position where its
    // current attempt began. On a mismatch the '*' swallows one more character and the match
    // restarts there: "*.plt" on "a.b.plt" fails at 'a', at ".b" and at 'b', then matches from the
    // second dot.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*t) {
        if (*p == '*') {
            star = ++p;
            resume = t;
        } else if (*p == '?' || *p == *t) {
            ++p;
            ++t;
        } else if (star) {
            p = star;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up; stars left over match nothing, any other pattern character left means
    // no match.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

struct BareRow {
    std::string key;
    std::string name;
};

// The mask must come already in lower case, because only the names are folded here, and only their
// ASCII letters.
std::size_t BareListing(const std::string& directory, const std::string& foldedMask)
{
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return 0;
    std::vector<BareRow> rows;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_REG || entry->d_name[0] == '.')
            continue;
        std::string key = entry->d_name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        // The name is copied into the row because the next readdir may overwrite the entry.
        if (BareGlob(foldedMask.c_str(), key.c_str()))
            rows.push_back({std::move(key), entry->d_name});
    }
    ::closedir(dir);
    std::sort(rows.begin(), rows.end(), [](const BareRow& a, const BareRow& b) {
        const int folded = a.key.compare(b.key);
        // Names that differ only in case have equal keys; the original spelling decides, so the
        // order does not depend on readdir's.
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (BareRow& row : rows)
        names.push_back(std::move(row.name));
    return names.size();
}

// Needs at least one value. It sorts its own copy and takes the middle one: with 15 runs, index 7,
// the eighth smallest.
double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the two alternately, so that a busy machine slows both alike.
template <typename First, typename Second>
std::pair<double, double> MedianMilliseconds(First first, Second second)
{
    first(); // warm the directory cache
    second();
    std::vector<double> firstTimes, secondTimes;
    const auto time = [](auto& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(end - start).count();
    };
    for (int i = 0; i < Runs; ++i) {
        firstTimes.push_back(time(first));
        secondTimes.push_back(time(second));
    }
    return {Median(firstTimes), Median(secondTimes)};
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform when constructed; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string directory = argc > 1 ? argv[1] : "/tmp/varko-bench-100k";
    // Only the number of regular files is checked, not their names; any other count has the
    // directory emptied and filled again.
    if (CountRegularFiles(directory) != FileCount) {
        std::printf("making %d files in %s\n", FileCount, directory.c_str());
        if (!MakeFiles(directory)) {
            std::fprintf(stderr, "cannot make the files in %s\n", directory.c_str());
            return 1;
        }
    }
    // BareListing(".") and the mask without a directory both depend on this being the current
    // directory.
    if (::chdir(directory.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", directory.c_str());
        return 1;
    }

    // The keystroke that completes "*.PLT": half of the files match. The refill is what the
    // main window does for it: the mask edit's change notification lists the directory into
    // the matching list and rewrites its caption.
    QApplication app(argc, argv);
    varko::TShellWindow window;
    if (!window.Browser().ListDirectories(directory)) {
        std::fprintf(stderr, "cannot list %s\n", directory.c_str());
        return 1;
    }
    const std::string mask = "*.PLT";
    bool upper = false;
    std::size_t bareCount = 0;
    const auto [refill, bare] = MedianMilliseconds(
        [&] {
            upper = !upper; // every keystroke changes the text
            window.MaskEdit->SetText(upper ? "*.PLT" : "*.plt");
        },
        [&] { bareCount = BareListing(".", "*.plt"); });
    const std::size_t refilled = static_cast<std::size_t>(window.Matching->GetCount());

    std::size_t listed = 0;
    // The bare listing runs here again only to keep the same alternation; the printed ratio uses
    // the first pair of medians.
    const auto [listing, bareAgain] = MedianMilliseconds(
        [&] {
            // A fresh copy for every run, so that each call starts from the same mask.
            std::string pathMask = mask;
            std::vector<std::string> entries;
            std::string path;
            varko::DlgDirList(pathMask, varko::ListFiles, entries, path);
            listed = entries.size();
        },
        [&] { BareListing(".", "*.plt"); });

    std::printf("directory: %s (%d files), mask %s, median of %d runs\n", directory.c_str(),
                FileCount, mask.c_str(), Runs);
    std::printf("refill of the matching list: %8.2f ms (%zu entries, %s)\n", refill, refilled,
                window.MatchingLabel->text().toUtf8().constData());
    std::printf("  of which the listing:      %8.2f ms (%zu entries)\n", listing, listed);
    std::printf("bare readdir+fold+sort:      %8.2f ms (%zu entries)\n", bare, bareCount);
    std::printf("ratio refill / bare: %.2f (target at most 1.50)\n", refill / bare);
    // The times compare only if all three found the same number of files, so a difference fails
    // the run; missing the 1.50 target does not.
    return refilled == bareCount && listed == bareCount ? 0 : 1;
}
