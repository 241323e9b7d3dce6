/*
 * Shows thumbnails of plot files in two windows, one beside the resting pointer and one docked
 * beside the main window. An event filter on the main window and the watched lists turns pointer
 * moves, Space and window moves into calls here, and the caret is followed through the selection
 * model. Both windows share one maker, whose results come back through Arrived, which matches them
 * by file name against hoverFile_ and dockedFile_. A kept preview arrives while Request is still
 * running, so the state that Arrived reads must be set before the call.
 */
#include "preview/Previews.h"

#include "platform/Controls.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace varko {

namespace {
constexpr int CaptionWidth = 360; // pixels of the path under the picture, shortened in its directories
}

// ---- TPreviewWindow

TPreviewWindow::TPreviewWindow(Qt::WindowFlags flags) : QFrame(nullptr, flags)
{
    setFrameShape(QFrame::Box);
    // The main window has to stay active: losing activation makes the event filter hide the hover
    // preview.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    // A path with characters such as < or & is shown as it is, not read as markup.
    caption_->setTextFormat(Qt::PlainText);

    layout->addWidget(picture_);
    layout->addWidget(caption_);
}

void TPreviewWindow::ShowMaking(const QString& file)
{
    picture_->setPixmap({});
    picture_->setText(tr("Making the preview ..."));
    caption_->setText(ElidedPath(caption_->fontMetrics(), QDir::toNativeSeparators(file), CaptionWidth));
    adjustSize();
}

void TPreviewWindow::Show(const TPreview& preview)
{
    QString caption = ElidedPath(caption_->fontMetrics(), QDir::toNativeSeparators(preview.file), CaptionWidth);
    if (preview.picture.isNull()) {
        picture_->setPixmap({});
        picture_->setText(preview.failure);
    } else {
        picture_->setPixmap(QPixmap::fromImage(preview.picture));
        // Three pages of 210 x 297 mm add a second line, "3 pages, 210 x 297 mm"; a failed preview
        // has only the path here.
        caption += '\n' + (preview.pages == 1 ? tr("1 page") : tr("%1 pages").arg(preview.pages)) + ", " +
                   tr("%1 x %2 mm").arg(preview.widthMm).arg(preview.heightMm);
    }
    caption_->setText(caption);
    adjustSize();
}

QString TPreviewWindow::Caption() const
{
    return caption_->text();
}

bool TPreviewWindow::HasPicture() const
{
    return !picture_->pixmap().isNull();
}

// ---- TPreviews

TPreviews::TPreviews(QWidget* mainWindow, std::function<std::string()> converter)
    : QObject(mainWindow), mainWindow_(mainWindow), maker_(std::move(converter))
{
    rest_.setSingleShot(true);
    rest_.setInterval(RestMs);
    connect(&rest_, &QTimer::timeout, this, [this] { Rested(); });
    connect(&maker_, &TPreviewMaker::Ready, this, [this](const TPreview& preview) { Arrived(preview); });
    mainWindow_->installEventFilter(this);
}

TPreviews::~TPreviews()
{
    // Both windows are made without a parent, so nothing else deletes them.
    delete hover_;
    delete docked_;
}

void TPreviews::Watch(QListView& list, std::function<QString(int row)> pathOf)
{
    watched_.push_back({&list, list.viewport(), std::move(pathOf)});
    // Without tracking, the viewport gets mouse moves only while a button is held.
    list.viewport()->setMouseTracking(true);
    list.viewport()->installEventFilter(this);
    list.installEventFilter(this);
    // The slot keeps an index, not a reference, because a later Watch may move the vector's
    // elements. The list needs its model by now: setModel gives a view a new selection model, and
    // this connection stays with the present one.
    const std::size_t index = watched_.size() - 1;
    connect(list.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, index] { FollowCaret(watched_[index]); });
}

QListView* TPreviews::TWatched::List() const
{
    return qobject_cast<QListView*>(list.data());
}

const TPreviews::TWatched* TPreviews::WatchedOf(QObject* object) const
{
    for (const TWatched& watched : watched_)
        if (watched.List() && (object == watched.list || object == watched.viewport))
            return &watched;
    return nullptr;
}

bool TPreviews::eventFilter(QObject* object, QEvent* event)
{
    if (object == mainWindow_) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            PlaceDocked();
        else if (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate)
            HideHover();
        return false;
    }
    const TWatched* watched = WatchedOf(object);
    if (!watched)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QModelIndex index = watched->List()->indexAt(move->position().toPoint());
        const QString file = index.isValid() ? watched->pathOf(index.row()) : QString();
        // Moves within one entry neither restart the timer nor hide the preview, so resting means
        // 400 ms on the same entry, not a still pointer. Empty space gives an empty file, which
        // hides the preview and starts nothing.
        if (file != hoverFile_) {
            HideHover();
            hoverFile_ = file;
            if (!file.isEmpty())
                rest_.start();
        }
        hoverAt_ = move->globalPosition().toPoint();
        break;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        HideHover();
        // Forgetting the file makes the next move over the same entry count as a new one and start
        // the rest again.
        hoverFile_.clear();
        break;
    case QEvent::ToolTip:
        // The preview names the file whole: the row's own tooltip would cover it.
        return maker_.Available();
    case QEvent::KeyPress:
        if (object == watched->list && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            ToggleDocked(*watched);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void TPreviews::Rested()
{
    if (hoverFile_.isEmpty())
        return;
    // Set before the request, since Arrived shows a hover preview only when it is wanted. If a
    // kept one came at once, the window is already visible and the check below leaves its picture
    // alone.
    hoverWanted_ = true;
    maker_.Request(hoverFile_);
    // Until the converter is known to make previews, nothing shows: with another converter the
    // browser stays as it was.
    if (maker_.Available() && hoverWanted_ && !(hover_ && hover_->isVisible()))
        ShowHover(nullptr);
}

void TPreviews::ShowHover(const TPreview* preview)
{
    if (!hover_)
        hover_ = new TPreviewWindow(Qt::ToolTip | Qt::FramelessWindowHint);
    if (preview)
        hover_->Show(*preview);
    else
        hover_->ShowMaking(hoverFile_);
    QPoint at = hoverAt_ + QPoint(16, 16);
    if (const QScreen* screen = QGuiApplication::screenAt(hoverAt_)) {
        // The window has its final size by now, so it can be held inside the screen: with
        // room.right() at 1919 and a width of 330, a pointer at x 1800 gives 1816, cut to 1589.
        const QRect room = screen->availableGeometry();
        at.setX(std::min(at.x(), room.right() - hover_->width()));
        at.setY(std::min(at.y(), room.bottom() - hover_->height()));
    }
    hover_->move(at);
    hover_->show();
}

// The maker isn't cancelled: a preview on its way is still finished and kept, but with
// hoverWanted_ false Arrived doesn't show it here.
void TPreviews::HideHover()
{
    rest_.stop();
    hoverWanted_ = false;
    if (hover_)
        hover_->hide();
}

void TPreviews::ToggleDocked(const TWatched& watched)
{
    if (docked_ && docked_->isVisible()) {
        docked_->hide();
        dockedFile_.clear();
        return;
    }
    const QModelIndex current = watched.List()->currentIndex();
    if (!current.isValid() || !maker_.Available())
        return;
    if (!docked_)
        docked_ = new TPreviewWindow(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    dockedFile_ = watched.pathOf(current.row());
    docked_->ShowMaking(dockedFile_);
    PlaceDocked();
    docked_->show();
    // Asked for last, because Arrived passes over a docked window that is hidden or stands for
    // another file.
    maker_.Request(dockedFile_);
}

void TPreviews::FollowCaret(const TWatched& watched)
{
    if (!docked_ || !docked_->isVisible() || !watched.List() || !watched.List()->hasFocus())
        return;
    const QModelIndex current = watched.List()->currentIndex();
    if (!current.isValid())
        return;
    dockedFile_ = watched.pathOf(current.row());
    // This text goes in before the request, or it would replace a kept picture that arrives at
    // once.
    docked_->ShowMaking(dockedFile_);
    maker_.Request(dockedFile_);
}

// A hover request ends a docked one still being made. With A docked and B hovered, B's arrival
// fills the hover window and A is asked for again; A's own arrival then asks for nothing more, as
// it is dockedFile_.
void TPreviews::Arrived(const TPreview& preview)
{
    if (hoverWanted_ && preview.file == hoverFile_)
        ShowHover(&preview);
    if (docked_ && docked_->isVisible() && preview.file == dockedFile_) {
        docked_->Show(preview);
        PlaceDocked();
    }
    // One preview is made at a time: the other window may still wait for its own.
    if (docked_ && docked_->isVisible() && preview.file != dockedFile_ && !docked_->HasPicture())
        maker_.Request(dockedFile_);
}

void TPreviews::PlaceDocked()
{
    if (!docked_ || !docked_->isVisible())
        return;
    const QRect frame = mainWindow_->frameGeometry();
    QPoint at(frame.right() + 8, frame.top());
    if (const QScreen* screen = mainWindow_->screen()) {
        const QRect room = screen->availableGeometry();
        // With room.right() at 1919 and a width of 330, a frame ending at 1700 would put the right
        // edge at 2038, so the preview goes to the left of the frame, but not past the screen's
        // left edge.
        if (at.x() + docked_->width() > room.right())
            at.setX(std::max(room.left(), frame.left() - 8 - docked_->width()));
    }
    docked_->move(at);
}

} // namespace varko
