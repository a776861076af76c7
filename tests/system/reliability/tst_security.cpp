// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs promise about the user's data and the system: the data
// folder and the files in it are the user's alone, whatever the umask, and
// no shell is ever involved in starting a program. (Hang-up signals only a
// real pppd: tst_pppdprocess; the help window loads nothing from outside:
// tst_help.)
#include "LinktallyLog.h"
#include "LogFormat.h"
#include "LogWriter.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "Settings.h"
#include "TempDataFolder.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

class TestSecurity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dataFolderAndFilesArePrivateWhateverTheUmask_data();
    void dataFolderAndFilesArePrivateWhateverTheUmask();
    void noShellStartsAProgram();
};

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                   : mode_t(-1);
}

// Runs linktally in a new data folder until its main window has loaded (it
// has then written Base of the profile), then ends it.
bool runLinktallyOnce(const QString& home) {
    QProcess linktally;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LINKTALLY_HOME"), home);
    env.insert(QStringLiteral("LINKTALLY_AUTO_ANSWER"), QStringLiteral("yes"));
    env.insert(QStringLiteral("LINKTALLY_SPLASH_MS"), QStringLiteral("0"));
    env.insert(QStringLiteral("LINKTALLY_LINE"), QStringLiteral("ppp"));
    linktally.setProcessEnvironment(env);
    linktally.start(qEnvironmentVariable("LINKTALLY_BUILD_DIR") +
                        QStringLiteral("/linktally/app/linktally"),
                    {});
    const QString store = home + u'/' + QString::fromLatin1(RegistryStore::kFileName);
    const auto hasLoaded = [&] {
        return QFile::exists(store) &&
               RegistryStore::current().value(Registry::HKEY_LOCAL_MACHINE,
                                              Settings::profileKey(QStringLiteral("Default")),
                                              QStringLiteral("Base"));
    };
    const bool loaded = linktally.waitForStarted() && QTest::qWaitFor(hasLoaded, 15000);
    ::kill(pid_t(linktally.processId()), SIGTERM);
    return linktally.waitForFinished(15000) && loaded && linktally.exitCode() == 0;
}

} // namespace

void TestSecurity::dataFolderAndFilesArePrivateWhateverTheUmask_data() {
    QTest::addColumn<int>("umask");
    QTest::newRow("umask 0") << 0;
    QTest::newRow("umask 0022") << 0022;
}

void TestSecurity::dataFolderAndFilesArePrivateWhateverTheUmask() {
    QFETCH(int, umask);
    const TempDataFolder temp;
    // The folders above the data folder that the program makes are as private.
    const QString home = temp.file(QStringLiteral("new/data/linktally"));
    qputenv("LINKTALLY_HOME", QFile::encodeName(home));
    const mode_t umaskBefore = ::umask(mode_t(umask));
    QVERIFY(runLinktallyOnce(home));
    LogEntry entry;
    entry.profile = QStringLiteral("Default");
    QVERIFY(LogWriter().append(entry));
    LinktallyLog log;
    log.setComments(1, QStringLiteral("edited"));
    QCOMPARE(log.saveEntries(), std::nullopt); // replaces log.dat
    ::umask(umaskBefore);

    for (const QString& folder :
         {home, temp.file(QStringLiteral("new")), temp.file(QStringLiteral("new/data"))})
        QVERIFY2(
            modeOf(folder) == 0700,
            qPrintable(
                QStringLiteral("%1 is %2").arg(folder).arg(modeOf(folder), 4, 8, QChar(u'0'))));
    const QString store = QString::fromLatin1(RegistryStore::kFileName);
    const QString logName = QString::fromLatin1(LogFormat::kFileName);
    for (const QString& name :
         {store, store + QStringLiteral("-wal"), store + QStringLiteral("-shm"), logName,
          logName + QStringLiteral(".lock")}) {
        const QString path = home + u'/' + name;
        if (name.contains(u'-') && !QFile::exists(path))
            continue; // SQLite's own files come and go
        QVERIFY2(
            modeOf(path) == 0600,
            qPrintable(QStringLiteral("%1 is %2").arg(name).arg(modeOf(path), 4, 8, QChar(u'0'))));
    }
    // Nothing else in it that another user could change.
    for (QDirIterator it(home, QDir::Files | QDir::Hidden); it.hasNext();) {
        const QString path = it.next();
        QVERIFY2((modeOf(path) & 0022) == 0, qPrintable(path));
    }
}

// Programs are started by path with their arguments as a list (QProcess),
// never through a command line that a shell would read.
void TestSecurity::noShellStartsAProgram() {
    const QRegularExpression shellUse(QStringLiteral(
        R"((?:\bstd::|(?<![\w.>:])::|(?<![\w.>:]))system\s*\(\s*[^\s)]|\bpopen\s*\(|/bin/(?:ba|da)?sh\b|\bstartCommand\b|\bexec[lv]p?e?\s*\(|"-c")"));
    QVERIFY(shellUse.isValid());
    const QString source = qEnvironmentVariable("LINKTALLY_SOURCE_DIR");
    QStringList found;
    int files = 0;
    for (const char* folder : {"common", "linktally", "tallyscope"}) {
        QDirIterator it(source + u'/' + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (shellUse.match(lines[i]).hasMatch())
                    found << QStringLiteral("%1:%2: %3")
                                 .arg(file.fileName())
                                 .arg(i + 1)
                                 .arg(lines[i].trimmed());
        }
    }
    QVERIFY2(files > 50, "the sources were not found");
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestSecurity)
#include "tst_security.moc"
