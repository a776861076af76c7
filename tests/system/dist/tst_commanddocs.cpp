// SPDX-License-Identifier: GPL-3.0-or-later
#include "DistFiles.h"
#include "ProcessRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace DistFiles;

namespace {

// When the variable is unset this is empty, and QDir("") then resolves paths against the current
// directory.
QString sourceDir() {
    return qEnvironmentVariable("LINKTALLY_SOURCE_DIR");
}

QString buildDir() {
    return qEnvironmentVariable("LINKTALLY_BUILD_DIR");
}

// The built program of a command.
QString builtProgram(const QString& command) {
    // Any command other than the two named here is looked for under linktally/app.
    const QString folder = command == u"linktally-registry"
                               ? QStringLiteral("linktally/registry-tool")
                           : command == u"tallyscope" ? QStringLiteral("tallyscope/app")
                                                      : QStringLiteral("linktally/app");
    return QDir(buildDir()).filePath(folder + u'/' + command);
}

// The source folders whose code each command runs.
QStringList sourceFoldersOf(const QString& command) {
    // The registry tool is scanned only in these subfolders of common; the other commands are
    // scanned in all of common.
    if (command == u"linktally-registry")
        return {QStringLiteral("common/cli"), QStringLiteral("common/storage"),
                QStringLiteral("common/registry"), QStringLiteral("common/regfile"),
                QStringLiteral("linktally/registry-tool")};
    if (command == u"tallyscope")
        return {QStringLiteral("common"), QStringLiteral("tallyscope")};
    return {QStringLiteral("common"), QStringLiteral("linktally/core"),
            QStringLiteral("linktally/gui"), QStringLiteral("linktally/app")};
}

// Every environment variable that the code of a command reads by name.
QStringList variablesReadBy(const QString& command) {
    // The expression captures the first string-literal argument of these calls, including
    // qEnvironmentVariableIsSet and similar names. A variable name passed through a variable or
    // built at run time is not found.
    static const QRegularExpression read(QStringLiteral(
        "\\b(?:qEnvironmentVariable\\w*|qgetenv|getenv|envFlag)\\(\\s*\"([A-Za-z_0-9]+)\""));
    // The set drops names that are read in several places, and the sorted list keeps the order of
    // the test rows stable.
    QSet<QString> names;
    for (const QString& folder : sourceFoldersOf(command)) {
        QDirIterator files(QDir(sourceDir()).filePath(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A file that cannot be opened is skipped without failing.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString code = QString::fromUtf8(file.readAll());
            for (auto match = read.globalMatch(code); match.hasNext();)
                names.insert(match.next().captured(1));
        }
    }
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted;
}

// The lines of a manual page's section, as troff source.
QString manSection(const QString& command, const QString& heading) {
    QFile page(QDir(sourceDir()).filePath(QStringLiteral("dist/man/%1.1").arg(command)));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(page.readAll());
    // The heading must fill the whole .SH line, so "ENVIRONMENT" does not match a longer heading.
    // The section runs to the next .SH or to the end of the page. A missing page or heading gives
    // an empty string, so any contains check on it fails.
    const qsizetype start = text.indexOf(QStringLiteral("\n.SH ") + heading + u'\n');
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n.SH "), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

ProcessRun run(const QString& program, const QStringList& arguments) {
    return ProcessRun::of(program, arguments);
}

} // namespace

// What a person learns about each command from the shell: its --help and
// manual page name every environment variable it reads, the manual's log
// record is what the programs read, and the completions complete.
class tst_commanddocs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void environmentIsDocumented_data();
    void environmentIsDocumented();
    void helpPointsToTheManual_data();
    void helpPointsToTheManual();
    void manualLogRecordReadsAsDescribed();
    void bashCompletes_data();
    void bashCompletes();
    void zshCompletes_data();
    void zshCompletes();
};

// Requiring LINKTALLY_HOME for each command guards the scan. A wrong source directory or a broken
// pattern would otherwise produce no rows, and the test would pass with nothing checked.
void tst_commanddocs::environmentIsDocumented_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("variable");
    for (const Program& program : programs()) {
        const QStringList variables = variablesReadBy(program.command);
        QVERIFY2(variables.contains(QStringLiteral("LINKTALLY_HOME")),
                 qPrintable(variables.join(u' ')));
        for (const QString& variable : variables)
            QTest::addRow("%s %s", qPrintable(program.command), qPrintable(variable))
                << program.command << variable;
    }
}

// A variable the code reads is listed by --help and in the manual page's
// ENVIRONMENT section: one added without a word fails here.
void tst_commanddocs::environmentIsDocumented() {
    QFETCH(QString, command);
    QFETCH(QString, variable);
    const ProcessRun help = run(builtProgram(command), {QStringLiteral("--help")});
    QVERIFY2(help.succeeded(), help.report());
    // If there is no "Environment:" heading, section() returns an empty string and only the added
    // "\n" remains, so the match below fails. The leading "\n" lets the first entry match too.
    const QString environment = u'\n' + help.out.section(QStringLiteral("\nEnvironment:\n"), 1);
    // Each entry is a line indented by two spaces. The \b stops LINKTALLY_HOME from matching
    // inside a longer name, and names hold only letters, digits and "_", so they need no escaping.
    QVERIFY2(QRegularExpression(QStringLiteral("\\n  %1\\b").arg(variable))
                 .match(environment)
                 .hasMatch(),
             help.report());
    // The manual must set the name in bold on a line of its own.
    QVERIFY2(manSection(command, QStringLiteral("ENVIRONMENT"))
                 .contains(QStringLiteral("\n.B %1\n").arg(variable)),
             qPrintable(variable + QStringLiteral(" is not in the manual's ENVIRONMENT")));
}

void tst_commanddocs::helpPointsToTheManual_data() {
    addCommandRows();
}

void tst_commanddocs::helpPointsToTheManual() {
    QFETCH(QString, command);
    const ProcessRun help = run(builtProgram(command), {QStringLiteral("--help")});
    QVERIFY2(help.succeeded(), help.report());
    // The last line of --help must be "man <command>".
    QVERIFY2(help.out.endsWith(QStringLiteral("man %1\n").arg(command)), help.report());
}

// The example record of linktally(1), written as the log, is read by
// tallyscope with the values the manual gives its lines.
void tst_commanddocs::manualLogRecordReadsAsDescribed() {
    if (!LT_HAS_TALLYSCOPE)
        QSKIP("tallyscope is not part of this build");
    const QString section = manSection(QStringLiteral("linktally"), QStringLiteral("LOG FORMAT"));
    // The non-greedy match takes the first no-fill (.nf to .fi) block of the LOG FORMAT section.
    const QRegularExpression example(QStringLiteral("\\n\\.nf\\n(.*?)\\n\\.fi\\n"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = example.match(section);
    QVERIFY2(match.hasMatch(), qPrintable(section));
    QStringList lines = match.captured(1).split(u'\n');
    // The record has exactly 10 lines; a changed example in the manual fails here before
    // tallyscope runs.
    QCOMPARE(lines.size(), 10);
    QByteArray log;
    for (QString& line : lines)
        log += line.replace(QStringLiteral("\\-"), QStringLiteral("-")).toUtf8() + "\r\n";

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("log.dat")));
    // A short write fails the test instead of leaving a truncated log.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(log) == log.size());
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LINKTALLY_HOME points tallyscope at the temporary folder that holds log.dat.
    environment.insert(QStringLiteral("LINKTALLY_HOME"), folder.path());
    QProcess tallyscope;
    tallyscope.setProcessEnvironment(environment);
    // The record is exported to standard output ("-") as tab-separated fields, with its comment.
    tallyscope.start(builtProgram(QStringLiteral("tallyscope")),
                     {QStringLiteral("--export"), QStringLiteral("-"), QStringLiteral("--format"),
                      QStringLiteral("tab"), QStringLiteral("--comments")});
    QVERIFY(tallyscope.waitForFinished(60000));
    QCOMPARE(tallyscope.exitCode(), 0);
    // Each field is trimmed, which drops padding and the trailing newline of the last one.
    const QStringList fields = QString::fromUtf8(tallyscope.readAllStandardOutput()).split(u'\t');
    QStringList trimmed;
    for (const QString& field : fields)
        trimmed << field.trimmed();
    // Date, start, end, length (from line 5, not the times), cost, profile,
    // connection and comment, as the export writes them in en_GB.
    QCOMPARE(trimmed, (QStringList{QStringLiteral("12/12/2026"), QStringLiteral("23:50:00"),
                                   QStringLiteral("00:20:00"), QStringLiteral("00:30:00"),
                                   QStringLiteral("00.75"), QStringLiteral("Default"),
                                   QStringLiteral("myisp"), QStringLiteral("called twice")}));
}

void tst_commanddocs::bashCompletes_data() {
    QTest::addColumn<QString>("command");
    // The command and these words fill COMP_WORDS, and COMP_CWORD points at the last word.
    QTest::addColumn<QStringList>("words"); // after the command; the last is being completed
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("linktally options")
        << "linktally" << QStringList{"--v"} << QStringList{"--version"};
    QTest::newRow("linktally status")
        << "linktally" << QStringList{"--s"} << QStringList{"--status"};
    QTest::newRow("tallyscope option")
        << "tallyscope" << QStringList{"--no-"} << QStringList{"--no-successful", "--no-failed"};
    QTest::newRow("tallyscope layout")
        << "tallyscope" << QStringList{"--export", "-", "--format", "c"}
        << QStringList{"comma", "csv"};
    QTest::newRow("tallyscope report form")
        << "tallyscope" << QStringList{"--report", "daily", "--format", "j"} << QStringList{"json"};
    QTest::newRow("tallyscope report period")
        << "tallyscope" << QStringList{"--report", "m"} << QStringList{"monthly"};
    QTest::newRow("tallyscope layout after =")
        << "tallyscope" << QStringList{"--format", "=", "t"} << QStringList{"tab"};
    QTest::newRow("tallyscope log file with a blank")
        << "tallyscope" << QStringList{"--log", "old "} << QStringList{"old log.dat"};
    QTest::newRow("registry commands")
        << "linktally-registry" << QStringList{"e"} << QStringList{"export"};
    QTest::newRow("registry type")
        << "linktally-registry" << QStringList{"set", "--type", "d"} << QStringList{"dword"};
    QTest::newRow("registry command after --type")
        << "linktally-registry" << QStringList{"--type", "=", "sz", "de"} << QStringList{"delete"};
    QTest::newRow("registry file to import")
        << "linktally-registry" << QStringList{"import", "old"} << QStringList{"old log.dat"};
}

// The completion file, sourced by bash as bash-completion does, answers for
// the words typed so far.
void tst_commanddocs::bashCompletes() {
    QFETCH(QString, command);
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        QSKIP("bash is missing");
    QTemporaryDir folder;
    // The empty file "old log.dat" gives file-name completion a candidate with a blank, which must
    // come back whole as one candidate.
    QFile(folder.filePath(QStringLiteral("old log.dat"))).open(QIODevice::WriteOnly);
    // "bash" becomes $0 and the completion file becomes $1, which is sourced and then shifted
    // away. The function registered for the command is taken from the -F part of complete -p, run
    // with COMP_WORDS set, and COMPREPLY is printed one per line.
    const QString script =
        QStringLiteral("source \"$1\"; shift\n"
                       "function=$(complete -p \"$1\" | sed -n 's/.*-F \\([^ ]*\\) .*/\\1/p')\n"
                       "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
                       "\"$function\" && printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.setWorkingDirectory(folder.path());
    bash.start(
        QStringLiteral("bash"),
        QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                    QDir(sourceDir()).filePath(QStringLiteral("dist/completions/bash/") + command),
                    command} +
            words);
    QVERIFY(bash.waitForFinished(20000));
    const QString err = QString::fromUtf8(bash.readAllStandardError());
    // Anything printed on standard error fails the row, even when the exit code is 0.
    QVERIFY2(bash.exitCode() == 0 && err.isEmpty(), qPrintable(err));
    // The candidates are compared in order, so the completion must offer them in the listed order.
    QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             expected);
}

void tst_commanddocs::zshCompletes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("linktally options")
        << "linktally --" << QStringList{"--help", "--version", "--status", "--json"};
    QTest::newRow("tallyscope option") << "tallyscope --rep" << QStringList{"--report"};
    QTest::newRow("report period")
        << "tallyscope --report=" << QStringList{"daily", "monthly", "weekday"};
    QTest::newRow("export layout")
        << "tallyscope --format=" << QStringList{"human", "comma", "tab", "csv", "text", "json"};
    QTest::newRow("registry command") << "linktally-registry e" << QStringList{"export"};
    QTest::newRow("registry type") << "linktally-registry set --type "
                                   << QStringList{"sz", "expand_sz", "multi_sz", "dword", "binary"};
}

// The completion functions, found on zsh's fpath as the package installs
// them, offer what a Tab after the words typed should offer.
void tst_commanddocs::zshCompletes() {
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    if (QStandardPaths::findExecutable(QStringLiteral("zsh")).isEmpty())
        QSKIP("zsh is missing (package zsh)");
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("offered"));
    QProcess zsh;
    zsh.setWorkingDirectory(folder.path());
    // -f keeps zsh from reading startup files. The helper script receives the completion folder,
    // the file to write the offered candidates to, and the typed line.
    zsh.start(QStringLiteral("zsh"),
              {QStringLiteral("-f"),
               QDir(sourceDir()).filePath(QStringLiteral("tests/system/dist/zsh-complete.zsh")),
               QDir(sourceDir()).filePath(QStringLiteral("dist/completions/zsh")), output, typed});
    QVERIFY(zsh.waitForFinished(20000));
    QCOMPARE(zsh.exitCode(), 0);
    QFile file(output);
    // A missing output file means that nothing was offered.
    QVERIFY2(file.open(QIODevice::ReadOnly), "nothing was offered");
    // zsh may add a candidate more than once (listed, then inserted).
    QStringList candidates = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // removeDuplicates keeps the first occurrence of each candidate, so the order zsh offered them
    // in is kept.
    candidates.removeDuplicates();
    QCOMPARE(candidates, offered);
}

// No test here shows a window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_commanddocs)
#include "tst_commanddocs.moc"
