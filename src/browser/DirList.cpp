/*
 * Lists directories for the browser and turns list entries back into paths. DlgDirList splits its
 * text into a directory and a mask, ReadDirectory (one version per platform) gathers the rows that
 * pass the TFileMask and then moves the process's current directory there, and the sorted texts go
 * back to the caller; DlgDirSelect makes the next text to list from a chosen row. The state they
 * share is that current directory: relative paths and FullPathOf resolve against it, so an entry
 * has its meaning only until the next change of directory.
 */
#include "browser/DirList.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef DlgDirList // the system's own, which this file replaces
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varko {

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Goes through char8_t because a Windows path built from plain char is read in the system's code
// page, which would garble UTF-8 names outside ASCII.
std::filesystem::path PathOf(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string TextOf(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
#else
constexpr char Separator = '/';
bool IsSeparator(char c) { return c == '/'; }

std::filesystem::path PathOf(std::string_view text) { return std::filesystem::path(text); }
#endif

// The default plot-file path is written the Windows way ("\*.*", the root of the current
// drive). A path that starts with a backslash and has no slash can only mean that,
// so its backslashes are taken as separators; anywhere else a backslash is part of a name.
std::string HostPathMask(std::string_view pathMask)
{
    std::string text(pathMask);
#ifndef _WIN32
    if (!text.empty() && text.front() == '\\' && text.find('/') == std::string::npos)
        std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return text;
}

// Index where the file part of a path and mask starts.
std::size_t FilePartStart(std::string_view pathMask)
{
    for (std::size_t i = pathMask.size(); i > 0; --i) {
        if (IsSeparator(pathMask[i - 1]))
            return i;
    }
#ifdef _WIN32
    if (pathMask.size() >= 2 && pathMask[1] == ':')
        return 2; // "c:name" names the current directory of drive C
#endif
    return 0;
}

const std::string AllFiles = "*.*";
const std::string Here = ".";

bool HasWildcards(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool IsDirectory(const std::string& path)
{
    // The error_code overload makes a missing or unreadable path count as "not a directory"
    // instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(PathOf(path), error);
}

std::size_t NextCharacter(std::string_view text, std::size_t at)
{
    // Steps over one byte, then over UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte
    // letter counts as one character. The first step is not checked against the end; Glob calls
    // this only with a position inside the text.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

// '*' and '?' over UTF-8 text, '?' taking one whole character. Backtracks only to the last
// star, so the work stays linear in practice and never explodes on many stars.
bool Glob(std::string_view pattern, std::string_view text)
{
    std::size_t p = 0, t = 0;
    std::size_t starPattern = std::string_view::npos, starText = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, so a star in the pattern stays a wildcard even
        // where the name holds a '*' itself. The star first stands for nothing; the two saved
        // positions are where a later mismatch resumes.
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t = NextCharacter(text, t);
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starPattern != std::string_view::npos) {
            // A mismatch after a star lets that star take one more character and retries the
            // pattern behind it. With "*.plt" against "a.b.plt" the star takes "", "a", "a." and
            // at last "a.b".
            p = starPattern;
            starText = NextCharacter(text, starText);
            t = starText;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which can stand for
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// One row of a listing with its sort key computed once.
struct Row {
    std::string key;
    std::string text;
};

void AddRow(std::vector<Row>& rows, std::string text)
{
    // Must come before the move on the next line, which leaves `text` without a known value.
    std::string key = FoldCase(text);
    rows.push_back({std::move(key), std::move(text)});
}

// The order of a sorted list box: case-insensitive, then exact.
void SortRows(std::vector<Row>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int folded = a.key.compare(b.key);
        // The exact text decides between equal keys, so "A.plt" and "a.plt" have a fixed order,
        // capitals first, whatever order the directory returned them in.
        return folded != 0 ? folded < 0 : a.text < b.text;
    });
}

struct Wanted {
    bool files;
    bool directories;
    bool roots;
    bool hidden;
};

// Files are left out only when the exclusive bit is set without the archive bit.
// ListDrivesAndDirectories (49168) therefore gives directories and roots without files, and
// ListFiles (32) gives files alone.
Wanted WantedBy(unsigned attributes)
{
    return {
        !(attributes & DirListExclusive) || (attributes & DirListArchive) != 0,
        (attributes & DirListDirectories) != 0,
        (attributes & DirListDrives) != 0,
        (attributes & DirListHidden) != 0,
    };
}

std::string Bracketed(std::string_view name)
{
    std::string text;
    text.reserve(name.size() + 2);
    text += '[';
    text += name;
    text += ']';
    return text;
}

void AddEntry(std::vector<Row>& rows, const TFileMask& mask, const Wanted& wanted,
              std::string_view name, bool isDirectory)
{
    // The mask sees the bare name; the brackets are added afterwards and become part of the sort
    // key.
    if (isDirectory) {
        if (wanted.directories && mask.Matches(name))
            AddRow(rows, Bracketed(name));
        return;
    }
    if (!wanted.files)
        return;
    // The folded name serves both the match and the sort, so it is computed once per file.
    std::string key = FoldCase(name);
    if (mask.MatchesFolded(key))
        rows.push_back({std::move(key), std::string(name)});
}

#ifndef _WIN32

// One readdir pass over the directory, then the current directory moves to it through the
// same descriptor, so what is listed is what becomes current.
bool ReadDirectory(const std::string& target, const TFileMask& mask, unsigned attributes,
                   std::vector<Row>& rows, std::string& display)
{
    const Wanted wanted = WantedBy(attributes);
    // O_DIRECTORY makes the open fail on anything that is not a directory, and O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success the stream owns fd and closedir closes it; on failure fd is still ours, which is
    // why only that branch closes it by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    struct Closer {
        DIR* dir;
        ~Closer() { ::closedir(dir); } // also closes fd
    } closer{dir};

    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                return false;
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.') {
            if (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))
                continue; // the parent entry is made below, "." never shown
            if (!wanted.hidden)
                continue;
        }
        bool isDirectory = false;
        switch (entry->d_type) {
        case DT_REG:
            break;
        case DT_DIR:
            isDirectory = true;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            // Only links and file systems without a type in the entry cost a stat.
            struct stat info;
            // Looked up relative to fd because the current directory has not moved yet. Flag 0
            // follows links, so a link to a directory is listed as a directory.
            if (::fstatat(fd, name, &info, 0) != 0)
                continue; // a dangling link
            if (S_ISDIR(info.st_mode))
                isDirectory = true;
            else if (!S_ISREG(info.st_mode))
                continue;
            break;
        }
        default:
            continue; // devices, pipes and sockets are not plot files
        }
        AddEntry(rows, mask, wanted, name, isDirectory);
    }

    if (wanted.directories) {
        struct stat self, root;
        // The root is recognised by device and inode, not by its text, so "/plots/.." counts as
        // well. If either stat fails, "[..]" is shown.
        const bool isRoot = ::fstat(fd, &self) == 0 && ::stat("/", &root) == 0 &&
                            root.st_dev == self.st_dev && root.st_ino == self.st_ino;
        if (!isRoot)
            AddRow(rows, "[..]");
    }
    if (wanted.roots)
        AddRow(rows, "[/]");

    // Done after the whole directory has been read, so a failed read leaves the current directory
    // where it was.
    if (::fchdir(fd) != 0)
        return false;
    // A removed directory still opens and reads as empty, but only while it is the current
    // one (no path leads to it), and it has no path to show: it fails here, and the current
    // directory is still that same one.
    display = CurrentDirectoryText();
    return !display.empty();
}

#else

bool ReadDirectory(const std::string& target, const TFileMask& mask, unsigned attributes,
                   std::vector<Row>& rows, std::string& display)
{
    namespace fs = std::filesystem;
    const Wanted wanted = WantedBy(attributes);
    std::error_code error;
    // The resolved absolute path is needed twice below: to tell a drive's root, which gets no
    // "[..]", and to change to the directory that was read.
    const fs::path directory = fs::canonical(PathOf(target), error);
    if (error)
        return false;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = TextOf(it->path().filename());
        if (name.empty() || (name[0] == '.' && !wanted.hidden))
            continue;
        // A separate error code, because the loop condition tests `error`: one entry whose type
        // cannot be read is skipped and does not end the listing.
        std::error_code typeError;
        if (it->is_directory(typeError))
            AddEntry(rows, mask, wanted, name, true);
        else if (it->is_regular_file(typeError))
            AddEntry(rows, mask, wanted, name, false);
    }
    // An error while stepping also ends the loop, so the rows may be incomplete and the listing is
    // given up.
    if (error)
        return false;
    if (wanted.directories && directory.has_relative_path())
        AddRow(rows, "[..]");
    if (wanted.roots) {
        // Bit 0 stands for drive A, so bit 2 adds "[-c-]".
        const DWORD drives = ::GetLogicalDrives();
        for (int i = 0; i < 26; ++i) {
            if (drives & (DWORD(1) << i))
                AddRow(rows, std::string("[-") + char('a' + i) + "-]");
        }
    }
    fs::current_path(directory, error);
    if (error)
        return false;
    display = CurrentDirectoryText();
    return true;
}

#endif

} // namespace

// Lowers ASCII letters in place, but the first byte from 0x80 up drops that copy and folds the
// whole text through QString. The result can differ in byte length from the input, so positions in
// one must not be used in the other.
std::string FoldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const QByteArray unicode =
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                    .toCaseFolded()
                    .toUtf8();
            return std::string(unicode.constData(), static_cast<std::size_t>(unicode.size()));
        }
        if (byte >= 'A' && byte <= 'Z')
            c = static_cast<char>(byte + ('a' - 'A'));
    }
    return folded;
}

// Folds the mask once, so that one object can test a whole directory by plain byte comparison.
TFileMask::TFileMask(std::string_view mask) : pattern_(FoldCase(mask.empty() ? AllFiles : mask))
{
    // "plot.*" gets the alternative "plot", and "*.*" gets "*", which matches names without a dot
    // too. "*." gets "*" with the no-dot condition, so it takes "readme" and refuses "a.plt".
    if (pattern_.ends_with(".*")) {
        alternative_ = pattern_.substr(0, pattern_.size() - 2);
        hasAlternative_ = true;
    } else if (pattern_.ends_with('.')) {
        alternative_ = pattern_.substr(0, pattern_.size() - 1);
        hasAlternative_ = true;
        alternativeWantsNoDot_ = true;
    }
}

bool TFileMask::Matches(std::string_view name) const
{
    return MatchesFolded(FoldCase(name));
}

bool TFileMask::MatchesFolded(std::string_view foldedName) const
{
    if (Glob(pattern_, foldedName))
        return true;
    if (!hasAlternative_)
        return false;
    // The no-dot condition limits the alternative only; a match of the full pattern has already
    // returned.
    if (alternativeWantsNoDot_ && foldedName.find('.') != std::string_view::npos)
        return false;
    return Glob(alternative_, foldedName);
}

bool MaskMatches(std::string_view mask, std::string_view name)
{
    return TFileMask(mask).Matches(name);
}

// Works on local copies throughout, so each early return leaves the caller's strings and entries
// as they were.
bool DlgDirList(std::string& pathMask, unsigned attributes, std::vector<std::string>& entries,
                std::string& pathDisplay, bool enterPlainDirectory)
{
    const std::string text = HostPathMask(pathMask);
    const std::size_t fileStart = FilePartStart(text);
    std::string directory = text.substr(0, fileStart);
    std::string file = text.substr(fileStart);
    // A plain name of a directory (the path display's text, "..") is entered, as a
    // directory part would be.
    if (enterPlainDirectory && !file.empty() && !HasWildcards(file) && IsDirectory(directory + file)) {
        // With a subdirectory "plots", the text "plots" becomes the directory part and the emptied
        // mask turns into "*.*" below.
        directory += file;
        file.clear();
    }
    if (file.empty())
        file = AllFiles;
    // An empty directory part means the current directory, which has to be named "." because
    // opening an empty path fails.
    const std::string& target = directory.empty() ? Here : directory;

    std::vector<Row> rows;
    std::string display;
    if (!ReadDirectory(target, TFileMask(file), attributes, rows, display))
        return false;
    SortRows(rows);

    std::vector<std::string> listed;
    listed.reserve(rows.size());
    for (Row& row : rows)
        listed.push_back(std::move(row.text));
    // Handed over only now, by moves that cannot throw, so the three results change together.
    entries = std::move(listed);
    pathDisplay = std::move(display);
    pathMask = std::move(file);
    return true;
}

std::string DlgDirSelect(std::string_view entry)
{
    // Fewer than three characters cannot hold a name between brackets, so "[]" comes back as it
    // is.
    if (entry.size() < 3 || entry.front() != '[' || entry.back() != ']')
        return std::string(entry);
    const std::string_view inner = entry.substr(1, entry.size() - 2);
#ifdef _WIN32
    if (inner.size() == 3 && inner[0] == '-' && inner[2] == '-')
        return std::string(1, inner[1]) + ":\\";
#else
    if (inner == "/")
        return "/";
#endif
    // The trailing separator makes FilePartStart put the whole text in the directory part:
    // "[plots]" gives "plots/", which DlgDirList lists with "*.*".
    return std::string(inner) + Separator;
}

std::string CurrentDirectoryText()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return {};
#ifdef _WIN32
    return TextOf(current);
#else
    return current.string();
#endif
}

bool ChangeCurrentDirectory(std::string_view path)
{
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::current_path(PathOf(HostPathMask(path)), error);
    return !error;
}

std::string JoinPath(std::string_view directory, std::string_view name)
{
    if (directory.empty() || PathOf(name).is_absolute())
        return std::string(name);
    std::string path(directory);
    // Avoids a doubled separator: "/" and "a.plt" give "/a.plt", "/plots" and "a.plt" give
    // "/plots/a.plt".
    if (!IsSeparator(path.back()))
        path += Separator;
    path += name;
    return path;
}

// "plots/a.plt" gives "a.plt", and a path that ends in a separator gives an empty name.
std::string NameOf(std::string_view path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1]))
            return std::string(path.substr(i));
    return std::string(path);
}

// Reads the current directory at the time of the call, so it must run before another listing moves
// it. If that directory cannot be read, the entry comes back unchanged.
std::string FullPathOf(std::string_view entry)
{
    return JoinPath(CurrentDirectoryText(), entry);
}

std::string WithExtension(const std::string& path, std::string_view extension)
{
    std::string exact = path + std::string(extension);
#ifndef _WIN32
    struct stat info;
    // An existing file with the exact spelling wins without a search of the directory.
    if (extension.empty() || ::stat(exact.c_str(), &info) == 0)
        return exact;
    const std::size_t nameStart = FilePartStart(path);
    const std::string directory = path.substr(0, nameStart);
    const std::string_view name = std::string_view(path).substr(nameStart);
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return exact;
    const std::string foldedExtension = FoldCase(extension);
    std::vector<Row> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        // The equal length is checked first and keeps both substr calls in range. The name must
        // match exactly and only the extension is folded: "plot" with ".plt" finds "plot.PLT" but
        // not "Plot.plt".
        if (candidate.size() != exact.size() - nameStart || candidate.substr(0, name.size()) != name ||
            FoldCase(candidate.substr(name.size())) != foldedExtension)
            continue;
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            AddRow(found, std::string(candidate));
    }
    ::closedir(dir);
    if (!found.empty()) {
        SortRows(found);
        return directory + found.front().text;
    }
#endif
    return exact;
}

} // namespace varko
