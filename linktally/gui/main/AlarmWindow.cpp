// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlarmWindow.h"

#include "AlarmWindowLayout.h"
#include "Dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AlarmWindow::AlarmWindow(const QString& message, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAlarm"));
    auto* layout = new QVBoxLayout(this);
    // Sets the caption and puts the warning sign and the message above the buttons; m_text is the
    // label returned.
    m_text = AlarmWindowLayout::addMessage(this, layout, message);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("Command1"));
    // As the default button, Enter accepts the window from any of its controls.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The beep comes once the window is fully built.
    Dialogs::beep();
}
