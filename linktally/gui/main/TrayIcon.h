// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;

// The program's icon in the notification area (objectName ZTray) with its
// menu (TrayMenu), which the desktop opens as the icon's context menu. It
// only offers the menu and the notifications; what a click does is the main
// window's business (it listens to activated() and the menu's aboutToShow()).
class TrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    struct MenuItems {
        QAction* startStopAction = nullptr;
        QAction* showAction = nullptr;
        QAction* viewLogAction = nullptr;
        QAction* changeProfileAction = nullptr;
        QAction* optionsAction = nullptr;
        QAction* separator = nullptr;
        QAction* exitAction = nullptr;
    };

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    QMenu* menu() const { return m_menu.get(); }
    const MenuItems& items() const { return m_items; }

    // Every item usable or not; Start/Stop only when startStopEnabled too.
    void enableMenu(bool enabled, bool startStopEnabled);

    // Pops the menu up at the mouse pointer.
    void popUpMenu();

    // A short desktop notification with the program's title (where the
    // desktop shows none, nothing appears).
    void notify(const QString& message);

Q_SIGNALS:
    // A notification was handed to the desktop.
    void notified(const QString& message);

private:
    QAction* addItem(const char* name, const QString& caption);

    std::unique_ptr<QMenu> m_menu;
    MenuItems m_items;
};
