// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportTarget.h"
#include "RegistryStore.h"
#include "TempDataFolder.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// exitCode stays -1 when the tool crashed or was killed after the timeout, so a comparison with 0,
// 1 or 2 fails.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Written with the short root HKLM. Exports spell the root out as HKEY_LOCAL_MACHINE.
const QString kKey = QStringLiteral("HKLM\\Software\\Brindle\\Linktally\\Default\\Country");

// Holds only LANGUAGE; run lays it over the system environment.
QProcessEnvironment german() {
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    return env;
}

} // namespace

// Runs the built linktally-registry on a data folder of its own.
class TestRegistryTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Each test function and each data row gets a fresh data folder, so no store carries over from
    // an earlier run.
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void setExportDeleteImport();
    void badImportNamesTheLineAndChangesNothing();
    void badArguments_data();
    void badArguments();
    void namesAnExportCantCarryAreRefused_data();
    void namesAnExportCantCarryAreRefused();
    void unwritableStoreIsReported();
    void damagedStoreIsReportedAndKept();
    void helpAndVersion();
    void exportGoesWhereItIsSent_data();
    void exportGoesWhereItIsSent();
    void speaksGermanToPeople_data();
    void speaksGermanToPeople();
    void storeAndExportKeepTheirBytesInGerman();

private:
    ToolRun run(const QStringList& arguments, const QProcessEnvironment& extra = {},
                const ExportTarget* target = nullptr);
    QString writeFile(const QString& name, const QByteArray& content);
    QString setSampleValues(const QProcessEnvironment& language);

    QString m_program;
    std::unique_ptr<TempDataFolder> m_folder;
};

// Every test is skipped when the tool isn't found under LINKTALLY_BUILD_DIR.
void TestRegistryTool::initTestCase() {
    m_program = qEnvironmentVariable("LINKTALLY_BUILD_DIR") +
                QStringLiteral("/linktally/registry-tool/linktally-registry");
    if (!QFile::exists(m_program))
        QSKIP(qPrintable(QStringLiteral("%1 is not built").arg(m_program)));
}

ToolRun TestRegistryTool::run(const QStringList& arguments, const QProcessEnvironment& extra,
                              const ExportTarget* target) {
    QProcess process;
    // The target sets up the process's channels before start, so the tool writes to what the
    // target arranged.
    if (target)
        target->prepare(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LINKTALLY_HOME points the tool at this test's folder. extra is inserted afterwards, so its
    // entries override the system environment.
    env.insert(QStringLiteral("LINKTALLY_HOME"), m_folder->path());
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.start(m_program, arguments);
    // A tool still running after 30 s is killed. Its exit status is then not NormalExit, so the
    // result's exitCode is -1.
    if (!process.waitForFinished(30000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives an empty path when the file can't be opened or not every byte was written.
QString TestRegistryTool::writeFile(const QString& name, const QByteArray& content) {
    const QString path = m_folder->file(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

void TestRegistryTool::setExportDeleteImport() {
    QCOMPARE(
        run({QStringLiteral("set"), kKey, QStringLiteral("Double"), QStringLiteral("€")}).exitCode,
        0);
    // The dword -2 is stored as 32 bits and is exported as fffffffe.
    QCOMPARE(run({QStringLiteral("set"), kKey, QStringLiteral("Count"), QStringLiteral("-2"),
                  QStringLiteral("--type"), QStringLiteral("dword")})
                 .exitCode,
             0);
    // "@" names the key's default value in the .reg format. The two text arguments are allowed
    // only because the type is multi_sz.
    QCOMPARE(run({QStringLiteral("set"), kKey, QStringLiteral("@"), QStringLiteral("one\ntwo"),
                  QStringLiteral("three"), QStringLiteral("--type=multi_sz")})
                 .exitCode,
             0);
    QCOMPARE(run({QStringLiteral("set"), QStringLiteral("HKCU\\Software\\X"), QStringLiteral("B"),
                  QStringLiteral("01,ff"), QStringLiteral("--type"), QStringLiteral("binary")})
                 .exitCode,
             0);

    const ToolRun exported = run({QStringLiteral("export")});
    QCOMPARE(exported.exitCode, 0);
    QVERIFY2(
        exported.out.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n")),
        qPrintable(exported.out));
    // Values are exported with CRLF endings. A long hex line is continued with a backslash and an
    // indented next line.
    QVERIFY(exported.out.contains(QStringLiteral(
        "[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default\\Country]\r\n"
        "@=hex(7):6f,00,6e,00,65,00,00,00,74,00,77,00,6f,00,00,00,74,00,68,00,72,00,65,\\\r\n"
        "  00,65,00,00,00,00,00\r\n"
        "\"Count\"=dword:fffffffe\r\n"
        "\"Double\"=\"€\"\r\n")));
    QVERIFY(exported.out.contains(
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\X]\r\n\"B\"=hex:01,ff\r\n")));

    // The key is given in lower case, yet the heading keeps the stored spelling "Software", so key
    // lookup ignores case.
    const ToolRun subtree =
        run({QStringLiteral("export"), QStringLiteral("HKEY_CURRENT_USER\\software")});
    QCOMPARE(subtree.exitCode, 0);
    QVERIFY(!subtree.out.contains(QStringLiteral("HKEY_LOCAL_MACHINE")));
    QVERIFY(subtree.out.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software]")));

    // "double" removes the value stored as "Double", so value names also match regardless of case.
    // Deleting HKLM\Software\Brindle then takes away the whole subtree.
    QCOMPARE(run({QStringLiteral("delete"), kKey, QStringLiteral("double")}).exitCode, 0);
    QVERIFY(!run({QStringLiteral("export")}).out.contains(QStringLiteral("\"Double\"")));
    QCOMPARE(run({QStringLiteral("delete"), QStringLiteral("HKLM\\Software\\Brindle")}).exitCode,
             0);
    QVERIFY(!run({QStringLiteral("export")}).out.contains(QStringLiteral("Brindle")));

    // The first export, read back, brings everything back as it was.
    const QString backup = writeFile(QStringLiteral("backup.reg"), exported.out.toUtf8());
    const ToolRun imported = run({QStringLiteral("import"), backup});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    // The import restores both roots, and the export matches the first one byte for byte.
    QCOMPARE(run({QStringLiteral("export")}).out, exported.out);

    const QString saved = m_folder->file(QStringLiteral("saved.reg"));
    // The file comes before the key, as in "export [FILE|-] [KEY]".
    QCOMPARE(run({QStringLiteral("export"), saved, QStringLiteral("HKLM")}).exitCode, 0);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(
        "[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default\\Country]"));
}

void TestRegistryTool::badImportNamesTheLineAndChangesNothing() {
    QCOMPARE(
        run({QStringLiteral("set"), kKey, QStringLiteral("Double"), QStringLiteral("£")}).exitCode,
        0);
    const QString before = run({QStringLiteral("export")}).out;
    const QString bad =
        writeFile(QStringLiteral("bad.reg"),
                  "REGEDIT4\r\n"
                  "\r\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Brindle\\Linktally\\Default\\Country]\r\n"
                  "\"Double\"=\"$\"\r\n"
                  "\"Broken\"=dword:nope\r\n");
    const ToolRun result = run({QStringLiteral("import"), bad});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.startsWith(bad + QStringLiteral(":5: ")), qPrintable(result.err));
    QCOMPARE(run({QStringLiteral("export")}).out, before);

    const ToolRun missing =
        run({QStringLiteral("import"), m_folder->file(QStringLiteral("absent.reg"))});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QStringLiteral("absent.reg: can't be read")),
             qPrintable(missing.err));
}

// Mistakes in the command line end with status 2. Failures while carrying out the command, such as
// a missing key or a target that can't be written, end with 1. 4294967296 is one past the largest
// dword, 4294967295.
void TestRegistryTool::badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("no command") << QStringList() << 2 << "a command is missing";
    QTest::newRow("unknown command") << QStringList{"show"} << 2 << "unknown command \"show\"";
    QTest::newRow("unknown option")
        << QStringList{"export", "--all"} << 2 << "unknown option --all";
    QTest::newRow("no compact options")
        << QStringList{"export", "-hv"} << 2 << "unknown option -hv";
    QTest::newRow("type without its value")
        << QStringList{"set", kKey, "A", "1", "--type"} << 2 << "Missing value after '--type'";
    QTest::newRow("set without value")
        << QStringList{"set", kKey, "Double"} << 2 << "set takes KEY, NAME and VALUE";
    QTest::newRow("unknown type") << QStringList{"set", kKey, "A", "1", "--type", "qword"} << 2
                                  << "unknown type \"qword\"";
    QTest::newRow("type on export")
        << QStringList{"export", "--type", "sz"} << 2 << "--type belongs to \"set\"";
    QTest::newRow("dword not a number") << QStringList{"set", kKey, "A", "ten", "--type", "dword"}
                                        << 2 << "a dword is a whole number";
    QTest::newRow("dword too big") << QStringList{"set", kKey, "A", "4294967296", "--type", "dword"}
                                   << 2 << "a dword is a whole number";
    QTest::newRow("odd hex digits")
        << QStringList{"set", kKey, "A", "0f1", "--type", "binary"} << 2 << "pairs of hex digits";
    QTest::newRow("two texts") << QStringList{"set", kKey, "A", "x", "y"} << 2 << "only multi_sz";
    QTest::newRow("key without root") << QStringList{"set", "Software\\X", "A", "x"} << 2
                                      << "does not start with HKEY_LOCAL_MACHINE";
    QTest::newRow("value on a root")
        << QStringList{"set", "HKCU", "A", "x"} << 2 << "name a key below the root";
    QTest::newRow("delete a root")
        << QStringList{"delete", "HKLM\\"} << 2 << "name a key below the root";
    QTest::newRow("delete missing key")
        << QStringList{"delete", "HKCU\\Nothing"} << 1 << "does not exist";
    QTest::newRow("export missing key") << QStringList{"export", "-", "HKCU\\Nothing"} << 1
                                        << "the key HKEY_CURRENT_USER\\Nothing does not exist";
    QTest::newRow("export to a folder") << QStringList{"export", "/"} << 1 << "/ can't be written";
}

void TestRegistryTool::badArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, complaint);
    const ToolRun result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(complaint), qPrintable(result.err));
    // Whatever the error, nothing reaches standard output.
    QVERIFY(result.out.isEmpty());
}

void TestRegistryTool::namesAnExportCantCarryAreRefused_data() {
    QTest::addColumn<QStringList>("arguments"); // "FILE" stands for the file below
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("complaint");
    const QByteArray section = "REGEDIT4\r\n[HKLM\\Software\\X]\r\n";
    // 16384 characters, one more than the 16383 the tool accepts.
    const QString longName(16384, u'n');
    QTest::newRow("set: CR in a value name")
        << QStringList{"set", kKey, "a\rb", "x"} << QByteArray() << 2 << "line break";
    QTest::newRow("set: value name too long")
        << QStringList{"set", kKey, longName, "x"} << QByteArray() << 2 << "longer than 16383";
    QTest::newRow("import: CR in a value name")
        << QStringList{"import", "FILE"} << section + "\"a\rb\"=\"x\"\r\n"
        << 1 << ":3: a value name holds a line break";
    QTest::newRow("import: value name too long")
        << QStringList{"import", "FILE"} << section + "\"" + longName.toUtf8() + "\"=\"x\"\r\n"
        << 1 << ":3: a value name is longer than 16383";
}

// What the store takes, an export must carry and an import read back: a
// name that can't go through a .reg file never gets in.
void TestRegistryTool::namesAnExportCantCarryAreRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QString, complaint);
    // A value is set first, so the store exists and the before/after exports have something to
    // compare.
    QCOMPARE(
        run({QStringLiteral("set"), kKey, QStringLiteral("Double"), QStringLiteral("£")}).exitCode,
        0);
    const ToolRun before = run({QStringLiteral("export")});
    // Only rows that carry a file write it and put its path in place of "FILE".
    if (!file.isEmpty())
        arguments.replaceInStrings(QStringLiteral("FILE"),
                                   writeFile(QStringLiteral("bad.reg"), file));

    const ToolRun result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(complaint), qPrintable(result.err));
    const ToolRun after = run({QStringLiteral("export")});
    QCOMPARE(after.exitCode, 0);
    // A refused name leaves the store exactly as it was.
    QCOMPARE(after.out, before.out);
}

void TestRegistryTool::unwritableStoreIsReported() {
    QCOMPARE(
        run({QStringLiteral("set"), kKey, QStringLiteral("Double"), QStringLiteral("£")}).exitCode,
        0);
    QProcessEnvironment readOnly;
    // Passed only to these runs, so the set above still works with a writable store.
    readOnly.insert(QStringLiteral("LINKTALLY_REGISTRY_READONLY"), QStringLiteral("1"));
    const QString reg =
        writeFile(QStringLiteral("good.reg"), "REGEDIT4\r\n[HKCU\\Software\\X]\r\n\"A\"=\"x\"\r\n");
    for (const QStringList& arguments : {QStringList{"set", kKey, "Double", "$"},
                                         QStringList{"delete", kKey}, QStringList{"import", reg}}) {
        const ToolRun result = run(arguments, readOnly);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("can't be written")), qPrintable(result.err));
    }
    // Reading still works on a store that can't be written, and it shows the value set earlier.
    const ToolRun exported = run({QStringLiteral("export")}, readOnly);
    QCOMPARE(exported.exitCode, 0);
    QVERIFY(exported.out.contains(QStringLiteral("\"Double\"=\"£\"")));
}

void TestRegistryTool::damagedStoreIsReportedAndKept() {
    const QByteArray garbage(8192, 'x');
    // 8192 bytes of 'x' are written under the store's file name.
    const QString store = writeFile(QString::fromLatin1(RegistryStore::kFileName), garbage);
    for (const QStringList& arguments :
         {QStringList{"export"}, QStringList{"set", kKey, "Double", "$"}}) {
        const ToolRun result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(store) && result.err.contains(QStringLiteral("damaged")),
                 qPrintable(result.err));
    }
    QFile file(store);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Neither a read nor a change replaces the damaged file: its bytes are still the garbage
    // written above.
    QCOMPARE(file.readAll(), garbage);
}

void TestRegistryTool::helpAndVersion() {
    const ToolRun help = run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith(QStringLiteral("Usage: linktally-registry COMMAND")));
    for (const char* command :
         {"export [FILE|-] [KEY]", "import FILE", "set KEY NAME VALUE", "delete KEY [NAME]"})
        QVERIFY2(help.out.contains(QLatin1String(command)), command);
    const ToolRun version = run({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The expected text takes LINKTALLY_VERSION from the build, followed by one newline.
    QCOMPARE(version.out, QStringLiteral("linktally-registry " LINKTALLY_VERSION "\n"));
    // Asking for help or the version creates no store file.
    QVERIFY(!QFile::exists(m_folder->file(QString::fromLatin1(RegistryStore::kFileName))));
}

void TestRegistryTool::exportGoesWhereItIsSent_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("FIFO with a reader") << int(ExportTarget::Fifo);
    QTest::newRow("null device") << int(ExportTarget::NullDevice);
    QTest::newRow("/dev/stdout appended to a file") << int(ExportTarget::StdoutAppended);
    QTest::newRow("/dev/stdout into a pipe") << int(ExportTarget::StdoutPipe);
}

// A FIFO or a device is written to, not replaced by a file; /dev/stdout is
// the command's own output as the shell set it up, appending after what
// the file held.
void TestRegistryTool::exportGoesWhereItIsSent() {
    QFETCH(int, kind);
    QCOMPARE(
        run({QStringLiteral("set"), kKey, QStringLiteral("Double"), QStringLiteral("€")}).exitCode,
        0);
    // The export on standard output, kept for comparison with what reaches each target.
    const QByteArray sent = run({QStringLiteral("export")}).out.toUtf8();
    QVERIFY(sent.contains("\"Double\"=\"€\""));

    ExportTarget target(ExportTarget::Kind(kind), m_folder->path());
    QVERIFY(target.ready());
    // The target's path is given as the export file, and the same target prepares the process.
    const ToolRun exported = run({QStringLiteral("export"), target.path()}, {}, &target);
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QCOMPARE(target.received(exported.out.toUtf8()), target.expected(sent));
    // The test also asks the target whether it is still what it was before the export.
    QVERIFY(target.unchanged());
}

// Messages, help and errors in the system's language (here German); what
// scripts read (exit statuses, exports) stays as it is.
void TestRegistryTool::speaksGermanToPeople_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on standard output, else on standard error

    QTest::newRow("help") << QStringList{"--help"} << 0
                          << "Aufruf: linktally-registry BEFEHL [ARGUMENTE]\n";
    QTest::newRow("help's environment")
        << QStringList{"--help"} << 0
        << "\nUmgebung:\n  LINKTALLY_HOME                der Datenordner";
    QTest::newRow("unknown option") << QStringList{"export", "--all"} << 2
                                    << "linktally-registry: unbekannte Option --all\n"
                                       "Weitere Informationen mit 'linktally-registry --help'.\n";
    QTest::newRow("the parser's own error")
        << QStringList{"set", kKey, "A", "1", "--type"} << 2
        << "linktally-registry: Nach '--type' fehlt der Wert.\n";
    QTest::newRow("no command") << QStringList() << 2 << "linktally-registry: ein Befehl fehlt\n";
    QTest::newRow("dword not a number")
        << QStringList{"set", kKey, "A", "ten", "--type", "dword"} << 2
        << "ein dword ist eine ganze Zahl von -2147483648 bis 4294967295";
    QTest::newRow("name the store can't hold")
        << QStringList{"set", kKey, "A\nB", "x"} << 2
        << "ein Wertname enthält einen Zeilenumbruch oder ein NUL-Zeichen";
    QTest::newRow("export missing key") << QStringList{"export", "-", "HKCU\\Nothing"} << 1
                                        << "den Schlüssel HKEY_CURRENT_USER\\Nothing gibt es nicht";
    QTest::newRow("import of no registry file")
        << QStringList{"import", "/dev/null"} << 1
        << "/dev/null:1: keine Registrierungsdatei: die erste Zeile muss";
    QTest::newRow("export to a folder")
        << QStringList{"export", "/"} << 1 << "/ kann nicht geschrieben werden";
}

void TestRegistryTool::speaksGermanToPeople() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const ToolRun result = run(arguments, german());
    QCOMPARE(result.exitCode, exitCode);
    // With status 0 the text is looked for on standard output, otherwise on standard error. The
    // width check covers standard output only, so in effect it checks the help.
    const QString& told = exitCode == 0 ? result.out : result.err;
    QVERIFY2(told.contains(said), qPrintable(told));
    // The help is laid out for a terminal 80 columns wide in German too.
    for (const QString& line : result.out.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

// Sets values of every type; the export of everything, or the error.
QString TestRegistryTool::setSampleValues(const QProcessEnvironment& language) {
    const QList<QStringList> sets = {
        {"set", kKey, "Double", "€"},
        {"set", kKey, "Count", "-2", "--type", "dword"},
        {"set", kKey, "@", "one\ntwo", "three", "--type=multi_sz"},
        {"set", kKey, "Rate", "%HOME%", "--type", "expand_sz"},
        {"set", "HKCU\\Software\\X", "B", "01,ff", "--type", "binary"}};
    for (const QStringList& set : sets) {
        const ToolRun result = run(set, language);
        if (result.exitCode != 0)
            return result.err;
    }
    return run({QStringLiteral("export")}, language).out;
}

void TestRegistryTool::storeAndExportKeepTheirBytesInGerman() {
    const QString inEnglish = setSampleValues({});
    QVERIFY2(inEnglish.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n")),
             qPrintable(inEnglish));
    // Replacing m_folder destroys the English folder, so the German runs start from an empty
    // store.
    m_folder = std::make_unique<TempDataFolder>();
    // The store and the export made in German must match the English ones byte for byte.
    QCOMPARE(setSampleValues(german()), inEnglish);
    // Read by the other language: an export to a file, and its import.
    const QString saved = m_folder->file(QStringLiteral("saved.reg"));
    QCOMPARE(run({QStringLiteral("export"), saved}, german()).exitCode, 0);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), inEnglish);
    // Removing HKLM\Software empties the Linktally key, so only the import can bring it back.
    QCOMPARE(run({QStringLiteral("delete"), QStringLiteral("HKLM\\Software")}, german()).exitCode,
             0);
    QCOMPARE(run({QStringLiteral("import"), saved}, german()).exitCode, 0);
    // The import made in German, exported in English, gives back exactly the English export.
    QCOMPARE(run({QStringLiteral("export")}).out, inEnglish);
}

QTEST_GUILESS_MAIN(TestRegistryTool)
#include "tst_registrytool.moc"
