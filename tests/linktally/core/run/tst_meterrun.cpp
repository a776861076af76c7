// SPDX-License-Identifier: GPL-3.0-or-later
// A whole run of the meter without a window: the profile loaded from the
// real store in a private data folder, a connection timed on a fake clock,
// the run closed, and what it left in the store and in log.dat; then the
// same run on a store that refuses every write.
#include "AppState.h"
#include "DayNumber.h"
#include "FakeClock.h"
#include "LogFormat.h"
#include "Meter.h"
#include "MeterRun.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "ScriptedLine.h"
#include "ScriptedPrompts.h"
#include "SettingsWriter.h"
#include "StartupMessages.h"
#include "StoreWriteLock.h"
#include "StoredSettings.h"
#include "TempDataFolder.h"

#include <QFile>
#include <QTest>

#include <memory>

class tst_MeterRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void wholeRunLeavesTotalsAndTheLogRecord();
    void nothingIsWrittenWhenTheRunNeverStarted();
    void malformedStoredValuesGiveOneLoadMessage();
    void loadOfAKnownProfileWaitsForNoOtherWriter();
    void unwritableStoreIsReportedAndTheTotalsKept_data();
    void unwritableStoreIsReportedAndTheTotalsKept();

private:
    MeterRun& newRun();
    QString stored(const char* section, const char* name) const;
    QByteArray logBytes() const;
    void timeTenMinutes();

    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<AppState> m_state;
    FakeClock m_clock{QDateTime(QDate(2025, 12, 8), QTime(12, 0))}; // a Monday noon
    ScriptedLine m_line;
    ScriptedPrompts m_prompts;
    QStringList m_errors; // what the run showed the person
    std::unique_ptr<MeterRun> m_run;
};

void tst_MeterRun::init() {
    m_folder = std::make_unique<TempDataFolder>();
    m_clock = FakeClock(QDateTime(QDate(2025, 12, 8), QTime(12, 0)));
    m_line = ScriptedLine();
    m_prompts = ScriptedPrompts();
    m_errors.clear();
    StoredSettings::write("Default", "CumulativeTotal", "Time", "100");
    StoredSettings::write("Default", "CumulativeTotal", "Money", "1");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "1000");
    StoredSettings::write("Default", "ISP Charges", "LastReset", "12"); // this month's is done
}

void tst_MeterRun::cleanup() {
    qunsetenv("LINKTALLY_REGISTRY_READONLY");
    m_run.reset();
    m_state.reset();
    m_folder.reset();
}

// A new run of the program for profile "Default".
MeterRun& tst_MeterRun::newRun() {
    m_run.reset();
    m_state = std::make_unique<AppState>();
    m_state->profileNames = QStringList{QStringLiteral("Default")};
    m_state->profileCount = 1;
    m_state->selectProfile(1);
    m_run = std::make_unique<MeterRun>(*m_state, m_clock, m_line, m_prompts,
                                       [this](const QString& message) { m_errors << message; });
    return *m_run;
}

QString tst_MeterRun::stored(const char* section, const char* name) const {
    return StoredSettings::read(QStringLiteral("Default"), QString::fromLatin1(section),
                                QString::fromLatin1(name));
}

QByteArray tst_MeterRun::logBytes() const {
    QFile log(m_folder->file(QString::fromLatin1(LogFormat::kFileName)));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// Dials, is timed from the first tick that sees the line, and stays on for
// ten minutes at the daytime rate (0.01 a minute).
void tst_MeterRun::timeTenMinutes() {
    Meter& meter = *m_run->meter();
    m_line.connected(QStringLiteral("myisp"));
    meter.fastTick(meter.display().rateInUse);
    QVERIFY(meter.state().timing);
    m_clock.advance(600);
    meter.fastTick(meter.display().rateInUse);
}

void tst_MeterRun::wholeRunLeavesTotalsAndTheLogRecord() {
    // Until its first load a profile takes its settings (not its totals)
    // from its base: here, comments for the log.
    StoredSettings::write("Base", "Log", "Comments", "-1");
    writeRegistryValue(Settings::profileKey(QStringLiteral("Default")), QStringLiteral("Base"),
                       Registry::REG_SZ, QStringLiteral("Base"));
    m_prompts.inputs << QStringLiteral("evening mail");

    Meter& meter = newRun().start();
    QCOMPARE(&meter, m_run->meter());
    QCOMPARE(m_state->profile.cumulativeTime, 100.0);
    QCOMPARE(m_state->dayNames.value(1), QStringLiteral("Monday"));
    QCOMPARE(
        readRegistryValue(Settings::profileKey(QStringLiteral("Default")), QStringLiteral("Base"))
            .toText(),
        QString());
    timeTenMinutes();
    QVERIFY(logBytes().isEmpty()); // still on the line

    // Closing ends the timed connection, asks for its comment and logs it.
    m_run->finish(true);
    QVERIFY(!meter.state().timing);
    LogEntry expected;
    expected.dateStarted = DayNumber::fromDate(QDate(2025, 12, 8));
    expected.timeStarted = DayNumber::fromTime(QTime(12, 0));
    expected.timeFinished = DayNumber::fromTime(QTime(12, 10));
    expected.duration = 600;
    expected.cost = 0.1;
    expected.profile = QStringLiteral("Default");
    expected.connectionName = QStringLiteral("myisp");
    expected.comments = QStringLiteral("evening mail");
    QCOMPARE(logBytes(), LogFormat::record(expected));
    QCOMPARE(m_prompts.texts(QStringLiteral("input")).size(), 1);

    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("700"));
    QCOMPARE(stored("CumulativeTotal", "Money"), QStringLiteral("1.1"));
    QCOMPARE(stored("Misc", "LastChargeRate"), QStringLiteral("1"));
    QVERIFY(m_errors.isEmpty());

    // The next run starts from what this one left.
    newRun().start();
    QCOMPARE(m_state->profile.cumulativeTime, 700.0);
    QCOMPARE(m_state->profile.cumulativeMoney, 1.1);
}

void tst_MeterRun::nothingIsWrittenWhenTheRunNeverStarted() {
    StoredSettings::write("Default", "CumulativeTotal", "Time", "untouched");
    newRun().finish(true);
    QCOMPARE(m_run->meter(), nullptr);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("untouched"));
    QCOMPARE(stored("Misc", "LastChargeRate"), QString());
    QVERIFY(m_errors.isEmpty());
}

// Each value that can't be read keeps its default and counts; the person
// hears of the first only, and the rest of the profile still loads.
void tst_MeterRun::malformedStoredValuesGiveOneLoadMessage() {
    StoredSettings::write("Default", "Alarm", "AutoDisconnectTime", "soon");
    StoredSettings::write("Default", "Alarm", "ISPAlarm", "maybe");
    newRun().start();
    QCOMPARE(m_errors, QStringList{StartupMessages::loadError(13)});
    QCOMPARE(m_state->profile.autoDisconnectTime, qint16(25));
    QCOMPARE(m_state->profile.cumulativeTime, 100.0);
    QVERIFY(m_run->meter());
}

// Once a profile has been loaded, a start only reads the store: it does not
// wait for another program that holds the store's write lock (an import, a
// settings save), nor report that it could not write.
void tst_MeterRun::loadOfAKnownProfileWaitsForNoOtherWriter() {
    if (StoreWriteLock::shell().isEmpty())
        QSKIP("the sqlite3 shell is not installed; it holds the store's lock in this test");
    StoredSettings::write("Default", "Charges", "Name1", "Peak");
    newRun().start();
    QVERIFY(m_errors.isEmpty());
    m_run->finish(true);

    StoreWriteLock lock;
    QVERIFY(lock.hold(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
    newRun().start();
    QVERIFY(lock.isHeld());
    QCOMPARE(m_errors, QStringList());
    QCOMPARE(m_state->profile.rate(1).name, QStringLiteral("Peak"));
    QCOMPARE(m_state->profile.cumulativeTime, 100.0);
}

void tst_MeterRun::unwritableStoreIsReportedAndTheTotalsKept_data() {
    QTest::addColumn<bool>("personPresent");
    QTest::newRow("closed by the person") << true;
    QTest::newRow("the desktop session ends") << false;
}

// A store that refuses writes (no write rights, another program's lock that
// outlasts the wait): the load says so once and the meter still runs; the
// totals at exit are kept beside the store, said so, and the next run that
// can write takes them in. Nobody may be at the screen when the session
// ends: the save's message then goes to the warning log.
void tst_MeterRun::unwritableStoreIsReportedAndTheTotalsKept() {
    QFETCH(bool, personPresent);
    qputenv("LINKTALLY_REGISTRY_READONLY", "1");
    newRun().start();
    QCOMPARE(m_errors, QStringList{StartupMessages::loadError(Registry::kErrKeyNotWritable)});
    timeTenMinutes();

    const QString keptText =
        QStringLiteral("The settings store %1 is busy or can't be written; the totals were kept "
                       "in %2 and will be saved at the next start")
            .arg(SettingsWriter::storePath(), SettingsWriter::keptPath());
    const QString saveError = StartupMessages::saveError(Registry::kErrKeyNotWritable, keptText);
    if (!personPresent)
        QTest::ignoreMessage(QtWarningMsg, qUtf8Printable(saveError));
    m_run->finish(personPresent);
    QCOMPARE(m_errors.size(), personPresent ? 2 : 1);
    if (personPresent)
        QCOMPARE(m_errors.last(), saveError);
    QVERIFY(!logBytes().isEmpty()); // the log is not the store
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("100"));
    QVERIFY(QFile::exists(SettingsWriter::keptPath()));

    // The next start: the store opened anew (through another name for the
    // same folder, as this process keeps its read-only handle), writable.
    qunsetenv("LINKTALLY_REGISTRY_READONLY");
    const QString sameFolder = m_folder->path() + QStringLiteral("-next");
    QVERIFY(QFile::link(m_folder->path(), sameFolder));
    qputenv("LINKTALLY_HOME", QFile::encodeName(sameFolder));
    m_errors.clear();
    newRun().start();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_state->profile.cumulativeTime, 700.0);
    QCOMPARE(stored("CumulativeTotal", "Time"), QStringLiteral("700"));
    QCOMPARE(stored("ISP Charges", "FreeTimeLeft"), QStringLiteral("400"));
    QVERIFY(!QFile::exists(SettingsWriter::keptPath()));
    QFile::remove(sameFolder);
}

QTEST_GUILESS_MAIN(tst_MeterRun)
#include "tst_meterrun.moc"
