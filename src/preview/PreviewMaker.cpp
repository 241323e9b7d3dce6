/*
 * Runs the converter in a child process to turn a plot file into a thumbnail, and reports the
 * result through Ready. Request answers from the cache if it can; otherwise it starts a process,
 * which for a converter not asked before is first a --version question and then, on a good answer,
 * the conversion begun by Start. Both kinds of run end in Finish, and asking_ tells it which one
 * it was. process_, pending_ and limit_ describe the single run in progress, so that run is
 * dropped before another begins.
 */
#include "preview/PreviewMaker.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace varko {

namespace {

// A file is the same file while its size and time are.
QString KeyOf(const QString& path)
{
    const QFileInfo info(path);
    return path + '\n' + QString::number(info.size()) + '\n' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

QString LastLine(const QByteArray& text)
{
    // Trimming first takes off the final line break, so the last piece is text and not an empty
    // line: "a\r\nb\r\n" gives "b".
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromUtf8(lines.back()).trimmed();
}

} // namespace

TPreview PreviewFromOutput(const QString& file, const QByteArray& output, const QByteArray& errors, bool succeeded)
{
    TPreview preview;
    preview.file = file;
    static const QRegularExpression info(QStringLiteral("rastrexw: info: pages (\\d+), page \\d+ (\\d+) x (\\d+) mm"));
    QByteArray rest;
    // Info lines are set apart so that they can't become the failure reason: "rastrexw: info:
    // pages 3, page 1 210 x 297 mm" gives 3 pages, width 210 and height 297. Other lines that
    // aren't blank go to rest.
    for (const QByteArray& line : errors.split('\n')) {
        const QRegularExpressionMatch found = info.match(QString::fromUtf8(line));
        if (found.hasMatch()) {
            preview.pages = found.captured(1).toInt();
            preview.widthMm = found.captured(2).toInt();
            preview.heightMm = found.captured(3).toInt();
        } else if (!line.trimmed().isEmpty()) {
            rest += line + '\n';
        }
    }
    if (succeeded)
        preview.picture.loadFromData(output, "PNG");
    if (preview.picture.isNull()) {
        QString reason = LastLine(rest);
        reason.remove(QRegularExpression(QStringLiteral("^rastrexw: ")));
        preview.failure = reason.isEmpty() ? QStringLiteral("no picture") : reason;
    }
    return preview;
}

TPreviewMaker::TPreviewMaker(std::function<std::string()> converter, QObject* parent)
    : QObject(parent), converter_(std::move(converter))
{
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] { Finish(true); });
}

TPreviewMaker::~TPreviewMaker()
{
    // Processes ended but not yet gone are waited for here, so that none outlives the maker.
    Drop();
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect();
        process->kill();
        process->waitForFinished(5000);
    }
}

bool TPreviewMaker::Available() const
{
    const auto known = isRastrexw_.find(converter_());
    return known != isRastrexw_.end() && known->second;
}

void TPreviewMaker::Request(const QString& path)
{
    if (const TPreview* kept = kept_.object(KeyOf(path))) {
        Cancel();
        emit Ready(*kept);
        return;
    }
    // The path alone isn't enough: pending_ stays set after a request that started nothing, for
    // want of a converter or because it isn't rastrexw.
    if (path == pending_ && process_)
        return; // on its way
    Cancel();
    pending_ = path;
    const std::string converter = converter_();
    if (converter.empty())
        return;
    const auto known = isRastrexw_.find(converter);
    if (known != isRastrexw_.end()) {
        if (known->second)
            Start(path);
        return; // another converter: no previews
    }
    // Asked once per converter: does it answer as rastrexw?
    asking_ = true;
    asked_ = converter;
    process_ = new QProcess(this);
    connect(process_, &QProcess::finished, this, [this] { Finish(false); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finish(false);
    });
    process_->start(QString::fromStdString(converter), {QStringLiteral("--version")});
    // Start sets the limit anew, so with the default 10000 ms a first request may take about 20
    // seconds, question and conversion together.
    limit_.start(limitMs_);
}

void TPreviewMaker::Start(const QString& path)
{
    asking_ = false;
    process_ = new QProcess(this);
    // Nobody is there to answer a box of the converter's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VARKO_UNATTENDED"), QStringLiteral("1"));
    process_->setProcessEnvironment(environment);
    connect(process_, &QProcess::finished, this, [this] { Finish(false); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finish(false);
    });
    const QString fit = QString::number(size_.width()) + 'x' + QString::number(size_.height());
    process_->start(QString::fromStdString(converter_()),
                    {QStringLiteral("-q"), QStringLiteral("--info"), QStringLiteral("--fit"), fit, QStringLiteral("-o"),
                     QStringLiteral("-"), QStringLiteral("-m"), QStringLiteral("png"), QStringLiteral("--"), path});
    limit_.start(limitMs_);
}

void TPreviewMaker::Finish(bool timedOut)
{
    if (!process_)
        return;
    limit_.stop();
    QProcess* done = process_;
    // A process that never started still reports a normal exit with code 0, so its error has to be
    // checked too.
    const bool succeeded =
        !timedOut && done->state() == QProcess::NotRunning && done->exitStatus() == QProcess::NormalExit &&
        done->error() != QProcess::FailedToStart && done->exitCode() == 0;
    const QByteArray output = timedOut ? QByteArray() : done->readAllStandardOutput();
    const QByteArray errors = timedOut ? QByteArray() : done->readAllStandardError();
    Drop();
    if (asking_) {
        asking_ = false;
        isRastrexw_[asked_] = succeeded && output.startsWith("rastrexw");
        if (isRastrexw_[asked_] && !pending_.isEmpty())
            Start(pending_);
        return;
    }
    TPreview preview = PreviewFromOutput(pending_, output, errors, succeeded);
    // A timeout isn't kept, so the next request tries again. Other failures are kept like
    // pictures, until the file's size or time changes or the cache drops them.
    if (timedOut)
        preview.failure = QStringLiteral("took too long");
    else
        kept_.insert(KeyOf(pending_), new TPreview(preview));
    // Cleared before the signal, because a receiver may call Request from its slot and set
    // pending_ again.
    pending_.clear();
    emit Ready(preview);
}

void TPreviewMaker::Cancel()
{
    limit_.stop();
    Drop();
    asking_ = false;
    pending_.clear();
}

void TPreviewMaker::Drop()
{
    if (!process_)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    // Cut off before the kill, so the end of a dropped process can't reach Finish and be taken for
    // the end of a newer one.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Ended without waiting: the object goes once the process has.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

} // namespace varko
