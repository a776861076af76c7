/*
 * Builds the About dialog in code: a title in a bold font one and a half times the normal size, a
 * description, the version line and an OK button that closes the dialog. Each widget gets an
 * object name so that it can be found by name.
 */
#include "frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent) {
    // The dialog's object name is set here, while namedLabel sets the names of the labels.
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Linktally log viewer"));
    auto* layout = new QVBoxLayout(this);
    QLabel* title =
        namedLabel(QStringLiteral("lblTitle"), QStringLiteral("Linktally log viewer"), this);
    QFont bigger = title->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
    bigger.setBold(true);
    title->setFont(bigger);
    layout->addWidget(title);
    layout->addWidget(
        namedLabel(QStringLiteral("lblDescription"),
                   QStringLiteral("A viewer/exporter/printer for Linktally's log file."), this));
    layout->addWidget(namedLabel(QStringLiteral("lblVersion"),
                                 QStringLiteral("Version: ") + QStringLiteral(LINKTALLY_VERSION),
                                 this));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
