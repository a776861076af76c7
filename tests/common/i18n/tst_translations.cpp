// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// The language the programs pick, and the catalogs they ship: every text of
// the sources translated, with the same placeholders and access keys.
class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the preferred interface languages in order and the language whose catalog
    // should be chosen. An empty language means no catalog is loaded and the source texts are
    // used.
    void choosesTheLanguage_data();
    void choosesTheLanguage();
    void textsTranslateWithoutAnApplication();
    void everyTextOfTheSourcesIsTranslated_data();
    void everyTextOfTheSourcesIsTranslated();
};

namespace {

// One text of a catalog. finished turns false when the translation element carries any type
// attribute, such as the "unfinished" mark lupdate sets on texts it has no translation for.
struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = true;
};

// Reads the catalog in document order. Each name element sets the context for the sources that
// follow it. Each source appends a message with an empty translation. Each translation fills in
// the message appended last, so it relies on every translation coming after its own source.
QList<Message> messagesOf(const QString& tsPath) {
    QFile file(tsPath);
    // qFatal ends the whole test program, not just the current row.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(tsPath));
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readElementText consumes up to the matching end element, so the loop only ever meets
        // start elements that still need handling.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            messages.append({context, xml.readElementText(), {}, true});
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            Message& message = messages.last();
            message.finished = type.isEmpty();
            message.translation = xml.readElementText();
        }
    }
    // A malformed catalog aborts the run instead of yielding a partial message list.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(tsPath), qPrintable(xml.errorString()));
    return messages;
}

// Sorting lets a translation reorder its arguments. "%2 of %1" and "%1 von %2" both give ["%1",
// "%2"]. Duplicates are kept, so "%1 %1" and "%1" differ.
QStringList placeholdersOf(const QString& text) {
    // Matches "%" followed by digits with an optional L ("%1", "%L2") or by n ("%n"). The whole
    // match is collected, so "%1" and "%L1" count as different.
    static const QRegularExpression placeholder(QStringLiteral("%(L?\\d+|n)"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// An access key is "&" before a letter; "&&" is a plain ampersand.
bool hasAccessKey(const QString& text) {
    // The first group stops a "&" that follows another "&" from counting. "&File" matches, while
    // "A && B" and "Save & Exit" do not.
    static const QRegularExpression key(QStringLiteral("(^|[^&])&[^& ]"));
    return key.match(text).hasMatch();
}

// The catalog as lupdate makes it from today's sources, starting from the
// catalog in the repository: texts it has no translation for stay unfinished.
QString refreshedCatalog(const QString& tsPath, const QStringList& folders,
                         const QTemporaryDir& scratch) {
    // lupdate works on a copy in the scratch folder, so the catalog in the repository is never
    // rewritten.
    const QString copy = scratch.filePath(QFileInfo(tsPath).fileName());
    // QFile::copy refuses to overwrite, so a copy left over from an earlier row would make the
    // copy fail.
    QFile::remove(copy);
    if (!QFile::copy(tsPath, copy))
        qFatal("cannot copy %s", qPrintable(tsPath));
    // Owner write access lets lupdate rewrite the copy even when the repository file is read-only.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    // Merging stdout and stderr puts all of lupdate's output into the failure message.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // -no-obsolete drops texts that are gone from the sources, so they are not checked. LT_LUPDATE
    // is the tool path the build defines.
    lupdate.start(QStringLiteral(LT_LUPDATE),
                  QStringList{QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                              QStringLiteral("none"), QStringLiteral("-silent")} +
                      folders + QStringList{QStringLiteral("-ts"), copy});
    // A timeout of 120000 ms (two minutes) or a nonzero exit both abort the run.
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        qFatal("lupdate failed: %s", lupdate.readAll().constData());
    return copy;
}

} // namespace

void TestTranslations::choosesTheLanguage_data() {
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");

    QTest::newRow("German") << QStringList{"de-DE", "de"} << "de";
    QTest::newRow("Austrian German falls back") << QStringList{"de-AT"} << "de";
    // The first preference decides even when a later one has a catalog. English is the source
    // language, so no catalog is chosen.
    QTest::newRow("English first stays English") << QStringList{"en-GB", "de"} << "";
    // "fr" has no catalog, so "de-CH" is tried next and falls back to "de".
    QTest::newRow("no catalog, next preference") << QStringList{"fr-FR", "fr", "de-CH"} << "de";
    QTest::newRow("no catalog at all") << QStringList{"fr-FR", "it"} << "";
    QTest::newRow("C locale") << QStringList{"C"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestTranslations::choosesTheLanguage() {
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    QCOMPARE(Translations::chosenLanguage(uiLanguages, QStringLiteral("common")), language);
}

// The command line's texts are asked for before the application object is made.
void TestTranslations::textsTranslateWithoutAnApplication() {
    // QTEST_APPLESS_MAIN never creates an application object, so this checks that precondition
    // before loading.
    QVERIFY(!QCoreApplication::instance());
    Translations::loadLanguage({QStringLiteral("common")}, QStringLiteral("de"));
    QCOMPARE(Translations::language(), QStringLiteral("de"));
    // A text found in no catalog comes back unchanged.
    QCOMPARE(Translations::text("NoSuchContext", "Not in any catalog"),
             QStringLiteral("Not in any catalog"));
}

void TestTranslations::everyTextOfTheSourcesIsTranslated_data() {
    QTest::addColumn<QString>("tsPath");
    QTest::addColumn<QStringList>("folders");
    // LT_CATALOGS holds entries separated by "|", each "catalog=folder,folder". For example,
    // "a/de.ts=src,lib" gives the row "de.ts" with folders ["src", "lib"].
    const QStringList catalogs = QStringLiteral(LT_CATALOGS).split(QLatin1Char('|'));
    for (const QString& catalog : catalogs) {
        const QString tsPath = catalog.section(QLatin1Char('='), 0, 0);
        QTest::newRow(qPrintable(QFileInfo(tsPath).fileName()))
            << tsPath << catalog.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    }
}

void TestTranslations::everyTextOfTheSourcesIsTranslated() {
    QFETCH(QString, tsPath);
    QFETCH(QStringList, folders);
    // The scratch folder and the refreshed copy are removed when the function returns.
    QTemporaryDir scratch;
    QStringList faults;
    for (const Message& message : messagesOf(refreshedCatalog(tsPath, folders, scratch))) {
        const QString where = message.context + QLatin1String(": \"") + message.source + '"';
        // The checks run in order, so each message reports at most one fault. Placeholders and
        // access keys are only compared once a finished translation exists.
        if (!message.finished || message.translation.isEmpty())
            faults << where + QLatin1String(" has no translation");
        else if (placeholdersOf(message.source) != placeholdersOf(message.translation))
            faults << where + QLatin1String(" has other placeholders in its translation");
        else if (hasAccessKey(message.source) != hasAccessKey(message.translation))
            faults << where + QLatin1String(" has an access key on one side only");
    }
    // All faults are collected first, so one failure lists every text of the catalog that needs
    // work.
    if (!faults.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 (refresh it with `cmake --build build --target "
                                        "update_translations` and translate):\n  %2")
                             .arg(tsPath, faults.join(QLatin1String("\n  ")))));
}

QTEST_APPLESS_MAIN(TestTranslations)
#include "tst_translations.moc"
