#pragma once

// Previews of plot files for the browser: a thumbnail with the page count and the size, made by
// the converter through its own command line (`--info --fit WxH -o - -m png FILE`) when the
// converter is rastrexw (it answers --version so); with any other converter there are none.
// One preview is made at a time, in a process of its own, so the window never waits: a newer
// request ends an older one. Finished previews are kept by path, size and modification time.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

namespace varko {

struct TPreview {
    QString file;    // its full path
    QImage picture;  // null when the preview failed
    int pages = 0;
    int widthMm = 0; // the page's drawing, in millimetres
    int heightMm = 0;
    QString failure; // why there is no picture: a short reason
};

class TPreviewMaker : public QObject {
    Q_OBJECT
public:
    // `converter` names the converter to ask, at the moment of each request.
    explicit TPreviewMaker(std::function<std::string()> converter, QObject* parent = nullptr);
    ~TPreviewMaker() override;

    // The size of the thumbnails, in pixels.
    void SetPictureSize(QSize size) { size_ = size; }
    // How long a preview may take before it is given up.
    void SetTimeLimit(int milliseconds) { limitMs_ = milliseconds; }

    // Asks for the preview of `path`; a kept one is given at once, through Ready, as every
    // other is once made. A request in progress for another file is ended.
    void Request(const QString& path);
    // Ends the request in progress, if any.
    void Cancel();
    // Whether the converter of the moment makes previews (known once it has been asked).
    bool Available() const;

signals:
    void Ready(const TPreview& preview);

private:
    void Start(const QString& path);
    void Finish(bool timedOut);
    // Ends the running process without waiting for it.
    void Drop();

    std::function<std::string()> converter_;
    QSize size_{320, 240};
    int limitMs_ = 10000;
    QCache<QString, TPreview> kept_{64};
    std::map<std::string, bool> isRastrexw_; // by converter path, once asked
    QProcess* process_ = nullptr; // the one running, if any
    bool asking_ = false;         // it asks the converter for its version
    std::string asked_;           // the converter it asks
    QString pending_;             // the file the preview is wanted of
    QTimer limit_;
};

// Reads what the converter wrote: the PNG on its standard output, and "rastrexw: info: pages
// N, page P W x H mm" among its lines on standard error (the last error line is the reason of a
// failure).
TPreview PreviewFromOutput(const QString& file, const QByteArray& output, const QByteArray& errors, bool succeeded);

} // namespace varko
