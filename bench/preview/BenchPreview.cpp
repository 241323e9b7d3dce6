// The browser's previews of the 1,000,000-point benchmark file: the time from the request to
// the preview, the first time (the converter is asked who it is) and then for files not yet
// kept; and, meanwhile, how late a timer of the window's event loop that wants to run every
// millisecond gets to run: the longest an event of the window waits.

#include "common/BenchPlot.h"
#include "preview/PreviewMaker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace varko;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path dir =
        std::filesystem::absolute(std::filesystem::path(argv[0])).parent_path() / "bench-data";
    std::filesystem::create_directories(dir);
    const std::string plot = (dir / "polylines.hpgl").string();
    if (!std::filesystem::exists(plot) && !bench::MakePlot(plot)) {
        std::fprintf(stderr, "cannot write %s\n", plot.c_str());
        return 1;
    }
    constexpr int Rounds = 10;
    std::vector<QString> copies;
    for (int i = 0; i < Rounds; ++i) {
        const QString copy = QString::fromStdString((dir / ("preview-" + std::to_string(i) + ".hpgl")).string());
        QFile::remove(copy);
        QFile::copy(QString::fromStdString(plot), copy);
        copies.push_back(copy);
    }

    TPreviewMaker maker([] { return std::string(RASTREXW); });
    QElapsedTimer clock;
    QElapsedTimer beat;
    qint64 longestWait = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, beat.elapsed() - 1);
        beat.restart();
    });
    std::vector<double> times;
    for (const QString& copy : copies) {
        QEventLoop loop;
        QObject::connect(&maker, &TPreviewMaker::Ready, &loop, [&](const TPreview& preview) {
            if (preview.picture.isNull())
                std::fprintf(stderr, "no preview: %s\n", qPrintable(preview.failure));
            loop.quit();
        });
        clock.start();
        beat.start();
        ticker.start();
        maker.Request(copy);
        loop.exec();
        ticker.stop();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::vector<double> later(times.begin() + 1, times.end());
    std::sort(later.begin(), later.end());
    std::printf("preview of %s (%.1f MB), 320 x 240:\n", plot.c_str(), double(std::filesystem::file_size(plot)) / 1048576.0);
    std::printf("  first request (the converter asked first): %.0f ms\n", times.front());
    std::printf("  later requests, median of %d: %.0f ms (%.0f to %.0f)\n", int(later.size()), later[later.size() / 2],
                later.front(), later.back());
    std::printf("  the longest any event of the window waited meanwhile: %lld ms\n", static_cast<long long>(longestWait));
    for (const QString& copy : copies)
        QFile::remove(copy);
    return 0;
}
