// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileSettingsLoader.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsPaths.h"
#include "TempDataFolder.h"

#include <QDir>
#include <QMap>
#include <QTest>

#include <memory>

using namespace Registry;

namespace {

const double kToday = 46000;

// Every value of the store below one root, by "key path|value name".
using StoreContents = QMap<QString, QByteArray>;

// Every key is there too, as "key path|" with no data.
void collect(const RegistryStore& store, qint32 root, const QString& keyPath, StoreContents& into) {
    if (!keyPath.isEmpty())
        into.insert(keyPath + u'|', QByteArray());
    for (const auto& value : store.values(root, keyPath))
        into.insert(keyPath + u'|' + value.name, value.data);
    for (const QString& sub : store.subKeys(root, keyPath))
        collect(store, root, keyPath.isEmpty() ? sub : keyPath + u'\\' + sub, into);
}

StoreContents contents(qint32 root) {
    StoreContents all;
    collect(RegistryStore::current(), root, QString(), all);
    return all;
}

// A value may only be in the program key or below it; a key may also be
// one of those on the program key's path.
bool allowed(const QString& entry) {
    const QString program =
        RegistryStore::fold(RegistryStore::normalizedPath(SettingsPaths::programKey())) + u'\\';
    const QString key = RegistryStore::fold(entry.section(u'|', 0, 0)) + u'\\';
    const bool isKey = entry.endsWith(u'|');
    return key.startsWith(program) || (isKey && program.startsWith(key));
}

LoadReport load(const QString& profile) {
    Settings settings(profile);
    ProfileSettings into;
    return ProfileSettingsLoader(settings, kToday).load(into);
}

} // namespace

class TestHostileProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void profileNameStaysInsideTheProgramKey_data();
    void profileNameStaysInsideTheProgramKey();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

void TestHostileProfile::profileNameStaysInsideTheProgramKey_data() {
    QTest::addColumn<QString>("profile");

    QTest::newRow("parent key") << QStringLiteral("..");
    QTest::newRow("parents up to the root") << QStringLiteral("..\\..\\..\\..\\Evil");
    QTest::newRow("leading separator") << QStringLiteral("\\Software\\Evil");
    QTest::newRow("separator alone") << QStringLiteral("\\");
    QTest::newRow("empty name") << QString();
    QTest::newRow("into a neighbour's section") << QStringLiteral("Default\\Charges");
    QTest::newRow("file path parents") << QStringLiteral("../../../../tmp/evil");
    QTest::newRow("environment reference") << QStringLiteral("%HOME%\\..");
}

// Profile names come from the store and the command line. Whatever one
// holds, its settings stay below the program key, the other profiles keep
// their values, and nothing but the store appears in the data folder.
void TestHostileProfile::profileNameStaysInsideTheProgramKey() {
    QFETCH(QString, profile);
    // The data folder one level down, so a file written beside it shows.
    const QString dataFolder = m_folder->file(QStringLiteral("data"));
    qputenv("LINKTALLY_HOME", QFile::encodeName(dataFolder));

    QVERIFY(load(QStringLiteral("Default")).ok());
    const StoreContents neighbour = contents(HKEY_LOCAL_MACHINE);

    LoadReport report;
    try {
        report = load(profile);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY2(report.ok(), qPrintable(report.firstDescription));
    Settings settings(profile);
    settings.saveProfileSetting(QStringLiteral("CumulativeTotal"), QStringLiteral("TotalTime"),
                                QStringLiteral("61"));
    QCOMPARE(settings.readProfileNumber(QStringLiteral("CumulativeTotal"),
                                        QStringLiteral("TotalTime"), 0),
             61.0);

    const StoreContents after = contents(HKEY_LOCAL_MACHINE);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(allowed(it.key()), qPrintable(it.key()));
    for (auto it = neighbour.cbegin(); it != neighbour.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QVERIFY(contents(HKEY_CURRENT_USER).isEmpty());

    QCOMPARE(
        QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("data")});
    for (const QString& name :
         QDir(dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QVERIFY2(name.startsWith(QLatin1String(RegistryStore::kFileName)), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestHostileProfile)
#include "tst_hostileprofile.moc"
