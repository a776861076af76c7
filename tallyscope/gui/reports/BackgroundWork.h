// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// Long work (a save, an export, a print) on a thread of its own, so the
// window goes on painting. The caller waits in an event loop of its own
// until the work ends, as it would for a dialog: the work owns whatever it
// was given meanwhile, and the windows there were when it began take no
// input from the user (keys, clicks, closing). A window-modal
// QProgressDialog shows once the work has run half a second.
class BackgroundWork {
public:
    // What the work tells the window and what the window tells the work.
    // Written by one thread, read by the other.
    class Progress {
    public:
        // Work done so far and in all, in any unit; total 0 for unknown.
        void report(qint64 done, qint64 total);
        // Set once the user cancelled; the work should stop soon after.
        bool cancelled() const { return m_cancelled.load(); }

    private:
        friend class BackgroundWork;
        std::atomic<qint64> m_done{0};
        std::atomic<qint64> m_total{0};
        std::atomic<bool> m_cancelled{false};
    };

    enum class Cancel { Offered, NotOffered };

    // Runs work on another thread and returns when it has ended. label is
    // the progress dialog's text; it has a Cancel button when offered.
    static void run(QWidget* window, const QString& label, Cancel cancel,
                    const std::function<void(Progress&)>& work);

    // Called on the work's thread at each report, before the report counts:
    // lets a test hold the work at a known point. Empty to stop.
    static void setReportHookForTests(std::function<void()> hook);
};
