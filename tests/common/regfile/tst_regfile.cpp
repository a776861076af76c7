// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegFileExporter.h"
#include "RegFileImporter.h"
#include "RegistryStore.h"
#include "RegistryTypes.h"
#include "TempDataFolder.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTest>
#include <QtEndian>

#include <memory>

using namespace Registry;

namespace {

// The key, given without its root, where version5 and regedit4 place the values they carry.
const QString kTestKey = QStringLiteral("Software\\T");

QByteArray version5(const QByteArray& body) {
    return "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\T]\r\n" +
           body;
}

// REGEDIT4 files hold 8-bit text. importsEachForm shows bytes that are not valid UTF-8 being read
// as Windows-1252.
QByteArray regedit4(const QByteArray& body) {
    return "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\T]\r\n" + body;
}

QByteArray utf16LeWithBom(const QString& text) {
    // WriteBom puts the bytes FF FE in front of the UTF-16LE text.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Packs a number into 4 little-endian bytes: 42 gives 2a 00 00 00.
QByteArray dwordBytes(quint32 number) {
    QByteArray data(4, '\0');
    qToLittleEndian(number, data.data());
    return data;
}

// Stored text is UTF-8 with one trailing NUL: "x" gives 78 00. The char* constructor stops at the
// first NUL.
QByteArray text(const char* utf8) {
    return QByteArray(utf8) + '\0';
}

// A key path of the given depth, each level named "k".
QByteArray deepKey(int levels) {
    // deepKey(2) gives "HKEY_LOCAL_MACHINE\k\k".
    QByteArray path = "HKEY_LOCAL_MACHINE";
    for (int i = 0; i < levels; ++i)
        path += "\\k";
    return path;
}

// The same below HKEY_LOCAL_MACHINE, as the store names it.
QString pathBelowTheRoot(int levels) {
    // Drops everything up to the first backslash: deepKey(2) becomes "k\k".
    return QString::fromLatin1(deepKey(levels)).section(u'\\', 1);
}

} // namespace

// Every test runs against an empty store in its own temporary folder, which init and cleanup set
// up and tear down.
class TestRegFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // The store goes before the folder, so its database file is closed before the folder that
    // holds it is removed.
    void cleanup();

    void importsEachForm_data();
    void importsEachForm();
    void deletesValuesAndKeys();
    void malformedLineAppliesNothing_data();
    void malformedLineAppliesNothing();
    void exportFormat();
    void exportOfMissingKeyFails();
    void roundTripGivesTheSameExport();
    void namesTheStoreTakesRoundTrip_data();
    void namesTheStoreTakesRoundTrip();
    void storeRefusesNamesAnExportCantCarry_data();
    void storeRefusesNamesAnExportCantCarry();
    void hostileFilesStayBounded_data();
    void hostileFilesStayBounded();
    void hugeValueLineImports();

private:
    // Imports into m_store and keeps the importer's error text in m_error for the checks and
    // failure messages.
    bool import(const QByteArray& file, const QString& name = QStringLiteral("t.reg"));
    // Exports every key. A failed export is warned about and yields an empty string, which then
    // fails any comparison.
    QString exportAll(RegistryStore& store);
    // Reads below HKEY_LOCAL_MACHINE. The optional is empty when the key or value is absent.
    std::optional<RegistryStore::StoredValue> stored(const QString& key, const QString& name) const;

    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<RegistryStore> m_store;
    QString m_error;
};

void TestRegFile::init() {
    m_folder = std::make_unique<TempDataFolder>();
    m_store = std::make_unique<RegistryStore>(m_folder->file(QStringLiteral("registry.db")));
}

void TestRegFile::cleanup() {
    m_store.reset();
    m_folder.reset();
}

bool TestRegFile::import(const QByteArray& file, const QString& name) {
    RegFileImporter importer(*m_store);
    const bool ok = importer.importBytes(file, name);
    m_error = importer.errorString();
    return ok;
}

QString TestRegFile::exportAll(RegistryStore& store) {
    RegFileExporter exporter(store);
    const std::optional<QString> text = exporter.exportText();
    if (!text)
        qWarning() << exporter.errorString();
    return text.value_or(QString());
}

std::optional<RegistryStore::StoredValue> TestRegFile::stored(const QString& key,
                                                              const QString& name) const {
    return m_store->value(HKEY_LOCAL_MACHINE, key, name);
}

void TestRegFile::importsEachForm_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint32>("type");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("text") << version5("\"Name1\"=\"Daytime\"\r\n") << "Name1" << REG_SZ
                          << text("Daytime");
    QTest::newRow("escaped text") << version5(R"("P"="say \"hi\" at C:\\temp\\")"
                                              "\r\n")
                                  << "P" << REG_SZ << text(R"(say "hi" at C:\temp\)");
    // "@" names the default value, which is stored under an empty name.
    QTest::newRow("default value") << version5("@=\"first\"\r\n") << "" << REG_SZ << text("first");
    QTest::newRow("dword") << version5("\"D\"=dword:0000002a\r\n") << "D" << REG_DWORD
                           << dwordBytes(42);
    QTest::newRow("dword all bits")
        << version5("\"D\"=DWORD:FFFFFFFF\r\n") << "D" << REG_DWORD << dwordBytes(0xffffffff);
    QTest::newRow("binary") << version5("\"B\"=hex:01,ff,00\r\n") << "B" << REG_BINARY
                            << QByteArray("\x01\xff\x00", 3);
    QTest::newRow("empty binary") << version5("\"B\"=hex:\r\n") << "B" << REG_BINARY
                                  << QByteArray();
    // In a version 5.00 file, hex(2) bytes are UTF-16LE. The value is stored as UTF-8 with one
    // NUL: "%TEMP%".
    QTest::newRow("expand text as UTF-16")
        << version5("\"E\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n") << "E"
        << REG_EXPAND_SZ << text("%TEMP%");
    // The code units 0061, 0000, 20AC, 0000, 0000 become UTF-8 "a", NUL, e2 82 ac, NUL, NUL, which
    // is 7 bytes.
    QTest::newRow("multi text as UTF-16")
        << version5("\"M\"=hex(7):61,00,00,00,ac,20,00,00,00,00\r\n") << "M" << REG_MULTI_SZ
        << QByteArray("a\0\xe2\x82\xac\0\0", 7);
    // Type 11 has no named constant here. Its bytes are stored exactly as written.
    QTest::newRow("qword") << version5("\"Q\"=hex(b):01,00,00,00,00,00,00,80\r\n") << "Q"
                           << qint32(11) << QByteArray("\x01\0\0\0\0\0\0\x80", 8);
    // A big-endian dword keeps its bytes in file order, with no swap.
    QTest::newRow("big-endian dword raw") << version5("\"BE\"=hex(5):00,00,00,05\r\n") << "BE"
                                          << REG_DWORD_BIG_ENDIAN << QByteArray("\0\0\0\x05", 4);
    QTest::newRow("type 0") << version5("\"N\"=hex(0):\r\n") << "N" << REG_NONE << QByteArray();
    // A trailing backslash joins the next line and that line's leading blanks are ignored, giving
    // the bytes 01 02 03 04.
    QTest::newRow("continued hex") << version5("\"B\"=hex:01,02,\\\r\n  03,\\\r\n    04\r\n") << "B"
                                   << REG_BINARY << QByteArray("\x01\x02\x03\x04", 4);
    // Comments may fill a whole line, be indented, or follow a value.
    QTest::newRow("comments") << version5(
                                     "; a comment\r\n  ;indented\r\n\"D\"=dword:00000001 ; one\r\n")
                              << "D" << REG_DWORD << dwordBytes(1);
    QTest::newRow("LF line ends")
        << QByteArray("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\T]\n"
                      "\"A\"=\"x\"\n")
        << "A" << REG_SZ << text("x");
    // HKLM is accepted for the root, and REGEDIT4 files may skip the blank line.
    QTest::newRow("abbreviated root")
        << QByteArray("REGEDIT4\r\n[HKLM\\Software\\T]\r\n\"A\"=\"x\"\r\n") << "A" << REG_SZ
        << text("x");
    QTest::newRow("UTF-16 file")
        << utf16LeWithBom(
               QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\T]\r\n\"Double\"=\"€\"\r\n"))
        << "Double" << REG_SZ << text("\xe2\x82\xac");
    QTest::newRow("UTF-8 file with BOM") << "\xEF\xBB\xBF" + version5("\"Double\"=\"\xc2\xa3\"\r\n")
                                         << "Double" << REG_SZ << text("\xc2\xa3");
    // The bytes a3 and 80 are not valid UTF-8, so they are read as Windows-1252 and stored as
    // UTF-8 c2 a3 and e2 82 ac.
    QTest::newRow("REGEDIT4 Windows-1252") << regedit4("\"Double\"=\"\xa3 \x80\"\r\n") << "Double"
                                           << REG_SZ << text("\xc2\xa3 \xe2\x82\xac");
    QTest::newRow("REGEDIT4 UTF-8")
        << regedit4("\"Double\"=\"\xc2\xa3\"\r\n") << "Double" << REG_SZ << text("\xc2\xa3");
    // In REGEDIT4 files, hex(2) is 8-bit text ending in one NUL. Here the byte a3 again reads as
    // Windows-1252.
    QTest::newRow("REGEDIT4 8-bit expand text") << regedit4("\"E\"=hex(2):25,41,25,20,a3,00\r\n")
                                                << "E" << REG_EXPAND_SZ << text("%A% \xc2\xa3");
    // 8-bit multi text is stored as it stands: a, NUL, b, NUL, NUL.
    QTest::newRow("REGEDIT4 8-bit multi text") << regedit4("\"M\"=hex(7):61,00,62,00,00\r\n") << "M"
                                               << REG_MULTI_SZ << QByteArray("a\0b\0\0", 5);
}

void TestRegFile::importsEachForm() {
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(qint32, type);
    QFETCH(QByteArray, data);
    QVERIFY2(import(file), qPrintable(m_error));
    const auto value = stored(kTestKey, name);
    QVERIFY(value);
    QCOMPARE(value->type, type);
    QCOMPARE(value->data, data);
}

void TestRegFile::deletesValuesAndKeys() {
    m_store->setValue(HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Keep"), REG_SZ, text("k"));
    m_store->setValue(HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Drop"), REG_SZ, text("d"));
    m_store->setValue(HKEY_LOCAL_MACHINE, kTestKey, QString(), REG_SZ, text("default"));
    m_store->setValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Gone\\Deeper"),
                      QStringLiteral("X"), REG_SZ, text("x"));
    m_store->setValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Gone again"),
                      QStringLiteral("X"), REG_SZ, text("x"));
    m_store->setValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Reborn\\Old"),
                      QStringLiteral("X"), REG_SZ, text("x"));

    // Deletion matches names without regard to case ("drop" removes "Drop"). Deleting absent
    // values or keys is not an error. "Gone" goes with its subkey "Deeper", while "Gone again" is
    // a sibling and stays. Lines apply in order, so "Reborn" loses "Old" before "New" is created
    // under it.
    QVERIFY2(import(version5("\"drop\"=-\r\n@=-\r\n\"NeverWas\"=-\r\n\r\n"
                             "[-HKEY_LOCAL_MACHINE\\Software\\gone]\r\n"
                             "[-HKEY_LOCAL_MACHINE\\Software\\NeverWas]\r\n"
                             "[-HKEY_LOCAL_MACHINE\\Software\\Reborn]\r\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Reborn\\New]\r\n\"Y\"=\"y\"\r\n")),
             qPrintable(m_error));

    QVERIFY(stored(kTestKey, QStringLiteral("Keep")));
    QVERIFY(!stored(kTestKey, QStringLiteral("Drop")));
    QVERIFY(!stored(kTestKey, QString()));
    QVERIFY(!m_store->keyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Gone")));
    QVERIFY(!m_store->keyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Gone\\Deeper")));
    QVERIFY(m_store->keyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Gone again")));
    QVERIFY(!m_store->keyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Reborn\\Old")));
    QVERIFY(stored(QStringLiteral("Software\\Reborn\\New"), QStringLiteral("Y")));
}

void TestRegFile::malformedLineAppliesNothing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("complaint");

    // Line 4 of every file sets a value, so a file applied in part shows.
    const auto withBadLine5 = [](const QByteArray& bad) {
        return version5("\"New\"=\"applied\"\r\n" + bad + "\r\n");
    };
    QTest::newRow("no header") << QByteArray(
                                      "[HKEY_LOCAL_MACHINE\\Software\\T]\r\n\"New\"=\"x\"\r\n")
                               << 1 << "not a registry file";
    QTest::newRow("empty file") << QByteArray() << 1 << "not a registry file";
    QTest::newRow("key without ]")
        << withBadLine5("[HKEY_LOCAL_MACHINE\\Software\\U") << 5 << "closing \"]\"";
    QTest::newRow("unknown root") << withBadLine5("[HKEY_CLASSES_ROOT\\.reg]") << 5
                                  << "not below HKEY_LOCAL_MACHINE";
    QTest::newRow("root deletion")
        << withBadLine5("[-HKEY_LOCAL_MACHINE]") << 5 << "root key can't be deleted";
    QTest::newRow("value before any key")
        << QByteArray("REGEDIT4\r\n\"New\"=\"x\"\r\n") << 2 << "without a [key] line";
    QTest::newRow("value after a key deletion")
        << withBadLine5("[-HKEY_LOCAL_MACHINE\\Software\\U]\r\n\"A\"=\"x\"") << 6
        << "without a [key] line";
    QTest::newRow("bad dword") << withBadLine5("\"D\"=dword:xyz") << 5 << "1 to 8 hex digits";
    // Nine hex digits need more than the 32 bits a dword holds.
    QTest::newRow("dword of 9 digits")
        << withBadLine5("\"D\"=dword:123456789") << 5 << "1 to 8 hex digits";
    QTest::newRow("bad hex byte") << withBadLine5("\"B\"=hex:01,zz,02") << 5
                                  << "\"zz\" is not a hex byte";
    QTest::newRow("three-digit hex byte")
        << withBadLine5("\"B\"=hex:100") << 5 << "is not a hex byte";
    QTest::newRow("bad hex type") << withBadLine5("\"B\"=hex(q):01") << 5 << "hex(N)";
    // hex(2) in a version 5.00 file is UTF-16, so three bytes cannot form whole code units.
    QTest::newRow("odd UTF-16 text")
        << withBadLine5("\"E\"=hex(2):41,00,00") << 5 << "odd number of bytes";
    QTest::newRow("text without closing quote")
        << withBadLine5("\"S\"=\"open") << 5 << "closing quote";
    QTest::newRow("name without closing quote")
        << withBadLine5("\"S") << 5 << "without its closing quote";
    QTest::newRow("no =") << withBadLine5("\"S\" \"x\"") << 5 << "\"=\" expected";
    QTest::newRow("junk after text")
        << withBadLine5("\"S\"=\"x\" y") << 5 << "after the closing quote";
    QTest::newRow("unknown data") << withBadLine5("\"S\"=qword:1") << 5 << "unknown value data";
    QTest::newRow("stray word") << withBadLine5("hello") << 5 << "is not a [key]";
    // The explicit size of 9 keeps the embedded NUL in the line.
    QTest::newRow("NUL in a line")
        << withBadLine5(QByteArray("\"S\"=\"a\0b\"", 9)) << 5 << "NUL character";
    QTest::newRow("bad byte in a continued line")
        << withBadLine5("\"B\"=hex:01,\\\r\n  02,\\\r\n  0g") << 5 << "\"0g\" is not a hex byte";
    QTest::newRow("CR in a value name")
        << withBadLine5("\"a\rb\"=\"x\"") << 5 << "a value name holds a line break";
    // 16384 is one character more than the limit the message states.
    QTest::newRow("value name too long") << withBadLine5("\"" + QByteArray(16384, 'n') + "\"=\"x\"")
                                         << 5 << "a value name is longer than 16383 characters";
    QTest::newRow("line after a continued one")
        << version5("\"B\"=hex:01,\\\r\n  02\r\n\"S\"=bad\r\n") << 6 << "unknown value data";
}

void TestRegFile::malformedLineAppliesNothing() {
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, complaint);
    // A value present before the import must keep its data, however the file fails.
    m_store->setValue(HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Old"), REG_SZ, text("kept"));

    QVERIFY(!import(file, QStringLiteral("old-settings.reg")));
    // Errors start with "file name:line number: ", for example "old-settings.reg:5: ".
    QVERIFY2(m_error.startsWith(QStringLiteral("old-settings.reg:%1: ").arg(line)),
             qPrintable(m_error));
    QVERIFY2(m_error.contains(complaint), qPrintable(m_error));
    QVERIFY(!stored(kTestKey, QStringLiteral("New")));
    QCOMPARE(stored(kTestKey, QStringLiteral("Old"))->data, text("kept"));
}

void TestRegFile::exportFormat() {
    const QString key = QStringLiteral("Software\\Brindle\\Linktally\\Default\\Misc");
    m_store->setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Auto"), REG_SZ, text("-1"));
    m_store->setValue(HKEY_LOCAL_MACHINE, key, QString(), REG_SZ, text("a \"b\" c:\\d"));
    m_store->setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Count"), REG_DWORD,
                      dwordBytes(0x1f));
    m_store->setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Path"), REG_EXPAND_SZ, text("%A%"));
    m_store->setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Lines"), REG_SZ, text("two\nlines"));
    QByteArray bytes;
    // 30 bytes, 0 to 29, so the hex line must wrap.
    for (int i = 0; i < 30; ++i)
        bytes.append(char(i));
    m_store->setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Window placement"), REG_BINARY,
                      bytes);
    m_store->setValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Other"), QStringLiteral("X"),
                      REG_SZ, text("x"));

    RegFileExporter exporter(*m_store);
    // The key is given in lower case yet matches the stored spelling, which the export keeps.
    // "Software\Other" lies outside the subtree and is left out. "Default" has no values of its
    // own but still gets its key line.
    const auto exported = exporter.exportText(
        {RegKeyPath{HKEY_LOCAL_MACHINE, QStringLiteral("software\\brindle\\linktally\\default")}});
    QVERIFY2(exported, qPrintable(exporter.errorString()));
    // A REG_SZ holding a line break is written as hex(1) UTF-16 with its NUL. The first binary
    // line carries 18 bytes and ends in a backslash, and the continuation is indented by two
    // spaces.
    const QString expected = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default]\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default\\Misc]\r\n"
        "@=\"a \\\"b\\\" c:\\\\d\"\r\n"
        "\"Auto\"=\"-1\"\r\n"
        "\"Count\"=dword:0000001f\r\n"
        "\"Lines\"=hex(1):74,00,77,00,6f,00,0a,00,6c,00,69,00,6e,00,65,00,73,00,00,00\r\n"
        "\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        "\"Window placement\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,\\\r\n"
        "  12,13,14,15,16,17,18,19,1a,1b,1c,1d\r\n"
        "\r\n");
    QCOMPARE(*exported, expected);
    // Every line of the export stays within 80 characters.
    for (const QString& line : exported->split(QStringLiteral("\r\n")))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void TestRegFile::exportOfMissingKeyFails() {
    RegFileExporter exporter(*m_store);
    QVERIFY(
        !exporter.exportText({RegKeyPath{HKEY_CURRENT_USER, QStringLiteral("Software\\Nothing")}}));
    QVERIFY2(
        exporter.errorString().contains(QStringLiteral("HKEY_CURRENT_USER\\Software\\Nothing")),
        qPrintable(exporter.errorString()));
}

void TestRegFile::roundTripGivesTheSameExport() {
    // The first-run layout of a profile, written with the spellings the
    // programs use, plus a value of every type.
    const QString program = QStringLiteral("Software\\Brindle\\Linktally\\");
    // A failed QCOMPARE only returns from this lambda, so the test is marked failed but the later
    // steps still run.
    const auto set = [&](const QString& key, const QString& name, const QByteArray& data,
                         qint32 type = REG_SZ) {
        QCOMPARE(m_store->setValue(HKEY_LOCAL_MACHINE, key, name, type, data),
                 RegistryStore::WriteStatus::Ok);
    };
    set(program, QStringLiteral("NumOfProfiles"), text("1"));
    set(program, QStringLiteral("ProfileName1"), text("Default"));
    set(program, QStringLiteral("tallyscope\\Width"), text("9000"));
    const QString profile = program + QStringLiteral("Default\\");
    set(profile, QStringLiteral("Base"), text(""));
    for (const char* name : {"LastReset", "Time", "Money"})
        set(profile + "CumulativeTotal", QLatin1String(name), text("0"));
    // Five charges, with amounts from "0.01" to "0.05", each ending in a NUL.
    for (int i = 1; i <= 5; ++i) {
        set(profile + "Charges", QStringLiteral("Name%1").arg(i), text("Rate"));
        set(profile + "Charges", QStringLiteral("Amount%1").arg(i),
            QStringLiteral("0.0%1").arg(i).toUtf8() + '\0');
    }
    set(profile + "Alarm", QStringLiteral("time"), text("0"));
    set(profile + "Alarm", QStringLiteral("AlarmSounded"), text("False"));
    set(profile + "Country", QStringLiteral("Double"), text("\xc2\xa3"));
    set(profile + "ISP Charges", QStringLiteral("FreeTimeLeft"), text("0"));
    set(profile + "isp charges", QStringLiteral("freetimeleft"), text("3600"));
    set(profile + "ISP CHARGES", QStringLiteral("LastReset"), text("0"));
    set(profile + "Log", QString(), text("default value"));
    set(program + "Work\\Nested profile\\Misc", QStringLiteral("Auto"), text("-1"));
    // A key without values must survive the round trip too, as checked after the import.
    m_store->createKey(HKEY_LOCAL_MACHINE, program + "Empty key");
    QByteArray placement;
    // 200 bytes of i*7, wrapping modulo 256, which spread over several continuation lines.
    for (int i = 0; i < 200; ++i)
        placement.append(char(i * 7));
    set(program, QStringLiteral("Placement"), placement, REG_BINARY);
    set(program, QStringLiteral("Count"), dwordBytes(0xdeadbeef), REG_DWORD);
    set(program, QStringLiteral("Swapped"), QByteArray("\0\0\0\x05", 4), REG_DWORD_BIG_ENDIAN);
    set(program, QStringLiteral("Short dword"), QByteArray("\x01", 1), REG_DWORD);
    set(program, QStringLiteral("Big"), QByteArray(8, '\x7f'), 11);
    set(program, QStringLiteral("Nothing"), QByteArray(), REG_NONE);
    set(program, QStringLiteral("Home"), text("%HOME%\\x"), REG_EXPAND_SZ);
    set(program, QStringLiteral("Names"), QByteArray("one\0\xe2\x82\xac\0\0", 9), REG_MULTI_SZ);
    set(program, QStringLiteral("Comment \"quoted\" \\ name"), text("line one\r\nline two\ttab"));
    set(program, QStringLiteral("Unterminated"), QByteArray("abc"));
    // A value under HKEY_CURRENT_USER makes the export cover a second root.
    QCOMPARE(m_store->setValue(HKEY_CURRENT_USER,
                               QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                               QStringLiteral("Linktally"), REG_SZ, text("/usr/bin/linktally")),
             RegistryStore::WriteStatus::Ok);

    const QString first = exportAll(*m_store);
    // "ISP Charges", "isp charges" and "ISP CHARGES" name one key, which exports with the spelling
    // set first.
    QVERIFY(first.contains(QStringLiteral(
        "[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default\\ISP Charges]")));
    QVERIFY(first.contains(
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]")));

    // A second store in the same temporary folder, so the import starts from empty.
    RegistryStore fresh(m_folder->file(QStringLiteral("fresh.db")));
    RegFileImporter importer(fresh);
    QVERIFY2(importer.importBytes(first.toUtf8(), QStringLiteral("first.reg")),
             qPrintable(importer.errorString()));
    // Importing the export and exporting again must give the same text, character for character.
    QCOMPARE(exportAll(fresh), first);
    const auto names = fresh.value(HKEY_LOCAL_MACHINE, program, QStringLiteral("Names"));
    QVERIFY(names);
    QCOMPARE(names->data, QByteArray("one\0\xe2\x82\xac\0\0", 9));
    QVERIFY(fresh.keyExists(HKEY_LOCAL_MACHINE, program + "Empty key"));

    // Imported over the store it came from, the export changes nothing.
    QVERIFY(import(first.toUtf8()));
    // The export imported back over the store it came from leaves that store's export unchanged.
    QCOMPARE(exportAll(*m_store), first);
}

// Names right at the store's limits, and names holding the characters that .reg syntax gives
// meaning to.
void TestRegFile::namesTheStoreTakesRoundTrip_data() {
    QTest::addColumn<QString>("key"); // below HKEY_LOCAL_MACHINE
    QTest::addColumn<QString>("name");
    QTest::newRow("key name of 255 characters") << "Software\\" + QString(255, u'k') << "v";
    QTest::newRow("value name of 16,383 characters") << kTestKey << QString(16383, u'n');
    // 512 levels is the deepest key the store takes; one more is refused below.
    QTest::newRow("key 512 levels deep") << pathBelowTheRoot(512) << "v";
    QTest::newRow("profile name of 255 characters")
        << "Software\\Brindle\\Linktally\\" + QString(255, u'p') + "\\CumulativeTotal"
        << "Time";
    QTest::newRow("brackets, quotes and semicolons") << "Software\\[a];b \"q\" ]"
                                                     << "\"quoted\" \\ ;=[x]";
    QTest::newRow("minus and at") << "Software\\-minus"
                                  << "@";
    QTest::newRow("blanks around") << "Software\\ spaced "
                                   << " spaced ";
    QTest::newRow("backslash at the end of a name") << kTestKey << "trailing\\";
    QTest::newRow("tab and other control characters") << "Software\\a\tb\x01"
                                                      << "c\td\x1f";
    QTest::newRow("beyond Latin-1") << "Software\\Ünïcödé €" << QStringLiteral("名前 \U0001F600");
}

// Whatever name the store takes, its export imports into a fresh store
// and exports the same again.
void TestRegFile::namesTheStoreTakesRoundTrip() {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QCOMPARE(m_store->setValue(HKEY_LOCAL_MACHINE, key, name, REG_SZ, text("x")),
             RegistryStore::WriteStatus::Ok);
    const QString first = exportAll(*m_store);
    QVERIFY(!first.isEmpty());

    RegistryStore fresh(m_folder->file(QStringLiteral("fresh.db")));
    RegFileImporter importer(fresh);
    QVERIFY2(importer.importBytes(first.toUtf8(), QStringLiteral("first.reg")),
             qPrintable(importer.errorString()));
    const auto value = fresh.value(HKEY_LOCAL_MACHINE, key, name);
    QVERIFY(value);
    QCOMPARE(value->name, name);
    // keySpelling returns the key with its stored case, so the import must keep every character of
    // the path.
    QCOMPARE(fresh.keySpelling(HKEY_LOCAL_MACHINE, key), key);
    QCOMPARE(exportAll(fresh), first);
}

// Each row is just past a limit or holds a line break or NUL, which an export line cannot carry.
void TestRegFile::storeRefusesNamesAnExportCantCarry_data() {
    QTest::addColumn<QString>("key"); // below HKEY_LOCAL_MACHINE
    QTest::addColumn<QString>("name");
    QTest::newRow("CR in a value name") << kTestKey << "a\rb";
    QTest::newRow("LF in a value name") << kTestKey << "a\nb";
    QTest::newRow("NUL in a value name")
        << kTestKey << QString(QStringLiteral("a") + QChar(0) + u'b');
    QTest::newRow("value name of 16,384 characters") << kTestKey << QString(16384, u'n');
    QTest::newRow("CR in a key name") << "Software\\a\rb"
                                      << "v";
    QTest::newRow("key name of 256 characters") << "Software\\" + QString(256, u'k') << "v";
    QTest::newRow("key 513 levels deep") << pathBelowTheRoot(513) << "v";
}

void TestRegFile::storeRefusesNamesAnExportCantCarry() {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QCOMPARE(m_store->setValue(HKEY_LOCAL_MACHINE, kTestKey, QStringLiteral("Before"), REG_SZ,
                               text("x")),
             RegistryStore::WriteStatus::Ok);
    const QString before = exportAll(*m_store);

    QCOMPARE(m_store->setValue(HKEY_LOCAL_MACHINE, key, name, REG_SZ, text("y")),
             RegistryStore::WriteStatus::WriteFailed);
    // Rows with a bad key also refuse createKey. Rows with a bad value name use kTestKey, which
    // already exists.
    if (key != kTestKey)
        QCOMPARE(m_store->createKey(HKEY_LOCAL_MACHINE, key),
                 RegistryStore::WriteStatus::WriteFailed);
    // A refused write leaves nothing behind, not even the keys above it.
    QCOMPARE(exportAll(*m_store), before);
}

void TestRegFile::hostileFilesStayBounded_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("10,000-level key")
        << version5("\"A\"=\"x\"\r\n[" + deepKey(10000) + "]\r\n\"B\"=\"y\"\r\n")
        << "t.reg:5: the key path is deeper than 512 levels";
    QTest::newRow("10,000-level key deletion")
        << version5("\"A\"=\"x\"\r\n[-" + deepKey(10000) + "]\r\n")
        << "t.reg:5: the key path is deeper than 512 levels";
    // A single key name of 300 characters, past the 255 limit.
    QTest::newRow("overlong key name")
        << version5("[HKEY_LOCAL_MACHINE\\" + QByteArray(300, 'n') + "]\r\n")
        << "t.reg:4: a key name is longer than 255 characters";
    // Each line alone is allowed; together they would make the store
    // write gigabytes of key paths.
    QByteArray manyDeepKeys;
    // 40 lines, each with 500 levels of "\abcdefgh" (9 characters) below HKEY_CURRENT_USER. That
    // is under the 512-level limit, with every name short.
    for (int line = 0; line < 40; ++line) {
        QByteArray key = "HKEY_CURRENT_USER\\" + QByteArray::number(line);
        for (int level = 0; level < 500; ++level)
            key += "\\abcdefgh";
        manyDeepKeys += "[" + key + "]\r\n";
    }
    QTest::newRow("many deep keys")
        << version5(manyDeepKeys) << "more and longer keys than one import may create";
    QByteArray badHex = "\"H\"=hex:";
    // 10*1024*1024/3 = 3,495,253 repeats of "00," make a line of about 10 MB before the bad byte
    // "zz".
    badHex += QByteArray(10 * 1024 * 1024 / 3, 'x').replace("x", "00,");
    QTest::newRow("10 MB line with a bad last byte")
        << version5(badHex + "zz\r\n") << "t.reg:4: \"zz\" is not a hex byte";
    QTest::newRow("NULs where the text should be")
        << QByteArray(4096, '\0') << "t.reg:1: not a registry file";
}

void TestRegFile::hostileFilesStayBounded() {
    QFETCH(QByteArray, file);
    QFETCH(QString, complaint);
    QVERIFY(!import(file));
    QVERIFY2(m_error.contains(complaint), qPrintable(m_error));
    QVERIFY(!stored(kTestKey, QStringLiteral("A")));
}

void TestRegFile::hugeValueLineImports() {
    // A 10 MB text on one line is accepted and stored with its trailing NUL.
    const QByteArray big(10 * 1024 * 1024, 'q');
    QVERIFY2(import(version5("\"Big\"=\"" + big + "\"\r\n")), qPrintable(m_error));
    QCOMPARE(stored(kTestKey, QStringLiteral("Big"))->data, big + '\0');

    QBuffer tooLarge;
    // The body alone is kMaxFileSize bytes, so with the header the file is larger than the limit.
    // importFrom has to refuse it.
    tooLarge.setData(version5(QByteArray(RegFileImporter::kMaxFileSize, ';')));
    tooLarge.open(QIODevice::ReadOnly);
    RegFileImporter importer(*m_store);
    QVERIFY(!importer.importFrom(tooLarge, QStringLiteral("huge.reg")));
    QVERIFY2(importer.errorString().startsWith(QStringLiteral("huge.reg: larger than 32 MB")),
             qPrintable(importer.errorString()));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without a GUI before the tests run.
QTEST_GUILESS_MAIN(TestRegFile)
#include "tst_regfile.moc"
