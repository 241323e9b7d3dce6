#include "config/TextFile.h"

#include "config/FilePath.h"
#include "core/FixedText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varko {

namespace fs = std::filesystem;

namespace {

// Write buffer of an open file. Small, as the old text-file buffers were, so that a disk
// that fills up is noticed while the lines are written and not only at the close.
constexpr std::size_t WriteBufferSize = 512;

int LastError()
{
    return errno != 0 ? errno : EIO;
}

#ifdef _WIN32

int OpenFile(const std::string& name, int flags, const wchar_t* mode, std::FILE*& file)
{
    int fd = -1;
    if (_wsopen_s(&fd, PathFromText(name).c_str(), flags | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0)
        return LastError();
    file = _wfdopen(fd, mode);
    if (!file) {
        const int error = LastError();
        _close(fd);
        return error;
    }
    return 0;
}

int OpenForReading(const std::string& name, std::FILE*& file)
{
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromText(name), ec);
    if (ec)
        return ec.value() != 0 ? ec.value() : ENOENT;
    if (fs::is_directory(status))
        return EISDIR;
    if (!fs::is_regular_file(status))
        return EINVAL;
    return OpenFile(name, _O_RDONLY, L"rb", file);
}

int SyncToDevice(std::FILE* file)
{
    return _commit(_fileno(file)) == 0 ? 0 : LastError();
}

#else

// Opens without ever waiting (a pipe with nobody at its other end would wait for ever), then
// lets the file block as files do.
int OpenFile(const std::string& name, int flags, const char* mode, std::FILE*& file)
{
    const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return LastError();
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    file = ::fdopen(fd, mode);
    if (!file) {
        const int error = LastError();
        ::close(fd);
        return error;
    }
    return 0;
}

// Only a regular file is read: it is looked at before it is opened (a device is never
// opened), and again once open.
int OpenForReading(const std::string& name, std::FILE*& file)
{
    struct stat info;
    if (::stat(name.c_str(), &info) != 0)
        return LastError();
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    if (const int status = OpenFile(name, O_RDONLY, "rb", file); status != 0)
        return status;
    const bool known = ::fstat(::fileno(file), &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        const int error = !known ? LastError() : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        std::fclose(file);
        file = nullptr;
        return error;
    }
    return 0;
}

int SyncToDevice(std::FILE* file)
{
    if (::fsync(fileno(file)) == 0)
        return 0;
    // Devices and pipes cannot be synced; that is no failure of the data written.
    return (errno == EINVAL || errno == EROFS || errno == ENOTSUP) ? 0 : LastError();
}

#endif

// Whether the open file begins as a replacement does: empty, or with its signature.
bool BeginsAsReplacement(std::FILE* file, std::string_view signature)
{
    std::string start(signature.size(), '\0');
    const std::size_t got = std::fread(start.data(), 1, start.size(), file);
    return std::ferror(file) == 0 && signature.substr(0, got) == std::string_view(start).substr(0, got);
}

// ---- The temporary files of replacements
//
// Each replacement has a temporary name of its own, ".NAME.<process>-<random>.tmp" beside the
// file NAME it replaces, so that two writers of one file (two instances saving the same
// configuration) never meet there. While its writer lives the file is locked (on Windows: held
// open without delete sharing). A file of such a name that nobody holds and that begins as a
// replacement does was left by a writer that died, and the next replacement of NAME removes
// it; so does the one name ".NAME.tmp" that earlier versions used for every save.

std::string TemporaryNameFor(const fs::path& target)
{
    static std::atomic<unsigned> sequence{std::random_device{}()};
    char unique[32];
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = int(::getpid());
#endif
    std::snprintf(unique, sizeof unique, "%d-%08x", process, sequence.fetch_add(0x9E3779B9u));
    std::string name = ".";
    name += TextFromPath(target.filename());
    name += ".";
    name += unique;
    name += ".tmp";
    return TextFromPath(target.parent_path() / PathFromText(name));
}

bool IsTemporaryNameOf(const std::string& targetName, const std::string& candidate)
{
    const std::string prefix = "." + targetName;
    if (candidate == prefix + ".tmp")
        return true;
    if (candidate.size() < prefix.size() + 6 || candidate.compare(0, prefix.size() + 1, prefix + ".") != 0 ||
        candidate.compare(candidate.size() - 4, 4, ".tmp") != 0)
        return false;
    const std::string unique = candidate.substr(prefix.size() + 1, candidate.size() - prefix.size() - 5);
    const std::size_t dash = unique.find('-');
    return dash != std::string::npos && dash > 0 && unique.find_first_not_of("0123456789") == dash &&
           unique.size() > dash + 1 && unique.find_first_not_of("0123456789abcdef", dash + 1) == std::string::npos;
}

#ifdef _WIN32

// The writer holds its file open without delete sharing: the removal fails while it lives.
bool RemoveIfLeftover(const fs::path& path, std::string_view signature)
{
    std::FILE* file = nullptr;
    if (OpenForReading(TextFromPath(path), file) != 0)
        return false;
    const bool leftover = BeginsAsReplacement(file, signature);
    std::fclose(file);
    std::error_code ec;
    return leftover && fs::remove(path, ec);
}

int HoldTemporary(std::FILE*)
{
    return 0;
}

#else

// Holds an open temporary file for its writer. A lock held by another means that a cleaner has
// it in hand (EWOULDBLOCK): the writer takes another name.
int HoldTemporary(std::FILE* file)
{
    return ::flock(::fileno(file), LOCK_EX | LOCK_NB) == 0 ? 0 : LastError();
}

// Removes the temporary file at `path` when nobody holds it and it begins as a replacement
// does; the lock taken here keeps every writer away until it is gone.
bool RemoveIfLeftover(const fs::path& path, std::string_view signature)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return false;
    }
    struct stat held {}, named {};
    bool removed = false;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        BeginsAsReplacement(file, signature) && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        removed = ::unlink(path.c_str()) == 0;
    std::fclose(file); // and with it the lock
    return removed;
}

#endif

void RemoveLeftovers(const fs::path& target, std::string_view signature)
{
    const std::string targetName = TextFromPath(target.filename());
    const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator entry(directory, ec), end; !ec && entry != end; entry.increment(ec))
        if (IsTemporaryNameOf(targetName, TextFromPath(entry->path().filename())))
            RemoveIfLeftover(entry->path(), signature);
}

// Creates and holds a temporary file of a new name of its own beside `target`.
int CreateTemporary(const fs::path& target, std::string& name, std::FILE*& file)
{
#ifdef _WIN32
    const int flags = _O_WRONLY | _O_CREAT | _O_EXCL;
    const wchar_t* mode = L"wb";
#else
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    const char* mode = "wb";
#endif
    int status = EEXIST;
    for (int attempt = 0; attempt < 16 && (status == EEXIST || status == EWOULDBLOCK); ++attempt) {
        name = TemporaryNameFor(target);
        status = OpenFile(name, flags, mode, file);
        if (status != 0)
            continue;
        status = HoldTemporary(file);
#ifndef _WIN32
        // A cleaner may have taken the name away before the lock: the name must still be this file.
        struct stat held {}, named {};
        if (status == 0 && (::fstat(::fileno(file), &held) != 0 || ::lstat(name.c_str(), &named) != 0 ||
                            held.st_ino != named.st_ino || held.st_dev != named.st_dev))
            status = EWOULDBLOCK;
#endif
        if (status != 0) {
            std::fclose(file);
            file = nullptr;
        }
    }
    return status;
}

} // namespace

bool& TTextFile::AnonymousFilesAllowed()
{
    static bool allowed = true;
    return allowed;
}

void ReportIoFailure(TConfigUi& ui)
{
    ui.Ask(IoFailureText, ErrorCaption, MB_OK | MB_ICONHAND);
}

TTextFile::~TTextFile()
{
    Drop();
}

void TTextFile::Drop()
{
    // A temporary file that did not take the old one's place goes; elsewhere than on Windows
    // while it is still held, so that no cleaner's removal and this one meet.
    std::error_code ec;
    const bool removeTemporary = replacing_ && named_;
#ifndef _WIN32
    if (removeTemporary)
        fs::remove(PathFromText(temporary_), ec);
#endif
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    mode_ = Mode::Closed;
#ifdef _WIN32
    if (removeTemporary)
        fs::remove(PathFromText(temporary_), ec);
#endif
    replacing_ = false;
    named_ = false;
}

void TTextFile::Bind(std::string name)
{
    Drop();
    name_ = std::move(name);
}

int TTextFile::OpenWith(const char* mode, Mode as)
{
    Drop();
    if (name_.empty())
        return ENOENT;
    errno = 0;
    int status = 0;
    const std::string_view how(mode);
#ifdef _WIN32
    if (as == Mode::Read)
        status = OpenForReading(name_, file_);
    else
        status = OpenFile(name_, how == "wb" ? _O_WRONLY | _O_CREAT | _O_TRUNC : _O_RDWR,
                          how == "wb" ? L"wb" : L"r+b", file_);
#else
    if (as == Mode::Read)
        status = OpenForReading(name_, file_);
    else
        status = OpenFile(name_, how == "wb" ? O_WRONLY | O_CREAT | O_TRUNC : O_RDWR, mode, file_);
#endif
    if (status != 0) {
        file_ = nullptr;
        return status;
    }
    if (as == Mode::Write)
        std::setvbuf(file_, nullptr, _IOFBF, WriteBufferSize);
    mode_ = as;
    position_ = 0;
    return 0;
}

int TTextFile::Create()
{
    return OpenWith("wb", Mode::Write);
}

int TTextFile::Append()
{
    // Opening for update fails for a missing file, as appending to a file that does not
    // exist must.
    if (int status = OpenWith("r+b", Mode::Write); status != 0)
        return status;
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        int status = LastError();
        Close();
        return status;
    }
    return 0;
}

int TTextFile::Open()
{
    return OpenWith("rb", Mode::Read);
}

int TTextFile::Close()
{
    if (!file_)
        return EBADF;
    if (replacing_) {
        Drop(); // not committed: the old file stays as it was
        return 0;
    }
    errno = 0;
    const int result = std::fclose(file_);
    file_ = nullptr;
    mode_ = Mode::Closed;
    return result == 0 ? 0 : LastError();
}

int TTextFile::CreateReplacement(std::string_view signature)
{
    Drop();
    if (name_.empty())
        return ENOENT;
    std::error_code ec;
    std::string target = name_;
    if (fs::is_symlink(PathFromText(name_), ec)) {
        const fs::path real = fs::canonical(PathFromText(name_), ec);
        if (!ec)
            target = TextFromPath(real);
    }
    // A file the user made read-only is not replaced behind their back: writing it in place
    // would fail, so the replacement fails as that write would.
    const fs::file_status status = fs::status(PathFromText(target), ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return ec.value();
    if (fs::exists(status)) {
        if (fs::is_directory(status))
            return EISDIR;
        if (!fs::is_regular_file(status))
            return EINVAL;
#ifdef _WIN32
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return EACCES;
#else
        if (::access(target.c_str(), W_OK) != 0)
            return LastError();
#endif
    }

    RemoveLeftovers(PathFromText(target), signature);
    std::string temporary;
    bool named = true;
    errno = 0;
#if defined(__linux__) && defined(O_TMPFILE)
    // An anonymous file in the target's directory, named only once it is complete (through
    // /proc, which linking it needs).
    if (AnonymousFilesAllowed() && ::access("/proc/self/fd", X_OK) == 0) {
        const std::string parent = TextFromPath(PathFromText(target).parent_path());
        const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file_ = ::fdopen(fd, "wb");
            if (!file_) {
                const int error = LastError();
                ::close(fd);
                return error;
            }
            // Held from the start: once it has a name, no cleaner takes it for a leftover.
            if (const int held = HoldTemporary(file_); held != 0) {
                Drop();
                return held;
            }
            named = false;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return LastError();
        }
    }
#endif
    if (named) {
        if (const int created = CreateTemporary(PathFromText(target), temporary, file_); created != 0) {
            file_ = nullptr;
            return created;
        }
    }
    std::setvbuf(file_, nullptr, _IOFBF, WriteBufferSize);
    mode_ = Mode::Write;
    replacing_ = true;
    replaced_ = target;
    temporary_ = temporary;
    named_ = named;
    return 0;
}

int TTextFile::Commit()
{
    if (!replacing_ || !file_)
        return EBADF;
    int status = Flush();

    // The new file takes over the old one's permissions before it takes its place.
    std::error_code ec;
    const fs::file_status old = fs::status(PathFromText(replaced_), ec);
    if (status == 0 && !ec && fs::is_regular_file(old)) {
#ifdef _WIN32
        fs::permissions(PathFromText(temporary_), old.permissions(), ec);
#else
        if (::fchmod(::fileno(file_), static_cast<mode_t>(old.permissions()) & 07777) != 0)
            status = LastError();
#endif
    }
#if defined(__linux__) && defined(O_TMPFILE)
    // An anonymous file gets its name just before it takes the old one's place: only a kill
    // between these two steps leaves it behind (and the next save removes it).
    if (status == 0 && !named_) {
        const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_));
        for (int attempt = 0;; ++attempt) {
            temporary_ = TemporaryNameFor(PathFromText(replaced_));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                named_ = true;
                break;
            }
            if (errno != EEXIST || attempt == 15) {
                status = errno;
                break;
            }
        }
    }
#endif
    // Written and synced: a file that then fails to close has still been saved. Windows
    // moves only closed files; elsewhere the close waits until the file is in place.
#ifdef _WIN32
    std::fclose(file_);
    file_ = nullptr;
#endif
    if (status == 0) {
        fs::rename(PathFromText(temporary_), PathFromText(replaced_), ec);
        if (ec)
            status = ec.value() != 0 ? ec.value() : EIO;
        else
            named_ = false; // the temporary name is the file's now
    }
    Drop();
    return status;
}

int TTextFile::Flush()
{
    if (mode_ != Mode::Write)
        return EBADF;
    errno = 0;
    if (std::fflush(file_) != 0)
        return LastError();
    return SyncToDevice(file_);
}

int TTextFile::Write(std::string_view text, bool lineEnd)
{
    if (mode_ != Mode::Write)
        return EBADF;
    // A line of these files never holds a line break, whatever reached the value: one more
    // line would move every later line of a positional file into the wrong setting.
    text = text.substr(0, text.find_first_of("\r\n"));
    errno = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        return LastError();
    if (lineEnd && std::fwrite("\r\n", 1, 2, file_) != 2)
        return LastError();
    return 0;
}

int TTextFile::ReadLine(std::string& out, std::size_t maxChars, bool toNextLine)
{
    out.clear();
    if (mode_ != Mode::Read)
        return EBADF;

    const std::uint64_t start = position_;
    // Keep one character more than can be taken: it tells whether a cut falls inside a
    // UTF-8 sequence. The rest of a long line is only counted, never stored; the read limit
    // ends it as it ends the file.
    std::string kept;
    kept.reserve(std::min<std::size_t>(maxChars + 1, 512));
    std::size_t length = 0;
    bool sawLineFeed = false;
    int last = EOF;
    errno = 0;
    while (position_ < readLimit_) {
        const int c = std::getc(file_);
        if (c == EOF)
            break;
        ++position_;
        if (c == '\n') {
            sawLineFeed = true;
            break;
        }
        if (kept.size() <= maxChars)
            kept.push_back(static_cast<char>(c));
        last = c;
        ++length;
        // Without moving to the next line, enough has been seen once the line is known to
        // be longer than what can be taken.
        if (!toNextLine && length > maxChars + 1)
            break;
    }
    if (std::ferror(file_)) {
        const int status = LastError();
        std::clearerr(file_);
        return status;
    }

    std::size_t content = length;
    if (sawLineFeed && last == '\r')
        --content; // the CR of a CR LF line end
    std::string_view taken =
        CutUtf8(std::string_view(kept).substr(0, std::min(kept.size(), content)), maxChars);

    if (!toNextLine) {
        position_ = start + taken.size();
        if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0)
            return LastError();
    }

    if (const auto nul = taken.find('\0'); nul != std::string_view::npos)
        taken = taken.substr(0, nul);
    // A CR of its own ends the value as the writer ends it there: what is read writes back
    // as it was read.
    if (const auto cr = taken.find('\r'); cr != std::string_view::npos)
        taken = taken.substr(0, cr);
    out.assign(taken);
    return 0;
}

int TTextFile::Erase()
{
    std::error_code ec;
    const fs::path path = PathFromText(name_);
    if (fs::is_directory(path, ec))
        return EISDIR;
    if (!fs::remove(path, ec))
        return ec ? ec.value() : ENOENT;
    return 0;
}

int TTextFile::Rename(const std::string& newName)
{
    if (name_.empty() || newName.empty())
        return ENOENT;
    std::error_code ec;
    fs::rename(PathFromText(name_), PathFromText(newName), ec);
    if (ec)
        return ec.value() != 0 ? ec.value() : EIO;
    name_ = newName;
    return 0;
}

void TextFileOp(TConfigUi& ui, char code, const std::string& text, TTextFile& file,
                std::string& result, int& status)
{
    result.clear();
    switch (code) {
    case 'S':
        file.Bind(text);
        status = 0;
        break;
    case 'R':
        status = file.Create();
        break;
    case 'A':
        status = file.Append();
        break;
    case 'E':
        status = file.Open();
        break;
    case 'C':
        status = file.Close();
        break;
    case 'F':
        status = file.Flush();
        break;
    case 'W':
        status = file.Write(text, true);
        break;
    case 'I':
        status = file.Write(text, false);
        break;
    case 'D':
        status = file.ReadLine(result, MaxLineLength, true);
        break;
    case 'L':
        status = file.ReadLine(result, MaxLineLength, false);
        break;
    case 'T':
        status = file.Erase();
        break;
    case 'M':
        status = file.Rename(text);
        break;
    default:
        status = 0;
        break;
    }
    if (status != 0)
        ReportIoFailure(ui);
}

void WriteKeyLine(TConfigUi& ui, std::string_view key, std::string_view value, bool& result,
                  TTextFile& file)
{
    std::string line;
    line.reserve(key.size() + value.size());
    line.append(key).append(value);
    line.resize(CutUtf8(line, MaxLineLength).size());

    result = file.Write(line, true) == 0;
    if (!result) {
        ReportIoFailure(ui);
        file.Close(); // its own error, if any, is not reported again
    }
}

std::string GetField(std::string_view line, int n)
{
    if (line.size() <= 1)
        return std::string(line);

    std::string_view rest = line;
    int dropped = 0;
    for (;;) {
        const auto bar = rest.find('|');
        if (bar == std::string_view::npos)
            return std::string(rest);
        if (n == 1)
            return std::string(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
        ++dropped;
        if (n > 1 && dropped == n - 1)
            return std::string(rest.substr(0, rest.find('|')));
    }
}

std::string ValueAfterKey(std::string_view line)
{
    const auto bar = line.find('|');
    return std::string(bar == std::string_view::npos ? line : line.substr(bar + 1));
}

} // namespace varko
