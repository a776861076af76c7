// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"
#include "GuiTestSupport.h"
#include "ModalPrompts.h"
#include "StoredSettings.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// A window that ignores being dismissed, as a window stuck in a state of
// its own would.
class StubbornDialog : public QDialog {
public:
    void reject() override {}
};

} // namespace

// The end of the program (a termination signal, the end of the desktop
// session) with prompts open: they close as dismissed, the program closes
// once they have returned, and nothing more is asked.
class tst_ModalPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void endDismissesNestedPromptsThenClosesOnce();
    void promptsAfterTheEndAnswerAtOnceAsDismissed();
    void aWindowThatStaysOpenDoesNotKeepTheProgram();
    void commentTypedBeforeTheEndIsLogged();
};

void tst_ModalPrompts::init() {
    ModalPrompts::resetForTest();
    Dialogs::setTestMode(false); // the real windows
    Dialogs::resetTestState();
}

void tst_ModalPrompts::cleanup() {
    // A window left open by a failed test must not block the next one.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    ModalPrompts::resetForTest();
}

void tst_ModalPrompts::endDismissesNestedPromptsThenClosesOnce() {
    QDialog outer;
    QDialog inner;
    QStringList happened;
    int closes = 0;
    whenModalOpens([&](QWidget*) {
        whenModalOpens([&](QWidget* open) {
            QCOMPARE(open, &inner);
            ModalPrompts::endAll([&] {
                happened << QStringLiteral("closed");
                ++closes;
            });
            ModalPrompts::endAll([&] { ++closes; }); // a second signal
        });
        happened << QStringLiteral("inner %1").arg(ModalPrompts::exec(inner));
    });
    happened << QStringLiteral("outer %1").arg(ModalPrompts::exec(outer));
    QCOMPARE(happened, (QStringList{"inner 0", "outer 0"}));
    QVERIFY(ModalPrompts::ending());
    QTRY_COMPARE(closes, 1);
    QCOMPARE(happened.last(), QStringLiteral("closed"));
    QTest::qWait(ModalPrompts::kGraceMs + 200);
    QCOMPARE(closes, 1);
}

void tst_ModalPrompts::promptsAfterTheEndAnswerAtOnceAsDismissed() {
    int closes = 0;
    ModalPrompts::endAll([&] { ++closes; });
    QCOMPARE(closes, 1); // nothing was open

    QDialog dialog;
    QCOMPARE(ModalPrompts::exec(dialog), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Dialogs::question(nullptr, QStringLiteral("Change the rate?")), QMessageBox::No);
    QCOMPARE(Dialogs::question(nullptr, QStringLiteral("Reset?"), QString(),
                               QMessageBox::Ok | QMessageBox::Cancel),
             QMessageBox::Cancel);
    QCOMPARE(Dialogs::inputText(nullptr, QStringLiteral("Comments?"), QString(),
                                QStringLiteral("default")),
             std::nullopt);
    Dialogs::message(nullptr, QStringLiteral("Unable to open log file"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(closes, 1);
}

void tst_ModalPrompts::aWindowThatStaysOpenDoesNotKeepTheProgram() {
    StubbornDialog stubborn;
    bool closedWhileOpen = false;
    whenModalOpens([&](QWidget*) {
        ModalPrompts::endAll([&] {
            closedWhileOpen = stubborn.isVisible();
            stubborn.done(QDialog::Rejected); // as the program's exit ends every event loop
        });
    });
    ModalPrompts::exec(stubborn);
    QVERIFY(closedWhileOpen);
}

// The line drops, the comment box asks, the user has typed part of a
// comment when the end comes: the record is logged with that text and the
// totals are saved.
void tst_ModalPrompts::commentTypedBeforeTheEndIsLogged() {
    MainWindowFixture f;
    Dialogs::setTestMode(false);
    StoredSettings::write("Default", "Log", "Comments", "-1");
    StoredSettings::write("Default", "ISP Charges", "FreeTimeLeft", "1000");
    StoredSettings::write("Default", "ISP Charges", "LastReset",
                          "12"); // this month's reset is done
    MainWindow* window = f.load();
    f.line.connected(QStringLiteral("myisp"));
    tick(window, "Timer1");
    f.clock.advance(600);
    f.line.idle();
    bool asked = false;
    whenModalOpens([&](QWidget* box) {
        asked = true;
        QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("late bill"));
        ModalPrompts::endAll([&] { window->unloadFor(MainWindow::UnloadMode::SessionEnd); });
    });
    tick(window, "Timer1");
    QVERIFY(asked);
    QTRY_VERIFY(window->isUnloaded());

    QFile log(f.folder.file(QStringLiteral("log.dat")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray records = log.readAll();
    QCOMPARE(records.count("\"LINKTALLY\""), 1);
    QVERIFY(records.endsWith("\"late bill\"\r\n"));
    QCOMPARE(StoredSettings::read("Default", "CumulativeTotal", "Time"), QStringLiteral("600"));
}

QTEST_MAIN(tst_ModalPrompts)
#include "tst_modalprompts.moc"
