#include "config/TextFile.h"

#include "config/FilePath.h"
#include "core/FixedText.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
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

std::FILE* OpenFile(const std::string& name, const char* mode)
{
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(PathFromText(name).c_str(), wideMode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}

int SyncToDevice(std::FILE* file)
{
#ifdef _WIN32
    return _commit(_fileno(file)) == 0 ? 0 : LastError();
#else
    if (::fsync(fileno(file)) == 0)
        return 0;
    // Devices and pipes cannot be synced; that is no failure of the data written.
    return (errno == EINVAL || errno == EROFS || errno == ENOTSUP) ? 0 : LastError();
#endif
}

} // namespace

void ReportIoFailure(TConfigUi& ui)
{
    ui.Ask(IoFailureText, ErrorCaption, MB_OK | MB_ICONHAND);
}

TTextFile::~TTextFile()
{
    if (file_)
        std::fclose(file_);
}

void TTextFile::Bind(std::string name)
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        mode_ = Mode::Closed;
    }
    name_ = std::move(name);
}

int TTextFile::OpenWith(const char* mode, Mode as)
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        mode_ = Mode::Closed;
    }
    if (name_.empty())
        return ENOENT;
    errno = 0;
    file_ = OpenFile(name_, mode);
    if (!file_)
        return LastError();
    if (as == Mode::Write)
        std::setvbuf(file_, nullptr, _IOFBF, WriteBufferSize);
    mode_ = as;
    return 0;
}

int TTextFile::Create()
{
    return OpenWith("wb", Mode::Write);
}

int TTextFile::Append()
{
    // "r+" fails for a missing file, as appending to a file that does not exist must.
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
    // Opening a directory for reading succeeds on some systems; it is not a text file.
    std::error_code ec;
    if (!name_.empty() && fs::is_directory(PathFromText(name_), ec)) {
        if (file_)
            Close();
        return EISDIR;
    }
    return OpenWith("rb", Mode::Read);
}

int TTextFile::Close()
{
    if (!file_)
        return EBADF;
    errno = 0;
    const int result = std::fclose(file_);
    file_ = nullptr;
    mode_ = Mode::Closed;
    return result == 0 ? 0 : LastError();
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

    long start = 0;
    if (!toNextLine) {
        start = std::ftell(file_);
        if (start < 0)
            return LastError();
    }

    // Keep one character more than can be taken: it tells whether a cut falls inside a
    // UTF-8 sequence. The rest of a long line is only counted, never stored.
    std::string kept;
    kept.reserve(std::min<std::size_t>(maxChars + 1, 512));
    std::size_t length = 0;
    bool sawLineFeed = false;
    int last = EOF;
    errno = 0;
    for (;;) {
        const int c = std::getc(file_);
        if (c == EOF)
            break;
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

    if (!toNextLine && std::fseek(file_, start + static_cast<long>(taken.size()), SEEK_SET) != 0)
        return LastError();

    if (const auto nul = taken.find('\0'); nul != std::string_view::npos)
        taken = taken.substr(0, nul);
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

    std::string unused;
    int status = 0;
    TextFileOp(ui, 'W', line, file, unused, status);
    if (status != 0) {
        file.Close(); // its own error, if any, is not reported again
        result = false;
    } else {
        result = true;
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

} // namespace varko
