/*
 * Shows help from a folder of HTML pages in a window of its own. A request goes from the handler
 * that THelpViewer installs to THelpWindow::Show, which loads the folder into a THelpSet, picks a
 * page and points the browser at it. Searches travel as URLs with their own scheme, which
 * THelpBrowser turns into a result page on loading, so Back and Forward cover them too. The window
 * owns the set and the browser borrows a pointer to it, which must be renewed whenever the set is
 * replaced. Problems with the folder or a topic are shown as report pages.
 */
#include "help/HelpWindow.h"

#include "core/WinTypes.h"
#include "platform/Window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>

#ifndef VARKO_INSTALLED_HELP
// Taken from the program's folder: a program in /usr/bin gets /usr/share/varko/help. The build can
// define another path.
#define VARKO_INSTALLED_HELP "../share/varko/help"
#endif

namespace varko {

namespace {

constexpr const char* ContentsFile = "index.html";
constexpr const char* UsingHelpFile = "using-help.html";
// Must stay in lower case: QUrl lowers the scheme it is given, and loadResource compares against
// this text.
constexpr const char* SearchScheme = "varko-search";

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

bool HoldsPages(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(ContentsFile))).isFile();
}

// The pattern needs a capturing group, as the first one is returned. No match gives an empty
// string, which the constructor of THelpSet turns into context 0.
QString FirstMatch(const QString& html, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(html);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QUrl SearchUrl(const QString& words)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(SearchScheme));
    QUrlQuery query;
    // loadResource reads the words back under this same key.
    query.addQueryItem(QStringLiteral("words"), words);
    url.setQuery(query);
    return url;
}

// Only the heading is escaped here. The body goes in as HTML, so callers must escape any plain
// text they put into it. Both go into one arg call, so a %1 or %2 inside them is not replaced in
// turn.
QString ReportHtml(const QString& heading, const QString& body)
{
    return QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1>%2</body></html>")
        .arg(Escaped(heading), body);
}

// A few words around the first place `word` stands in `text`, for the search results.
QString Excerpt(const QString& text, const QString& word)
{
    const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
    // A search word may stand in the title alone; the result then has no excerpt.
    if (at < 0)
        return {};
    // A word at 200 gives the 160 characters from 140 on, with leading dots; a word at 40 starts
    // the excerpt at 0, without them.
    const qsizetype from = std::max<qsizetype>(0, at - 60);
    QString excerpt = text.mid(from, 160).simplified();
    if (from > 0)
        excerpt.prepend(QStringLiteral("... "));
    return excerpt + QStringLiteral(" ...");
}

QToolButton* ToolButton(QWidget* parent, const QString& text, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The help folder beside the program goes before the installed one. If neither holds a contents
// page, the first is still returned, so the caller gets a path it can name.
std::string HelpSetFor(const std::string& programDir)
{
    const QString program = QString::fromStdString(programDir);
    const QStringList candidates = {
        QDir::cleanPath(program + QStringLiteral("/help")),
        QDir::cleanPath(program + QLatin1Char('/') + QStringLiteral(VARKO_INSTALLED_HELP)),
    };
    for (const QString& folder : candidates)
        if (HoldsPages(folder))
            return QDir::toNativeSeparators(folder).toStdString();
    return QDir::toNativeSeparators(candidates.front()).toStdString();
}

// ---- THelpSet

THelpSet::THelpSet(const QString& folder) : folder_(QDir::cleanPath(folder))
{
    const QDir dir(folder_);
    const QFileInfo info(folder_);
    // Each failed check leaves its reason in problem_ and no pages; an empty problem_ marks a
    // usable set. The reasons begin in lower case because Show puts them after "but" in its
    // sentence.
    if (!info.exists()) {
        problem_ = QStringLiteral("that folder does not exist.");
        return;
    }
    if (!info.isDir() || !info.isReadable()) {
        problem_ = QStringLiteral("that folder cannot be read.");
        return;
    }
    QFile contents(dir.filePath(QString::fromLatin1(ContentsFile)));
    if (!QFileInfo(contents.fileName()).isFile()) {
        problem_ = QStringLiteral("its contents page %1 is not there.").arg(QString::fromLatin1(ContentsFile));
        return;
    }
    if (!contents.open(QIODevice::ReadOnly)) {
        problem_ = QStringLiteral("its contents page %1 cannot be read.").arg(QString::fromLatin1(ContentsFile));
        return;
    }

    // The short match ends at the first closing tag, and the dot option lets a title run over
    // several lines.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // The number is found only if name comes before content and both values stand in double
    // quotes, as in name="context" content="120".
    static const QRegularExpression context(
        QStringLiteral("<meta\\s+name=\"context\"\\s+content=\"(\\d+)\""), QRegularExpression::CaseInsensitiveOption);
    // Sorting by name fixes the order of pages_, and with it the order of search results and which
    // page wins a context number used twice.
    const QStringList files = dir.entryList({QStringLiteral("*.html")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        // A page that cannot be opened is left out, and the rest of the set stays usable.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        Page page;
        page.file = dir.absoluteFilePath(name);
        // Going through a fragment turns entities into characters, so the title is plain text and
        // must be escaped when it goes back into HTML.
        page.title = QTextDocumentFragment::fromHtml(FirstMatch(html, title)).toPlainText();
        // The words of the topic itself, from its heading on: not the links above it.
        const qsizetype heading = html.indexOf(QStringLiteral("<h1"), 0, Qt::CaseInsensitive);
        page.text = QTextDocumentFragment::fromHtml(heading < 0 ? html : html.mid(heading)).toPlainText();
        // A page without a context number gets 0, which TopicFor does not match.
        page.context = FirstMatch(html, context).toInt();
        pages_.push_back(std::move(page));
    }
}

QUrl THelpSet::ContentsPage() const
{
    return QUrl::fromLocalFile(QDir(folder_).absoluteFilePath(QString::fromLatin1(ContentsFile)));
}

QUrl THelpSet::UsingHelpPage() const
{
    return QUrl::fromLocalFile(QDir(folder_).absoluteFilePath(QString::fromLatin1(UsingHelpFile)));
}

// The first page in name order wins if two share a number. Only contexts above 0 can match, since
// 0 is what pages without a number carry.
std::optional<QUrl> THelpSet::TopicFor(int context) const
{
    for (const Page& page : pages_)
        if (context > 0 && page.context == context)
            return QUrl::fromLocalFile(page.file);
    return std::nullopt;
}

// Every word must stand in the title or the text, in either case of letters. Pages with at least
// one word in the title come first, and each group keeps the order of pages_. For "port delay", a
// page titled "Port" whose text holds "delay" is in the first group. The pointers lead into pages_
// and are good only while this set exists.
std::vector<const THelpSet::Page*> THelpSet::Search(const QString& words) const
{
    const QStringList wanted = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::vector<const Page*> inTitle;
    std::vector<const Page*> inText;
    // Without this, a blank search would match every page, as all_of is true for an empty list.
    if (wanted.isEmpty())
        return inTitle;
    for (const Page& page : pages_) {
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const QString& word) {
            return page.title.contains(word, Qt::CaseInsensitive) || page.text.contains(word, Qt::CaseInsensitive);
        });
        if (!all)
            continue;
        const bool titled = std::any_of(wanted.begin(), wanted.end(),
                                        [&](const QString& word) { return page.title.contains(word, Qt::CaseInsensitive); });
        (titled ? inTitle : inText).push_back(&page);
    }
    inTitle.insert(inTitle.end(), inText.begin(), inText.end());
    return inTitle;
}

// ---- THelpBrowser

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Links are followed inside this browser; external ones are not handed to another program.
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

// The browser calls this for pages and for what they refer to, such as images; the type tells them
// apart. Search URLs and local pages are answered here, and the rest goes to the base class.
QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    const bool page = type == QTextDocument::HtmlResource || type == QTextDocument::UnknownResource;
    if (page && name.scheme() == QLatin1String(SearchScheme)) {
        const QString words = QUrlQuery(name).queryItemValue(QStringLiteral("words"), QUrl::FullyDecoded);
        const std::vector<const THelpSet::Page*> found = set_ ? set_->Search(words) : std::vector<const THelpSet::Page*>();
        // Excerpts are built around the first word alone, even when several were given.
        const QString first = words.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
        QString body;
        if (found.empty()) {
            body = QStringLiteral("<p>No topic holds all of the words <b>%1</b>. Try fewer or shorter words, "
                                  "or look through the <a href=\"%2\">contents</a>.</p>")
                       .arg(Escaped(words), set_ ? set_->ContentsPage().toString() : QString());
        } else {
            body = QStringLiteral("<p>%1 %2 all of the words <b>%3</b>:</p><ul>")
                       .arg(found.size())
                       .arg(found.size() == 1 ? QStringLiteral("topic holds") : QStringLiteral("topics hold"),
                            Escaped(words));
            // The three texts go into one arg call, so a percent sign with a digit in a title or
            // excerpt is not taken for a place to fill.
            for (const THelpSet::Page* hit : found)
                body += QStringLiteral("<li><a href=\"%1\">%2</a><br/>%3</li>")
                            .arg(QUrl::fromLocalFile(hit->file).toString(), Escaped(hit->title),
                                 Escaped(Excerpt(hit->text, first)));
            body += QStringLiteral("</ul>");
        }
        return ReportHtml(QStringLiteral("Search"), body);
    }
    if (page && name.isLocalFile()) {
        const QFileInfo info(name.toLocalFile());
        QFile file(info.absoluteFilePath());
        // A link to a missing or unreadable page leads to a page that says so, and the history
        // works as usual.
        if (!file.open(QIODevice::ReadOnly))
            return ReportHtml(QStringLiteral("This page cannot be shown"),
                              QStringLiteral("<p>The help page <b>%1</b> %2.</p>")
                                  .arg(Escaped(QDir::toNativeSeparators(info.absoluteFilePath())),
                                       info.exists() ? QStringLiteral("cannot be read")
                                                     : QStringLiteral("is not there")));
        return file.readAll();
    }
    return QTextBrowser::loadResource(type, name);
}

// ---- THelpWindow

THelpWindow::THelpWindow() : QWidget(nullptr, Qt::Window)
{
    // Closing help never ends Varko, and help left open does not keep it running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Varko Help"));

    back_ = ToolButton(this, QStringLiteral("&Back"), QStyle::SP_ArrowBack);
    forward_ = ToolButton(this, QStringLiteral("&Forward"), QStyle::SP_ArrowForward);
    contents_ = ToolButton(this, QStringLiteral("&Contents"), QStyle::SP_FileDialogContentsView);
    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("words to look for"));
    search_->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    // The buddy lets the label's Alt+S move to the search edit.
    searchLabel->setBuddy(search_);
    browser_ = new THelpBrowser(this);

    // There is no history yet; the two signals connected below enable the buttons once there is.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // These have to follow the button texts: setText sets the shortcut from the text's mnemonic
    // and would replace them.
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        // Selecting the old words lets the next typing replace them.
        search_->setFocus();
        search_->selectAll();
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(contents_);
    bar->addSpacing(fontMetrics().averageCharWidth() * 2);
    bar->addWidget(searchLabel);
    bar->addWidget(search_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(contents_, &QToolButton::clicked, this, [this] {
        // With a problem folder the button does nothing, and the report stays in view.
        if (set_ && set_->Problem().isEmpty())
            browser_->setSource(set_->ContentsPage(), QTextDocument::HtmlResource);
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });

    // Wide enough for the tables of the topics, in the user's font and scale, as far as the
    // screen has room.
    const QFontMetrics metrics(font());
    ResizeWithinScreen(*this, QSize(metrics.averageCharWidth() * 96, metrics.height() * 40));
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::Show(const THelpRequest& request)
{
    // The pages' titles and words are read once per folder; a folder that had a problem is
    // looked at again, since it may have been mended.
    const QString asked = QDir::cleanPath(QString::fromStdString(request.helpFile));
    // THelpSet keeps its folder in cleaned form, so the request must be cleaned too, or the
    // comparison would fail and the pages be read again each time.
    if (!set_ || set_->Folder() != asked || !set_->Problem().isEmpty()) {
        set_ = std::make_unique<THelpSet>(asked);
        // The old set was destroyed by the assignment above, so the browser needs the new pointer
        // before it loads another page.
        browser_->SetHelpSet(set_.get());
    }
    const QString folder = QDir::toNativeSeparators(set_->Folder());
    if (!set_->Problem().isEmpty()) {
        ShowReport(QStringLiteral("Help is not available"),
                   QStringLiteral("<p>Varko looks for its help pages in <b>%1</b>, but %2</p>"
                                  "<p>The help pages are installed together with Varko; installing Varko again "
                                  "puts them back.</p>")
                       .arg(Escaped(folder), Escaped(set_->Problem())));
    } else {
        std::optional<QUrl> page;
        // Only the lookup by context can leave page empty; the other two build a URL from a fixed
        // file name. Unlisted commands open the contents.
        switch (request.command) {
        case HELP_CONTEXT:
            page = set_->TopicFor(request.data);
            break;
        case HELP_HELPONHELP:
            page = set_->UsingHelpPage();
            break;
        default:
            page = set_->ContentsPage();
            break;
        }
        if (page)
            browser_->setSource(*page, QTextDocument::HtmlResource);
        else
            ShowReport(QStringLiteral("No help for this item"),
                       QStringLiteral("<p>The help pages in <b>%1</b> have no topic for help context %2.</p>"
                                      "<p>The <a href=\"%3\">contents</a> list every topic there is.</p>")
                           .arg(Escaped(folder))
                           .arg(request.data)
                           .arg(set_->ContentsPage().toString()));
    }
    // The window may already be open: show() alone does not bring back a minimized one, and
    // raising and activating put it in front of the others.
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void THelpWindow::Search(const QString& words)
{
    // Before the first Show there is no set, and a search is ignored, as it is for a folder with a
    // problem or for blank words.
    if (!set_ || !set_->Problem().isEmpty() || words.trimmed().isEmpty())
        return;
    search_->setText(words);
    // simplified() leaves single spaces between words, which loadResource relies on when it splits
    // off the first one. The type is given outright because this URL has no file ending to tell it
    // by.
    browser_->setSource(SearchUrl(words.simplified()), QTextDocument::HtmlResource);
}

void THelpWindow::ShowReport(const QString& heading, const QString& body)
{
    browser_->setHtml(ReportHtml(heading, body));
    // setHtml does not emit sourceChanged, so the title has to be updated here.
    UpdateTitle();
}

void THelpWindow::UpdateTitle()
{
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Varko Help") : QStringLiteral("Varko Help - ") + title);
}

// ---- THelpViewer

THelpViewer::THelpViewer()
{
    // The window is made at the first request and reused after that. The handler holds this, so
    // the viewer must stay in place for as long as the handler is installed.
    previous_ = SetHelpViewer([this](const THelpRequest& request) {
        if (!window_)
            window_ = std::make_unique<THelpWindow>();
        window_->Show(request);
    });
}

THelpViewer::~THelpViewer()
{
    // The handler comes off before the window goes, so no request can reach a window that is being
    // destroyed. As the previous handler is put back, nested viewers must end in the reverse order
    // of their creation.
    SetHelpViewer(std::move(previous_));
    window_.reset();
}

} // namespace varko
