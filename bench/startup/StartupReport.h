#pragma once

// The one thing the two started programs of bench_startup share: they tell the moment their
// window is first shown (exposed, and painted once) and end there.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class TStartupReport : public QObject {
public:
    TStartupReport() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(object);
        if (!reported_ && window && event->type() == QEvent::Expose) {
            reported_ = true;
            // The expose paints the window; the report follows once that is done.
            QTimer::singleShot(0, [] { Report(); });
        }
        return QObject::eventFilter(object, event);
    }

private:
    static void Report()
    {
        const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
        const char* fd = std::getenv("BENCH_STARTUP_FD");
        const std::string text = std::to_string(now) + "\n";
        if (fd && ::write(std::atoi(fd), text.data(), text.size()) < 0)
            std::perror("report");
        // What follows the first show is not start-up: end without tearing anything down.
        std::_Exit(0);
    }

    bool reported_ = false;
};
