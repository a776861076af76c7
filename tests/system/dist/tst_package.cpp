// SPDX-License-Identifier: GPL-3.0-or-later
#include "DistFiles.h"
#include "ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace DistFiles;

// `cpack -G DEB` of the build tree: the package's control data, its file
// list, and whether it installs and starts on this machine.
class tst_package : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controlFields_data();
    void controlFields();
    void describedAndMaintained();
    void dependsOnRuntimePackages_data();
    void dependsOnRuntimePackages();
    void fileList();
    void onlyProgramFilesBelowUsr();
    void dependenciesResolveOnThisMachine();
    void everyLinkedLibraryIsADependency();
    void dpkgInstallsAndRemoves();
    void lintianFindsNoFault();
    void changelogNamesThisVersion();

private:
    // Runs dpkg-deb with the given arguments.
    ProcessRun dpkgDeb(const QStringList& arguments) const;
    QString controlField(const QString& name) const;
    QStringList dependencyNames() const;

    // Holds the single .deb built by initTestCase; it is deleted with the test object.
    QTemporaryDir m_output;
    // Full path of that .deb, set in initTestCase and read by the later tests.
    QString m_package;
    QStringList m_files; // regular files of the package, as "usr/..."
    // Lines from dpkg-deb --contents in tar form: mode, owner/group, size, date, time and path.
    QStringList m_listing;
};

ProcessRun tst_package::dpkgDeb(const QStringList& arguments) const {
    return ProcessRun::of(QStringLiteral("dpkg-deb"), arguments);
}

// Each call runs dpkg-deb --field again and trims the printed value.
QString tst_package::controlField(const QString& name) const {
    return dpkgDeb({QStringLiteral("--field"), m_package, name}).out.trimmed();
}

void tst_package::initTestCase() {
    // QSKIP in initTestCase skips the whole test case, so machines without dpkg-deb run none of
    // these checks.
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
        QSKIP("dpkg-deb is missing: the Debian package is built and checked on Debian only");
    QVERIFY(m_output.isValid());
    const QString buildDir = qEnvironmentVariable("LINKTALLY_BUILD_DIR");
    QVERIFY2(!buildDir.isEmpty(), "LINKTALLY_BUILD_DIR names the build tree to package");
    // CPack reads its configuration from the build tree, and -B writes the package into the
    // temporary directory.
    const ProcessRun cpack = ProcessRun::of(
        QStringLiteral(LT_CPACK_COMMAND),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_output.path(),
         QStringLiteral("--config"), QDir(buildDir).filePath(QStringLiteral("CPackConfig.cmake"))},
        buildDir);
    QVERIFY2(cpack.succeeded(), cpack.report());
    const QStringList packages =
        QDir(m_output.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one .deb is expected; none or several abort initTestCase.
    QCOMPARE(packages.size(), 1);
    m_package = QDir(m_output.path()).filePath(packages.first());

    // The listing is read once and shared by fileList and onlyProgramFilesBelowUsr.
    const ProcessRun contents = dpkgDeb({QStringLiteral("--contents"), m_package});
    QVERIFY2(contents.succeeded(), contents.report());
    m_listing = contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : std::as_const(m_listing)) {
        // Only lines whose mode starts with '-' are regular files; directories ('d') and links
        // ('l') stay in m_listing but are left out of m_files.
        if (!line.startsWith(u'-'))
            continue;
        m_files << line.section(QLatin1Char(' '), -1).mid(2); // "./usr/bin/x" -> "usr/bin/x"
    }
}

void tst_package::controlFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // The expected architecture is this machine's dpkg architecture, e.g. "amd64", because the
    // package is built on the host.
    const QString architecture =
        ProcessRun::of(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")})
            .out.trimmed();
    QTest::newRow("name") << "Package"
                          << "linktally";
    // This literal has to change with each release; changelogNamesThisVersion checks the same
    // field against LT_PROJECT_VERSION.
    QTest::newRow("version") << "Version"
                             << "4.5.0";
    QTest::newRow("architecture") << "Architecture" << architecture;
    QTest::newRow("section") << "Section"
                             << "net";
    QTest::newRow("priority") << "Priority"
                              << "optional";
}

void tst_package::controlFields() {
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(controlField(field), expected);
}

void tst_package::describedAndMaintained() {
    // Only checks that Maintainer holds an '@', as in "Name <mail>".
    QVERIFY(controlField(QStringLiteral("Maintainer")).contains(u'@'));
    const QString description = controlField(QStringLiteral("Description"));
    // The printed Description includes its extended lines, so either name may appear anywhere in
    // it.
    QVERIFY2(description.contains(QStringLiteral("Linktally")) &&
                 description.contains(QStringLiteral("Tallyscope")),
             qPrintable(description));
}

void tst_package::dependsOnRuntimePackages_data() {
    QTest::addColumn<QString>("package");
    // Each runtime package is its own row; a -dev name anywhere in Depends fails every row.
    for (const char* package :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6dbus6", "libqt6printsupport6",
          "libqt6svg6", "libsqlite3-0", "qt6-qpa-plugins"})
        QTest::newRow(package) << QString::fromLatin1(package);
}

// The package names of the Depends field, without versions.
QStringList tst_package::dependencyNames() const {
    // "libc6 (>= 2.34), a | b" gives ["libc6", "a"]: the version and any alternatives after the
    // first word are dropped, and an empty field gives one empty name.
    QStringList names;
    for (const QString& item : controlField(QStringLiteral("Depends")).split(QLatin1Char(',')))
        names << item.trimmed().section(QLatin1Char(' '), 0, 0);
    return names;
}

void tst_package::dependsOnRuntimePackages() {
    QFETCH(QString, package);
    const QStringList names = dependencyNames();
    QVERIFY2(names.contains(package), qPrintable(names.join(u' ')));
    for (const QString& name : names)
        QVERIFY2(!name.endsWith(QStringLiteral("-dev")), qPrintable(name));
}

void tst_package::fileList() {
    // expectedFiles paths are relative to the prefix, so "bin/linktally" must appear in the
    // package as "usr/bin/linktally".
    for (const QString& file : expectedFiles()) {
        const QString packaged = QStringLiteral("usr/") + file;
        QVERIFY2(m_files.contains(packaged),
                 qPrintable(packaged + QStringLiteral(" is not in the package")));
    }
    for (const Program& program : programs()) {
        const QString path = QStringLiteral("./usr/bin/") + program.command;
        const auto line =
            std::find_if(m_listing.cbegin(), m_listing.cend(),
                         [&path](const QString& l) { return l.endsWith(u' ' + path); });
        QVERIFY(line != m_listing.cend());
        // Mode and owner must be exactly rwxr-xr-x and root/root.
        QVERIFY2(line->startsWith(QStringLiteral("-rwxr-xr-x root/root")), qPrintable(*line));
    }
}

// No test program, library, header or build path slips into the package.
void tst_package::onlyProgramFilesBelowUsr() {
    // The pattern is anchored at both ends and allows only the three programs, the printing module
    // under lib/ with an optional multiarch directory, and files below the listed share/
    // directories. For example, "usr/lib/x86_64-linux-gnu/linktally/tallyscope-printing.so"
    // matches.
    const QRegularExpression allowed(QStringLiteral(
        "^usr/(bin/(linktally|linktally-registry|tallyscope)|"
        "lib/([a-z0-9_-]+/)?linktally/tallyscope-printing\\.so|share/"
        "(applications|metainfo|icons/hicolor|man/man1|doc/linktally|"
        "bash-completion/completions|zsh/vendor-completions|dbus-1/interfaces|linktally)/.+)$"));
    for (const QString& file : std::as_const(m_files))
        QVERIFY2(allowed.match(file).hasMatch(), qPrintable(file));
    // Applies to every listing line, directories included, unlike the m_files check above.
    for (const QString& line : std::as_const(m_listing))
        QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
}

// apt resolves every dependency against this machine's packages.
void tst_package::dependenciesResolveOnThisMachine() {
    if (QStandardPaths::findExecutable(QStringLiteral("apt-get")).isEmpty())
        QSKIP("apt-get is missing");
    // --simulate only reports what apt would do, so nothing is installed; apt reads the Depends of
    // the .deb given by its full path.
    const ProcessRun simulate = ProcessRun::of(
        QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("--simulate"),
                                    QStringLiteral("--no-install-recommends"), m_package});
    QVERIFY2(simulate.succeeded(), simulate.report());
}

// Each shared library a packaged program links comes from a package that
// the package depends on, so a new library can't be forgotten in Depends.
void tst_package::everyLinkedLibraryIsADependency() {
    QTemporaryDir root;
    const ProcessRun extract = dpkgDeb({QStringLiteral("--extract"), m_package, root.path()});
    QVERIFY2(extract.succeeded(), extract.report());
    QStringList libraries;
    // Lines such as "0x1 (NEEDED) Shared library: [libQt6Core.so.6]" give the name inside the
    // brackets.
    const QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
    // Modules and all programs are read from the extracted tree, with paths relative to usr/.
    QStringList binaries = modules();
    for (const Program& program : programs())
        binaries << QStringLiteral("bin/") + program.command;
    for (const QString& binary : std::as_const(binaries)) {
        const ProcessRun dynamic = ProcessRun::of(
            QStringLiteral("readelf"),
            {QStringLiteral("--dynamic"), root.filePath(QStringLiteral("usr/") + binary)});
        QVERIFY2(dynamic.succeeded(), dynamic.report());
        for (auto match = needed.globalMatch(dynamic.out); match.hasNext();)
            libraries << match.next().captured(1);
    }
    libraries.removeDuplicates();
    // With an empty list, the ownership check below would pass without checking anything.
    QVERIFY(!libraries.isEmpty());

    // One search for all of them: lines "package[:arch]: /path/library".
    QStringList search{QStringLiteral("--search")};
    for (const QString& library : std::as_const(libraries))
        search << QStringLiteral("*/") + library;
    // The dpkg exit status is not read; a library that no package owns yields no line, so its
    // packages list stays empty and the check below fails for it.
    const QStringList owners = ProcessRun::of(QStringLiteral("dpkg"), search)
                                   .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList depends = dependencyNames();
    for (const QString& library : std::as_const(libraries)) {
        QStringList packages;
        for (const QString& line : owners)
            if (line.endsWith(u'/' + library))
                packages << line.section(QLatin1Char(':'), 0, 0);
        // One owning package in Depends is enough.
        const bool declared =
            std::any_of(packages.cbegin(), packages.cend(),
                        [&depends](const QString& p) { return depends.contains(p); });
        QVERIFY2(declared, qPrintable(QStringLiteral("%1 comes from %2, which is not in Depends")
                                          .arg(library, packages.join(QStringLiteral(", ")))));
    }
}

// dpkg unpacks the package into a private root with its own package
// database (the dependencies are apt's test above), the programs start from
// there against the system libraries, and removal leaves nothing behind.
void tst_package::dpkgInstallsAndRemoves() {
    QTemporaryDir root;
    // dpkg needs var/lib/dpkg with info, updates and an existing status file; the empty status
    // means the private database starts with no packages, and the host's database is not used.
    const QDir admin(root.filePath(QStringLiteral("var/lib/dpkg")));
    QVERIFY(admin.mkpath(QStringLiteral("info")) && admin.mkpath(QStringLiteral("updates")));
    QFile status(admin.filePath(QStringLiteral("status")));
    QVERIFY(status.open(QIODevice::WriteOnly));
    status.close();
    // --force-not-root lets an unprivileged user run dpkg against this root, and --log=/dev/null
    // keeps its log out of the host's log file.
    const QStringList dpkg{QStringLiteral("--root=") + root.path(),
                           QStringLiteral("--force-not-root"), QStringLiteral("--log=/dev/null")};

    // --force-depends is needed because the empty status lists none of the dependencies.
    const ProcessRun install = ProcessRun::of(
        QStringLiteral("dpkg"), dpkg + QStringList{QStringLiteral("--force-depends"),
                                                   QStringLiteral("--install"), m_package});
    QVERIFY2(install.succeeded(), install.report());
    const ProcessRun state =
        ProcessRun::of(QStringLiteral("dpkg"),
                       dpkg + QStringList{QStringLiteral("--status"), QStringLiteral("linktally")});
    QVERIFY2(state.out.contains(QStringLiteral("Status: install ok installed")), state.report());
    // The programs run from the private root but load the host's libraries.
    for (const Program& program : programs()) {
        const ProcessRun version =
            ProcessRun::of(root.filePath(QStringLiteral("usr/bin/") + program.command),
                           {QStringLiteral("--version")});
        QVERIFY2(version.succeeded(), version.report());
        QCOMPARE(version.out,
                 QStringLiteral("%1 %2\n").arg(program.command, QStringLiteral(LINKTALLY_VERSION)));
    }

    const ProcessRun remove =
        ProcessRun::of(QStringLiteral("dpkg"),
                       dpkg + QStringList{QStringLiteral("--remove"), QStringLiteral("linktally")});
    QVERIFY2(remove.succeeded(), remove.report());
    // Removal must leave no usr directory at all, so leftover empty directories fail as well.
    QVERIFY2(!QFileInfo::exists(root.filePath(QStringLiteral("usr"))),
             "files are left after removal");
}

// Debian's package checker finds no error and no warning (a tag we accept
// is overridden, with the reason, in dist/debian/lintian-overrides).
void tst_package::lintianFindsNoFault() {
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        QSKIP("lintian is missing: scripts/bootstrap.sh installs the Debian package lintian");
    // --fail-on error,warning gives a non-zero exit for either kind, and a display limit of 0
    // shows every occurrence of a tag.
    const ProcessRun lintian =
        ProcessRun::of(QStringLiteral("lintian"),
                       {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                        QStringLiteral("--tag-display-limit"), QStringLiteral("0"), m_package},
                       QString(), 280000);
    QVERIFY2(lintian.succeeded(), lintian.report());
    // Lines starting with "E: " or "W: " are errors or warnings; they fail the test even if the
    // exit status passes.
    static const QRegularExpression fault(QStringLiteral("^[EW]: "),
                                          QRegularExpression::MultilineOption);
    QVERIFY2(!lintian.out.contains(fault), lintian.report());
}

// lintian reads the changelog's form but not whether its newest entry is
// the package's version.
void tst_package::changelogNamesThisVersion() {
    QTemporaryDir root;
    const ProcessRun extract = dpkgDeb({QStringLiteral("--extract"), m_package, root.path()});
    QVERIFY2(extract.succeeded(), extract.report());
    const ProcessRun changelog =
        ProcessRun::of(QStringLiteral("gzip"),
                       {QStringLiteral("-dc"),
                        root.filePath(QStringLiteral("usr/share/doc/linktally/changelog.gz"))});
    QVERIFY2(changelog.succeeded(), changelog.report());
    // The package version must equal LT_PROJECT_VERSION and head the changelog, whose first line
    // then starts like "linktally (4.5.0) ".
    const QString version = controlField(QStringLiteral("Version"));
    QCOMPARE(version, QStringLiteral(LT_PROJECT_VERSION));
    QVERIFY2(changelog.out.startsWith(QStringLiteral("linktally (%1) ").arg(version)),
             qPrintable(changelog.out.section(u'\n', 0, 0)));
}

QTEST_GUILESS_MAIN(tst_package)
#include "tst_package.moc"
