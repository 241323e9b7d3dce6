#pragma once

// Directory listing for the browser's list boxes, with the contract of the Windows
// DlgDirList / DlgDirSelect pair, over UTF-8 text and no widgets: the list boxes take the
// returned rows as they are.

#include <string>
#include <string_view>
#include <vector>

namespace varko {

// Attribute bits of the listing, valued as the Windows DDL_ flags (whose macros these names
// must not collide with).
inline constexpr unsigned DirListHidden = 0x0002;
inline constexpr unsigned DirListDirectories = 0x0010;
inline constexpr unsigned DirListArchive = 0x0020;
inline constexpr unsigned DirListDrives = 0x4000;
inline constexpr unsigned DirListExclusive = 0x8000;

// The two listings of the main window: drives and directories (107, 49168) and ordinary
// files (110, 32).
inline constexpr unsigned ListDrivesAndDirectories =
    DirListExclusive | DirListDrives | DirListDirectories;
inline constexpr unsigned ListFiles = DirListArchive;
static_assert(ListDrivesAndDirectories == 49168 && ListFiles == 32);

// Case folding used for masks and for the list order: ASCII by table, other text by
// Unicode simple case folding.
std::string FoldCase(std::string_view text);

// A file mask with DOS wildcards, matched case-insensitively: '*' any run of characters,
// '?' exactly one character. "X.*" also matches "X" without an extension (so "*.*" matches
// every name), and "X." matches "X" only when the name has no dot. An empty mask is "*.*".
class TFileMask {
public:
    explicit TFileMask(std::string_view mask);

    bool Matches(std::string_view name) const;
    // For a name already passed through FoldCase.
    bool MatchesFolded(std::string_view foldedName) const;

private:
    std::string pattern_;
    std::string alternative_;
    bool hasAlternative_ = false;
    bool alternativeWantsNoDot_ = false;
};

bool MaskMatches(std::string_view mask, std::string_view name);

// Lists the directory named by `pathMask` (a directory part and a mask, such as
// "plots/*.plt") into `entries`:
// - the directory part (up to the last separator; on Linux also a path written the old way
//   with backslashes only, such as "\*.*", which means the root) becomes the process's
//   current directory; a file part without wildcards that names a directory is entered too,
//   unless `enterPlainDirectory` is false (a mask being typed is only a mask);
// - `entries` receives the matching entries in list order (case-insensitive, then exact:
//   the order of a sorted list box), as entry texts: file names, "[name]" for a
//   subdirectory, "[..]" for the parent, "[/]" for the file-system root ("[-c-]" for drive C
//   on Windows);
// - `pathDisplay` receives the current directory;
// - `pathMask` keeps only its file part ("*.*" when there is none).
// Files are regular files (or links to them) whose names do not begin with a dot, unless
// DirListHidden is given; DirListExclusive without DirListArchive leaves files out.
// Subdirectories are matched against the file part too; the parent and the roots are always
// listed, so the way out is never hidden.
// Returns false when the directory cannot be listed (missing, not a directory, removed,
// unreadable); then the current directory, `pathMask`, `entries` and `pathDisplay` are
// unchanged.
bool DlgDirList(std::string& pathMask, unsigned attributes, std::vector<std::string>& entries,
                std::string& pathDisplay, bool enterPlainDirectory = true);

// Turns an entry text made by DlgDirList back into a path and mask that DlgDirList accepts:
// "[name]" gives "name/", "[..]" gives "../", "[/]" gives "/", "[-c-]" gives the root of drive C
// on Windows.
// Any other text (a file name) is returned as it is.
std::string DlgDirSelect(std::string_view entry);

// The process's current directory as text ("" when it cannot be read).
std::string CurrentDirectoryText();

// Makes `path` the process's current directory; false when that fails. A path written the
// old way with backslashes only (a lone backslash is the root) is read as DlgDirList reads it.
bool ChangeCurrentDirectory(std::string_view path);

// `name` inside `directory`; `name` itself when it is already absolute.
std::string JoinPath(std::string_view directory, std::string_view name);

// The name and extension of a path, without its directory (the host's separators only: a
// backslash is part of a name here).
std::string NameOf(std::string_view path);

// The full path of an entry of the matching list, against the process's current directory.
std::string FullPathOf(std::string_view entry);

// `path` (a file name typed without an extension) with the default `extension` added. The
// listings match without regard to case, so where the file system tells cases apart an
// existing file whose name is the typed one followed by the extension in another case is the
// one meant (in list order when there are several); the typed name keeps its own case, and
// without such a file the extension is added as it is.
std::string WithExtension(const std::string& path, std::string_view extension);

} // namespace varko
