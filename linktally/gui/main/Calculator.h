// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct ProfileSettings;

// What a call of a given length would cost at one of the profile's charge
// rates, optionally with the ISP's hourly charge: a plain per-minute price
// (no minimum charge, no free time), recomputed every 100 ms while the user
// types. Changes nothing of the meter.
class Calculator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;

    // rateIndex (1 to 5) is the rate shown first: the one in use.
    Calculator(const ProfileSettings& settings, int rateIndex, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recalculate();

    const ProfileSettings& m_settings;
    QLineEdit* m_hours;
    QLineEdit* m_minutes;
    QComboBox* m_rate;
    QCheckBox* m_includeIsp;
    QLabel* m_cost;
    QPushButton* m_ok;
    QTimer* m_timer;
};
