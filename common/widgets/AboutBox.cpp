// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"

#include "WidgetNames.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The title is bold at 1.6 times the label's inherited point size: 9 pt becomes 14.4 pt.
QLabel* bigTitle(const QString& text, QWidget* parent) {
    QLabel* title = WidgetNames::label("lblTitle", text, parent);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    title->setFont(big);
    return title;
}

} // namespace

AboutBox::AboutBox(const Contents& contents, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(contents.windowTitle);

    QLabel* description = WidgetNames::label("lblDescription", contents.description, this);
    description->setWordWrap(true);
    QLabel* versionLabel =
        WidgetNames::label("lblVersion", tr("Version: %1").arg(contents.version), this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    // As the default button, OK also answers the Enter key, and accepting is the box's only way to
    // close besides the window's own close.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    // Without an icon, column 0 holds nothing but the button row, which spans both columns.
    if (!contents.icon.isNull()) {
        auto* picture = WidgetNames::label("picIcon", QString(), this);
        picture->setPixmap(contents.icon.pixmap(64, 64));
        picture->setAlignment(Qt::AlignTop);
        // The icon spans the title, description and version rows, held to their top.
        grid->addWidget(picture, 0, 0, 3, 1);
    }
    grid->addWidget(bigTitle(contents.programName, this), 0, 1);
    grid->addWidget(description, 1, 1);
    grid->addWidget(versionLabel, 2, 1);
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 280);
    // The text column keeps at least 280 px so the wrapped description has room, and SetFixedSize
    // makes the dialog take its size hint and stay at that size.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
