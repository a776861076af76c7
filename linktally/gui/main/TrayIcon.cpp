// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayIcon.h"

#include "ProgramIcon.h"
#include "WidgetNames.h"

#include <QCursor>
#include <QMenu>

namespace {
// Ten seconds: how long the desktop is asked to keep a notification up, which it may ignore.
constexpr int kNotificationMs = 10000;
}

TrayIcon::TrayIcon(QObject* parent)
    : QSystemTrayIcon(ProgramIcon::icon(), parent)
    , m_menu(std::make_unique<QMenu>()) {
    setObjectName(QStringLiteral("ZTray"));
    m_menu->setObjectName(QStringLiteral("TrayMenu"));
    // The items are added in menu order. Each is passed with its name to WidgetNames::named, and
    // the action that call returns is kept in m_items.
    m_items.startStopAction = addItem("mStartStop", tr("Start"));
    m_items.showAction = addItem("mShow", tr("Show Main Window"));
    m_items.viewLogAction = addItem("mViewLog", tr("View Log"));
    m_items.changeProfileAction = addItem("mChgProfile", tr("Change Current Profile"));
    m_items.optionsAction = addItem("mOptions", tr("Options"));
    m_items.separator = m_menu->addSeparator();
    m_items.separator->setObjectName(QStringLiteral("mLine1"));
    m_items.exitAction = addItem("mExit", tr("Exit"));
    // The desktop shows the menu itself (over dbusmenu where it can), so
    // that it opens on Wayland hosts too.
    setContextMenu(m_menu.get());
}

TrayIcon::~TrayIcon() = default;

QAction* TrayIcon::addItem(const char* name, const QString& caption) {
    return WidgetNames::named(m_menu->addAction(caption), name);
}

void TrayIcon::enableMenu(bool enabled, bool startStopEnabled) {
    // Every action, the separator included, takes the same state first; Start/Stop is then set
    // again, so it is enabled only when both flags are true.
    for (QAction* item : m_menu->actions())
        item->setEnabled(enabled);
    m_items.startStopAction->setEnabled(enabled && startStopEnabled);
}

void TrayIcon::popUpMenu() {
    m_menu->popup(QCursor::pos());
}

void TrayIcon::notify(const QString& message) {
    showMessage(ProgramIcon::title(), message, QSystemTrayIcon::Warning, kNotificationMs);
    // notified is emitted whether or not the desktop actually showed anything.
    Q_EMIT notified(message);
}
