// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the viewer keeps in the registry store: it reads linktally's profile
// list and the first profile's currency symbol, and keeps its own window
// and filter values under names beginning "tallyscope\" directly in the
// program key (the backslash is part of the value name). Reads never fail;
// a failed write is remembered so the window can tell the user once.
class ViewerSettings {
public:
    // The viewer's own values, each stored as "tallyscope\<name>".
    static constexpr char kConnectionFilter[] = "Connection";
    static constexpr char kProfileFilter[] = "Profile";
    static constexpr char kCostFilter[] = "Cost";
    static constexpr char kShowFailed[] = "ShowFails";
    static constexpr char kShowSuccessful[] = "ShowSuccessfuls";
    // The window's placement, in twips.
    static constexpr char kWindowTop[] = "WindY";
    static constexpr char kWindowHeight[] = "WindHeight";
    static constexpr char kWindowLeft[] = "WindX";
    static constexpr char kWindowWidth[] = "WindWidth";

    static QString programKey();

    static QStringList profileNames();
    // The profile's own Country/Double value (no inheritance); "$" when missing.
    static QString currencySymbol(const QString& profile);
    // The currency symbol of the first profile of the list.
    static QString firstProfileCurrencySymbol();
    // Seconds of ISP free time the profile has each month; nothing when its
    // time is unlimited or the allowance is not a positive number.
    static std::optional<double> freeTimePerMonth(const QString& profile);

    // The value "tallyscope\<name>"; nothing when it is missing or empty.
    static std::optional<QString> value(const QString& name);
    // A stored window placement value (twips); nothing when missing or not
    // a number.
    static std::optional<int> twips(const QString& name);

    // Writes "tallyscope\<name>"; a failure is kept in writeFailure().
    void setValue(const QString& name, const QString& text);
    // The description of the first failed write; empty when all succeeded.
    QString writeFailure() const { return m_writeFailure; }

private:
    QString m_writeFailure;
};
