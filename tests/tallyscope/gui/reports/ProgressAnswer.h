// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BackgroundWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <functional>

// Meets the progress dialog of long work as a person does. The work waits
// at its first report until the dialog has shown, so the dialog is met
// while the work surely runs, however fast the machine; then the person
// does what the test says (whileShown), clicks Cancel or not, and the work
// goes on, unless the test stopped it: offeredCancel and stillShown say
// what the person saw.
class ProgressAnswer {
public:
    enum class Then { LetRun, Cancel };

    explicit ProgressAnswer(Then then, std::function<void(QProgressDialog&)> whileShown = {}) {
        BackgroundWork::setReportHookForTests([this] {
            m_go.acquire();
            m_go.release();
        });
        m_waited.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this, then, whileShown] {
            QProgressDialog* dialog = shownDialog();
            if (!dialog && m_waited.elapsed() < kGiveUpMs)
                return;
            m_poll.stop();
            if (dialog) {
                m_label = dialog->labelText();
                auto* cancel = dialog->findChild<QPushButton*>();
                m_offeredCancel = cancel != nullptr;
                if (whileShown)
                    whileShown(*dialog);
                m_stillShown = dialog->isVisible();
                if (then == Then::Cancel && cancel)
                    QTest::mouseClick(cancel, Qt::LeftButton);
            }
            m_go.release();
        });
        m_poll.start(20);
    }
    ~ProgressAnswer() {
        m_go.release();
        BackgroundWork::setReportHookForTests({});
    }
    ProgressAnswer(const ProgressAnswer&) = delete;
    ProgressAnswer& operator=(const ProgressAnswer&) = delete;

    // The dialog's text; empty when it never showed.
    QString label() const { return m_label; }
    bool offeredCancel() const { return m_offeredCancel; }
    // Whether the dialog still showed after whileShown.
    bool stillShown() const { return m_stillShown; }

private:
    static constexpr qint64 kGiveUpMs = 20'000;

    static QProgressDialog* shownDialog() {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget);
                dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    QSemaphore m_go;
    QTimer m_poll;
    QElapsedTimer m_waited;
    QString m_label;
    bool m_offeredCancel = false;
    bool m_stillShown = false;
};
