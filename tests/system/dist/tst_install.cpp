// SPDX-License-Identifier: GPL-3.0-or-later
#include "DistFiles.h"
#include "ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

using namespace DistFiles;

namespace {

// The [Desktop Entry] group of a desktop file as key -> value.
std::map<QString, QString> desktopEntry(const QString& fileName) {
    // A missing or unreadable file yields an empty map, and lookups with operator[] then give
    // empty strings; lines before the first group header are ignored because inGroup starts false.
    std::map<QString, QString> entry;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    bool inGroup = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        // A header line switches collecting on or off, so keys are taken only between "[Desktop
        // Entry]" and the next header; a repeated key overwrites the earlier value.
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]";
        // Only the first '=' splits, so "Exec=app --opt=x" gives key "Exec" and value "app
        // --opt=x"; equals > 0 rejects lines without '=' (-1) and lines with an empty key (0).
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0)
            entry[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
    }
    return entry;
}

// Filled by readMetainfo; a field stays empty when its element is absent.
struct Metainfo {
    QString id;
    QStringList launchables;
    QStringList binaries;
    QString bugtracker;
    QStringList releases; // versions, newest first
};

// Start elements are matched by name at any depth in one forward pass, and a missing file gives an
// empty Metainfo. A later id or bugtracker overwrites an earlier one, while launchables, binaries
// and releases collect in document order.
Metainfo readMetainfo(const QString& fileName) {
    Metainfo info;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Only start elements matter; text, end elements and the document start are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"id")
            info.id = xml.readElementText();
        else if (xml.name() == u"launchable")
            info.launchables << xml.readElementText();
        else if (xml.name() == u"binary")
            info.binaries << xml.readElementText();
        else if (xml.name() == u"release")
            info.releases << xml.attributes().value(QStringLiteral("version")).toString();
        else if (xml.name() == u"url" &&
                 xml.attributes().value(QStringLiteral("type")) == u"bugtracker")
            info.bugtracker = xml.readElementText();
    }
    return info;
}

// Looks the tool up on PATH and records a failure naming the Debian package that provides it.
void requireTool(const QString& tool, const char* package) {
    if (QStandardPaths::findExecutable(tool).isEmpty())
        QFAIL(qPrintable(
            QStringLiteral("%1 is missing: scripts/bootstrap.sh installs the Debian package %2")
                .arg(tool, QLatin1StringView(package))));
}

} // namespace

// `cmake --install` of the build tree into a fresh prefix, and what landed.
class tst_install : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void pngIcons_data();
    void pngIcons();
    void desktopEntries_data();
    void desktopEntries();
    void metainfo_data();
    void metainfo();
    void manPages_data();
    void manPages();
    void installedPrograms_data();
    void installedPrograms();
    void oneSupportContact();
    void printerCodeOnlyInTheModule();

private:
    // Resolves a prefix-relative path, e.g. "bin/linktally" becomes "<prefix>/bin/linktally".
    QString installed(const QString& relative) const { return m_prefix.filePath(relative); }
    // Shared data for desktopEntries and metainfo: one row per program that has a non-empty appId,
    // with command and appId columns.
    void addRowPerApp();

    // Prefix shared by all test functions; initTestCase fills it once, so every other slot reads
    // what that single install produced. It is deleted with the test object.
    QTemporaryDir m_prefix;
};

void tst_install::initTestCase() {
    QVERIFY(m_prefix.isValid());
    // The build tree comes from the environment, so the test can't run without
    // LINKTALLY_BUILD_DIR.
    const QString buildDir = qEnvironmentVariable("LINKTALLY_BUILD_DIR");
    QVERIFY2(!buildDir.isEmpty(), "LINKTALLY_BUILD_DIR names the build tree to install");
    // --prefix replaces the configured install prefix with the temporary directory.
    const ProcessRun install = ProcessRun::of(
        QStringLiteral(LT_CMAKE_COMMAND),
        {QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"), m_prefix.path()});
    // If this fails, initTestCase fails and QTest runs none of the other test functions.
    QVERIFY2(install.succeeded(), install.report());
}

void tst_install::installedFiles_data() {
    QTest::addColumn<QString>("file");
    // One row per expected file, named by its prefix-relative path.
    for (const QString& file : expectedFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void tst_install::installedFiles() {
    QFETCH(QString, file);
    const QFileInfo info(installed(file));
    QVERIFY2(info.isFile(), qPrintable(file + QStringLiteral(" was not installed")));
    QVERIFY2(info.size() > 0, qPrintable(file + QStringLiteral(" is empty")));
    // Only files under bin/ need the execute bit; other files need only exist and be non-empty.
    if (file.startsWith(u"bin/"))
        QVERIFY2(info.isExecutable(), qPrintable(file + QStringLiteral(" can't be run")));
}

void tst_install::pngIcons_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    // Programs with an empty appId get no icon rows; each other program gets one row per entry of
    // kIconSizes, named "<command> <size>".
    for (const Program& program : programs()) {
        if (program.appId.isEmpty())
            continue;
        for (int size : kIconSizes)
            QTest::addRow("%s %d", qPrintable(program.command), size)
                << pngIcon(program.appId, size) << size;
    }
}

// Each PNG is a real rendering of its size: square, transparent around the
// drawing, and the drawing fills a good part of it.
void tst_install::pngIcons() {
    QFETCH(QString, file);
    QFETCH(int, size);
    const QImage image(installed(file));
    // A null QImage means the file is missing or could not be decoded.
    QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(" is not a PNG picture")));
    QCOMPARE(image.size(), QSize(size, size));
    // This checks that the image format has an alpha channel, not that any pixel is transparent.
    QVERIFY(image.hasAlphaChannel());
    const int painted = paintedPixels(image);
    // More than a third must be painted, with integer division: at size 48 that means more than
    // 768 of 2304 pixels.
    QVERIFY2(painted > size * size / 3,
             qPrintable(QStringLiteral("only %1 painted pixels").arg(painted)));
}

void tst_install::addRowPerApp() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("appId");
    // Programs without an appId get no row, so the desktop and metainfo checks cover only programs
    // that have an appId.
    for (const Program& program : programs())
        if (!program.appId.isEmpty())
            QTest::newRow(qPrintable(program.command)) << program.command << program.appId;
}

void tst_install::desktopEntries_data() {
    addRowPerApp();
}

// Valid for the desktop, and the command and icon it names are installed.
void tst_install::desktopEntries() {
    QFETCH(QString, command);
    QFETCH(QString, appId);
    requireTool(QStringLiteral("desktop-file-validate"), "desktop-file-utils");
    const QString file = installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
    const ProcessRun validate = ProcessRun::of(QStringLiteral("desktop-file-validate"), {file});
    // Success alone is not enough: any text on the validator's standard output also fails the row.
    QVERIFY2(validate.succeeded() && validate.out.trimmed().isEmpty(), validate.report());

    // Not const because std::map::operator[] is used below; a missing key compares as an empty
    // string.
    auto entry = desktopEntry(file);
    // Tallyscope takes the file it is given (%f).
    QCOMPARE(entry[QStringLiteral("Exec")].section(u' ', 0, 0), command);
    QCOMPARE(entry[QStringLiteral("TryExec")], command);
    QCOMPARE(entry[QStringLiteral("Icon")], appId);
    QCOMPARE(entry[QStringLiteral("StartupWMClass")], command);
    // The command and the scalable icon named by the desktop file must both exist in the same
    // prefix.
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/") + command)).isExecutable());
    QVERIFY(QFileInfo::exists(
        installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId))));
}

void tst_install::metainfo_data() {
    addRowPerApp();
}

// Valid AppStream data whose id, launchable and binaries match what is installed.
void tst_install::metainfo() {
    QFETCH(QString, command);
    QFETCH(QString, appId);
    requireTool(QStringLiteral("appstreamcli"), "appstream");
    const QString file = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
    const ProcessRun validate =
        ProcessRun::of(QStringLiteral("appstreamcli"),
                       {QStringLiteral("validate"), QStringLiteral("--no-net"),
                        QStringLiteral("--strict"), QStringLiteral("--explain"), file});
    // --strict also fails on warnings, and --no-net keeps the validator from checking URLs over
    // the network.
    QVERIFY2(validate.succeeded(), validate.report());

    const Metainfo info = readMetainfo(file);
    QCOMPARE(info.id, appId);
    // Exactly one launchable is allowed: the desktop file named after appId, e.g. appId "x"
    // requires ["x.desktop"].
    QCOMPARE(info.launchables, QStringList{appId + QStringLiteral(".desktop")});
    QVERIFY(QFileInfo::exists(
        installed(QStringLiteral("share/applications/") + info.launchables.first())));
    // The program's own command must be among the binaries, and each listed binary must be
    // installed under bin/.
    QVERIFY(info.binaries.contains(command));
    for (const QString& binary : info.binaries)
        QVERIFY2(QFileInfo::exists(installed(QStringLiteral("bin/") + binary)), qPrintable(binary));
    // A new version comes with its release notes.
    QVERIFY(!info.releases.isEmpty());
    // releases keeps document order, so the first release element must carry LT_PROJECT_VERSION.
    QCOMPARE(info.releases.first(), QStringLiteral(LT_PROJECT_VERSION));
}

void tst_install::manPages_data() {
    addCommandRows();
}

// Each page formats without a single groff warning and is the page of its command.
void tst_install::manPages() {
    QFETCH(QString, command);
    requireTool(QStringLiteral("groff"), "groff-base");
    // The page path is passed as $1, with "sh" as $0, so spaces in the temporary path need no
    // quoting. -ww turns on all warnings, which go to stderr, and -P-cbou asks for plain text
    // without overstriking or underlining, so the checks below can match the output literally.
    const ProcessRun format = ProcessRun::of(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("gzip -dc \"$1\" | groff -man -Tutf8 -P-cbou -ww"),
         QStringLiteral("sh"), installed(manPage(command))});
    // Any stderr text, such as a warning enabled by -ww, fails the row.
    QVERIFY2(format.succeeded() && format.err.isEmpty(), format.report());
    // The formatted page starts with its header, e.g. "LINKTALLY(1)" for the command "linktally".
    QVERIFY2(format.out.startsWith(command.toUpper() + QStringLiteral("(1)")), format.report());
    for (const QString& heading :
         {QStringLiteral("NAME"), QStringLiteral("SYNOPSIS"), QStringLiteral("OPTIONS"),
          QStringLiteral("ENVIRONMENT"), QStringLiteral("FILES")})
        QVERIFY2(format.out.contains(QLatin1Char('\n') + heading + QLatin1Char('\n')),
                 qPrintable(heading));
    // The NAME section must go on with an indented "command - summary" line, e.g. "NAME\n
    // linktally - ...".
    QVERIFY2(
        format.out.contains(QRegularExpression(QStringLiteral("NAME\\n\\s+%1 - ").arg(command))),
        format.report());
    QVERIFY(format.out.contains(QStringLiteral("LINKTALLY_HOME")));
    QVERIFY(format.out.contains(QStringLiteral("--version")));
}

void tst_install::installedPrograms_data() {
    addCommandRows();
}

// The installed programs run from the prefix and tell their version.
void tst_install::installedPrograms() {
    QFETCH(QString, command);
    const ProcessRun version =
        ProcessRun::of(installed(QStringLiteral("bin/") + command), {QStringLiteral("--version")});
    QVERIFY2(version.succeeded(), version.report());
    // The output must be exactly one line, "<command> <LINKTALLY_VERSION>" followed by a newline.
    QCOMPARE(version.out,
             QStringLiteral("%1 %2\n").arg(command, QStringLiteral(LINKTALLY_VERSION)));
}

// The address where users report trouble is the same in an error message
// of the installed program, in the AppStream data and in the copyright file.
void tst_install::oneSupportContact() {
    QFile copyright(installed(QStringLiteral("share/doc/linktally/copyright")));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    // MultilineOption lets ^ and $ match at each line, so the field is found anywhere in the file.
    // \S+ takes one word, and no match gives an empty capture, which then fails the https check.
    const QRegularExpression contactField(QStringLiteral("^Upstream-Contact: (\\S+)$"),
                                          QRegularExpression::MultilineOption);
    const QString contact = contactField.match(QString::fromUtf8(copyright.readAll())).captured(1);
    QVERIFY2(contact.startsWith(QStringLiteral("https://")), qPrintable(contact));

    // Each program with an appId must name the same URL in its metainfo bugtracker element.
    for (const Program& program : programs())
        if (!program.appId.isEmpty())
            QCOMPARE(
                readMetainfo(
                    installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(program.appId)))
                    .bugtracker,
                contact);

    // A data folder that can't be made: inside a file.
    QTemporaryDir home;
    // An empty regular file; LINKTALLY_HOME below points at "file/linktally", which can't be
    // created because its parent is not a directory.
    QFile blocker(home.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LINKTALLY_HOME"),
                       blocker.fileName() + QStringLiteral("/linktally"));
    environment.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QStringLiteral("yes"));
    QProcess linktally;
    linktally.setProcessEnvironment(environment);
    linktally.start(installed(QStringLiteral("bin/linktally")), QStringList());
    // Waits at most 30 seconds; a program still running after that fails the test.
    QVERIFY(linktally.waitForFinished(30000));
    const QString err = QString::fromUtf8(linktally.readAllStandardError());
    // Both exit code 1 and the "Please report this at <contact>" message on stderr are required.
    QCOMPARE(linktally.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("Please report this at ") + contact), qPrintable(err));
}

// The installed tallyscope starts without Qt Print Support: only the
// module it opens on the first print links it.
void tst_install::printerCodeOnlyInTheModule() {
    // LT_HAS_TALLYSCOPE is fixed at compile time, so the build configuration decides whether this
    // test is skipped.
    if (!LT_HAS_TALLYSCOPE)
        QSKIP("tallyscope is not part of this build");
    requireTool(QStringLiteral("readelf"), "binutils");
    // A failed readelf gives an empty string; the libQt6Core check on the same binary shows that
    // the negative check below reads real output.
    const auto linked = [](const QString& binary) {
        const ProcessRun dynamic =
            ProcessRun::of(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), binary});
        return dynamic.succeeded() ? dynamic.out : QString();
    };
    // The leading "[" matches the start of the name in readelf's "Shared library: [name]" lines,
    // and leaving off the version matches any soname version.
    const QString printSupport = QStringLiteral("[libQt6PrintSupport.so");
    QVERIFY(linked(installed(QStringLiteral("bin/tallyscope"))).contains(u"[libQt6Core.so"));
    QVERIFY(!linked(installed(QStringLiteral("bin/tallyscope"))).contains(printSupport));
    // The module's installed path comes from LT_PRINTING_MODULE_INSTALLED.
    QVERIFY(linked(installed(QStringLiteral(LT_PRINTING_MODULE_INSTALLED))).contains(printSupport));
}

QTEST_GUILESS_MAIN(tst_install)
#include "tst_install.moc"
