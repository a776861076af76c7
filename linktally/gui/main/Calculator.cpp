// SPDX-License-Identifier: GPL-3.0-or-later
#include "Calculator.h"

#include "DisplayFormats.h"
#include "ElidingLabel.h"
#include "NumberText.h"
#include "ProfileSettings.h"
#include "WidgetNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// Every amount the window shows goes through here, with the profile's currency symbol.
QString money(double amount, const ProfileSettings& settings) {
    return DisplayFormats::formatMoney(amount, 1, settings.currencySymbol);
}

} // namespace

Calculator::Calculator(const ProfileSettings& settings, int rateIndex, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_settings(settings)
    , m_hours(WidgetNames::named(new QLineEdit(QStringLiteral("0"), this), "txtHours"))
    , m_minutes(WidgetNames::named(new QLineEdit(QStringLiteral("0"), this), "Time"))
    , m_rate(WidgetNames::named(new QComboBox(this), "Rate"))
    , m_includeIsp(
          WidgetNames::named(new QCheckBox(tr("Include ISP charges"), this), "chkIncludeISP"))
    , m_cost(WidgetNames::named(new ElidingLabel(this), "Cost"))
    , m_timer(WidgetNames::named(new QTimer(this), "Timer1")) {
    setObjectName(QStringLiteral("Calculator"));
    // A result of any size keeps the window on the screen: one too long for
    // its room is shortened, whole in its tooltip.
    m_cost->setText(money(0, settings));
    // Beside the desktop's own calculator in a task switcher.
    setWindowTitle(tr("Linktally Calculator"));

    // The list holds the five rate names in order, so index 0 is rate 1.
    for (int i = 1; i <= 5; ++i)
        m_rate->addItem(settings.rate(i).name);
    // A rateIndex of 3 selects index 2; a value out of range goes to the nearest end.
    m_rate->setCurrentIndex(qBound(1, rateIndex, 5) - 1);
    // With unlimited time set, the box cannot be changed; recalculate still reads its checked
    // state.
    m_includeIsp->setEnabled(!settings.unlimitedTime);
    for (QLineEdit* box : {m_hours, m_minutes}) {
        box->setAlignment(Qt::AlignRight);
        // Wide enough for eight digits in the box's own font.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    }
    QFont bold = m_cost->font();
    bold.setBold(true);
    m_cost->setFont(bold);

    auto* grid = new QGridLayout(this);
    grid->addWidget(WidgetNames::named(new QLabel(tr("Time .................."), this), "Label1"),
                    0, 0);
    grid->addWidget(m_hours, 0, 1);
    grid->addWidget(WidgetNames::named(new QLabel(QStringLiteral(":"), this), "Label4"), 0, 2);
    grid->addWidget(m_minutes, 0, 3);
    grid->addWidget(
        WidgetNames::named(new QLabel(tr("Rate....................................."), this),
                           "Label3"),
        1, 0);
    grid->addWidget(m_rate, 1, 1, 1, 4);
    grid->addWidget(m_includeIsp, 2, 0, 1, 5);
    grid->addWidget(WidgetNames::named(new QLabel(tr("Result  = "), this), "Label2"), 3, 0);
    grid->addWidget(m_cost, 3, 1, 1, 4);
    auto* buttons = new QDialogButtonBox(this);
    m_ok =
        WidgetNames::named(buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole), "Command1");
    grid->addWidget(buttons, 4, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    // The window takes the size its layout needs and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);

    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &Calculator::recalculate);
    // Polls instead of reacting to edits: every 100 ms the result follows whatever is in the boxes
    // and the list.
    m_timer->start();
}

// Return (or keypad Enter) means OK and Escape closes, from any of its
// controls, as in the program's dialogs.
void Calculator::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through the OK button, which closes the window.
        m_ok->click();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// A result too large to show leaves the previous one on screen.
void Calculator::recalculate() {
    using NumberText::parseStoredNumber;
    // Hours and minutes simply add up: 1 and 30, or 0 and 90, both give 90 minutes.
    const double minutes =
        parseStoredNumber(m_hours->text()) * 60 + parseStoredNumber(m_minutes->text());
    const bool includeIsp = m_includeIsp->isChecked();
    for (int i = 1; i <= 5; ++i) {
        const ChargeRate& rate = m_settings.rate(i);
        // The rate is found by the name shown in the list, not by its place in it.
        if (rate.name != m_rate->currentText())
            continue;
        // rate.amount is a price per minute, and the ISP's hourly charge is spread over 60
        // minutes: 90 minutes at 0.05 plus 3.00 an hour gives 90 × 0.10 = 9.00.
        const double perMinute = rate.amount + (includeIsp ? m_settings.costPerHour / 60 : 0);
        const double cost = minutes * perMinute;
        if (std::isfinite(cost))
            m_cost->setText(money(cost, m_settings));
    }
}
