#pragma once

// The plot-file browser of the main window: the mask edit, the directory list, the path
// display, the matching files and the selected files, kept consistent with the settings and
// with the process's current directory.

#include "browser/Session.h"

#include <memory>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace varko {

class TListBox;


inline constexpr const char* ResetDirectoryError = "Error in reseting File Directory";

// Makes `directory` current again (after a file dialog, before a name is expanded); on
// failure shows `failureText` with the caption "Plot File Directory Error" and goes on.
bool RestoreCurrentDirectory(TWindowBase& window, const std::string& directory,
                             const char* failureText = ResetDirectoryError);

class TBrowser {
public:
    explicit TBrowser(TSession& session);
    ~TBrowser();

    // Enters the browser's notifications, messages and buttons into the window's table.
    void Connect();
    // The listings of the window's setup: directories, then matching files and their caption.
    void ListAtStart();

    void OpenDirectory(bool byEnter);
    void MaskChanged();
    void AddMatching(bool byEnter);
    void AddAllMatching();
    void ClearSelected();
    void UpdateMatchingCaption();
    void UpdateSelectedCaption();

    // Refills the directory list from a path with a mask; false when it cannot be listed.
    bool ListDirectories(const std::string& spec);
    // Files dropped on Selected Files: added as a double-click adds a matching file.
    void AddFiles(const std::vector<std::string>& paths);
    // A directory dropped on the window: listed as opening it in the directory list lists it.
    void OpenDroppedDirectory(const std::string& directory);
    // Whether the mask's last listing found its files: a mask's own directory part led there
    // (the path display shows it now). False when that part names no directory.
    bool MaskListed() const { return maskListed_; }

private:
    bool List(std::string spec, unsigned attributes, TListBox& list, bool refresh = false);
    // The lists follow their directory on the disk: a change is listed again shortly after.
    void Watch(const std::string& directory);
    void Refresh();
    // Lists the directory (and mask) of `spec` in both lists, as opening a directory does.
    void Open(const std::string& spec);
    bool ListMatching();
    void ShowError(const char* caption);

    TSession& c_;
    bool listed_ = false; // the listings of setup have been made
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::unique_ptr<QTimer> refresh_;
    std::string watched_;
    bool maskListed_ = false;
};

} // namespace varko
