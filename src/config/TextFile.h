#pragma once

#include "config/ConfigUi.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace varko {

// The longest line Varko's text files hold; longer lines are cut on writing and on reading.
inline constexpr std::size_t MaxLineLength = 255;

// The most a file is read: no text file of Varko's comes near it (a configuration of 147
// lines of 255 characters is under 38 KB), and an endless file stops there. Readers of
// smaller files set smaller bounds.
inline constexpr std::uint64_t MaxReadBytes = 1 << 20;

// The one message every failing text-file operation shows.
inline constexpr const char* IoFailureText = "I/O Failure, cannot continue operation.";
inline constexpr const char* ErrorCaption = "Error!";

// Shows the I/O failure box (caption "Error!", stop icon).
void ReportIoFailure(TConfigUi& ui);

// A text-file handle: a bound name and, while open, the open file. Lines are written with
// CR LF; on reading a line ends at LF, and a CR right before the LF belongs to the line end,
// so files with LF-only line ends read the same. Reading past the end gives empty lines.
// Every operation returns 0 or the operating system's error code and shows nothing; the
// lettered TextFileOp below adds the failure message.
//
// Only regular files (or links to them) are read: a pipe, a device or a directory is refused,
// and no open ever waits (a pipe without a writer would wait for ever). What a file gives is
// bounded too: after the read limit the file reads as ended.
//
// A file is saved whole or not at all through a replacement: the lines go to a new file that
// takes the bound file's place only at Commit(), written out and synced. Where the file
// system offers anonymous files the new file has no name until then, so a kill leaves
// nothing behind; elsewhere it has a temporary name of its own beside the file, held by its
// writer while it lives, so that writers of one file never meet; what a writer that died
// left there the next replacement removes. Through a symbolic link the file it points to is
// replaced and the link stays.
class TTextFile {
public:
    enum class Mode { Closed, Read, Write };

    TTextFile() = default;
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    void Bind(std::string name);
    const std::string& Name() const { return name_; }
    Mode OpenMode() const { return mode_; }

    int Create();            // create or empty, open for writing
    int Append();            // open an existing file for writing at its end
    int Open();              // open an existing regular file for reading from its start
    int Close();             // a replacement not committed is dropped
    int Flush();             // buffer to disk, and on to the device
    // Writes `text` up to its first CR or LF (a line never holds a line break), then the line
    // end when `lineEnd`.
    int Write(std::string_view text, bool lineEnd);
    // Reads at most `maxChars` characters of the current line into `out` (emptied first);
    // with `toNextLine` the rest of the line is skipped and the next read starts on the next
    // line, otherwise the position stays just after the characters taken. The text ends at
    // the first NUL byte, as a NUL-terminated buffer would, and at the first CR, as Write
    // ends it there; a cut never splits a UTF-8 sequence.
    int ReadLine(std::string& out, std::size_t maxChars, bool toNextLine);
    int Erase();
    int Rename(const std::string& newName); // replaces an existing file of that name

    // The most bytes the reads of an open take from the file (MaxReadBytes unless set).
    void LimitReading(std::uint64_t bytes) { readLimit_ = bytes; }

    // Opens a replacement of the bound file for writing. `signature` is how every such file
    // begins (its first key): a temporary file of the bound file's that nobody holds and that
    // is empty or begins so was left by a save that was killed, and is removed; any other file
    // is the user's and is left alone. A bound file that is read-only (EACCES), a directory
    // (EISDIR) or not a regular file (EINVAL) is not replaced.
    int CreateReplacement(std::string_view signature);
    // Writes the replacement out, syncs it, gives it the old file's permissions and puts it in
    // the old file's place; on failure the old file is as it was and the new one is gone.
    int Commit();

    // Test seam: false takes the way of file systems without anonymous files (and Windows).
    static bool& AnonymousFilesAllowed();

private:
    int OpenWith(const char* mode, Mode as);
    void Drop();

    std::string name_;
    std::FILE* file_ = nullptr;
    Mode mode_ = Mode::Closed;
    std::uint64_t readLimit_ = MaxReadBytes;
    std::uint64_t position_ = 0; // of reading, from the start of the file
    // While a replacement is open: the file it replaces, the temporary name it has or will
    // have, and whether that name is its own yet.
    bool replacing_ = false;
    std::string replaced_;
    std::string temporary_;
    bool named_ = false;
};

// The lettered form of the operations above, for callers that speak in letters; Varko's own
// code calls TTextFile. One operation on a text file, by letter:
//   S bind the handle to the file named by `text` (no disk access)
//   R create the file, or empty it, and open it for writing
//   A open the existing file for writing at its end
//   E open the existing file for reading from its start
//   C close          F flush to disk
//   W write `text` and a line end          I write `text` without a line end
//   D read the rest of the current line (at most 255 characters) and move to the next line
//   L read up to 255 characters of the current line without moving past its end
//   T delete the file          M rename the file to `text`
// Any other letter does nothing and succeeds. `result` is emptied, then receives what a read
// reads; `status` receives 0 or the operating system's error code. When it is not 0 the I/O
// failure box is shown once through `ui`; the caller decides what to do next.
void TextFileOp(TConfigUi& ui, char code, const std::string& text, TTextFile& file,
                std::string& result, int& status);

// Writes key + value as one line (cut to 255 characters). On failure the I/O failure box is
// shown once, the file is closed, any error of the close ignored, and `result` is false;
// otherwise it is true.
// Keys passed to it end in "|".
void WriteKeyLine(TConfigUi& ui, std::string_view key, std::string_view value, bool& result,
                  TTextFile& file);

// The n-th "|"-separated field of `line`, counting from 1. An empty line gives "", a line of
// one character gives that character for every n, a line with fewer than n fields gives its
// last field, and n <= 0 gives the last field.
std::string GetField(std::string_view line, int n);
// All of `line` after its first "|" (the whole line when it has none): the value of a
// "key|value" line, whose text may hold bars of its own (a path, a printer code).
std::string ValueAfterKey(std::string_view line);

} // namespace varko
