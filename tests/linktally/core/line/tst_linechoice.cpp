// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSourceFactory.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The line LINKTALLY_LINE names, made as the program's start makes it. The
// pppds alone ("ppp") need no system bus, so none is reached for: reaching
// it starts Qt's bus thread and makes the start wait for the connection.
class tst_LineChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pppAloneLeavesTheSystemBusAlone_data();
    void pppAloneLeavesTheSystemBusAlone();
    // Last: the bus thread, once started, stays.
    void otherLinesReachTheSystemBus();
};

namespace {

// Qt names the thread that carries every bus connection "QDBusConnection".
bool busThreadRuns() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QDBus"))
            return true;
    }
    return false;
}

} // namespace

void tst_LineChoice::pppAloneLeavesTheSystemBusAlone_data() {
    QTest::addColumn<QByteArray>("choice");
    QTest::newRow("ppp") << QByteArray("ppp");
    QTest::newRow("spaced, capitals") << QByteArray(" PPP ");
}

void tst_LineChoice::pppAloneLeavesTheSystemBusAlone() {
    QFETCH(QByteArray, choice);
    qputenv("LINKTALLY_LINE", choice);
    const std::unique_ptr<LineSource> line = createLineSource();
    QVERIFY(line);
    QVERIFY(!busThreadRuns());
}

void tst_LineChoice::otherLinesReachTheSystemBus() {
    qputenv("LINKTALLY_LINE", "networkmanager");
    const std::unique_ptr<LineSource> line = createLineSource();
    QVERIFY(line);
    QVERIFY2(busThreadRuns(), "the bus thread is not seen: the test above proves nothing");
}

QTEST_GUILESS_MAIN(tst_LineChoice)
#include "tst_linechoice.moc"
