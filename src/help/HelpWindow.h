#pragma once

// Varko's help: a folder of HTML pages shipped beside the program, one page per help context,
// shown in a help window of its own. The application installs THelpViewer as the viewer of
// WinHelp; every request shows its page in the one help window.

#include "platform/Help.h"

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QToolButton;

namespace varko {

// The context number of the main window's own topic (F1 in the main window). The dialogs'
// numbers come with their templates.
inline constexpr int MainWindowHelpContext = 1;

// The help folder for a program in `programDir`: help/ beside the program (the build tree), else
// the data folder of the installed tree. When neither holds the pages, the first, so that the
// help window can say where it looked.
std::string HelpSetFor(const std::string& programDir);

// The pages of one help folder. Each topic names the context number it answers in
// <meta name="context" content="N">; the contents page is index.html and the page on using
// help is using-help.html.
class THelpSet {
public:
    explicit THelpSet(const QString& folder);

    struct Page {
        QString file; // absolute path
        QString title;
        QString text; // the words shown, for the search
        int context = 0;
    };

    QString Folder() const { return folder_; }
    // Why the pages cannot be shown, as a sentence; empty when they can.
    QString Problem() const { return problem_; }
    const std::vector<Page>& Pages() const { return pages_; }
    QUrl ContentsPage() const;
    QUrl UsingHelpPage() const;
    std::optional<QUrl> TopicFor(int context) const;
    // The pages that hold every word of `words`, those with the words in their title first.
    std::vector<const Page*> Search(const QString& words) const;

private:
    QString folder_;
    QString problem_;
    std::vector<Page> pages_;
};

// The page view: the help pages, the search results and the reports of pages that cannot be
// read.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget* parent);
    void SetHelpSet(const THelpSet* set) { set_ = set; }
    QVariant loadResource(int type, const QUrl& name) override;

private:
    const THelpSet* set_ = nullptr;
};

// The help window: a top-level window of its own with back and forward, the contents and a
// search field. Varko never closes it; it goes when Varko ends.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    THelpWindow();
    ~THelpWindow() override;

    // Shows the page of `request` and brings the window to the front.
    void Show(const THelpRequest& request);
    // Shows the topics that hold `words`.
    void Search(const QString& words);

    THelpBrowser* Browser() const { return browser_; }
    QLineEdit* SearchField() const { return search_; }
    QToolButton* BackButton() const { return back_; }

private:
    void ShowReport(const QString& heading, const QString& body);
    void UpdateTitle();

    std::unique_ptr<THelpSet> set_;
    THelpBrowser* browser_;
    QLineEdit* search_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* contents_;
};

// Installs itself as the help viewer for its lifetime: the first request makes the help
// window, every later one reuses it.
class THelpViewer {
public:
    THelpViewer();
    ~THelpViewer();
    THelpViewer(const THelpViewer&) = delete;
    THelpViewer& operator=(const THelpViewer&) = delete;

    // nullptr until the first request.
    THelpWindow* Window() const { return window_.get(); }

private:
    std::unique_ptr<THelpWindow> window_;
    HelpViewer previous_;
};

} // namespace varko
