// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsSchema.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class Settings;
class ShownNumbers;
struct OptionsControls;
struct ProfileSettings;

// What the options dialog's OK does with its controls: copies them into the
// in-memory settings of the profile in use and writes every one into the
// profile's key, in the dialog's order. Every write is attempted even when
// an earlier one failed; each failure is kept so that the user can be told
// once. A text that isn't a number for a direct conversion (alarm hours
// and minutes, disconnect seconds) leaves the setting as it was.
class OptionsSaver {
    Q_DECLARE_TR_FUNCTIONS(OptionsSaver)

public:
    // openingSymbol: the currency symbol the money boxes were shown with.
    OptionsSaver(const OptionsControls& controls, const ShownNumbers& shown,
                 ProfileSettings& profile, Settings& store, const QString& openingSymbol);

    void checkBoxes(); // Misc and Charges flags
    void startWithDesktop(const QString& programPath);
    void charges();     // minimum and failed-dial charges, rates in memory
    void chargeRates(); // Name1.. and Amount1..
    void alarm();
    void log();
    void display(); // currency symbol and TaskBar
    void ispCharges();
    void detectionMode();

    // Runs a step that may raise RegistryError or an autostart error, and
    // keeps the failure.
    void attempt(const std::function<void()>& step);

    const QStringList& failures() const { return m_failures; }

private:
    // The value in the setting's stored form.
    template <typename Value>
    void write(const SettingsSchema::Setting& setting, const Value& value);
    template <typename Value>
    void writeRate(const SettingsSchema::Setting& field, int rateIndex, const Value& value);
    // The box into the flag.
    void flag(bool& target, const QCheckBox* box, const SettingsSchema::Setting& setting);
    double money(const QLineEdit* box) const;
    std::optional<double> alarmTime() const;

    const OptionsControls& m_c;
    const ShownNumbers& m_shown;
    ProfileSettings& m_profile;
    Settings& m_store;
    QString m_openingSymbol;
    QStringList m_failures;
};
