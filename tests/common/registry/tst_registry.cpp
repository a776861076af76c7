// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryStore.h"
#include "RegistryValues.h"
#include "TempDataFolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <tuple>

#include <sqlite3.h>

using namespace Registry;

// Lets RegistryValue travel inside QVariant, which the QTest data columns and QFETCH of
// writeThenRead need for its written and readBack columns.
Q_DECLARE_METATYPE(RegistryValue)

namespace {

// Reads under HKEY_LOCAL_MACHINE only. When typeFound is given, it receives the stored type, or
// REG_NONE when the value is absent. The returned value is what RegistryValues::read gives, which
// is the fallback for a missing value.
RegistryValue readValue(const QString& key, const QString& name, qint32* typeFound = nullptr,
                        const RegistryValue& fallback = {}) {
    if (typeFound) {
        // The type comes from a separate find made before the read, because read hands back the
        // value without its type.
        const auto found = RegistryValues::find(HKEY_LOCAL_MACHINE, key, name);
        *typeFound = found ? found->type : REG_NONE;
    }
    return RegistryValues::read(HKEY_LOCAL_MACHINE, key, name, fallback);
}

// Takes the type before the value, the reverse of RegistryValues::write, so calls read as type
// then data. The root defaults to HKEY_LOCAL_MACHINE.
void writeValue(const QString& key, const QString& name, qint32 type, const RegistryValue& value,
                qint32 root = HKEY_LOCAL_MACHINE) {
    RegistryValues::write(root, key, name, value, type);
}

// Runs SQL on a database file with SQLite itself; the result's first
// column, or an empty text.
QString runSql(const QString& file, const char* sql) {
    // sqlite3_open fills db even when it fails, so the close after the branch runs in every case.
    sqlite3* db = nullptr;
    QString result;
    // Each row's first column overwrites result, so a query with several rows yields the last
    // row's. The callback returns 0 so SQLite keeps going. A statement that yields no rows leaves
    // the text empty.
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK)
        sqlite3_exec(
            db, sql,
            [](void* out, int, char** values, char**) {
                *static_cast<QString*>(out) = QString::fromUtf8(values[0]);
                return 0;
            },
            &result, nullptr);
    sqlite3_close(db);
    return result;
}

// The details of SQLite's plan for a statement on a database file.
QStringList queryPlan(const QString& file, const QByteArray& sql) {
    sqlite3* db = nullptr;
    QStringList details;
    // EXPLAIN QUERY PLAN puts its description in the last column of each row. One string per plan
    // step is kept, so a sort or a second scan shows as an extra entry.
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK)
        sqlite3_exec(
            db, "EXPLAIN QUERY PLAN " + sql,
            [](void* out, int columns, char** values, char**) {
                static_cast<QStringList*>(out)->append(QString::fromUtf8(values[columns - 1]));
                return 0;
            },
            &details, nullptr);
    sqlite3_close(db);
    return details;
}

// The schema stores were made with before subkeys had their own index.
const char* const kStoreWithoutChildIndex = R"sql(
CREATE TABLE reg_keys(
    root INTEGER NOT NULL, fold TEXT NOT NULL, path TEXT NOT NULL, parent TEXT NOT NULL,
    PRIMARY KEY(root, fold)) WITHOUT ROWID;
CREATE INDEX reg_keys_parent ON reg_keys(root, parent);
CREATE TABLE reg_values(
    root INTEGER NOT NULL, keyfold TEXT NOT NULL, fold TEXT NOT NULL, name TEXT NOT NULL,
    type INTEGER NOT NULL, data BLOB NOT NULL,
    PRIMARY KEY(root, keyfold, fold)) WITHOUT ROWID;
INSERT INTO reg_keys VALUES(-2147483646, 'software', 'Software', '');
INSERT INTO reg_keys VALUES(-2147483646, 'software\b', 'Software\B', 'software');
INSERT INTO reg_keys VALUES(-2147483646, 'software\a', 'Software\a', 'software');
)sql";

// The file's bytes, or empty when it cannot be opened. Taken before and after a refused open to
// show the file was not touched.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test function runs in a fresh TempDataFolder, made by init and dropped by cleanup, so
// stores written by one function never reach the next.
class TestRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void missingValueReadsAsTheFallback();
    void writeThenRead_data();
    void writeThenRead();
    void emptyTextIsNotDefault();
    void expandSzExpandsEnvironment();
    void dwordTextWritesNothing();
    void typeZeroRaises();
    void binaryNeedsBytes();
    void keysAndNamesIgnoreCase();
    void keepsFirstSpelling();
    void valuesBelowAKeyAreItsTreeOnly();
    void unwritableStoreRaises26001();
    void damagedStoreIsReportedAndKept();
    void onlyOurStoresAreOpened_data();
    void onlyOurStoresAreOpened();
    void twoProcessesWriteAtOnce();
    void readerSeesTablesMadeAfterItOpened();
    void openingAMadeStoreWaitsForNoWriter();
    void subKeysAreListedThroughTheirIndex_data();
    void subKeysAreListedThroughTheirIndex();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

// A missing value is reported absent by find. It reads as a default RegistryValue when no fallback
// is given, and as the fallback text when one is.
void TestRegistry::missingValueReadsAsTheFallback() {
    QVERIFY(!RegistryValues::find(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Nothing"),
                                  QStringLiteral("X")));
    QCOMPARE(readValue(QStringLiteral("Software\\Nothing"), QStringLiteral("X")), RegistryValue());
    QCOMPARE(readValue(QStringLiteral("Software\\Nothing"), QStringLiteral("X"), nullptr,
                       QStringLiteral("fallback"))
                 .toText(),
             QStringLiteral("fallback"));
}

// Each row gives the type passed to the write, the value written, the type the store keeps and the
// value read back. For example, the number 42 written as REG_SZ comes back as the text 42, and
// REG_DWORD_BIG_ENDIAN is kept as REG_DWORD holding the same 5. Texts with one percent sign, or
// two adjacent ones, stay REG_SZ.
void TestRegistry::writeThenRead_data() {
    QTest::addColumn<qint32>("writeType");
    QTest::addColumn<RegistryValue>("written");
    QTest::addColumn<qint32>("storedType");
    QTest::addColumn<RegistryValue>("readBack");
    QTest::newRow("plain text") << REG_SZ << RegistryValue("Daytime") << REG_SZ
                                << RegistryValue("Daytime");
    QTest::newRow("single percent stays sz")
        << REG_SZ << RegistryValue("50% off") << REG_SZ << RegistryValue("50% off");
    QTest::newRow("adjacent percents stay sz")
        << REG_SZ << RegistryValue("a%%b") << REG_SZ << RegistryValue("a%%b");
    QTest::newRow("number as text")
        << REG_SZ << RegistryValue(qint32(42)) << REG_SZ << RegistryValue("42");
    QTest::newRow("dword") << REG_DWORD << RegistryValue(qint32(-5)) << REG_DWORD
                           << RegistryValue(qint32(-5));
    QTest::newRow("big endian written little endian")
        << REG_DWORD_BIG_ENDIAN << RegistryValue(qint32(5)) << REG_DWORD
        << RegistryValue(qint32(5));
    QTest::newRow("binary") << REG_BINARY << RegistryValue(QByteArray("\x01\x00\xff", 3))
                            << REG_BINARY << RegistryValue(QByteArray("\x01\x00\xff", 3));
    QTest::newRow("unicode text") << REG_SZ << RegistryValue("Grüße £") << REG_SZ
                                  << RegistryValue("Grüße £");
}

void TestRegistry::writeThenRead() {
    QFETCH(qint32, writeType);
    QFETCH(RegistryValue, written);
    QFETCH(qint32, storedType);
    QFETCH(RegistryValue, readBack);
    // The trailing backslash on the write path is ignored, since the read without it finds the
    // value. Every missing key along the path is made, which the keyExists check on Software\Deep
    // confirms.
    writeValue(QStringLiteral("Software\\Deep\\New\\Path\\"), QStringLiteral("V"), writeType,
               written);
    qint32 type = 0;
    QCOMPARE(readValue(QStringLiteral("Software\\Deep\\New\\Path"), QStringLiteral("V"), &type),
             readBack);
    QCOMPARE(type, storedType);
    QVERIFY(
        RegistryStore::current().keyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Deep")));
}

// An empty text is a stored value, not a missing one: the read yields Text kind and an empty
// string, never the dflt fallback.
void TestRegistry::emptyTextIsNotDefault() {
    writeValue(QStringLiteral("Software\\K"), QStringLiteral("Empty"), REG_SZ, QString());
    const RegistryValue v = readValue(QStringLiteral("Software\\K"), QStringLiteral("Empty"),
                                      nullptr, QStringLiteral("dflt"));
    QCOMPARE(v.kind(), RegistryValue::Kind::Text);
    QCOMPARE(v.toText(), QString());
}

// A REG_SZ write whose text holds %NAME% pairs is kept as REG_EXPAND_SZ. On read, each known
// variable is replaced and an unknown one stays as written: %LT_TEST_TEMP% becomes /var/tmp, while
// %NO_SUCH_NAME_X% is left alone.
void TestRegistry::expandSzExpandsEnvironment() {
    qputenv("LT_TEST_TEMP", "/var/tmp");
    writeValue(QStringLiteral("Software\\K"), QStringLiteral("Path"), REG_SZ,
               QStringLiteral("%LT_TEST_TEMP%\\log.dat %NO_SUCH_NAME_X%"));
    qint32 type = 0;
    QCOMPARE(readValue(QStringLiteral("Software\\K"), QStringLiteral("Path"), &type).toText(),
             QStringLiteral("/var/tmp\\log.dat %NO_SUCH_NAME_X%"));
    QCOMPARE(type, REG_EXPAND_SZ);
}

// Text given for a REG_DWORD is dropped without an exception: nothing is stored under the name, as
// the direct store lookup shows.
void TestRegistry::dwordTextWritesNothing() {
    writeValue(QStringLiteral("Software\\K"), QStringLiteral("D"), REG_DWORD,
               QStringLiteral("123"));
    QVERIFY(!RegistryStore::current().value(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\K"),
                                            QStringLiteral("D")));
}

// REG_NONE is refused with the write-failed number. The description quotes the root as a number,
// the key path, the name and the text, and the source ends in .cRegistry.
void TestRegistry::typeZeroRaises() {
    try {
        writeValue(QStringLiteral("Software\\K"), QStringLiteral("Z"), REG_NONE,
                   QStringLiteral("x"));
        QFAIL("no error raised");
    } catch (const RegistryError& e) {
        QCOMPARE(e.number(), kErrWriteFailed);
        QCOMPARE(e.number(), -2147194455);
        QCOMPARE(e.description(),
                 QStringLiteral("Failed to set registry value Key: '-2147483646',Section: "
                                "'Software\\K',Key: 'Z' to value: 'x'"));
        QVERIFY(e.source().endsWith(QStringLiteral(".cRegistry")));
    }
}

// Text given for REG_BINARY raises the key-not-writable number with an empty description, unlike
// the REG_NONE case, which describes the failed write.
void TestRegistry::binaryNeedsBytes() {
    try {
        writeValue(QStringLiteral("Software\\K"), QStringLiteral("B"), REG_BINARY,
                   QStringLiteral("text"));
        QFAIL("no error raised");
    } catch (const RegistryError& e) {
        QCOMPARE(e.number(), kErrKeyNotWritable);
        QCOMPARE(e.description(), QString());
    }
}

// Key paths and value names match in any letter case. The fold maps one character to one: ß is not
// turned into ss, so GRÖSSE misses Größe and reads as empty, while GRÖßE finds it.
void TestRegistry::keysAndNamesIgnoreCase() {
    writeValue(QStringLiteral("Software\\Brindle\\Linktally\\Default\\ISP Charges"),
               QStringLiteral("FreeTimeLeft"), REG_SZ, QStringLiteral("3600"));
    QCOMPARE(readValue(QStringLiteral("SOFTWARE\\brindle\\LINKTALLY\\default\\ISP charges"),
                       QStringLiteral("freetimeleft"))
                 .toText(),
             QStringLiteral("3600"));
    writeValue(QStringLiteral("Software\\ÄPFEL"), QStringLiteral("Größe"), REG_SZ,
               QStringLiteral("1"));
    QCOMPARE(readValue(QStringLiteral("software\\äpfel"), QStringLiteral("GRÖSSE")).toText(),
             QString());
    QCOMPARE(readValue(QStringLiteral("software\\äpfel"), QStringLiteral("GRÖßE")).toText(),
             QStringLiteral("1"));
}

// A profile's whole tree in one read: its own values and its sections,
// whatever the spelling asked for; not a sibling whose name begins like it,
// nor the same path under the other root.
void TestRegistry::valuesBelowAKeyAreItsTreeOnly() {
    const QString profile = QStringLiteral("Software\\Brindle\\Linktally\\Default");
    writeValue(profile, QStringLiteral("Base"), REG_SZ, QString());
    writeValue(profile + QStringLiteral("\\Charges"), QStringLiteral("Name1"), REG_SZ,
               QStringLiteral("Day"));
    writeValue(profile + QStringLiteral("\\ISP Charges\\Deep"), QStringLiteral("N"), REG_DWORD, 7);
    // Default2 and Default_x begin with the profile's text but are other keys. The
    // HKEY_CURRENT_USER write has the same path under the other root. None of these may show up in
    // the listing.
    writeValue(profile + QStringLiteral("2\\Charges"), QStringLiteral("Name1"), REG_SZ,
               QStringLiteral("sibling"));
    writeValue(profile + QStringLiteral("_x"), QStringLiteral("Name1"), REG_SZ,
               QStringLiteral("sibling"));
    RegistryValues::write(HKEY_CURRENT_USER, profile, QStringLiteral("Other"), QStringLiteral("1"),
                          REG_SZ);

    QStringList found;
    // Leading and trailing backslashes and letter case in the requested path make no difference.
    // Each entry joins the folded key, the name as written and the decoded data with |.
    for (const auto& v : RegistryStore::current().valuesBelow(
             HKEY_LOCAL_MACHINE, QStringLiteral("\\software\\BRINDLE\\linktally\\default\\")))
        found << v.keyFold + u'|' + v.value.name + u'|' +
                     RegistryValues::decode(v.value.type, v.value.data).toText();
    // Sorting fixes the order. A backslash sorts before |, so the two subkey entries come first
    // and the profile's own Base value, with its empty text, comes last.
    found.sort();
    const QString folded = RegistryStore::fold(profile);
    QCOMPARE(found, (QStringList{folded + QStringLiteral("\\charges|Name1|Day"),
                                 folded + QStringLiteral("\\isp charges\\deep|N|7"),
                                 folded + QStringLiteral("|Base|")}));
    // An empty key path lists nothing, rather than the whole root.
    QVERIFY(RegistryStore::current().valuesBelow(HKEY_LOCAL_MACHINE, QString()).isEmpty());
}

// Opening a store that is already made only reads it: another program that
// holds its write lock (an import, a settings save) does not hold up the
// open, and so the start of a program, until it lets go.
void TestRegistry::openingAMadeStoreWaitsForNoWriter() {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is not installed; it holds the store's lock in this test");
    writeValue(QStringLiteral("Software\\Held"), QStringLiteral("N"), REG_SZ, QStringLiteral("1"));
    const QString path = RegistryStore::current().filePath();
    QProcess holder;
    holder.start(shell, {path});
    // The shell takes the write lock with BEGIN IMMEDIATE, prints held, sleeps 15 seconds, then
    // commits and prints released. Its .timeout lets it wait up to 5 seconds to get the lock
    // itself.
    QVERIFY(holder.waitForStarted());
    // It lets go by itself after a while, and says so.
    holder.write(".timeout 5000\nBEGIN IMMEDIATE;\nSELECT 'held';\n.shell sleep 15\n"
                 "COMMIT;\nSELECT 'released';\n");
    holder.closeWriteChannel();
    // Waiting for held makes sure the lock is taken before the store below opens the file.
    QVERIFY(holder.waitForReadyRead(10000));
    QVERIFY(holder.readAllStandardOutput().contains("held"));

    // This open happens while the shell holds the lock. If it waited for the writer, the shell
    // would reach its commit and print released before being killed.
    const RegistryStore store(path);
    holder.kill();
    holder.waitForFinished();
    // released never appearing shows the open finished within the shell's sleep. The store must
    // still report itself healthy and writable.
    QVERIFY(!holder.readAllStandardOutput().contains("released"));
    QVERIFY(store.healthError().isEmpty());
    QVERIFY(store.isWritable());
    // value_or gives an empty StoredValue when nothing is found, so a miss fails the comparison
    // instead of dereferencing an empty optional. The lookup uses the folded key and name.
    QCOMPARE(
        RegistryValues::decode(
            REG_SZ,
            store.value(HKEY_LOCAL_MACHINE, QStringLiteral("software\\held"), QStringLiteral("n"))
                .value_or(RegistryStore::StoredValue{})
                .data)
            .toText(),
        QStringLiteral("1"));
}

// A second write spelled in other letter case updates the data but keeps the key and value names
// as first written. The result is one MixedCase subkey and one LastReset value, whose data is now
// 2.
void TestRegistry::keepsFirstSpelling() {
    writeValue(QStringLiteral("Software\\MixedCase"), QStringLiteral("LastReset"), REG_SZ,
               QStringLiteral("1"));
    writeValue(QStringLiteral("software\\mixedcase"), QStringLiteral("lastreset"), REG_SZ,
               QStringLiteral("2"));
    RegistryStore& store = RegistryStore::current();
    QCOMPARE(store.subKeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE")),
             QStringList{QStringLiteral("MixedCase")});
    const auto values = store.values(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\MixedCase"));
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.first().name, QStringLiteral("LastReset"));
    QCOMPARE(RegistryValues::decode(values.first().type, values.first().data).toText(),
             QStringLiteral("2"));
}

// With LINKTALLY_REGISTRY_READONLY set, reads still return earlier data while a write raises
// 26001, its description naming the root by number. The scope guard clears the variable however
// the function ends, so later functions see a writable store.
void TestRegistry::unwritableStoreRaises26001() {
    writeValue(QStringLiteral("Software\\K"), QStringLiteral("A"), REG_SZ,
               QStringLiteral("before"));
    qputenv("LINKTALLY_REGISTRY_READONLY", "1");
    auto restore = qScopeGuard([] { qunsetenv("LINKTALLY_REGISTRY_READONLY"); });
    QCOMPARE(readValue(QStringLiteral("Software\\K"), QStringLiteral("A")).toText(),
             QStringLiteral("before"));
    try {
        writeValue(QStringLiteral("Software\\Brindle\\Linktally\\"),
                   QStringLiteral("NumOfProfiles"), REG_SZ, QStringLiteral("1"));
        QFAIL("no error raised");
    } catch (const RegistryError& e) {
        QCOMPARE(e.number(), 26001);
        QVERIFY2(e.description().contains(QStringLiteral("Key: '-2147483646'")),
                 qPrintable(e.description()));
    }
}

// A file of 8192 x bytes at the store's file name is not a database. The store names the path in
// its health error, refuses a write with an exception and leaves every byte as it was.
void TestRegistry::damagedStoreIsReportedAndKept() {
    const QString file = m_folder->file(QString::fromLatin1(RegistryStore::kFileName));
    QByteArray garbage(8192, 'x');
    {
        // The inner scope closes the file before the store opens it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    RegistryStore& store = RegistryStore::current();
    QVERIFY(store.healthError().contains(file));
    QVERIFY_THROWS_EXCEPTION(RegistryError,
                             writeValue(QStringLiteral("Software\\K"), QStringLiteral("A"), REG_SZ,
                                        QStringLiteral("x")));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), garbage);
}

// Each row is SQL applied to a closed store of ours, plus whether the result must still be
// accepted. Only the exact tables pass: an extra table, an extra column or other tables are
// refused. An application_id other than the one the store writes, here 1234, is refused even with
// our tables.
void TestRegistry::onlyOurStoresAreOpened_data() {
    QTest::addColumn<QByteArray>("change"); // SQL run on a store of ours, closed
    QTest::addColumn<bool>("ours");
    QTest::newRow("marked store") << QByteArray() << true;
    QTest::newRow("unmarked store of ours")
        << QByteArray("PRAGMA application_id=0; PRAGMA user_version=0") << true;
    QTest::newRow("another program's database")
        << QByteArray("PRAGMA application_id=0; DROP TABLE reg_values; DROP TABLE reg_keys; "
                      "CREATE TABLE moz_places(id INTEGER PRIMARY KEY, url TEXT)")
        << false;
    QTest::newRow("our tables and one more")
        << QByteArray("PRAGMA application_id=0; CREATE TABLE extra(x)") << false;
    QTest::newRow("our tables with another column")
        << QByteArray("PRAGMA application_id=0; ALTER TABLE reg_values ADD COLUMN extra TEXT")
        << false;
    QTest::newRow("our tables marked by another program")
        << QByteArray("PRAGMA application_id=1234") << false;
}

// A database that is not a settings store (another program's, or one whose
// tables are not exactly ours) is named and never changed; an unmarked store
// of ours is taken and marked.
// A reader that opened the store before it had tables (tallyscope beside a
// linktally starting for the first time) finds what is written later.
void TestRegistry::readerSeesTablesMadeAfterItOpened() {
    // A zero-byte file is a database with no tables yet. The reader opens it first and must report
    // no health error.
    const QString file = m_folder->file(QStringLiteral("settings.db"));
    QFile empty(file);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QString key = QStringLiteral("Software\\K");
    const RegistryStore reader(file, true);
    QCOMPARE(reader.healthError(), QString());
    // Captures the reader by reference, so each call asks the same open store again through value,
    // values, subKeys and keyExists.
    const auto readEverything = [&] {
        return std::tuple{reader.value(HKEY_LOCAL_MACHINE, key, QStringLiteral("A")).has_value(),
                          reader.values(HKEY_LOCAL_MACHINE, key).size(),
                          reader.subKeys(HKEY_LOCAL_MACHINE, QStringLiteral("Software")),
                          reader.keyExists(HKEY_LOCAL_MACHINE, key)};
    };
    QCOMPARE(readEverything(), std::tuple(false, 0, QStringList(), false));

    // A second store on the same file writes one value, whose raw data is two bytes: x and a zero.
    // The reader, opened before any table existed, must then find the value, the K subkey spelled
    // as written, and the key.
    RegistryStore writer(file);
    QCOMPARE(
        writer.setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("A"), REG_SZ, QByteArray("x\0", 2)),
        RegistryStore::WriteStatus::Ok);
    QCOMPARE(readEverything(), std::tuple(true, 1, QStringList{"K"}, true));
}

void TestRegistry::onlyOurStoresAreOpened() {
    QFETCH(QByteArray, change);
    QFETCH(bool, ours);
    const QString file = m_folder->file(QStringLiteral("settings.db"));
    const QByteArray kept("kept\0", 5);
    {
        // The first store is scoped so it is closed before runSql changes the file and before its
        // bytes are taken.
        RegistryStore store(file);
        QCOMPARE(store.setValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\K"),
                                QStringLiteral("A"), REG_SZ, kept),
                 RegistryStore::WriteStatus::Ok);
    }
    // A row with empty SQL leaves the marked store as it was made.
    if (!change.isEmpty())
        runSql(file, change.constData());
    const QByteArray before = contents(file);

    RegistryStore store(file);
    const RegistryStore::WriteStatus write = store.setValue(
        HKEY_LOCAL_MACHINE, QStringLiteral("Software\\K"), QStringLiteral("B"), REG_SZ, kept);
    // An accepted store keeps the earlier value and ends up marked: application_id holds
    // 0x4C6B5479 and user_version holds 1. So the unmarked row has both written when it is opened.
    if (ours) {
        QCOMPARE(store.healthError(), QString());
        QCOMPARE(write, RegistryStore::WriteStatus::Ok);
        QCOMPARE(
            store.value(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\K"), QStringLiteral("A"))
                ->data,
            kept);
        QCOMPARE(runSql(file, "PRAGMA application_id"), QString::number(0x4C6B5479));
        QCOMPARE(runSql(file, "PRAGMA user_version"), QStringLiteral("1"));
    } else {
        QVERIFY2(store.healthError().contains(file) &&
                     store.healthError().contains(QStringLiteral("not a Linktally settings store")),
                 qPrintable(store.healthError()));
        QVERIFY(!store.healthDetails().isEmpty());
        QCOMPARE(write, RegistryStore::WriteStatus::KeyNotWritable);
        QCOMPARE(contents(file), before);
    }
}

// Two copies of this program each write 200 values into their own key at the same time, and the
// parent then reads back all 400. A process with the role variable set does nothing here.
void TestRegistry::twoProcessesWriteAtOnce() {
    // This test program, started twice with a role, writes 200 values each.
    if (qEnvironmentVariableIsSet("LT_REGISTRY_WRITER"))
        return;
    RegistryStore::current(); // the store exists and is in WAL mode before the writers start
    QList<QProcess*> writers;
    // Each child gets the role a or b through its environment. main sees the variable and runs
    // writeMany instead of the test functions.
    for (const char* role : {"a", "b"}) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LT_REGISTRY_WRITER"), QString::fromLatin1(role));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("writeMany")});
        writers << p;
    }
    // Each writer gets up to 120 seconds and must exit with code 0.
    for (QProcess* p : writers) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
    }
    // Value i under Writers\a or Writers\b must read back as the text i, so no write from either
    // process is lost.
    for (const char* role : {"a", "b"})
        for (int i = 0; i < 200; ++i)
            QCOMPARE(readValue(QStringLiteral("Software\\Writers\\") + QLatin1String(role),
                               QString::number(i))
                         .toText(),
                     QString::number(i));
}

// Entry for the writer processes of twoProcessesWriteAtOnce.
static int writeMany() {
    // The role picks the key, so the two writers never share a value, only the store file.
    const QString role = qEnvironmentVariable("LT_REGISTRY_WRITER");
    for (int i = 0; i < 200; ++i)
        writeValue(QStringLiteral("Software\\Writers\\") + role, QString::number(i), REG_SZ,
                   QString::number(i));
    return 0;
}

int main(int argc, char** argv) {
    // The application object exists before the dispatch, so writer children also run with one.
    // They return writeMany's 0 and never reach QTest.
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("LT_REGISTRY_WRITER"))
        return writeMany();
    TestRegistry test;
    return QTest::qExec(&test, argc, argv);
}

// The rows are: a store made here; an old-schema store marked with application_id 1282102393,
// which is 0x4C6B5479 in decimal, and user_version 1; and the same schema unmarked. Both old
// stores hold Software with subkeys B and a.
void TestRegistry::subKeysAreListedThroughTheirIndex_data() {
    QTest::addColumn<QByteArray>("made"); // SQL that makes the store, empty for a new one
    QTest::newRow("new store") << QByteArray();
    QTest::newRow("store made before the index")
        << QByteArray(kStoreWithoutChildIndex) +
               "PRAGMA application_id=1282102393; PRAGMA user_version=1;";
    QTest::newRow("unmarked store made before the index") << QByteArray(kStoreWithoutChildIndex);
}

// An export lists the subkeys of every key: each listing must come from an
// index in name order, never a scan of the root or a sort, or an export grows
// with the square of the keys. A store made before that index gets it when
// it is opened, and keeps its keys.
void TestRegistry::subKeysAreListedThroughTheirIndex() {
    QFETCH(QByteArray, made);
    const QString file = m_folder->file(QStringLiteral("settings.db"));
    // The old-schema SQL runs before the store opens, so the open sees a store that lacks the
    // child index.
    if (!made.isEmpty())
        runSql(file, made.constData());
    {
        // The store is scoped so the file is closed before SQLite itself inspects it.
        RegistryStore store(file);
        QCOMPARE(store.healthError(), QString());
        // A new store gets the same keys through createKey, B before a.
        if (made.isEmpty()) {
            QCOMPARE(store.createKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\B")),
                     RegistryStore::WriteStatus::Ok);
            QCOMPARE(store.createKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\a")),
                     RegistryStore::WriteStatus::Ok);
        }
        // Listing is by folded name, so a comes before B, although B was made first and its code
        // 0x42 is lower than a's 0x61.
        QCOMPARE(store.subKeys(HKEY_LOCAL_MACHINE, QStringLiteral("software")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("B")}));
    }
    // A single plan row means the SEARCH through reg_keys_children on root and parent serves both
    // the filter and the order; a sort would add a second row.
    const QStringList plan = queryPlan(file, RegistryStore::kSubKeysSql);
    QVERIFY2(
        plan.size() == 1 && plan.first().startsWith(QStringLiteral("SEARCH reg_keys USING")) &&
            plan.first().contains(QStringLiteral("INDEX reg_keys_children (root=? AND parent=?)")),
        qPrintable(plan.join(u'\n')));
    // The old reg_keys_parent index is gone from the schema once the store has been opened.
    QCOMPARE(runSql(file, "SELECT count(*) FROM sqlite_schema WHERE name='reg_keys_parent'"),
             QStringLiteral("0"));
}

#include "tst_registry.moc"
