// SPDX-License-Identifier: GPL-3.0-or-later
#include "../InEveryLanguage.h"
#include "NewProfileDialog.h"
#include "OptionsRig.h"
#include "TextFit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Every page of the options dialog and the New Profile dialog at the font
// sizes of common desktops, with a long currency symbol and large amounts:
// no text may be cut, no window wider than the screen. Run a second time by
// CTest at twice the scale; each run checks the English and the German
// texts.
class tst_OptionsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_defaultFont = QApplication::font(); }
    void cleanup() { QApplication::setFont(m_defaultFont); }

    void pagesFit_data();
    void pagesFit();
    void newProfileFits_data();
    void newProfileFits();

private:
    static void addSizes();

    QFont m_defaultFont;
};

void tst_OptionsFit::addSizes() {
    QTest::addColumn<int>("points");
    for (int points : TextFit::kDesktopFontSizes)
        QTest::addRow("%d pt", points) << points;
}

void tst_OptionsFit::pagesFit_data() {
    addSizes();
}

void tst_OptionsFit::pagesFit() {
    QFETCH(int, points);
    TextFit::setFontSize(points);
    OptionsRig rig({QStringLiteral("Default"),
                    QStringLiteral("Evening and weekend tariff for the whole family")});
    rig.state.profile.currencySymbol = QStringLiteral("CHF ");
    rig.state.profile.minCharge = 1e9;
    rig.state.profile.costPerHour = 123456.789;
    rig.state.profile.alarmMoney = 1e9;
    const std::unique_ptr<OptionsDialog> dialog = rig.open();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* pages = dialog->findChild<QTabWidget*>();
    QStringList faults;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        for (const QString& fault : TextFit::faults(dialog.get()))
            faults << pages->tabText(page) + QStringLiteral(" page: ") + fault;
    }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_OptionsFit::newProfileFits_data() {
    addSizes();
}

void tst_OptionsFit::newProfileFits() {
    QFETCH(int, points);
    TextFit::setFontSize(points);
    OptionsRig rig;
    const std::unique_ptr<OptionsDialog> dialog = rig.open();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QStringList faults = {QStringLiteral("New Profile did not open")};
    whenModal([&faults](QWidget* modal) {
        if (QTest::qWaitForWindowExposed(modal))
            faults = TextFit::faults(modal);
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

LT_TEST_MAIN_IN_EVERY_LANGUAGE(tst_OptionsFit)
#include "tst_optionsfit.moc"
