// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogView.h"
#include "SortedLog.h"
#include "StatisticsWindow.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// Works out what the viewer's list shows: the view's refresh (its filters
// and figures) and the rows in the order of the list, sorted by a column's
// text when that is not "Date". A large log does this on a thread of its
// own, so the window answers while a refresh runs, typing in a filter box
// included: a request made meanwhile waits, replacing any other waiting
// one, and only the outcome of the last is shown. A small log does it at
// once.
//
// While work runs, it owns the view's figures and the sorted log; the
// window reads only the log's entries (the cells on screen) and its own
// rows. Anything else that uses the view calls finish() first. The
// statistics window's figures are worked out within each refresh, by the
// same owner, and come with its outcome.
class ListRefresh : public QObject {
    Q_OBJECT
public:
    // The list's order: the log's order, then a column's text unless that
    // column is "Date".
    struct Order {
        LogOrder logOrder = LogOrder::NewestFirst;
        LogColumn column = LogColumn::Date;
        Qt::SortOrder textOrder = Qt::AscendingOrder;
    };
    struct Outcome {
        LogView::Refresh refresh = LogView::Refresh::Done;
        // The rows to show, in order; none when nothing changed.
        std::optional<QList<qsizetype>> rows;
        // The statistics of a refresh that went well, when they were asked for.
        std::optional<StatisticsWindow::Figures> statistics;
    };
    using StatisticsWork = std::function<StatisticsWindow::Figures()>;

    // From this many entries on, the work runs on a thread of its own.
    static constexpr qsizetype kBackgroundFrom = 50'000;

    explicit ListRefresh(LogView& view, QObject* parent = nullptr);
    ~ListRefresh() override;

    // Refreshes the view with the filter and lists its entries. With
    // rowsEvenIfInvalid the rows come also when a date filter stops the
    // refresh: the view's entries changed and the list must follow.
    void refresh(const LogFilter& filter, const Order& order, bool rowsEvenIfInvalid = false);
    // Asked at each refresh request for the statistics work to run after
    // that refresh; an empty one when none is wanted.
    void setStatisticsWork(std::function<StatisticsWork()> statisticsWork) {
        m_statisticsWork = std::move(statisticsWork);
    }
    // Sorts the rows shown by the order's column: equal texts keep the
    // order they have, rows in the refresh's order sort as the refreshes
    // after will, and the log is sorted once for the keystrokes that follow.
    void sortRows(const QList<qsizetype>& rows, const Order& order);
    // Ends the work under way and any waiting, telling their outcome: the
    // view is then the window's alone.
    void finish();
    bool isBusy() const { return m_thread != nullptr; }

Q_SIGNALS:
    // The outcome of the last request, when no other waits.
    void done(const ListRefresh::Outcome& outcome);
    void busyChanged(bool busy);

private:
    using Job = std::function<Outcome()>;

    Outcome refreshNow(const LogFilter& filter, const Order& order, bool rowsEvenIfInvalid,
                       const StatisticsWork& statistics);
    Outcome sortNow(const QList<qsizetype>& rows, const Order& order);
    QList<qsizetype> shownRows(const Order& order);
    void submit(Job job);
    void startThread(Job job);
    void threadEnded(quint64 serial);
    void joinThread();

    LogView& m_view;
    SortedLog m_sortedLog;
    std::function<StatisticsWork()> m_statisticsWork;
    std::unique_ptr<QThread> m_thread;
    quint64 m_threadSerial = 0;
    Outcome m_threadOutcome;
    std::atomic<bool> m_threadEnded{false};
    std::optional<Job> m_waiting;
};
