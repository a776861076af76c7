// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded (LD_PRELOAD) into a Qt Widgets program under measurement: the
// first time its top-level widget named $LT_PROBE_WINDOW (frmMain unless
// set) is painted, writes "shown NS" to standard output, NS being the
// CLOCK_MONOTONIC time in nanoseconds. A benchmark can so time a program's
// start-up to its main window on screen with no hook in the program itself.
// With LT_PROBE_EXIT=1 the program then ends at once (_exit(0), nothing
// saved or closed), so that a profiler or tracer (perf stat -r, strace,
// callgrind) sees the start-up to the first paint and nothing after it.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class ShownProbe : public QObject {
public:
    explicit ShownProbe(QObject* parent)
        : QObject(parent)
        , m_window(qEnvironmentVariable("LT_PROBE_WINDOW", QStringLiteral("frmMain")))
        , m_exitWhenShown(qEnvironmentVariableIntValue("LT_PROBE_EXIT") == 1) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == m_window && static_cast<QWidget*>(watched)->isWindow()) {
            report();
            if (m_exitWhenShown)
                ::_exit(0);
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

private:
    static void report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[64];
        const int n = std::snprintf(line, sizeof line, "shown %lld\n",
                                    now.tv_sec * 1000000000LL + now.tv_nsec);
        (void)!::write(STDOUT_FILENO, line, size_t(n));
    }

    QString m_window;
    bool m_exitWhenShown;
};

void installProbe() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ShownProbe(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
