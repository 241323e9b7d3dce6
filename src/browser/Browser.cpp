#include "browser/Browser.h"

#include "browser/BrowserLists.h"
#include "browser/DirList.h"
#include "browser/SelectedFiles.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Tamro.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QTimer>

namespace varko {


bool RestoreCurrentDirectory(TWindowBase& window, const std::string& directory, const char* failureText)
{
    if (ChangeCurrentDirectory(directory))
        return true;
    MessageBox(window.Widget(), failureText, "Plot File Directory Error", MB_ICONQUESTION);
    return false;
}

namespace {
// How long the lists wait after a change on the disk before they look again: a copy of many
// files is listed once, not once a file.
constexpr int RefreshDelayMs = 150;
} // namespace

TBrowser::TBrowser(TSession& session)
    : c_(session), watcher_(std::make_unique<QFileSystemWatcher>()), refresh_(std::make_unique<QTimer>())
{
    refresh_->setSingleShot(true);
    refresh_->setInterval(RefreshDelayMs);
    QObject::connect(refresh_.get(), &QTimer::timeout, [this] { Refresh(); });
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, [this] { refresh_->start(); });
}

TBrowser::~TBrowser() = default;

void TBrowser::Watch(const std::string& directory)
{
    if (directory == watched_)
        return;
    if (!watched_.empty())
        watcher_->removePath(QFile::decodeName(QByteArray::fromStdString(watched_)));
    watched_ = directory;
    if (!watched_.empty())
        watcher_->addPath(QFile::decodeName(QByteArray::fromStdString(watched_)));
}

void TBrowser::Refresh()
{
    // The directory shown and the file part of the mask, looked at again where they are. Only
    // the two lists follow: the settings, the selected files and the current directory stay.
    const std::string here = c_.path.GetText();
    if (here.empty() || !ChangeCurrentDirectory(here))
        return;
    List(here, ListDrivesAndDirectories, c_.directories, true);
    List(NameOf(c_.settings.FileMask.str()), ListFiles, c_.matching, true);
    UpdateMatchingCaption();
}

void TBrowser::Connect()
{
    TWindowBase& w = c_.window;
    w.OnNotify(tamro::Directories, [this](int code) {
        if (code == LBN_DBLCLK)
            OpenDirectory(false);
    });
    w.OnMessage(PM_OPENDIRECTORY, [this] { OpenDirectory(true); });
    w.OnNotify(tamro::Mask, [this](int code) {
        if (code == EN_CHANGE)
            MaskChanged();
    });
    w.OnNotify(tamro::Matching, [this](int code) {
        if (code == LBN_DBLCLK)
            AddMatching(false);
    });
    w.OnMessage(PM_ADDMATCHING, [this] { AddMatching(true); });
    w.OnCommand(tamro::SelectAll, [this] { AddAllMatching(); });
    w.OnCommand(tamro::ClearAll, [this] { ClearSelected(); });
    w.OnNotify(tamro::Selected, [](int) {});
    w.OnMessage(PM_SELCOUNT, [this] { UpdateSelectedCaption(); });
}

void TBrowser::ShowError(const char* caption)
{
    MessageBox(c_.window.Widget(), "Ooops, can't do that one!", caption, MB_ICONHAND);
}

bool TBrowser::List(std::string spec, unsigned attributes, TListBox& list, bool refresh)
{
    std::vector<std::string> entries;
    std::string shown;
    // A directory is entered by its name only from the directory list or a loaded path: a mask
    // typed key by key would otherwise move into "p" on the way to "p*.plt".
    const bool enterPlainDirectory = &list == &c_.directories;
    if (!DlgDirList(spec, attributes, entries, shown, enterPlainDirectory))
        return false;
    // Already in the list's order.
    if (refresh)
        list.RefreshStrings(std::move(entries));
    else
        list.SetStrings(std::move(entries));
    c_.path.SetText(shown);
    Watch(shown);
    return true;
}

bool TBrowser::ListDirectories(const std::string& spec)
{
    return List(spec, ListDrivesAndDirectories, c_.directories);
}

bool TBrowser::ListMatching()
{
    // The listing leaves only the file part in its buffer; FileMask keeps the whole mask.
    maskListed_ = List(c_.settings.FileMask.str(), ListFiles, c_.matching);
    return maskListed_;
}

void TBrowser::ListAtStart()
{
    listed_ = true;
    if (!ListDirectories(c_.settings.PlotFilePath.str()))
        ShowError("Error reading drives/directories");
    c_.settings.FileMask = c_.mask.GetText();
    if (!ListMatching())
        ShowError("Error reading files");
    UpdateMatchingCaption();
}

void TBrowser::OpenDirectory(bool byEnter)
{
    const int selected = c_.directories.GetSelIndex();
    Open(selected < 0 ? std::string() : DlgDirSelect(c_.directories.GetString(selected)));
    if (byEnter)
        c_.directories.SetSelIndex(0);
}

void TBrowser::OpenDroppedDirectory(const std::string& directory)
{
    Open(directory);
}

void TBrowser::Open(const std::string& spec)
{
    TSettings& s = c_.settings;
    if (!ListDirectories(spec))
        ShowError("Error reading drives/directories");
    s.PlotFilePath = c_.path.GetText();
    s.FileMask = c_.mask.GetText();
    if (!ListMatching())
        ShowError("Error reading files");
    UpdateMatchingCaption();
    s.ConfigChanged = true;
}

void TBrowser::AddFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    c_.selected.AppendStrings(paths);
    c_.selected.SetHorizontalExtent(500);
    UpdateSelectedCaption();
}

void TBrowser::MaskChanged()
{
    c_.settings.FileMask = c_.mask.GetText();
    // Setup puts the mask in before its first listing, which lists the plot-file directory
    // with it: listing the directory Varko was started in first would only be thrown away.
    if (listed_) {
        ListMatching(); // a mask that cannot be listed shows no message
        UpdateMatchingCaption();
    }
    c_.settings.ConfigChanged = true;
}

void TBrowser::UpdateMatchingCaption()
{
    c_.matchingCaption.SetText(MatchingCaption(c_.matching.GetCount()));
}

void TBrowser::UpdateSelectedCaption()
{
    c_.selectedCaption.SetText(SelectedCaption(c_.selected.GetCount()));
}

void TBrowser::AddMatching(bool byEnter)
{
    if (byEnter) {
        RestoreCurrentDirectory(c_.window, c_.path.GetText());
    } else {
        c_.settings.PlotFilePath = c_.path.GetText();
        // The display's text whole: the setting keeps at most 254 bytes of a deep directory.
        RestoreCurrentDirectory(c_.window, c_.path.GetText());
    }
    const int selected = c_.matching.GetSelIndex();
    if (selected >= 0) {
        c_.selected.AddString(FullPathOf(c_.matching.GetString(selected)));
        if (byEnter)
            c_.matching.SetSelIndex(selected + 1); // refused past the last entry
        c_.selected.SetHorizontalExtent(500);
    }
    UpdateSelectedCaption();
}

void TBrowser::AddAllMatching()
{
    RestoreCurrentDirectory(c_.window, c_.path.GetText());
    c_.selected.SetHorizontalExtent(500);
    const int count = c_.matching.GetCount();
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        paths.push_back(FullPathOf(c_.matching.GetString(i)));
    c_.selected.AppendStrings(paths);
    // The highlight ran through the list and stays on its last entry.
    c_.matching.SetSelIndex(count - 1);
    UpdateSelectedCaption();
}

void TBrowser::ClearSelected()
{
    c_.selected.ClearList();
    c_.selected.SetHorizontalExtent(50);
    UpdateSelectedCaption();
}

} // namespace varko
