// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocaleGuard.h"
#include "ProfileList.h"
#include "ProfileSettingsLoader.h"
#include "RegistryStore.h"
#include "RegistryValues.h"
#include "Settings.h"
#include "SettingsPaths.h"
#include "StoredForms.h"
#include "TempDataFolder.h"

#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace Registry;

// Registers RegistryValue with Qt's meta-type system, which QTest::addColumn<RegistryValue> and
// QFETCH in the stored-values data test need in order to carry it through a data row.
Q_DECLARE_METATYPE(RegistryValue)

namespace {

// The day value handed to every loader in this file; a first load writes it as the cumulative
// total's LastReset, so it comes back as the text 46000.
const double kToday = 46000; // 9 December 2025

// Reads one value of a profile's section as text; the section is joined to the profile's key with
// a backslash, the store's path separator.
QString stored(const QString& profile, const QString& section, const QString& name) {
    return readRegistryValue(Settings::profileKey(profile) + u'\\' + section, name).toText();
}

// Writes the text as REG_SZ, the plain string type, so every value these tests store is text
// whatever it holds, and the loader must convert it.
void store(const QString& profile, const QString& section, const QString& name,
           const QString& text) {
    writeRegistryValue(Settings::profileKey(profile) + u'\\' + section, name, REG_SZ, text);
}

// Loads a profile as the program would, from a fresh Settings for that name and the fixed day
// kToday; the returned report counts the values that failed to convert.
LoadReport loadProfile(const QString& profile, ProfileSettings& into) {
    Settings settings(profile);
    return ProfileSettingsLoader(settings, kToday).load(into);
}

// Counts the values under a key and, recursively, under every subkey below it in
// HKEY_LOCAL_MACHINE, so a whole profile tree is counted in one call.
int valueCount(const QString& keyPath) {
    RegistryStore& store = RegistryStore::current();
    int n = int(store.values(HKEY_LOCAL_MACHINE, keyPath).size());
    for (const QString& sub : store.subKeys(HKEY_LOCAL_MACHINE, keyPath))
        n += valueCount(keyPath + u'\\' + sub);
    return n;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test function gets a new data folder before it runs and loses it in cleanup, so every
    // test starts from a store in which nothing has been written yet and first-run behaviour
    // applies.
    void init() { m_folder = std::make_unique<TempDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    void firstRunWritesWholeLayout();
    void defaultsReadBackUnderCommaLocale();
    void storedFormsConvert_data();
    void storedFormsConvert();
    void malformedValuesAreLoadErrorsAndRestLoads();
    void storedCodesOutsideTheListedOnesAreKept();
    void newProfileInheritsFromBaseButNotTotals();
    void baseWithoutSettingsGivesDefaults();
    void storedValuesAreFoundAsTheStoreKeepsThem_data();
    void storedValuesAreFoundAsTheStoreKeepsThem();
    void emptyCurrencySymbolComesBack();
    void profileListIgnoresNamesBeyondCount();
    void profileCountBelowOneMeansOne();

private:
    std::unique_ptr<TempDataFolder> m_folder;
};

// A start with an empty store finds one profile, Default, and its first load writes every default
// value in its stored text form, plus the program's profile count.
void TestSettings::firstRunWritesWholeLayout() {
    Settings settings;
    const ProfileList list = ProfileList::read(settings);
    QCOMPARE(list.names, QStringList{QStringLiteral("Default")});
    settings.setCurrentProfile(list.names.first());
    ProfileSettings s;
    QVERIFY(ProfileSettingsLoader(settings, kToday).load(s).ok());

    const QString key = Settings::profileKey(QStringLiteral("Default"));
    // The groups add up to 61 values across the profile key and all its sections; adding a value
    // to the first-run layout or dropping one changes this count.
    QCOMPARE(valueCount(key), 3 + 3 + 30 + 8 + 3 + 5 + 1 + 2 + 6);
    QCOMPARE(stored("Default", "CumulativeTotal", "LastReset"), QStringLiteral("46000"));
    QCOMPARE(stored("Default", "Charges", "AskBeforeChanging"), QStringLiteral("1"));
    QCOMPARE(stored("Default", "Charges", "Name2"), QStringLiteral("Evening"));
    QCOMPARE(stored("Default", "Charges", "Amount3"), QStringLiteral("0.03"));
    QCOMPARE(stored("Default", "Charges", "BeforeHour1"), QStringLiteral("18"));
    // Booleans are stored in more than one form: AlarmSounded as the words True or False, Log
    // Enabled and UnlimitedTime as -1 for true, AskBeforeChanging as 1.
    QCOMPARE(stored("Default", "Alarm", "AlarmSounded"), QStringLiteral("False"));
    QCOMPARE(stored("Default", "Alarm", "AutoDisconnectTime"), QStringLiteral("25"));
    QCOMPARE(stored("Default", "Log", "Enabled"), QStringLiteral("-1"));
    QCOMPARE(stored("Default", "Country", "Double"), QStringLiteral("£"));
    QCOMPARE(stored("Default", "ISP Charges", "UnlimitedTime"), QStringLiteral("-1"));
    QCOMPARE(
        readRegistryValue(SettingsPaths::programKey(), QStringLiteral("NumOfProfiles")).toText(),
        QStringLiteral("1"));

    // The loaded values agree with what was written: rate 3's default name, rate 5's amount and
    // the stored day of the last reset.
    QCOMPARE(s.rate(3).name, QStringLiteral("Weekend"));
    QCOMPARE(s.rate(5).amount, 0.05);
    QCOMPARE(s.autoDisconnectTime, qint16(25));
    QVERIFY(s.unlimitedTime);
    QVERIFY(s.askBeforeChanging);
    QCOMPARE(s.cumulativeLastReset, kToday);
}

// Under a locale whose decimal separator is a comma, defaults are written with the comma and read
// back as the same numbers, and a value stored with a point also reads correctly.
void TestSettings::defaultsReadBackUnderCommaLocale() {
    LocaleGuard guard(QStringLiteral("de_DE"));
    ProfileSettings first;
    QVERIFY(loadProfile(QStringLiteral("Default"), first).ok());
    // The default amount 0.01 was written with the locale's comma, so writing and reading must use
    // the same locale-aware form for the second load to get 0.01 back.
    QCOMPARE(stored("Default", "Charges", "Amount1"), QStringLiteral("0,01"));
    ProfileSettings again;
    QVERIFY(loadProfile(QStringLiteral("Default"), again).ok());
    QCOMPARE(again.rate(1).amount, 0.01);
    // A point-separated value, as another locale would write it, must still load as 0.05 under
    // this comma locale.
    store("Default", "Charges", "MinCharge", QStringLiteral("0.05"));
    QVERIFY(loadProfile(QStringLiteral("Default"), again).ok());
    QCOMPARE(again.minCharge, 0.05);
}

// Each row names the conversion, the stored text, the number expected and the error code; an error
// of 0 means the conversion yields a value.
void TestSettings::storedFormsConvert_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");
    // Integer conversion rounds halves to the even neighbour: 2.5 goes down to 2, 3.5 goes up to
    // 4.
    QTest::newRow("integer half to even down") << "integer"
                                               << "2.5" << 2.0 << 0;
    QTest::newRow("integer half to even up") << "integer"
                                             << "3.5" << 4.0 << 0;
    QTest::newRow("integer overflow") << "integer"
                                      << "40000" << 0.0 << 6;
    // The integer form turns letters into 0 without an error, unlike the text forms below, where
    // non-numeric or trailing characters give error 13.
    QTest::newRow("integer letters") << "integer"
                                     << "abc" << 0.0 << 0;
    // Flag text ignores letter case for true and false and accepts a number, -1 loading as 1; any
    // other word is an error.
    QTest::newRow("flag text True") << "flagText"
                                    << "TRUE" << 1.0 << 0;
    QTest::newRow("flag text false") << "flagText"
                                     << "false" << 0.0 << 0;
    QTest::newRow("flag text number") << "flagText"
                                      << "-1" << 1.0 << 0;
    QTest::newRow("flag text garbage") << "flagText"
                                       << "yes" << 0.0 << 13;
    QTest::newRow("integer text") << "integerText"
                                  << "25" << 25.0 << 0;
    QTest::newRow("integer text garbage") << "integerText"
                                          << "25s" << 0.0 << 13;
    QTest::newRow("number text") << "numberText"
                                 << "3600" << 3600.0 << 0;
    QTest::newRow("number text garbage") << "numberText"
                                         << "ten hours" << 0.0 << 13;
}

// Exactly one branch matches each row's form; a value is present exactly when the error is 0, and
// only then is it compared.
void TestSettings::storedFormsConvert() {
    QFETCH(QString, form);
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(int, error);
    StoredForms::Conversion c;
    if (form == u"integer")
        c = StoredForms::integer(text);
    if (form == u"flagText")
        c = StoredForms::flagText(text);
    if (form == u"integerText")
        c = StoredForms::integerText(text);
    if (form == u"numberText")
        c = StoredForms::numberText(text);
    QCOMPARE(c.error, error);
    QCOMPARE(c.value.has_value(), error == 0);
    if (c.value)
        QCOMPARE(*c.value, expected);
}

// Three malformed values, a word for a number, a word for a flag and 99999 for a small integer,
// are counted as errors while the rest of the profile loads.
void TestSettings::malformedValuesAreLoadErrorsAndRestLoads() {
    store("Default", "Alarm", "AutoDisconnectTime", QStringLiteral("soon"));
    store("Default", "ISP Charges", "UnlimitedTime", QStringLiteral("maybe"));
    store("Default", "Misc", "LastChargeRate", QStringLiteral("99999"));
    // Written under "ISP charges" with a lower-case c yet loaded from the loader's "ISP Charges",
    // so section names are matched regardless of case.
    store("Default", "ISP charges", "CostPerHour", QStringLiteral("1.25"));
    ProfileSettings s;
    const LoadReport report = loadProfile(QStringLiteral("Default"), s);
    QCOMPARE(report.errorCount, 3);
    // The report keeps only the first error's number and description, alongside the count of all
    // three.
    QCOMPARE(report.firstNumber, 13);
    QCOMPARE(report.firstDescription, QStringLiteral("Type mismatch"));
    QCOMPARE(s.autoDisconnectTime, qint16(25)); // the default stands
    QVERIFY(s.unlimitedTime);
    // lastChargeRate keeps its default of 1 because 99999 was rejected.
    QCOMPARE(s.lastChargeRate, qint16(1));
    QCOMPARE(s.costPerHour, 1.25); // later settings still load
    // A rejected value is left in the store as written; only the loaded setting falls back to its
    // default.
    QCOMPARE(stored("Default", "Alarm", "AutoDisconnectTime"),
             QStringLiteral("soon")); // not overwritten
}

// A code the program does not list loads as it is stored and stays stored.
void TestSettings::storedCodesOutsideTheListedOnesAreKept() {
    // Codes 7, 0, 9, -1 and 5 are stored where the program lists its own choices; each must load
    // unchanged rather than be rejected or replaced.
    store("Default", "Alarm", "Alarm", QStringLiteral("7"));
    store("Default", "Alarm", "Total", QStringLiteral("0"));
    store("Default", "Misc", "ConnectionDetectMode", QStringLiteral("9"));
    store("Default", "TaskBar", "Display", QStringLiteral("-1"));
    store("Default", "TaskBar", "From", QStringLiteral("5"));
    ProfileSettings s;
    QVERIFY(loadProfile(QStringLiteral("Default"), s).ok());
    QCOMPARE(qint16(s.alarm), qint16(7));
    QCOMPARE(qint16(s.total), qint16(0));
    QCOMPARE(qint16(s.connectionDetectMode), qint16(9));
    QCOMPARE(qint16(s.taskBarDisplay), qint16(-1));
    QCOMPARE(qint16(s.taskBarFrom), qint16(5));
    // The unlisted code is not rewritten to a listed one after the load.
    QCOMPARE(stored("Default", "Misc", "ConnectionDetectMode"), QStringLiteral("9"));
}

// A profile whose Base value names another profile takes its settings from that base on first
// load, except the cumulative totals, which start from zero.
void TestSettings::newProfileInheritsFromBaseButNotTotals() {
    store("Default", "Charges", "Amount1", QStringLiteral("0.07"));
    store("Default", "Alarm", "Alarm", QStringLiteral("1"));
    store("Default", "CumulativeTotal", "Money", QStringLiteral("12.5"));
    writeRegistryValue(Settings::profileKey(QStringLiteral("Work")), QStringLiteral("Base"), REG_SZ,
                       QStringLiteral("Default"));

    ProfileSettings s;
    QVERIFY(loadProfile(QStringLiteral("Work"), s).ok());
    QCOMPARE(s.rate(1).amount, 0.07);
    // The stored alarm code 1 loads as AlarmKind::Money.
    QCOMPARE(s.alarm, AlarmKind::Money);
    QCOMPARE(s.cumulativeMoney, 0.0);
    QCOMPARE(stored("Work", "Charges", "Amount1"),
             QStringLiteral("0.07")); // copied into its own key
    // The base's total of 12.5 is not inherited; the new profile stores its own zero.
    QCOMPARE(stored("Work", "CumulativeTotal", "Money"), QStringLiteral("0"));
}

// A Base naming a profile with no key in the store leaves the new profile on the defaults, which
// are written into its own key; reading does not create the named base.
void TestSettings::baseWithoutSettingsGivesDefaults() {
    writeRegistryValue(Settings::profileKey(QStringLiteral("Home")), QStringLiteral("Base"), REG_SZ,
                       QStringLiteral("Nobody"));
    ProfileSettings s;
    QVERIFY(loadProfile(QStringLiteral("Home"), s).ok());
    QCOMPARE(s.rate(2).name, QStringLiteral("Evening"));
    QCOMPARE(stored("Home", "Charges", "Name2"), QStringLiteral("Evening"));
    QVERIFY(!RegistryStore::current().keyExists(HKEY_LOCAL_MACHINE,
                                                Settings::profileKey(QStringLiteral("Nobody"))));
}

// Key paths and names are found in any spelling and values read as the
// store gives them back, in the profile's own tree or its base's; another
// profile whose name begins the same is not read.
void TestSettings::storedValuesAreFoundAsTheStoreKeepsThem_data() {
    QTest::addColumn<QString>("keyPath"); // below the program key
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint32>("type");
    QTest::addColumn<RegistryValue>("value");
    QTest::addColumn<QString>("base"); // of profile Work
    QTest::addColumn<QString>("expected");
    // Rate 1's default name sits at index 0 because rates are numbered from 1; rows whose data
    // must not be read expect this default.
    const QString day = ProfileSettings::defaultChargeRates().at(0).name;
    QTest::newRow("own, spelled otherwise") << "WORK\\charges"
                                            << "NAME1" << REG_SZ << RegistryValue("Peak") << ""
                                            << "Peak";
    // REG_EXPAND_SZ text has %LT_RATE_NAME% replaced from the environment, which the test function
    // sets to Peak.
    QTest::newRow("text with a reference")
        << "Work\\Charges"
        << "Name1" << REG_EXPAND_SZ << RegistryValue("%LT_RATE_NAME% hours") << ""
        << "Peak hours";
    // A REG_DWORD 7 is read back as the text 7.
    QTest::newRow("number stored as one") << "Work\\Charges"
                                          << "Name1" << REG_DWORD << RegistryValue(7) << ""
                                          << "7";
    // Data under Home with the base spelled HOME: the base is found whatever its letter case.
    QTest::newRow("base, spelled otherwise")
        << "Home\\CHARGES"
        << "name1" << REG_SZ << RegistryValue("Home rate") << "HOME"
        << "Home rate";
    // Data under Work2 must not be taken for Work, nor data under Home2 for Home: names are
    // matched whole, not by prefix.
    QTest::newRow("not from a profile named alike")
        << "Work2\\Charges"
        << "Name1" << REG_SZ << RegistryValue("Other") << "" << day;
    QTest::newRow("not from a base named alike")
        << "Home2\\Charges"
        << "Name1" << REG_SZ << RegistryValue("Other") << "Home" << day;
}

void TestSettings::storedValuesAreFoundAsTheStoreKeepsThem() {
    QFETCH(QString, keyPath);
    QFETCH(QString, name);
    QFETCH(qint32, type);
    QFETCH(RegistryValue, value);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    // The variable is set before the write and the load, and the scope guard removes it when the
    // function leaves, including when a failed check returns early.
    qputenv("LT_RATE_NAME", "Peak");
    const auto unset = qScopeGuard([] { qunsetenv("LT_RATE_NAME"); });
    // Writes the row's value with its own registry type, so non-string types and expandable
    // strings reach the loader as the store keeps them.
    RegistryValues::write(HKEY_LOCAL_MACHINE, SettingsPaths::programKey() + keyPath, name, value,
                          type);
    // Work's Base is written on every row, holding the row's base text.
    writeRegistryValue(Settings::profileKey(QStringLiteral("Work")), QStringLiteral("Base"), REG_SZ,
                       base);
    ProfileSettings s;
    QVERIFY(loadProfile(QStringLiteral("Work"), s).ok());
    QCOMPARE(s.rate(1).name, expected);
    // Whatever was found is also written into Work's own Charges key under the standard spelling.
    QCOMPARE(stored("Work", "Charges", "Name1"), expected);
}

// An empty stored currency symbol is treated as missing: the default £ is loaded and written back
// over it.
void TestSettings::emptyCurrencySymbolComesBack() {
    store("Default", "Country", "Double", QString());
    ProfileSettings s;
    QVERIFY(loadProfile(QStringLiteral("Default"), s).ok());
    QCOMPARE(s.currencySymbol, QStringLiteral("£"));
    QCOMPARE(stored("Default", "Country", "Double"), QStringLiteral("£"));
}

// NumOfProfiles limits the list: only ProfileName1 and ProfileName2 are read, and ProfileName3 is
// ignored although it is present.
void TestSettings::profileListIgnoresNamesBeyondCount() {
    Settings settings;
    settings.writeProgramSetting(QStringLiteral("NumOfProfiles"), QStringLiteral("2"));
    settings.writeProgramSetting(QStringLiteral("ProfileName1"), QStringLiteral("Home"));
    settings.writeProgramSetting(QStringLiteral("ProfileName2"), QStringLiteral("Work"));
    settings.writeProgramSetting(QStringLiteral("ProfileName3"), QStringLiteral("Old"));
    QCOMPARE(ProfileList::read(settings).names,
             (QStringList{QStringLiteral("Home"), QStringLiteral("Work")}));
}

// A count of 0 still gives one profile, named Default.
void TestSettings::profileCountBelowOneMeansOne() {
    Settings settings;
    settings.writeProgramSetting(QStringLiteral("NumOfProfiles"), QStringLiteral("0"));
    QCOMPARE(ProfileList::read(settings).names, QStringList{QStringLiteral("Default")});
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
