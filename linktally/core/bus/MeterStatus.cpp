// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterStatus.h"

#include "AutoSelectRate.h"
#include "DayNumber.h"
#include "DisplayFormats.h"
#include "MeterBus.h"
#include "ProfileChoice.h"
#include "ProfileList.h"
#include "ProfileSettingsLoader.h"
#include "RegistryError.h"
#include "RegistryStore.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace MeterStatus {

namespace {

// How long a copy that owns the name may take to answer GetAll before it counts as not answering.
constexpr int kAnswerWaitMs = 5000;
constexpr int kDone = 0;
// Exit statuses: an unreadable store and a copy that does not answer share 1, a profile that can't
// be chosen gives 2, success 0.
constexpr int kStoreUnreadable = 1;
constexpr int kNoAnswer = 1;
constexpr int kNoProfile = 2;

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

bool nameOwned(const QDBusConnection& bus) {
    // Without a connection or its bus interface there is no owner to find; a failed ownership
    // query also counts as none, which print takes as not running.
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(latin(MeterBus::kService));
    return owned.isValid() && owned.value();
}

// The profile a start would use; 0 when it would ask.
int chosenProfile(const QStringList& words, const ProfileList& profiles) {
    // With a single profile the words are not looked at: index 1 is that profile whatever they
    // name. Indices count from 1.
    if (profiles.count() == 1)
        return 1;
    return profileNamedOnCommandLine(words, profiles.names);
}

ProfileList readProfiles(Settings& settings) {
    // An unreadable profile list falls back to the single profile Default, which chosenProfile
    // then picks without any word.
    try {
        return ProfileList::read(settings);
    } catch (const RegistryError&) {
        // Nothing may be written here; a start goes on with this one too.
        return ProfileList{{QStringLiteral("Default")}};
    }
}

// Seconds and money as one nested object, used for both the session and the cumulative totals of
// the JSON.
QJsonObject amounts(double seconds, double money) {
    return {{QStringLiteral("seconds"), seconds}, {QStringLiteral("money"), money}};
}

} // namespace

std::optional<MeterFigures> askRunningCopy(const QDBusConnection& bus, QString* why) {
    // No owner means no running copy: nothing comes back and why stays empty, which print reads as
    // not running.
    if (!nameOwned(bus))
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        latin(MeterBus::kService), latin(MeterBus::kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << latin(MeterBus::kInterface);
    // Blocks up to kAnswerWaitMs; a timeout and an error reply both arrive as an invalid reply.
    const QDBusReply<QVariantMap> reply = bus.call(call, QDBus::Block, kAnswerWaitMs);
    if (!reply.isValid()) {
        if (why)
            *why = reply.error().message();
        return std::nullopt;
    }
    // Properties of a wrong type keep their defaults instead of failing the whole answer.
    return MeterFigures::fromProperties(reply.value());
}

Stored readStored(const QStringList& words) {
    // Every write of the settings routines is refused from here on: a
    // status query must leave the store as it found it.
    qputenv("LINKTALLY_REGISTRY_READONLY", "1");
    Stored result;
    const RegistryStore& store = RegistryStore::current();
    // A store with a health error is read no further; print then exits with kStoreUnreadable.
    if (!store.healthError().isEmpty()) {
        result.error = store.healthError();
        result.storeUnreadable = true;
        return result;
    }
    Settings settings;
    const ProfileList profiles = readProfiles(settings);
    const int index = chosenProfile(words, profiles);
    // With profiles Home, Work and Travel and no word naming one, index is 0 and the error lists
    // all three.
    if (index == 0) {
        result.error =
            QCoreApplication::translate("MeterStatus",
                                        "there are %1 profiles and no word names one of them: %2")
                .arg(QString::number(profiles.count()), profiles.names.join(QStringLiteral(", ")));
        return result;
    }
    // The index from 1 picks the name, and that profile is made current in settings before the
    // loader reads from them.
    const QString name = profiles.names.at(index - 1);
    settings.setCurrentProfile(name);
    // The current date gives the loader its day number, and the current time picks the rate.
    const QDateTime now = QDateTime::currentDateTime();
    ProfileSettings profile;
    // Load errors here are the refused write-backs of missing values; the
    // defaults they leave are what a start would show.
    ProfileSettingsLoader(settings, DayNumber::fromDate(now.date())).load(profile);

    // Nothing runs, so timing stays false, the connection empty and the session at zero seconds
    // and zero money.
    MeterFigures f;
    f.profile = name;
    f.cumulativeSeconds = profile.cumulativeTime;
    f.cumulativeMoney = profile.cumulativeMoney;
    f.currency = profile.currencySymbol;
    // The rate autoSelectRate picks for this moment among the profile's charge rates, given by its
    // name.
    f.rate = profile.rate(autoSelectRate(profile.chargeRates, now)).name;
    f.freeTimeUnlimited = profile.unlimitedTime;
    f.freeTimeLeft = profile.unlimitedTime ? 0 : profile.freeTimeLeft;
    result.figures = f;
    return result;
}

QString text(const MeterFigures& f, bool running) {
    using DisplayFormats::formatDuration;
    const auto money = [&](double amount) {
        return DisplayFormats::formatMoney(amount, 1, f.currency);
    };
    QString out =
        running
            ? QCoreApplication::translate("MeterStatus", "Linktally is running with profile %1.\n")
                  .arg(f.profile)
            : QCoreApplication::translate("MeterStatus",
                                          "Linktally is not running; stored totals of profile "
                                          "%1.\n")
                  .arg(f.profile);
    // Only a running copy gets a timing line, showing yes when it times a connection with no name;
    // stored figures skip it but still print the session line at zero.
    if (running)
        out += f.timing ? QCoreApplication::translate("MeterStatus", "Timing:           %1\n")
                              .arg(f.connection.isEmpty()
                                       ? QCoreApplication::translate("MeterStatus", "yes")
                                       : f.connection)
                        : QCoreApplication::translate("MeterStatus", "Timing:           no\n");
    out += QCoreApplication::translate("MeterStatus", "This session:     %1  %2\n")
               .arg(formatDuration(f.sessionSeconds), money(f.sessionMoney));
    out += QCoreApplication::translate("MeterStatus", "Cumulative total: %1  %2\n")
               .arg(formatDuration(f.cumulativeSeconds), money(f.cumulativeMoney));
    out += QCoreApplication::translate("MeterStatus", "Rate:             %1\n").arg(f.rate);
    out += QCoreApplication::translate("MeterStatus", "Free time left:   %1\n")
               .arg(f.freeTimeUnlimited ? QCoreApplication::translate("MeterStatus", "Unlimited")
                                        : formatDuration(f.freeTimeLeft));
    return out;
}

QByteArray json(const MeterFigures& f, bool running) {
    const QJsonObject object{
        {QStringLiteral("running"), running},
        {QStringLiteral("profile"), f.profile},
        {QStringLiteral("timing"), f.timing},
        {QStringLiteral("connection"), f.connection},
        {QStringLiteral("session"), amounts(f.sessionSeconds, f.sessionMoney)},
        {QStringLiteral("cumulative"), amounts(f.cumulativeSeconds, f.cumulativeMoney)},
        {QStringLiteral("currency"), f.currency},
        {QStringLiteral("rate"), f.rate},
        {QStringLiteral("freeTimeUnlimited"), f.freeTimeUnlimited},
        {QStringLiteral("freeTimeLeft"), f.freeTimeLeft}};
    // Compact output and a line end, so each query is one line for a script to read.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

int print(const QStringList& words, bool asJson, std::FILE* out, std::FILE* err) {
    QString why;
    // The bus is asked first; the stored figures are read only when no copy owns the name.
    std::optional<MeterFigures> figures = askRunningCopy(QDBusConnection::sessionBus(), &why);
    const bool running = figures.has_value();
    // A copy runs but can't tell its figures: the stored ones would be
    // passed off as the whole truth.
    if (!why.isEmpty()) {
        // A non-empty why means the owner failed to answer; the command stops with status 1 even
        // when the store could be read.
        std::fprintf(
            err, "linktally: %s\n",
            qUtf8Printable(QCoreApplication::translate(
                               "MeterStatus", "a copy runs in this session but did not answer: %1")
                               .arg(why)));
        return kNoAnswer;
    }
    if (!running) {
        const Stored stored = readStored(words);
        if (!stored.figures) {
            std::fprintf(err, "linktally: %s\n", qUtf8Printable(stored.error));
            // The reason in stored.error goes to err; an unreadable store gives 1, a profile that
            // can't be chosen 2.
            return stored.storeUnreadable ? kStoreUnreadable : kNoProfile;
        }
        figures = stored.figures;
    }
    if (asJson)
        std::fputs(json(*figures, running).constData(), out);
    else
        std::fputs(qUtf8Printable(text(*figures, running)), out);
    // Flushed here so the figures are out before the exit status goes back to main.
    std::fflush(out);
    return kDone;
}

} // namespace MeterStatus
