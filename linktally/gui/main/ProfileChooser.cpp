#include "ProfileChooser.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr int kWidthTwips = 3600;
constexpr int kBelowCentreTwips = 200;
} // namespace

ProfileChooser::ProfileChooser(const QStringList& profileNames, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_list(new QListWidget(this))
    , m_ok(new QPushButton(QStringLiteral("Ok"), this)) {
    setObjectName(QStringLiteral("frmChooseProfile"));
    setWindowTitle(QStringLiteral("Linktally - Select Profile"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::toPixels(kWidthTwips, this), Twips::toPixels(kDesignHeightTwips, this));

    m_list->setObjectName(QStringLiteral("lstProfiles"));
    m_list->setGeometry(Twips::toPixels(120, 120, kWidthTwips - 240, 2640, this));
    m_list->addItems(profileNames);
    m_list->setCurrentRow(-1);
    m_list->clearSelection();

    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setGeometry(Twips::toPixels((kWidthTwips - 1215) / 2, 2880, 1215, 495, this));
    m_ok->setDefault(true);

    connect(m_ok, &QPushButton::clicked, this, &ProfileChooser::confirm);
    connect(m_list, &QListWidget::itemDoubleClicked, m_ok, &QPushButton::click);
    placeBelowScreenCentre();
}

void ProfileChooser::placeBelowScreenCentre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2,
         area.y() + (area.height() - height()) / 2 + Twips::toPixels(kBelowCentreTwips, this));
}

void ProfileChooser::confirm() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.first());
    m_chosen = true;
    Q_EMIT profileChosen(row < 0 ? 1 : row + 1);
    close();
}

void ProfileChooser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_ok->setFocus();
}

void ProfileChooser::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!m_chosen)
        Q_EMIT closedWithoutChoice();
}
