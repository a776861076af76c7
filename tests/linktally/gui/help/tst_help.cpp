// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTopics.h"
#include "HelpWindow.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

// Every context number the program opens has a page of real help, and the
// pages link only to each other.
class tst_Help : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTopicOpens_data();
    void everyTopicOpens();
    void linksLeadToOtherTopics_data();
    void linksLeadToOtherTopics();
    void unknownNumberShowsTheContents();
    void outsideLinksAreNotFollowed();
    void oneWindowServesEveryTopic();
};

namespace {

QString pageText(int topic) {
    QFile page(QLatin1Char(':') + HelpTopics::page(topic).path());
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

void addTopicRows() {
    QTest::addColumn<int>("topic");
    for (int topic : HelpTopics::numbers())
        QTest::addRow("%d", topic) << topic;
}

} // namespace

void tst_Help::everyTopicOpens_data() {
    addTopicRows();
}

void tst_Help::everyTopicOpens() {
    QFETCH(int, topic);
    HelpWindow* window = HelpWindow::showTopic(topic);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Linktally Help"));
    QTextBrowser* browser = window->browser();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/%1.html").arg(topic)));
    QVERIFY(!browser->documentTitle().isEmpty());
    QVERIFY2(browser->toPlainText().simplified().size() > 400, qPrintable(browser->toPlainText()));
}

void tst_Help::linksLeadToOtherTopics_data() {
    addTopicRows();
}

void tst_Help::linksLeadToOtherTopics() {
    QFETCH(int, topic);
    const QString html = pageText(topic);
    QVERIFY(!html.isEmpty());
    QVERIFY(!html.contains(QStringLiteral("http"), Qt::CaseInsensitive));
    QVERIFY(!html.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    for (const QRegularExpressionMatch& m : link.globalMatch(html)) {
        const QString target = m.captured(1);
        const QRegularExpressionMatch number =
            QRegularExpression(QStringLiteral("^(\\d+)\\.html$")).match(target);
        QVERIFY2(number.hasMatch() && HelpTopics::numbers().contains(number.captured(1).toInt()),
                 qPrintable(target));
    }
}

void tst_Help::unknownNumberShowsTheContents() {
    QCOMPARE(HelpTopics::page(4711), HelpTopics::page(HelpTopics::kContents));
}

void tst_Help::outsideLinksAreNotFollowed() {
    HelpWindow* window = HelpWindow::showTopic(1008);
    QTextBrowser* browser = window->browser();
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("https://example.org/tracker.html")));
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    QCOMPARE(browser->source(), HelpTopics::page(1008));
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("1000.html")));
    QCOMPARE(browser->source(), HelpTopics::page(1000));
}

void tst_Help::oneWindowServesEveryTopic() {
    HelpWindow* first = HelpWindow::showTopic(1005);
    HelpWindow* second = HelpWindow::showTopic(1011);
    QCOMPARE(first, second);
    QCOMPARE(HelpWindow::current(), first);
    first->close();
    QTRY_VERIFY(!HelpWindow::current());
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
