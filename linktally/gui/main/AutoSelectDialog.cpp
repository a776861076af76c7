// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSelectDialog.h"

#include "AppState.h"
#include "Dialogs.h"
#include "HourBox.h"
#include "Meter.h"
#include "NumberText.h"
#include "RegistryError.h"
#include "SettingsSchema.h"
#include "WidgetNames.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

// m_trayBlock holds tray clicks back from construction until done releases it.
AutoSelectDialog::AutoSelectDialog(AppState& state, Meter& meter, int editedRate,
                                   HelpViewer showHelp, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_trayBlock(meter)
    , m_editedRate(qBound(1, editedRate, 5))
    , m_showHelp(std::move(showHelp))
    , m_fromDay(WidgetNames::named(new QComboBox(this), "FromDay"))
    , m_toDay(WidgetNames::named(new QComboBox(this), "ToDay"))
    , m_beforeHour(WidgetNames::named(new HourBox(this), "BeforeHour"))
    , m_afterHour(WidgetNames::named(new HourBox(this), "AfterHour")) {
    setObjectName(QStringLiteral("frmAutoSelect"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(
        new QLabel(tr("Automatically switch to this charge rate between the days:"), this), 0, 0, 1,
        4);
    grid->addWidget(m_fromDay, 1, 0);
    grid->addWidget(new QLabel(tr("and"), this), 1, 1, Qt::AlignCenter);
    grid->addWidget(m_toDay, 1, 2);
    grid->addWidget(new QLabel(tr("And before:"), this), 2, 0, 1, 4);
    grid->addWidget(m_beforeHour, 3, 0);
    grid->addWidget(new QLabel(tr("O-Clock and after"), this), 3, 1, Qt::AlignCenter);
    grid->addWidget(m_afterHour, 3, 2);
    grid->addWidget(new QLabel(tr("O-Clock"), this), 3, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowMinimumHeight(2, 28);
    grid->setVerticalSpacing(8);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        WidgetNames::named(buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole), "Command1");
    QPushButton* cancel = WidgetNames::named(
        buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole), "Command2");
    QPushButton* help =
        WidgetNames::named(buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole), "Command3");
    ok->setDefault(true);
    grid->addWidget(buttons, 4, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // OK does not close the dialog by itself: saveRule calls accept only after every field has
    // been stored.
    connect(ok, &QPushButton::clicked, this, &AutoSelectDialog::saveRule);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_showHelp)
            m_showHelp(kHelpTopic);
    });
    // Runs last because it fills the combo boxes created above and selects the stored days in
    // them.
    showRule();
}

void AutoSelectDialog::done(int result) {
    // Released before the base class closes, so OK, Cancel, Escape and the close box all free the
    // tray alike.
    m_trayBlock.release();
    QDialog::done(result);
}

void AutoSelectDialog::showRule() {
    const ChargeRate& rate = m_state.profile.rate(m_editedRate);
    setWindowTitle(tr("Edit Auto Select for %1").arg(rate.name));
    // Entries 1 to 7 of dayNames, with entry 0 left out, so list place 0 stands for day 1 and
    // place 6 for day 7.
    const QStringList days = m_state.dayNames.mid(1, 7);
    m_fromDay->addItems(days);
    m_toDay->addItems(days);
    showDay(m_fromDay, rate.fromDay);
    showDay(m_toDay, rate.toDay);
    m_beforeHour->setText(NumberText::defaultNumberText(rate.beforeHour));
    m_afterHour->setText(NumberText::defaultNumberText(rate.afterHour));
}

// A stored day that names no weekday shows no day.
void AutoSelectDialog::showDay(QComboBox* box, double day) {
    // For example, a stored 3 selects index 2, while 0, 8 or 3.5 clear the selection.
    const bool weekday = day >= 1 && day <= 7 && std::floor(day) == day;
    box->setCurrentIndex(weekday ? int(day) - 1 : -1);
}

// By its place in the list, whatever language the names are shown in.
double AutoSelectDialog::chosenDay(const QComboBox* box, double stored) {
    const int index = box->currentIndex();
    // With nothing selected the stored value is kept, so a day that names no weekday is written
    // back unchanged; place 2 gives day 3.
    return index >= 0 ? index + 1 : stored;
}

void AutoSelectDialog::saveRule() {
    // Both hour boxes must hold text before anything is written; after the warning the editor
    // stays open.
    if (m_beforeHour->text().isEmpty() || m_afterHour->text().isEmpty()) {
        Dialogs::message(this, emptyHourMessage(), QMessageBox::Warning);
        return;
    }
    // Works on a copy so that the rule in memory changes only after every write has succeeded.
    ChargeRate rule = m_state.profile.rate(m_editedRate);
    rule.fromDay = chosenDay(m_fromDay, rule.fromDay);
    rule.toDay = chosenDay(m_toDay, rule.toDay);
    rule.beforeHour = NumberText::parseStoredNumber(m_beforeHour->text());
    rule.afterHour = NumberText::parseStoredNumber(m_afterHour->text());
    try {
        using namespace SettingsSchema;
        for (const auto& [field, value] :
             {std::pair{kRateFromDay, rule.fromDay}, std::pair{kRateToDay, rule.toDay},
              std::pair{kRateBeforeHour, rule.beforeHour},
              std::pair{kRateAfterHour, rule.afterHour}})
            m_state.settings.saveProfileSetting(sectionName(field), valueName(field, m_editedRate),
                                                storedText(field, value));
    } catch (const RegistryError& error) {
        // The rule in use stays as it was; the editor stays open to try again.
        Dialogs::message(this,
                         tr("The rule could not be saved (error #%1: %2).")
                             .arg(error.number())
                             .arg(error.description()),
                         QMessageBox::Critical);
        return;
    }
    // Reached only when all four writes returned without a RegistryError.
    m_state.profile.rate(m_editedRate) = rule;
    accept();
}
