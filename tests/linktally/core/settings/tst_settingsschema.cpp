// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleGuard.h"
#include "ProfileList.h"
#include "ProfileSettingsLoader.h"
#include "RegFileExporter.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsSchema.h"
#include "TempDataFolder.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace SettingsSchema;

namespace {

// Every stored value of a profile as section\name, the rate fields once per
// rate.
QStringList layoutNames() {
    QStringList names;
    for (const Setting& s : kProfileLayout) {
        // A layout entry is per-rate when its section and name equal an entry of kRateFields byte
        // for byte.
        const bool perRate =
            std::find_if(kRateFields.begin(), kRateFields.end(), [&](const Setting& f) {
                return qstrcmp(f.section, s.section) == 0 && qstrcmp(f.name, s.name) == 0;
            }) != kRateFields.end();
        // Per-rate entries expand into kRateCount names numbered from 1; every other entry gives
        // one name.
        for (int i = 1; i <= (perRate ? kRateCount : 1); ++i)
            names << sectionName(s) + u'\\' + (perRate ? valueName(s, i) : valueName(s));
    }
    return names;
}

// Lists values one level down only, as section\name for each value of each subkey; values stored
// directly on the profile key are not listed.
QStringList storedNames(const QString& profileKey) {
    RegistryStore& store = RegistryStore::current();
    QStringList names;
    for (const QString& section : store.subKeys(Registry::HKEY_LOCAL_MACHINE, profileKey))
        for (const auto& value :
             store.values(Registry::HKEY_LOCAL_MACHINE, profileKey + u'\\' + section))
            names << section + u'\\' + value.name;
    return names;
}

} // namespace

class TestSettingsSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesAreUniqueIgnoringCase();
    void firstRunWritesTheTableAsTheKnownExport();
};

// The store folds letter case: two entries differing only in case would be
// one value.
void TestSettingsSchema::namesAreUniqueIgnoringCase() {
    QSet<QString> seen;
    for (const QString& name : layoutNames()) {
        // seen holds case-folded names, so names that differ only in case count as duplicates, and
        // QVERIFY2 reports the clashing name.
        QVERIFY2(!seen.contains(name.toCaseFolded()), qPrintable(name));
        seen.insert(name.toCaseFolded());
    }
}

// A first run under a fixed British locale writes exactly the layout's names, and the whole store,
// exported as .reg text, matches the first-run.reg fixture.
void TestSettingsSchema::firstRunWritesTheTableAsTheKnownExport() {
    TempDataFolder folder;
    LocaleGuard locale(QStringLiteral("en_GB"));
    Settings settings;
    settings.setCurrentProfile(ProfileList::read(settings).names.first());
    ProfileSettings profile;
    QVERIFY(ProfileSettingsLoader(settings, 46000).load(profile).ok());

    // Spelled exactly as the table spells it, nothing more and nothing less.
    QStringList stored = storedNames(Settings::profileKey(QStringLiteral("Default")));
    QStringList table = layoutNames();
    // Sorting without regard to case only lines the two lists up; QCOMPARE itself compares
    // exactly, so a name written with other capitals fails.
    stored.sort(Qt::CaseInsensitive);
    table.sort(Qt::CaseInsensitive);
    QCOMPARE(stored, table);

    // exportText gives an optional result; an empty one fails the check before it is dereferenced.
    const auto exported = RegFileExporter(RegistryStore::current()).exportText();
    QVERIFY(exported);
    QFile fixture(QFINDTESTDATA("first-run.reg"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QCOMPARE(*exported, QString::fromUtf8(fixture.readAll()));
}

QTEST_GUILESS_MAIN(TestSettingsSchema)
#include "tst_settingsschema.moc"
