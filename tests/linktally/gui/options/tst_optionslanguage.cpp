// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsRig.h"
#include "Translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// The options dialog speaks German but stores what it stored in English:
// drop-downs whose items were once compared by their English text, every
// value of the store byte for byte, after the same keys and clicks.
class tst_OptionsLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void storeIsTheSameInEveryLanguage_data();
    void storeIsTheSameInEveryLanguage();
    void alarmChoicesShownInGerman();
};

namespace {

// Catalogs loaded together for a language: the shared, core and GUI ones, so every text of the
// dialog comes from the same language.
const QStringList kCatalogs = {QStringLiteral("common"), QStringLiteral("linktally-core"),
                               QStringLiteral("linktally")};

void speak(const QString& language) {
    Translations::loadLanguage(kCatalogs, language);
    Translations::install();
}

// Moves one item down with the keyboard, as a person would, so the change goes through the combo
// box's own key handling.
void chooseNext(QComboBox* box) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
}

// Selecting all first makes the typed text replace what the field held instead of adding to it.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// What a person does before pressing OK.
enum class Changes { None, DurationOfTheCumulativeTotal, BackToCostOfThisSession };

void change(const OptionsControls& c, Changes changes) {
    // Every case, None included, first shows page index 4, so both languages press OK from the
    // same page.
    c.pageTabs->setCurrentIndex(4);
    switch (changes) {
    case Changes::None:
        return;
    case Changes::DurationOfTheCumulativeTotal:
        // For the third data row: the alarm starts at None and ThisSession, each combo box moves
        // one item down, and the result is expected to be stored as Time (2) and Cumulative (1).
        QTest::mouseClick(c.useAlarmCheck, Qt::LeftButton);
        chooseNext(c.alarmTotalCombo);
        chooseNext(c.alarmKindCombo);
        typeInto(c.alarmHoursEdit, QStringLiteral("3"));
        typeInto(c.alarmMinutesEdit, QStringLiteral("15"));
        return;
    case Changes::BackToCostOfThisSession:
        // For the fourth data row: the alarm starts at Time and Cumulative, Up moves each combo
        // box back, and the result is expected to be stored as Money (1) and ThisSession (2).
        c.alarmTotalCombo->setFocus();
        QTest::keyClick(c.alarmTotalCombo, Qt::Key_Up);
        c.alarmKindCombo->setFocus();
        QTest::keyClick(c.alarmKindCombo, Qt::Key_Up);
        typeInto(c.alarmMoneyEdit, QStringLiteral("12.5"));
        return;
    }
}

// The store after the dialog ran in one language, from the same start.
QMap<QString, QString> storeAfter(const QString& language, Changes changes,
                                  const std::function<void(ProfileSettings&)>& start) {
    // The language is loaded before the rig and the dialog are made, so the dialog is built with
    // that language's texts.
    speak(language);
    OptionsRig rig;
    start(rig.state.profile);
    auto dialog = rig.open();
    dialog->show();
    change(dialog->controls(), changes);
    QTest::mouseClick(dialog->controls().okButton, Qt::LeftButton);
    return OptionsRig::dump();
}

// The value of "section|name" of the profile in use in a dump of the store.
QString profileValue(const QMap<QString, QString>& store, const char* sectionAndName) {
    // The backslash in front keeps "Alarm|Alarm" from matching a longer name that happens to end
    // the same way. When nothing matches, the result is an empty string and the comparison fails.
    const QString ending = u'\\' + QString::fromLatin1(sectionAndName);
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        if (it.key().endsWith(ending))
            return it.value();
    return QString();
}

} // namespace

void tst_OptionsLanguage::cleanup() {
    speak(QString());
}

void tst_OptionsLanguage::storeIsTheSameInEveryLanguage_data() {
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("storedKind");
    QTest::addColumn<QString>("storedTotal");
    // Stored: Money 1, Time 2; Cumulative 1, This Session 2.
    QTest::addRow("nothing changed, duration of the cumulative total")
        << int(Changes::None) << int(AlarmKind::Time) << int(AlarmTotal::Cumulative)
        << QStringLiteral("2") << QStringLiteral("1");
    QTest::addRow("nothing changed, cost of this session")
        << int(Changes::None) << int(AlarmKind::Money) << int(AlarmTotal::ThisSession)
        << QStringLiteral("1") << QStringLiteral("2");
    QTest::addRow("alarm switched on for the duration of the cumulative total")
        << int(Changes::DurationOfTheCumulativeTotal) << int(AlarmKind::None)
        << int(AlarmTotal::ThisSession) << QStringLiteral("2") << QStringLiteral("1");
    QTest::addRow("alarm moved back to the cost of this session")
        << int(Changes::BackToCostOfThisSession) << int(AlarmKind::Time)
        << int(AlarmTotal::Cumulative) << QStringLiteral("1") << QStringLiteral("2");
}

void tst_OptionsLanguage::storeIsTheSameInEveryLanguage() {
    QFETCH(int, changes);
    QFETCH(int, alarm);
    QFETCH(int, total);
    QFETCH(QString, storedKind);
    QFETCH(QString, storedTotal);
    // Both runs start from the same values. alarmTime 7200 and alarmMoney 3.5 also get stored, so
    // they are compared along with everything else.
    const auto start = [&](ProfileSettings& s) {
        s.alarm = AlarmKind(alarm);
        s.total = AlarmTotal(total);
        s.alarmTime = 7200;
        s.alarmMoney = 3.5;
    };
    const QMap<QString, QString> english = storeAfter(QString(), Changes(changes), start);
    const QMap<QString, QString> german = storeAfter(QStringLiteral("de"), Changes(changes), start);
    // Comparing the whole dump catches any value that differs, not only the alarm choices.
    QCOMPARE(german, english);
    QCOMPARE(profileValue(german, "Alarm|Alarm"), storedKind);
    QCOMPARE(profileValue(german, "Alarm|Total"), storedTotal);
}

// Without this check, the test above would also pass if the German catalogs never loaded, since
// both runs would then be English.
void tst_OptionsLanguage::alarmChoicesShownInGerman() {
    speak(QStringLiteral("de"));
    OptionsRig rig;
    rig.state.profile.alarm = AlarmKind::Time;
    rig.state.profile.total = AlarmTotal::Cumulative;
    auto dialog = rig.open();
    const OptionsControls& c = dialog->controls();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Linktally-Optionen"));
    QCOMPARE(c.alarmTotalCombo->currentText(), QStringLiteral("Gesamt"));
    QCOMPARE(c.alarmKindCombo->currentText(), QStringLiteral("Dauer"));
    QCOMPARE(c.pageTabs->tabText(2), QStringLiteral("Telefongebühren"));
    QCOMPARE(c.cancelButton->text(), QStringLiteral("Abbrechen"));
}

QTEST_MAIN(tst_OptionsLanguage)
#include "tst_optionslanguage.moc"
