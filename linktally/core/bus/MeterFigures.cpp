// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterFigures.h"

#include "Meter.h"

#include <QMetaType>

namespace {

// Copies a property only when its type is exactly the field's: a missing name gives an invalid
// QVariant, and an int 5 for a double field is skipped too, so both keep the default.
template <typename Value>
void take(const QVariantMap& properties, const char* name, Value& target) {
    const QVariant v = properties.value(QString::fromLatin1(name));
    if (v.metaType() == QMetaType::fromType<Value>())
        target = v.value<Value>();
}

} // namespace

MeterFigures MeterFigures::of(const Meter& meter, const ProfileSettings& settings,
                              const QString& profile) {
    // Every time and money figure below is read from this one calculator c.
    const ChargeCalculator c = meter.charges();
    MeterFigures f;
    f.profile = profile;
    f.timing = meter.state().timing;
    // The connection's name is kept only while timing, so a stopped meter reports an empty
    // connection.
    f.connection = f.timing ? meter.state().connectionName : QString();
    f.sessionSeconds = c.sessionTime();
    f.sessionMoney = c.sessionMoney();
    f.cumulativeSeconds = c.cumulativeTimeNow();
    f.cumulativeMoney = c.cumulativeMoneyNow();
    f.currency = settings.currencySymbol;
    f.rate = meter.display().rateInUse;
    f.freeTimeUnlimited = settings.unlimitedTime;
    // Zero when unlimited, so the figure never carries a leftover count.
    f.freeTimeLeft = settings.unlimitedTime ? 0 : c.freeTimeLeftNow();
    return f;
}

QVariantMap MeterFigures::toProperties() const {
    // These keys must match the bus object's Q_PROPERTY names: announceChanges sends them in
    // PropertiesChanged, and fromProperties reads a GetAll reply by them.
    return {{QStringLiteral("Profile"), profile},
            {QStringLiteral("Timing"), timing},
            {QStringLiteral("Connection"), connection},
            {QStringLiteral("SessionSeconds"), sessionSeconds},
            {QStringLiteral("SessionMoney"), sessionMoney},
            {QStringLiteral("CumulativeSeconds"), cumulativeSeconds},
            {QStringLiteral("CumulativeMoney"), cumulativeMoney},
            {QStringLiteral("Currency"), currency},
            {QStringLiteral("Rate"), rate},
            {QStringLiteral("FreeTimeUnlimited"), freeTimeUnlimited},
            {QStringLiteral("FreeTimeLeft"), freeTimeLeft}};
}

MeterFigures MeterFigures::fromProperties(const QVariantMap& properties) {
    // Starts from the defaults, so a reply lacking FreeTimeUnlimited reads as unlimited and one
    // lacking a number reads as zero.
    MeterFigures f;
    take(properties, "Profile", f.profile);
    take(properties, "Timing", f.timing);
    take(properties, "Connection", f.connection);
    take(properties, "SessionSeconds", f.sessionSeconds);
    take(properties, "SessionMoney", f.sessionMoney);
    take(properties, "CumulativeSeconds", f.cumulativeSeconds);
    take(properties, "CumulativeMoney", f.cumulativeMoney);
    take(properties, "Currency", f.currency);
    take(properties, "Rate", f.rate);
    take(properties, "FreeTimeUnlimited", f.freeTimeUnlimited);
    take(properties, "FreeTimeLeft", f.freeTimeLeft);
    return f;
}
