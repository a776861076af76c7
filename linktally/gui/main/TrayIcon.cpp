// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include "ProgramIcon.h"
#include "WidgetNames.h"

#include <QCursor>
#include <QMenu>

namespace {
constexpr int kNotificationMs = 10000;
}

TrayIcon::TrayIcon(QObject* parent)
    : QSystemTrayIcon(ProgramIcon::icon(), parent)
    , m_menu(std::make_unique<QMenu>()) {
    setObjectName(QStringLiteral("ZTray"));
    m_menu->setObjectName(QStringLiteral("TrayMenu"));
    m_items.startStopAction = addItem("mStartStop", "Start");
    m_items.showAction = addItem("mShow", "Show Main Window");
    m_items.viewLogAction = addItem("mViewLog", "View Log");
    m_items.changeProfileAction = addItem("mChgProfile", "Change Current Profile");
    m_items.optionsAction = addItem("mOptions", "Options");
    m_items.separator = m_menu->addSeparator();
    m_items.separator->setObjectName(QStringLiteral("mLine1"));
    m_items.exitAction = addItem("mExit", "Exit");
    // The desktop shows the menu itself (over dbusmenu where it can), so
    // that it opens on Wayland hosts too.
    setContextMenu(m_menu.get());
}

TrayIcon::~TrayIcon() = default;

QAction* TrayIcon::addItem(const char* name, const char* caption) {
    return WidgetNames::named(m_menu->addAction(QString::fromUtf8(caption)), name);
}

void TrayIcon::enableMenu(bool enabled, bool startStopEnabled) {
    for (QAction* item : m_menu->actions())
        item->setEnabled(enabled);
    m_items.startStopAction->setEnabled(enabled && startStopEnabled);
}

void TrayIcon::popUpMenu() {
    m_menu->popup(QCursor::pos());
}

void TrayIcon::notify(const QString& message) {
    showMessage(ProgramIcon::title(), message, QSystemTrayIcon::Warning, kNotificationMs);
    Q_EMIT notified(message);
}
