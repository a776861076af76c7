// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EntryTexts.h"
#include "LinktallyLog.h"
#include "LogFilter.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The columns of the viewer's list, in order.
enum class LogColumn {
    Date,
    Failed,
    TimeStarted,
    TimeFinished,
    Duration,
    Cost,
    Profile,
    Connection,
    Comments
};
inline constexpr int kLogColumnCount = 9;

// The order the list walks the log in.
enum class LogOrder { NewestFirst, OldestFirst };

// What the viewer shows of the log: which entries pass the filters, in
// which order, and the figures of the last refresh that the statistics,
// export and print use. No widgets: the window only shows these.
class LogView {
    Q_DECLARE_TR_FUNCTIONS(LogView)

public:
    enum class Refresh { Done, InvalidBefore, InvalidAfter };

    LogView(LinktallyLog& log, QString currencySymbol);

    LinktallyLog& log() { return m_log; }
    const LinktallyLog& log() const { return m_log; }

    // Recomputes the shown entries, in the order given, and every figure
    // below. A date filter that is ticked but holds no date stops the
    // refresh and changes nothing.
    Refresh displayLog(const LogFilter& filter, LogOrder order = LogOrder::OldestFirst);
    // A refresh of at least this many entries filters the second half of
    // the list on a thread of its own when there is a second core; the
    // result is the same to the bit.
    static constexpr qsizetype kSplitFrom = 65536;
    void setSplitFrom(qsizetype entryCount) { m_splitFrom = entryCount; }

    // --- Figures of the last refresh ---
    // The shown entries count as dials, and set the dates below, only when
    // their date could be read; the others are only listed.
    qsizetype shownCount() const { return m_shownCount; }
    qsizetype failedShown() const { return m_failedShown; }
    double shownTime() const { return m_shownTime; } // seconds
    double shownCost() const { return m_shownCost; }
    // dateStarted of the first dial placed in the list (in the list's
    // order); 1000-01-01 when none.
    double firstShownDate() const { return m_firstShownDate; }
    // The earliest dateStarted among the shown dials whatever the order;
    // 1000-01-01 when none. The span "first shown to last logged" should
    // start here, since in newest-first order firstShownDate is the newest.
    double earliestShownDate() const { return m_earliestShownDate; }
    // dateStarted of the log's last entry with a date, whatever the
    // filters; 3000-01-01 when there is none.
    double lastLogDate() const { return m_lastLogDate; }
    // Seconds of the shown entries by weekday, [0] = Monday .. [6] = Sunday.
    const std::array<double, 7>& dayTotals() const { return m_dayTotals; }
    // Log index (1-based) of each shown entry, in the order of the list.
    const QList<qsizetype>& shownIndexes() const { return m_shownIndexes; }

    // The order of the last refresh.
    LogOrder shownOrder() const { return m_shownOrder; }
    // Counts the changes to the entries made through the view (deletes and
    // comment edits), so that what was worked out from them can be checked.
    quint64 revision() const { return m_revision; }

    // Set by a confirmed delete or a comment edit; never reset.
    bool logChanged() const { return m_logChanged; }

    // Removes entries (log indexes) and marks the log changed.
    void deleteEntries(const QList<qsizetype>& indexes);
    // Gives every entry listed the same comment and marks the log changed.
    void setComments(const QList<qsizetype>& indexes, const QString& comments);

    // --- Texts ---
    QString currencySymbol() const { return m_currencySymbol; }
    // The currency symbol, then the amount as "#00.00" plus up to `extra`
    // optional decimals, with a point.
    QString formatMoney(double value, int extra = 0) const;
    // The leading number of the text once every currency symbol is
    // removed, "." as decimal point; 0 when there is none.
    double parseMoney(const QString& text) const;
    // The text of one cell of the list for the entry at logIndex.
    QString cellText(qsizetype logIndex, LogColumn column) const;
    // The same, for a walk over many entries.
    QString cellText(qsizetype logIndex, LogColumn column, EntryTexts& texts) const;
    static QStringList columnTitles();
    // A date as the "Date" column shows it: the date and its weekday, "20/03/2000 (Mon)".
    static QString dateCellText(double dayNumber);
    // "null", "Mon" .. "Sun", index = weekday (Monday = 1).
    static const std::array<QString, 8>& dayAbbrevs();
    // Each distinct connection name of the log once, in log order; names
    // that differ only in letter case are separate names.
    QStringList connectionNames() const;

    static double noDateBefore(); // 1000-01-01
    static double noDateAfter();  // 3000-01-01

private:
    class EntryFilter;
    struct HelperStretch;

    void clearFigures();
    bool filterWithHelper(const EntryFilter& filter, qsizetype count, LogOrder order);
    void addShown(qsizetype index, const LogEntry& entry);
    void countShown(const LogEntry& entry);
    void countHelperStretch(const HelperStretch& stretch);
    void holdSumsFinite();
    void keepShownAfterDelete(QList<qsizetype> deleted);
    static bool passesDateFilters(const LogEntry& entry, double after, double before,
                                  const LogFilter& filter);
    double findLastLogDate() const;

    LinktallyLog& m_log;
    QString m_currencySymbol;
    bool m_logChanged = false;
    quint64 m_revision = 0;
    LogOrder m_shownOrder = LogOrder::OldestFirst;
    qsizetype m_shownCount = 0;
    qsizetype m_failedShown = 0;
    double m_shownTime = 0;
    double m_shownCost = 0;
    double m_firstShownDate = 0;
    double m_earliestShownDate = 0;
    double m_lastLogDate = 0;
    std::array<double, 7> m_dayTotals{};
    QList<qsizetype> m_shownIndexes;
    qsizetype m_splitFrom = kSplitFrom;
    // The "Failed" column's texts, translated once for a walk over many entries.
    const QString m_yesText = tr("Yes");
    const QString m_noText = tr("No");
};
