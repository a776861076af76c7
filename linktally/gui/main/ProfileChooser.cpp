// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileChooser.h"

#include "Twips.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kBelowCentreTwips = 200;
// Room in the title bar beside the caption for the icon and the buttons,
// in lines of the window's font.
constexpr int kTitleBarLines = 4;
// The list shows this many profiles, as wide as this many characters, at least.
constexpr int kShownProfiles = 8;
// Width of the list in average characters, before the profile names are measured.
constexpr int kListCharacters = 24;
} // namespace

// The customized hints ask for a title bar without the default window buttons; the chooser deletes
// itself on close, so holders must not keep a plain pointer to it.
ProfileChooser::ProfileChooser(const QStringList& profileNames, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_list(new QListWidget(this))
    , m_ok(new QPushButton(tr("Ok"), this)) {
    setObjectName(QStringLiteral("frmChooseProfile"));
    setWindowTitle(tr("Linktally - Select Profile"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_list->setObjectName(QStringLiteral("lstProfiles"));
    m_list->addItems(profileNames);
    // No profile starts selected; OK with no selection picks profile 1.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    m_list->setTextElideMode(Qt::ElideRight);

    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);

    connect(m_ok, &QPushButton::clicked, this, &ProfileChooser::confirm);
    // A double click presses OK, so it goes through confirm() like a click.
    connect(m_list, &QListWidget::itemDoubleClicked, m_ok, &QPushButton::click);
    // Sizing comes first because placing uses the final width and height.
    sizeToContents();
    placeBelowScreenCentre();
}

// Room for the caption, the longest name (up to half the screen) and a
// few profiles; a longer name is shortened, whole in its tooltip.
void ProfileChooser::sizeToContents() {
    const QFontMetrics metrics = fontMetrics();
    int listWidth = metrics.averageCharWidth() * kListCharacters;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        item->setToolTip(item->text());
        listWidth = qMax(listWidth, metrics.horizontalAdvance(item->text()));
    }
    const QScreen* shownOn = screen();
    const QRect area = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for both list borders and a vertical scroll bar.
    const int frameWidth =
        2 * m_list->frameWidth() +
        m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    // For example, with a 16-pixel line, a 300-pixel name and 18 pixels of frame, the list is 334
    // pixels wide, capped at half the screen; its height always fits eight lines.
    m_list->setMinimumSize(qMin(listWidth + frameWidth + metrics.height(), area.width() / 2),
                           metrics.height() * kShownProfiles);
    const int captionWidth =
        metrics.horizontalAdvance(windowTitle()) + kTitleBarLines * metrics.height();
    const QSize wanted = layout()->sizeHint();
    // Fixed at the larger of the layout's width and the caption's, never wider than the screen.
    setFixedSize(qMin(qMax(wanted.width(), captionWidth), area.width()), wanted.height());
}

void ProfileChooser::placeBelowScreenCentre() {
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect area = shownOn->availableGeometry();
    move(area.x() + (area.width() - width()) / 2,
         area.y() + (area.height() - height()) / 2 + Twips::toPixels(kBelowCentreTwips, this));
}

void ProfileChooser::confirm() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // A 0-based row, or -1 when nothing is selected.
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.first());
    // Set before close(), so closeEvent() does not also report a close without a choice.
    m_chosen = true;
    // The profile number is 1-based: row 2 emits 3, and no selection emits 1.
    Q_EMIT profileChosen(row < 0 ? 1 : row + 1);
    close();
}

void ProfileChooser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_ok->setFocus();
}

void ProfileChooser::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Any close that did not go through confirm() reports that no profile was chosen.
    if (!m_chosen)
        Q_EMIT closedWithoutChoice();
}
