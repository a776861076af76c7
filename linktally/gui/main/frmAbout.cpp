/*
 * Builds the About dialog: the program icon at 64 by 64 on the left spanning three rows, with the
 * name, a description and the version stacked beside it, and an OK button across the bottom that
 * accepts the dialog. The fixed-size layout makes the dialog exactly as large as its contents, so
 * it cannot be resized.
 */
#include "frmAbout.h"

#include "ProgramIcon.h"
#include "WidgetNames.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Linktally"));

    auto* picture = WidgetNames::label("picIcon", QString(), this);
    picture->setPixmap(ProgramIcon::icon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);

    QLabel* title = WidgetNames::label("lblTitle", QStringLiteral("Linktally"), this);
    QFont big = title->font();
    big.setBold(true);
    // The title font is 1.6 times the dialog's usual size: a 9-point font becomes 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    title->setFont(big);
    QLabel* description = WidgetNames::label(
        "lblDescription",
        QStringLiteral("Keep track of how much money and time you spend on the Internet.,"), this);
    description->setWordWrap(true);
    QLabel* versionLabel =
        WidgetNames::label("lblVersion", QStringLiteral("Version: ") + version(), this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    grid->addWidget(picture, 0, 0, 3, 1);
    grid->addWidget(title, 0, 1);
    grid->addWidget(description, 1, 1);
    grid->addWidget(versionLabel, 2, 1);
    grid->addWidget(buttons, 3, 0, 1, 2);
    // The text column is at least 280 pixels wide, so the wrapping description has room and does
    // not fold into a narrow strip beside the icon.
    grid->setColumnMinimumWidth(1, 280);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
