/*
 * Runs a file-name dialog that browses directories and leaves a full path in the caller's buffer.
 * SetupWindow lists the initial name or mask; List refreshes the list boxes and sets fileSpec_,
 * which is carried into the next directory visited. The list notifications put names into the
 * edit, where CmOk picks them up. CmOk either lists again or accepts a file, and the buffer is
 * written only on acceptance.
 */
#include "dialogs/FileName.h"

#include "browser/DirList.h"
#include "platform/Controls.h"
#include "resources/FileName.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace varko {

namespace {

#ifdef Q_OS_WIN
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

// Names are kept as the user typed them where the file system tells letter cases apart;
// elsewhere the dialog gives them in lower case, as it always did.
std::string AsReturned(const std::string& text)
{
#ifdef Q_OS_WIN
    return QString::fromStdString(text).toLower().toStdString();
#else
    return text;
#endif
}

bool IsSeparator(char c)
{
#ifdef Q_OS_WIN
    // The colon counts too, so the name in "c:plot.plt" starts at index 2.
    return c == '\\' || c == '/' || c == ':';
#else
    return c == Separator;
#endif
}

// Gives the index just past the last separator, so the directory part keeps its separator: 5 for
// "/tmp/a.plt", and 0 when there is none.
std::size_t NameStart(const std::string& path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1]))
            return i;
    return 0;
}

bool HasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

std::string ExpandToFullPath(const std::string& text)
{
    if (text.empty())
        return text;
#ifdef Q_OS_WIN
    const QString expanded = QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(text)));
    std::string full = QDir::toNativeSeparators(expanded).toStdString();
#else
    // Over bytes: the current directory and the name need not be UTF-8.
    std::string full = std::filesystem::path(JoinPath(CurrentDirectoryText(), text)).lexically_normal().string();
    // Normalizing "/home/a/." leaves "/home/a/" with a separator the user did not type. The size
    // test keeps the root "/" from becoming empty.
    while (full.size() > 1 && IsSeparator(full.back()))
        full.pop_back();
#endif
    // Only a final separator of the name's own means "list this directory".
    if (IsSeparator(text.back()) && !IsSeparator(full.back()))
        full += Separator;
    return full;
}

bool IsDirectoryPath(const std::string& path)
{
#ifdef Q_OS_WIN
    return QFileInfo(QString::fromStdString(path)).isDir();
#else
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as no directory instead
    // of throwing.
    return std::filesystem::is_directory(path, error);
#endif
}

} // namespace

const char* FileDialogCaption(int purpose)
{
    switch (purpose) {
    case 2: return "Append Binary Output File";
    case 3: return "Create New Output File(s)";
    case 4: return "Select Temporary Filename";
    case 5: return "Forced Temporary Filename";
    case 6: return "Save All Settings As";
    case 7: return "Load Settings";
    case 8: return "Select Rastrex Location";
    case 9: return "Select Text Editor";
    default: return nullptr;
    }
}

std::string TFileNameDialog::DefaultExtensionOf(const std::string& initialName)
{
    const std::string name = initialName.substr(NameStart(initialName));
    // The first dot of the name counts: "a.b.plt" gives ".b.plt", "*.plt" gives ".plt" and "*.*"
    // gives nothing. Dots in directory names are already cut off.
    const auto dot = name.find('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot);
    return HasWildcard(extension) ? std::string() : extension;
}

TFileNameDialog::TFileNameDialog(QWidget* parent, Variant variant, TFixedText<255>& buffer, int purpose)
    : TDialog(parent, variant == Variant::Open ? FileOpenTemplate() : FileSaveTemplate()),
      variant_(variant),
      buffer_(buffer),
      purpose_(purpose)
{
    OnNotify(filedialog::Name, [this](int code) {
        if (code == EN_CHANGE)
            UpdateOk();
    });
    OnNotify(filedialog::Files, [this](int code) { FilesNotify(code); });
    OnNotify(filedialog::Directories, [this](int code) { DirectoriesNotify(code); });
}

void TFileNameDialog::SetupWindow()
{
    workingPath_ = buffer_.str();
    // Taken before listing, because the fallback below replaces the initial name with "*.*" and
    // its extension would be lost.
    defaultExtension_ = DefaultExtensionOf(workingPath_);
    if (!List(workingPath_)) {
        workingPath_ = "*.*";
        List(workingPath_);
    }
    ShowNameSelected(AsReturned(fileSpec_));
    Control<TEdit>(filedialog::Name)->setFocus();
    if (const char* caption = FileDialogCaption(purpose_))
        setWindowTitle(QString::fromUtf8(caption));
    UpdateOk();
}

bool TFileNameDialog::List(const std::string& workingPath)
{
    std::string spec = workingPath;
    std::vector<std::string> files;
    std::vector<std::string> directories;
    std::string shown;
    if (variant_ == Variant::Open) {
        if (!DlgDirList(spec, ListFiles, files, shown))
            return false;
        // Directories are listed with "*.*", so the mask for the files does not hide any of them.
        std::string all = "*.*";
        DlgDirList(all, ListDrivesAndDirectories, directories, shown);
        Control<TListBox>(filedialog::Files)->SetStrings(files);
    } else {
        // Only directories: list the directory part, keep the name part as the file spec.
        const std::size_t nameStart = NameStart(spec);
        std::string directoryOnly = spec.substr(0, nameStart) + "*.*";
        if (!DlgDirList(directoryOnly, ListDrivesAndDirectories, directories, shown))
            return false;
        spec = spec.substr(nameStart);
    }
    Control<TListBox>(filedialog::Directories)->SetStrings(directories);
    Control<TStatic>(filedialog::Directory)->SetText(shown);
    fileSpec_ = spec.empty() ? std::string("*.*") : spec;
    // The listed directory is the current one by now, so the name part alone is enough.
    workingPath_ = fileSpec_;
    return true;
}

void TFileNameDialog::ShowNameSelected(const std::string& text)
{
    auto* name = Control<TEdit>(filedialog::Name);
    // The original bytes are kept beside the edit, since its QString cannot give back bytes that
    // are not UTF-8.
    shownName_ = text;
    name->SetText(text);
    name->SelectAll();
}

std::string TFileNameDialog::NameText()
{
    auto* name = Control<TEdit>(filedialog::Name);
    // The stored bytes are converted for the comparison only; a match returns them unconverted,
    // while an edited text is read from the control.
    return name->text() == QString::fromStdString(shownName_) ? shownName_ : name->GetText();
}

void TFileNameDialog::UpdateOk()
{
    if (auto* ok = ControlWidget(IDOK))
        ok->setEnabled(!Control<TEdit>(filedialog::Name)->text().isEmpty());
}

void TFileNameDialog::FilesNotify(int code)
{
    auto* files = Control<TListBox>(filedialog::Files);
    if (code == LBN_KILLFOCUS) {
        // Only the highlight goes; the name already copied to the edit stays.
        files->SetSelIndex(-1);
        return;
    }
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK)
        return;
    const int selected = files->GetSelIndex();
    if (selected < 0)
        return;
    ShowNameSelected(AsReturned(files->GetString(selected)));
    // CmOk reads the edit, so the name has to be shown there first.
    if (code == LBN_DBLCLK)
        CmOk();
}

void TFileNameDialog::DirectoriesNotify(int code)
{
    auto* directories = Control<TListBox>(filedialog::Directories);
    if (code == LBN_KILLFOCUS) {
        directories->SetSelIndex(-1);
        return;
    }
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK)
        return;
    const int selected = directories->GetSelIndex();
    if (selected < 0)
        return;
    // A single click only shows this path in the edit, while a double click lists it. If the
    // listing fails, the edit is left alone.
    const std::string target = DlgDirSelect(directories->GetString(selected)) + fileSpec_;
    if (code == LBN_SELCHANGE) {
        ShowNameSelected(target);
    } else if (List(target)) {
        ShowNameSelected(AsReturned(fileSpec_));
    }
}

// Tries the meanings of the text in a fixed order: a request to list, a directory name, then a
// file name. Only the last can close the dialog. Empty text is ignored, and a refused path beeps
// and stays selected for correction.
void TFileNameDialog::CmOk()
{
    const std::string typed = NameText();
    if (typed.empty())
        return;
    std::string path = ExpandToFullPath(typed);
    const bool endsWithSeparator = IsSeparator(path.back());
    // A click in the directory list puts the directory plus fileSpec_ into the edit. In the save
    // variant that can look like a finished file name, so the focus decides that it is to be
    // listed.
    const bool directoriesFocused = ControlWidget(filedialog::Directories) && ControlWidget(filedialog::Directories)->hasFocus();

    if (endsWithSeparator || HasWildcard(path) || directoriesFocused) {
        if (endsWithSeparator)
            path += fileSpec_;
        if (List(path)) {
            ShowNameSelected(AsReturned(fileSpec_));
        } else {
            QApplication::beep();
            Control<TEdit>(filedialog::Name)->SelectAll();
        }
        return;
    }
    // A name that is a directory: go into it.
    if (List(path + Separator + fileSpec_)) {
        ShowNameSelected(AsReturned(fileSpec_));
        return;
    }
    // A file in a directory that is not there (or on a drive that is not there) is refused.
    if (!IsDirectoryPath(path.substr(0, NameStart(path)))) {
        QApplication::beep();
        Control<TEdit>(filedialog::Name)->SelectAll();
        return;
    }
    // The search starts at the name, so the dot in "/a.b/plot" does not stop the default extension
    // from being added.
    if (path.find('.', NameStart(path)) == std::string::npos)
        path = WithExtension(path, defaultExtension_);
    // The length test needs this final form, with the extension already added.
    const std::string chosen = AsReturned(path);
    // A path longer than the caller's buffer, or than the caller can use whole, would name
    // another file once cut: refuse it.
    if (chosen.size() > buffer_.MaxLength || chosen.size() > maxPath_) {
        QApplication::beep();
        Control<TEdit>(filedialog::Name)->SelectAll();
        return;
    }
    buffer_ = chosen;
    EndDialog(IDOK);
}

} // namespace varko
