// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppState.h"
#include "Dialogs.h"
#include "FakeClock.h"
#include "MainWindow.h"
#include "ScriptedLine.h"
#include "TempDataFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Helpers of the window tests: a main window on a fake clock and a scripted
// line in a private data folder, and a way to act inside a modal window.

// Runs action on the next modal window, from inside its own event loop (a
// plain wait would not run while the window's exec() runs inside it).
// Gives up after timeoutMs, so a window that never opens fails the test.
inline void whenModalOpens(std::function<void(QWidget* modal)> action, int timeoutMs = 10000) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, timeoutMs, action] {
        QWidget* modal = QApplication::activeModalWidget();
        *waited += poll->interval();
        if (!modal && *waited < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (modal)
            action(modal);
    });
    poll->start();
}

template <typename T> T* child(const QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// One tick of the window's timer (Timer1 or Timer2), run at once.
inline void tick(MainWindow* window, const char* timer) {
    auto* t = child<QTimer>(window, timer);
    QVERIFY(t && t->isActive());
    QMetaObject::invokeMethod(t, "timeout");
    // The window takes its ticks queued.
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
}

// A loaded main window for profile "Default" (and others), with the
// program's message boxes answered from the test.
struct MainWindowFixture {
    TempDataFolder folder;
    AppState state;
    FakeClock clock{QDateTime(QDate(2025, 12, 8), QTime(12, 0))}; // a Monday noon
    ScriptedLine line;
    std::unique_ptr<MainWindow> window;

    MainWindowFixture() {
        Dialogs::setTestMode(true);
        Dialogs::resetTestState();
    }
    ~MainWindowFixture() {
        window.reset();
        Dialogs::resetTestState();
    }

    MainWindow* load(int profileCount = 1) {
        for (int i = 1; i <= profileCount; ++i)
            state.profileNames << (i == 1 ? QStringLiteral("Default")
                                          : QStringLiteral("Other%1").arg(i));
        state.profileCount = qint16(profileCount);
        state.selectProfile(1);
        window = std::make_unique<MainWindow>(state, clock, line);
        window->load();
        return window.get();
    }
};
