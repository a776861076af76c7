// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayNumber.h"
#include "LinktallyLog.h"
#include "LocaleGuard.h"
#include "LogFormat.h"
#include "LogView.h"
#include "SortedLog.h"
#include "TempDataFolder.h"
#include "TextOrder.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Names that fold in every way the comparison knows: letter case, ß, the
// Turkish dotted I, final sigma, characters outside the BMP (Deseret letters
// fold like A and a), and names equal but for case, so texts tie.
const QStringList kNames = {
    QStringLiteral("work"),        QStringLiteral("Work"),        QStringLiteral("WORK"),
    QStringLiteral("Straße"),      QStringLiteral("STRASSE"),     QStringLiteral("strasse"),
    QStringLiteral("İstanbul"),    QStringLiteral("istanbul"),    QStringLiteral("ISTANBUL"),
    QStringLiteral("ΣΟΦΟΣ"),       QStringLiteral("σοφος"),       QStringLiteral("σοφοσ"),
    QStringLiteral("\U00010400x"), QStringLiteral("\U00010428x"), QStringLiteral("\U0001F600"),
    QStringLiteral("\uFFFDz"),     QStringLiteral("Zebra"),       QString(),
    QStringLiteral("a,b"),         QStringLiteral("Über"),        QStringLiteral("über"),
};

// A log of 400 entries drawn from kNames and a few costs, durations and
// times, so every column has ties, and "$10.00" sorts before "$9.00".
void writeVariedLog(const QString& path) {
    QRandomGenerator random(16);
    const QList<double> costs = {0, 9, 10, 0.5, 123.456, 1e9, -1};
    QByteArray bytes;
    for (int i = 0; i < 400; ++i) {
        LogEntry e;
        e.dateStarted = DayNumber::fromDate(QDate(2000, 1, 1).addDays(random.bounded(40)));
        e.timeStarted = random.bounded(4) / 24.0;
        e.timeFinished = random.bounded(4) / 24.0 + 0.5;
        e.duration = random.bounded(3) * 61;
        e.cost = costs[random.bounded(int(costs.size()))];
        e.profile = kNames[random.bounded(int(kNames.size()))];
        e.connectionName = kNames[random.bounded(int(kNames.size()))];
        e.comments = kNames[random.bounded(int(kNames.size()))];
        e.failed = random.bounded(2) == 1;
        bytes += LogFormat::record(e);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// The list's order as it always was: each cell's text, then a stable sort
// comparing the texts.
QList<qsizetype> comparedOrder(const LogView& view, QList<qsizetype> rows, LogColumn column,
                               Qt::SortOrder order) {
    QHash<qsizetype, QString> texts;
    for (qsizetype index : rows)
        texts.insert(index, view.cellText(index, column));
    std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) {
        const int c = texts[a].compare(texts[b], Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    return rows;
}

} // namespace

class TestTextOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_folder = std::make_unique<TempDataFolder>();
        writeVariedLog(m_folder->file("log.dat"));
    }
    void cleanup() { m_folder.reset(); }

    void sameOrderAsComparingTheTexts_data();
    void sameOrderAsComparingTheTexts();
    void refreshesPickFromTheKeptSort_data();
    void refreshesPickFromTheKeptSort();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestTextOrder::sameOrderAsComparingTheTexts_data() {
    QTest::addColumn<QString>("locale");
    for (const char* locale : {"en_GB", "de_DE", "tr_TR", "el_GR"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

// Every column, both ways, from rows in a shuffled order: equal texts keep
// the order they came in, as a click on a header keeps them.
void TestTextOrder::sameOrderAsComparingTheTexts() {
    QFETCH(QString, locale);
    const LocaleGuard guard(locale);
    LinktallyLog log(m_folder->file("log.dat"));
    LogView view(log, QStringLiteral("CHF "));
    view.displayLog(LogFilter());
    QList<qsizetype> rows = view.shownIndexes();
    std::shuffle(rows.begin(), rows.end(), QRandomGenerator(7));
    for (int column = 0; column < kLogColumnCount; ++column) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            QCOMPARE(TextOrder::sorted(view, rows, LogColumn(column), order),
                     comparedOrder(view, rows, LogColumn(column), order));
        }
    }
}

void TestTextOrder::refreshesPickFromTheKeptSort_data() {
    QTest::addColumn<LogColumn>("column");
    QTest::newRow("profile") << LogColumn::Profile;
    QTest::newRow("cost") << LogColumn::Cost;
    QTest::newRow("comments") << LogColumn::Comments;
    QTest::newRow("failed") << LogColumn::Failed;
}

// Refreshes with other filters, in both orders, after a delete and a
// comment edit: each gives what sorting the refresh's rows gives.
void TestTextOrder::refreshesPickFromTheKeptSort() {
    QFETCH(LogColumn, column);
    const LocaleGuard guard(QStringLiteral("en_GB"));
    LinktallyLog log(m_folder->file("log.dat"));
    LogView view(log, QStringLiteral("$"));
    SortedLog sorted;
    const auto check = [&](const LogFilter& filter) {
        for (LogOrder logOrder : {LogOrder::NewestFirst, LogOrder::OldestFirst}) {
            QVERIFY(view.displayLog(filter, logOrder) == LogView::Refresh::Done);
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
                QCOMPARE(sorted.shownSorted(view, column, order),
                         comparedOrder(view, view.shownIndexes(), column, order));
        }
    };
    LogFilter filter;
    check(filter);
    filter.cost = QStringLiteral("9");
    check(filter);
    filter.cost.clear();
    filter.profile = QStringLiteral("work");
    filter.showFailed = false;
    check(filter);
    view.deleteEntries({1, 5, 200});
    check(filter);
    view.setComments({2, 3, 4, 300}, QStringLiteral("AAA first"));
    check(LogFilter());
}

QTEST_GUILESS_MAIN(TestTextOrder)
#include "tst_textorder.moc"
