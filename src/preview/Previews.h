#pragma once

// The previews of the browser's lists. Resting the pointer on an entry of a watched list shows
// its plot beside the pointer, until the pointer moves on; Space on the entry under the caret
// opens a preview beside the main window, which follows the caret until Space closes it.

#include "preview/PreviewMaker.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <string>

class QLabel;
class QListView;

namespace varko {

// The picture of a preview with its file's name, page count and size, or what keeps it from
// being shown.
class TPreviewWindow : public QFrame {
    Q_OBJECT
public:
    explicit TPreviewWindow(Qt::WindowFlags flags);
    void ShowMaking(const QString& file);
    void Show(const TPreview& preview);
    QString Caption() const;  // the name and the figures under the picture
    bool HasPicture() const;

private:
    QLabel* picture_;
    QLabel* caption_;
};

class TPreviews : public QObject {
    Q_OBJECT
public:
    // `converter` names the converter at each request; `mainWindow` is what a preview opened
    // with Space stands beside.
    TPreviews(QWidget* mainWindow, std::function<std::string()> converter);
    ~TPreviews() override;

    // Shows previews of the rows of `list`, whose full paths `pathOf` gives.
    void Watch(QListView& list, std::function<QString(int row)> pathOf);

    TPreviewMaker& Maker() { return maker_; }
    // For tests: the two windows (null until first shown) and the rest before a hover preview.
    TPreviewWindow* HoverWindow() const { return hover_; }
    TPreviewWindow* DockedWindow() const { return docked_; }
    static constexpr int RestMs = 400;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TWatched {
        // Held as objects: a list being destroyed still sends its viewport's last events
        // here, and is no list any more by then.
        QPointer<QObject> list;
        QPointer<QObject> viewport;
        std::function<QString(int)> pathOf;
        QListView* List() const;
    };
    const TWatched* WatchedOf(QObject* object) const;
    void Rested();
    void ToggleDocked(const TWatched& watched);
    void FollowCaret(const TWatched& watched);
    void HideHover();
    void ShowHover(const TPreview* preview); // nullptr: it is being made
    void Arrived(const TPreview& preview);
    void PlaceDocked();

    QWidget* mainWindow_;
    TPreviewMaker maker_;
    std::vector<TWatched> watched_;
    QTimer rest_;
    QString hoverFile_;   // the file under the pointer, resting or shown
    bool hoverWanted_ = false; // the pointer has rested on it and not moved on
    QPoint hoverAt_;      // where the pointer rests, on the screen
    QString dockedFile_;  // the file the docked preview shows
    TPreviewWindow* hover_ = nullptr;
    TPreviewWindow* docked_ = nullptr;
};

} // namespace varko
