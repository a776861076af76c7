// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListRefresh.h"

#include "TextOrder.h"

#include <QThread>

ListRefresh::ListRefresh(LogView& view, QObject* parent)
    : QObject(parent)
    , m_view(view) {}

ListRefresh::~ListRefresh() {
    // The waiting job is dropped rather than run. The destructor only waits for the running
    // thread, and emits nothing.
    m_waiting.reset();
    if (m_thread)
        joinThread();
}

void ListRefresh::refresh(const LogFilter& filter, const Order& order, bool rowsEvenIfInvalid) {
    // The statistics work is chosen when the request is made, so a request that has to wait keeps
    // the work it asked for.
    StatisticsWork statistics = m_statisticsWork ? m_statisticsWork() : StatisticsWork();
    submit([this, filter, order, rowsEvenIfInvalid, statistics = std::move(statistics)] {
        return refreshNow(filter, order, rowsEvenIfInvalid, statistics);
    });
}

void ListRefresh::sortRows(const QList<qsizetype>& rows, const Order& order) {
    submit([this, rows, order] { return sortNow(rows, order); });
}

ListRefresh::Outcome ListRefresh::refreshNow(const LogFilter& filter, const Order& order,
                                             bool rowsEvenIfInvalid,
                                             const StatisticsWork& statistics) {
    Outcome outcome;
    outcome.refresh = m_view.displayLog(filter, order.logOrder);
    // Rows come when the refresh is Done or when they are forced; statistics come only when it is
    // Done.
    if (outcome.refresh == LogView::Refresh::Done || rowsEvenIfInvalid)
        outcome.rows = shownRows(order);
    if (outcome.refresh == LogView::Refresh::Done && statistics)
        outcome.statistics = statistics();
    return outcome;
}

ListRefresh::Outcome ListRefresh::sortNow(const QList<qsizetype>& rows, const Order& order) {
    // Rows equal to the refresh's shown entries can be taken from the whole-log sort. Any other
    // rows are sorted directly.
    if (rows == m_view.shownIndexes())
        return {LogView::Refresh::Done, shownRows(order), std::nullopt};
    Outcome outcome{LogView::Refresh::Done,
                    TextOrder::sorted(m_view, rows, order.column, order.textOrder), std::nullopt};
    // The log is prepared after the rows are sorted, because the rows do not need it. Later
    // refreshes then pick from this sort.
    m_sortedLog.prepare(m_view, order.column);
    return outcome;
}

QList<qsizetype> ListRefresh::shownRows(const Order& order) {
    // The Date column keeps the refresh's own order, so no text sort is done.
    if (order.column == LogColumn::Date)
        return m_view.shownIndexes();
    return m_sortedLog.shownSorted(m_view, order.column, order.textOrder);
}

void ListRefresh::submit(Job job) {
    // While a thread runs, a new job replaces any job already waiting, so only the latest one will
    // run.
    if (m_thread) {
        m_waiting = std::move(job);
        return;
    }
    // Logs under kBackgroundFrom entries run on the caller's thread and emit done straight away,
    // with no busyChanged.
    if (m_view.log().entryCount() < kBackgroundFrom) {
        Q_EMIT done(job());
        return;
    }
    startThread(std::move(job));
    Q_EMIT busyChanged(true);
}

void ListRefresh::startThread(Job job) {
    // The serial lets threadEnded() ignore a finished signal from a thread that finish() has
    // already joined.
    const quint64 serial = ++m_threadSerial;
    m_thread.reset(QThread::create([this, job = std::move(job)] {
        // This outcome is written on the worker thread. The window reads it only after
        // joinThread().
        m_threadOutcome = job();
        m_threadEnded.store(true, std::memory_order_release);
    }));
    connect(m_thread.get(), &QThread::finished, this, [this, serial] { threadEnded(serial); });
    m_thread->start();
}

// A newer request waiting makes this outcome stale: it is dropped and the
// newer one runs.
void ListRefresh::threadEnded(quint64 serial) {
    if (!m_thread || serial != m_threadSerial)
        return; // finish() took this one already
    joinThread();
    // A waiting job starts a new thread at once. The stale outcome is never emitted, and busy
    // stays true.
    if (m_waiting) {
        startThread(std::move(*m_waiting));
        m_waiting.reset();
        return;
    }
    Q_EMIT busyChanged(false);
    Q_EMIT done(m_threadOutcome);
}

void ListRefresh::finish() {
    if (!m_thread)
        return;
    // finish() waits for the running job. Any waiting job then runs on this thread, and its
    // outcome replaces the thread's.
    joinThread();
    Outcome outcome = m_threadOutcome;
    if (m_waiting) {
        outcome = (*m_waiting)();
        m_waiting.reset();
    }
    Q_EMIT busyChanged(false);
    Q_EMIT done(outcome);
}

// The outcome and the view are the window's again once the thread has
// ended; the flag hands them over in a way thread checkers
// (ThreadSanitizer) see through Qt's own locks.
void ListRefresh::joinThread() {
    m_thread->wait();
    // This acquire load pairs with the release store made at the end of the thread's job.
    m_threadEnded.load(std::memory_order_acquire);
    // Resetting the thread here makes isBusy() false.
    m_thread.reset();
}
