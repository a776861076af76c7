// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreeTimeDialog.h"

#include "Meter.h"
#include "NumberText.h"
#include "WidgetNames.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Starts at 00 and is just wide enough for seven digits.
QLineEdit* numberBox(const char* name, QWidget* parent) {
    auto* box = WidgetNames::named(new QLineEdit(QStringLiteral("00"), parent), name);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    return box;
}

} // namespace

// m_trayBlock holds tray clicks back from here until done releases it.
FreeTimeDialog::FreeTimeDialog(Meter& meter, QWidget* parent)
    : QDialog(parent)
    , m_meter(meter)
    , m_trayBlock(meter)
    , m_hours(numberBox("txtHours", this))
    , m_minutes(numberBox("txtMins", this)) {
    setObjectName(QStringLiteral("frmSetFreeTimeLeft"));
    setWindowTitle(tr("Set ISP Free Time Left"));
    auto* explanation =
        WidgetNames::named(new QLabel(tr("This form is useful if you have been surfing without "
                                         "Linktally or when you use Linktally for the first time."),
                                      this),
                           "Label1");
    explanation->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(explanation, 0, 0, 1, 5);
    grid->addWidget(
        WidgetNames::named(new QLabel(tr("Set free time left for this month to:"), this), "Label3"),
        1, 0);
    grid->addWidget(m_hours, 1, 1);
    grid->addWidget(WidgetNames::named(new QLabel(QStringLiteral(":"), this), "Label2"), 1, 2);
    grid->addWidget(m_minutes, 1, 3);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(0, 240);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        WidgetNames::named(buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole), "Command3");
    QPushButton* cancel = WidgetNames::named(
        buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole), "Command1");
    ok->setDefault(true);
    grid->addWidget(buttons, 2, 0, 1, 5);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &FreeTimeDialog::applyFreeTimeLeft);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the boxes from the meter's free time left at the moment the dialog opens.
    showFreeTimeLeft();
}

void FreeTimeDialog::done(int result) {
    // Every way out, whether OK, Cancel or the close box, lets the tray react again.
    m_trayBlock.release();
    QDialog::done(result);
}

void FreeTimeDialog::showFreeTimeLeft() {
    // Bounded so that any stored amount fits the whole-number arithmetic.
    const qint64 seconds =
        qint64(std::trunc(qBound(0.0, m_meter.charges().freeTimeLeftNow(), 1e15)));
    // Fractions are truncated and any seconds under a full minute are dropped: 5430.7 s gives
    // 5430, which is 90 minutes, shown as 1 and 30. A negative amount shows as 0 and 0.
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    m_hours->setText(QString::number(hours));
    m_minutes->setText(QString::number(minutes - hours * 60));
}

// The meter adds the session's time back, so that the free time left now is
// what was entered.
void FreeTimeDialog::applyFreeTimeLeft() {
    using NumberText::parseStoredNumber;
    // Minutes above 59 are taken as they are: 1 and 30, and 0 and 90, both give 5400 seconds.
    m_meter.setFreeTimeLeftNow(parseStoredNumber(m_hours->text()) * 3600 +
                               parseStoredNumber(m_minutes->text()) * 60);
    // Cancel never reaches this, so it leaves the meter unchanged.
    accept();
}
