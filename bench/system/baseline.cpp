// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for linktally's figures: a Qt Widgets program with a small main
// window (objectName frmMain) and the same two timers as linktally's main
// window (500 ms and 2000 ms), which do nothing. Runs until it is ended.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("frmMain"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Baseline"), &window));
    QTimer fast;
    QTimer slow;
    QObject::connect(&fast, &QTimer::timeout, &window, [] {});
    QObject::connect(&slow, &QTimer::timeout, &window, [] {});
    fast.start(500);
    slow.start(2000);
    window.show();
    return app.exec();
}
