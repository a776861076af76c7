// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTopics.h"
#include "HelpWindow.h"
#include "Translations.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

// Every context number the program opens has a page of real help, in
// English and in German, and the pages link only to each other.
class tst_Help : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test row: deletes any help window still open and goes back to the default
    // language, so each row starts with no window and with English pages.
    void cleanup();
    void everyTopicOpens_data();
    void everyTopicOpens();
    void linksLeadToOtherTopics_data();
    void linksLeadToOtherTopics();
    void unknownNumberShowsTheContents();
    void pagesOfTheLanguageShown_data();
    void pagesOfTheLanguageShown();
    void outsideLinksAreNotFollowed();
    void oneWindowServesEveryTopic();
};

namespace {

// Reads the page that HelpTopics::page gives for the topic in the current language straight from
// the resources, by putting ":" before the URL's path (qrc:/help/de/1007.html becomes
// ":/help/de/1007.html"). A page that cannot be opened gives an empty string, and the callers
// treat that as a failure.
QString pageText(int topic) {
    QFile page(QLatin1Char(':') + HelpTopics::page(topic).path());
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

// Collects every double-quoted href value in page order, with duplicates kept, so two pages
// compare equal only when they have the same links in the same order.
QStringList linksOf(const QString& html) {
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    QStringList targets;
    for (const QRegularExpressionMatch& m : link.globalMatch(html))
        targets << m.captured(1);
    return targets;
}

// Every topic in English and in German.
void addTopicRows() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("topic");
    // The empty language stands for English and is labelled "en", so a row reads, for example, "en
    // 1007" or "de 1007".
    for (const char* language : {"", "de"})
        for (int topic : HelpTopics::numbers())
            QTest::addRow("%s %d", *language ? language : "en", topic)
                << QString::fromLatin1(language) << topic;
}

// Loads the "linktally" translations for the language and installs them; every test passes an
// empty string for English.
void speak(const QString& language) {
    Translations::loadLanguage({QStringLiteral("linktally")}, language);
    Translations::install();
}

} // namespace

void tst_Help::cleanup() {
    if (HelpWindow* window = HelpWindow::current())
        delete window;
    speak(QString());
}

void tst_Help::everyTopicOpens_data() {
    addTopicRows();
}

void tst_Help::everyTopicOpens() {
    QFETCH(QString, language);
    QFETCH(int, topic);
    speak(language);
    HelpWindow* window = HelpWindow::showTopic(topic);
    QVERIFY(window->isVisible());
    const bool german = language == QLatin1String("de");
    QCOMPARE(window->windowTitle(),
             german ? QStringLiteral("Linktally-Hilfe") : QStringLiteral("Linktally Help"));
    QTextBrowser* browser = window->browser();
    const QString folder = german ? QStringLiteral("de/") : QString();
    // For German the page comes from the "de/" folder, as in qrc:/help/de/1002.html; English pages
    // sit directly under qrc:/help/.
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/%1%2.html").arg(folder).arg(topic)));
    QVERIFY(!browser->documentTitle().isEmpty());
    // More than 400 characters once whitespace is collapsed, so a page that is little more than a
    // heading fails; the failure message prints the page's text.
    QVERIFY2(browser->toPlainText().simplified().size() > 400, qPrintable(browser->toPlainText()));
    // A link, and Contents, stay in the language of the page.
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("1002.html")));
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/%1%2.html").arg(folder).arg(1002)));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdContents")),
                      Qt::LeftButton);
    QCOMPARE(browser->source(), QUrl(QStringLiteral("qrc:/help/%1%2.html").arg(folder).arg(1000)));
}

void tst_Help::linksLeadToOtherTopics_data() {
    addTopicRows();
}

void tst_Help::linksLeadToOtherTopics() {
    QFETCH(QString, language);
    QFETCH(int, topic);
    speak(language);
    const QString html = pageText(topic);
    QVERIFY(!html.isEmpty());
    // The search is case-insensitive and covers the whole page, not only links, so any "http" or
    // "https" anywhere fails.
    QVERIFY(!html.contains(QStringLiteral("http"), Qt::CaseInsensitive));
    QVERIFY(!html.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    // Each target must be exactly digits plus ".html" and must name a known topic: "1002.html"
    // passes, while "../1002.html" or "1002.html#top" fail.
    for (const QString& target : linksOf(html)) {
        const QRegularExpressionMatch number =
            QRegularExpression(QStringLiteral("^(\\d+)\\.html$")).match(target);
        QVERIFY2(number.hasMatch() && HelpTopics::numbers().contains(number.captured(1).toInt()),
                 qPrintable(target));
    }
    // A translated page leads where its English page does, and is translated.
    speak(QString());
    const QString english = pageText(topic);
    QCOMPARE(linksOf(html), linksOf(english));
    // For English rows both texts are the same page and must be equal; for German rows they must
    // differ, so an untranslated copy fails.
    QCOMPARE(html == english, language.isEmpty());
}

void tst_Help::unknownNumberShowsTheContents() {
    // A number the test takes to be no topic gives the Contents page instead of an invalid URL.
    QCOMPARE(HelpTopics::page(4711), HelpTopics::page(HelpTopics::kContents));
}

void tst_Help::pagesOfTheLanguageShown_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    QTest::newRow("English") << QString() << QStringLiteral("qrc:/help/1007.html");
    QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("qrc:/help/de/1007.html");
    // The full locale name finds no folder of its own, so the language part "de" is used.
    QTest::newRow("Austrian German")
        << QStringLiteral("de_AT") << QStringLiteral("qrc:/help/de/1007.html");
    QTest::newRow("no pages in French")
        << QStringLiteral("fr") << QStringLiteral("qrc:/help/1007.html");
}

// The page of the language shown, found by its full name or by the
// language alone; English where the language has no pages.
void tst_Help::pagesOfTheLanguageShown() {
    QFETCH(QString, language);
    QFETCH(QString, page);
    speak(language);
    QCOMPARE(HelpTopics::page(1007), QUrl(page));
}

void tst_Help::outsideLinksAreNotFollowed() {
    HelpWindow* window = HelpWindow::showTopic(1008);
    QTextBrowser* browser = window->browser();
    // Neither the web link nor the local file URL may replace the shown page; the relative link
    // that follows shows the window still follows links to topics.
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("https://example.org/tracker.html")));
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    QCOMPARE(browser->source(), HelpTopics::page(1008));
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("1000.html")));
    QCOMPARE(browser->source(), HelpTopics::page(1000));
}

void tst_Help::oneWindowServesEveryTopic() {
    HelpWindow* first = HelpWindow::showTopic(1005);
    HelpWindow* second = HelpWindow::showTopic(1011);
    // A second showTopic reuses the open window and changes its page instead of opening another
    // window.
    QCOMPARE(first, second);
    QCOMPARE(HelpWindow::current(), first);
    first->close();
    // QTRY_VERIFY keeps processing events until current() is null, so the window may go away some
    // time after close() rather than at once.
    QTRY_VERIFY(!HelpWindow::current());
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
