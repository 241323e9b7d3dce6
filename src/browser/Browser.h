#pragma once

// The plot-file browser of the main window: the mask edit, the directory list, the path
// display, the matching files and the selected files, kept consistent with the settings and
// with the process's current directory.

#include <string>

namespace varko {

class TButton;
class TDirectoryList;
class TEdit;
class TMatchingList;
class TSelectedList;
class TStatic;
class TWindowBase;
struct TSettings;

struct TBrowserControls {
    TWindowBase& window;
    TSettings& settings;
    TEdit& mask;                // 600
    TDirectoryList& directories; // 107
    TStatic& path;              // 601
    TMatchingList& matching;    // 110
    TStatic& matchingCaption;   // 632
    TSelectedList& selected;    // 101
    TStatic& selectedCaption;   // 605
};

class TBrowser {
public:
    explicit TBrowser(const TBrowserControls& controls);

    // Enters the browser's notifications, messages and buttons into the window's table.
    void Connect();
    // The listings of the window's setup: directories, then matching files and their caption.
    void ListAtStart();

private:
    TBrowserControls c_;
};

} // namespace varko
