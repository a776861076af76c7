// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundWork.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// The delay before the progress dialog shows: shorter work only repaints.
constexpr int kShowProgressAfterMs = 500;
constexpr int kProgressPollMs = 50;
// The dialog's range when the work gives its figures in a wider unit.
constexpr int kProgressSteps = 1000;

std::function<void()>& reportHook() {
    static std::function<void()> hook;
    return hook;
}

// Drops what the user does to the windows there were when the work began,
// so nothing reaches the data the work holds. Windows that open meanwhile
// (the progress dialog, a message) take input as usual, except that the
// progress dialog of work without Cancel does not close.
class InputGate : public QObject {
public:
    InputGate() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        m_held = QSet<const QWidget*>(windows.begin(), windows.end());
        qApp->installEventFilter(this);
    }
    ~InputGate() override { qApp->removeEventFilter(this); }
    void keepOpen(const QWidget* dialog) { m_keptOpen = dialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isUserInput(event) || !watched->isWidgetType())
            return false;
        const QWidget* target = static_cast<QWidget*>(watched)->window();
        if (!m_held.contains(target) && !(target == m_keptOpen && closes(event)))
            return false;
        // A close event taken away still closes unless refused.
        event->ignore();
        return true;
    }

private:
    static bool isUserInput(const QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
    static bool closes(const QEvent* event) {
        if (event->type() == QEvent::Close)
            return true;
        return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
               static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }

    QSet<const QWidget*> m_held;
    const QWidget* m_keptOpen = nullptr;
};

int dialogValue(qint64 done, qint64 total) {
    if (total <= 0)
        return 0;
    return int(std::min<qint64>(done, total) * kProgressSteps / total);
}

} // namespace

void BackgroundWork::Progress::report(qint64 done, qint64 total) {
    if (const std::function<void()>& hook = reportHook())
        hook();
    m_total.store(total);
    m_done.store(done);
}

void BackgroundWork::setReportHookForTests(std::function<void()> hook) {
    reportHook() = std::move(hook);
}

void BackgroundWork::run(QWidget* window, const QString& label, Cancel cancel,
                         const std::function<void(Progress&)>& work) {
    Progress progress;
    InputGate gate;
    std::atomic<bool> ended{false};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        work(progress);
        ended.store(true, std::memory_order_release);
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    std::unique_ptr<QProgressDialog> dialog;
    QTimer poll;
    poll.setInterval(kProgressPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!dialog) {
            dialog = std::make_unique<QProgressDialog>(
                label, QCoreApplication::translate("BackgroundWork", "Cancel"), 0, kProgressSteps,
                window);
            dialog->setObjectName(QStringLiteral("workProgress"));
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            if (cancel == Cancel::Offered) {
                QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop,
                                 [&] { progress.m_cancelled.store(true); });
            } else {
                dialog->setCancelButton(nullptr);
                gate.keepOpen(dialog.get());
            }
            dialog->show();
        }
        const qint64 total = progress.m_total.load();
        // Without a total the bar only shows that the work goes on.
        dialog->setMaximum(total > 0 ? kProgressSteps : 0);
        dialog->setValue(dialogValue(progress.m_done.load(), total));
    });
    QTimer::singleShot(kShowProgressAfterMs, &poll, [&poll] { poll.start(); });

    thread->start();
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    // What the work wrote is the caller's again; the flag hands it over in a
    // way thread checkers (ThreadSanitizer) see through Qt's own locks.
    ended.load(std::memory_order_acquire);
    poll.stop();
}
