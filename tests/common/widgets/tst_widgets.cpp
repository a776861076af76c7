// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"
#include "Dialogs.h"
#include "ElidingLabel.h"
#include "ModalPrompts.h"
#include "Twips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

// The helpers both programs' windows share, as each program uses them.
class tst_Widgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // This runs after every test function, so a test mode, a queued answer or recorded box texts
    // never carry over into the next case.
    void cleanup() {
        Dialogs::setTestMode(false);
        Dialogs::resetTestState();
        ModalPrompts::resetForTest();
    }

    // linktally's tests affirm what they did not answer, tallyscope's dismiss
    // it; a program that is ending dismisses whatever the test mode.
    void unansweredQuestions_data() {
        QTest::addColumn<Dialogs::Unqueued>("unqueued");
        QTest::addColumn<QMessageBox::StandardButtons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        using B = QMessageBox;
        // Affirm picks Yes or Ok. Dismiss picks Cancel when it is offered and No otherwise.
        QTest::newRow("affirm yes/no") << Dialogs::Unqueued::Affirm << (B::Yes | B::No) << B::Yes;
        QTest::newRow("affirm ok/cancel")
            << Dialogs::Unqueued::Affirm << (B::Ok | B::Cancel) << B::Ok;
        QTest::newRow("dismiss yes/no") << Dialogs::Unqueued::Dismiss << (B::Yes | B::No) << B::No;
        QTest::newRow("dismiss yes/no/cancel")
            << Dialogs::Unqueued::Dismiss << (B::Yes | B::No | B::Cancel) << B::Cancel;
        QTest::newRow("dismiss ok/cancel")
            << Dialogs::Unqueued::Dismiss << (B::Ok | B::Cancel) << B::Cancel;
    }
    void unansweredQuestions() {
        QFETCH(Dialogs::Unqueued, unqueued);
        QFETCH(QMessageBox::StandardButtons, buttons);
        QFETCH(QMessageBox::StandardButton, answer);
        // In test mode no box opens; the second argument decides what a question with no queued
        // answer returns.
        Dialogs::setTestMode(true, unqueued);
        QCOMPARE(Dialogs::question(nullptr, QStringLiteral("Sure?"), QString(), buttons), answer);

        // A queued answer is returned in place of what the test mode would give.
        Dialogs::queueAnswer(QMessageBox::No);
        QCOMPARE(Dialogs::question(nullptr, QStringLiteral("Queued?"), QString(), buttons),
                 QMessageBox::No);
        // The texts come back in the order they were asked, and taking them empties the record, as
        // the second call shows.
        QCOMPARE(Dialogs::takeShownTexts(), (QStringList{"Sure?", "Queued?"}));
        QCOMPARE(Dialogs::takeShownTexts(), QStringList());
    }

    // A shortened value shows whole where the pointer rests, above the
    // label's own tooltip.
    void elidingLabelToolTip_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("ownTip");
        // The rows use a width of 40 to shorten the text and 400 to fit it; the elided check in
        // the test treats widths below 100 as shortened.
        QTest::addColumn<QString>("shown"); // empty: no tooltip
        const QString value = QStringLiteral("CHF 1000000000.00");
        QTest::newRow("fits, no tip of its own") << 400 << QString() << QString();
        QTest::newRow("fits, a tip of its own") << 400 << "About $9"
                                                << "About $9";
        QTest::newRow("shortened") << 40 << QString() << value;
        // The whole value comes first, then a newline, then the label's own tip.
        QTest::newRow("shortened, a tip of its own") << 40 << "About $9" << value + "\nAbout $9";
    }
    void elidingLabelToolTip() {
        QFETCH(int, width);
        QFETCH(QString, ownTip);
        QFETCH(QString, shown);
        QWidget window;
        auto* label = new ElidingLabel(&window);
        label->setText(QStringLiteral("CHF 1000000000.00"));
        label->setToolTip(ownTip);
        label->setGeometry(0, 0, width, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->property("elided").toBool(), width < 100);
        // A tooltip left from an earlier row is hidden first, so isVisible reflects only this
        // event.
        QToolTip::hideText();
        // This is the ToolTip help event Qt sends when the pointer rests, here at local point (5,
        // 5) with its matching global position.
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &rest);
        // A hidden tooltip counts as the empty string, which matches the rows that expect no
        // tooltip.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), shown);
        QToolTip::hideText();
    }

    void inputBoxes() {
        Dialogs::setTestMode(true, Dialogs::Unqueued::Affirm);
        // Affirm returns the default text as typed; Dismiss returns nullopt, as for a cancelled
        // box.
        QCOMPARE(Dialogs::inputText(nullptr, QStringLiteral("Name?"), QString(), "typed"),
                 std::optional<QString>("typed"));
        Dialogs::setTestMode(true, Dialogs::Unqueued::Dismiss);
        QCOMPARE(Dialogs::inputText(nullptr, QStringLiteral("Name?"), QString(), "typed"),
                 std::nullopt);
        // A queued input is returned even when the box offers no default and the mode is Dismiss.
        Dialogs::queueInput(QStringLiteral("queued"));
        QCOMPARE(Dialogs::inputText(nullptr, QStringLiteral("Name?")),
                 std::optional<QString>("queued"));
    }

    // Not in test mode: a real box, answered with the keyboard.
    void realQuestionAnsweredByKey() {
        // question blocks in the modal box's own loop, so this zero-delay timer fires inside that
        // loop, finds the box, checks its title and presses Escape.
        QTimer::singleShot(0, this, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Program"));
            // With Cancel among the buttons, Escape answers Cancel.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The title is set before the question so that the box takes it.
        Dialogs::setProgramTitle(QStringLiteral("Program"));
        QCOMPARE(Dialogs::question(nullptr, QStringLiteral("Sure?"), QString(),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
                 QMessageBox::Cancel);
    }

    // A box asked for by a window opens over the dialog of that window the
    // person is working in (New Profile's messages over the options dialog,
    // not beside the main window behind it).
    void boxOpensOverTheDialogInUse() {
        // The main window spans x 0 to 400 and the options dialog x 450 to 770, so the box's
        // centre shows which of the two it opened over.
        QWidget main;
        main.setGeometry(0, 0, 400, 400);
        main.show();
        QDialog options(&main);
        options.setGeometry(450, 50, 320, 300);
        options.show();
        // The box chooses the dialog that is active, so the test waits until the options dialog is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&options));
        QWidget* over = nullptr;
        QPoint centre;
        // The lambda captures the locals by reference and runs inside the message box's modal
        // loop, before message returns.
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box && QTest::qWaitForWindowExposed(box));
            over = box->parentWidget();
            centre = box->frameGeometry().center();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The box is asked for by the main window, yet its parent must be the options dialog.
        Dialogs::message(&main, QStringLiteral("That profile is in use."));
        QCOMPARE(over, &options);
        QVERIFY(options.frameGeometry().contains(centre));
    }

    // Stored placements are whole twips; a multiple of a pixel's twips reads
    // back exactly.
    void twipsRoundTrip_data() {
        QTest::addColumn<int>("twips");
        QTest::newRow("zero") << 0;
        // kPerInch twips make one inch, so this row converts to one inch of pixels at the screen's
        // logical DPI.
        QTest::newRow("one inch") << Twips::kPerInch;
        QTest::newRow("window width") << 5400;
        QTest::newRow("negative (left of the screen)") << -1440;
    }
    void twipsRoundTrip() {
        QFETCH(int, twips);
        const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
        // toPixels rounds twips * dpi / kPerInch to a whole pixel.
        QCOMPARE(Twips::toPixels(twips), qRound(twips * dpi / Twips::kPerInch));
        // For these values, converting to pixels and back gives the stored twips exactly.
        QCOMPARE(Twips::fromPixels(Twips::toPixels(twips)), twips);
        QCOMPARE(Twips::perPixel(), Twips::kPerInch / dpi);
    }

    void aboutBoxShowsWhatItIsGiven() {
        // The fields are given in the order window title, title, description, version and icon.
        const AboutBox::Contents contents{"About It", "It", "Does things.", "1.2", QIcon()};
        AboutBox plain(contents);
        QCOMPARE(plain.objectName(), QStringLiteral("frmAbout"));
        QCOMPARE(plain.windowTitle(), QStringLiteral("About It"));
        QCOMPARE(plain.findChild<QLabel*>("lblTitle")->text(), QStringLiteral("It"));
        QCOMPARE(plain.findChild<QLabel*>("lblDescription")->text(),
                 QStringLiteral("Does things."));
        QCOMPARE(plain.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version: 1.2"));
        // With a null icon, no picIcon label is created.
        QVERIFY(!plain.findChild<QLabel*>("picIcon"));

        QPixmap square(16, 16);
        square.fill(Qt::red);
        AboutBox withIcon({"About It", "It", "Does things.", "1.2", QIcon(square)});
        QVERIFY(withIcon.findChild<QLabel*>("picIcon"));
        withIcon.show();
        // Clicking OK hides the box.
        QTest::mouseClick(withIcon.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        QVERIFY(!withIcon.isVisible());
    }
};

QTEST_MAIN(tst_Widgets)
#include "tst_widgets.moc"
