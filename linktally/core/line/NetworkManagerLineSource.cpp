// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkManagerLineSource.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kActiveConnections = QStringLiteral("ActiveConnections");

// Active connections of these Type values are dial-up; every other type is ignored.
const QStringList kDialUpTypes = {QStringLiteral("gsm"), QStringLiteral("cdma"),
                                  QStringLiteral("pppoe"), QStringLiteral("bluetooth")};

// A hang-up is a person's request: it may wait longer than a tick's look.
constexpr int kHangUpTimeoutMs = 2000;

// NMActiveConnectionState
constexpr uint kActivating = 1;
// Only states 1 (activating) and 2 (activated) are listed; activated also sets connected.
constexpr uint kActivated = 2;

// The first argument of a reply, unwrapped from a D-Bus variant if need be.
QVariant firstArgument(const QDBusMessage& reply) {
    // A Properties.Get reply carries its value wrapped in a D-Bus variant, while GetAll's a{sv}
    // arrives unwrapped. This handles both cases.
    const QVariant argument = reply.arguments().value(0);
    if (argument.metaType() == QMetaType::fromType<QDBusVariant>())
        return qvariant_cast<QDBusVariant>(argument).variant();
    return argument;
}

// Demarshals `value` only when it carries exactly the expected D-Bus type.
template <typename T> bool demarshal(const QVariant& value, const char* signature, T& into) {
    // The signature check keeps a reply of an unexpected shape from being streamed into the wrong
    // type; such a value counts as failed.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return false;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentSignature() != QLatin1StringView(signature))
        return false;
    argument >> into;
    return true;
}

// These two errors mean no process owns NetworkManager's name. They read as "no NetworkManager"
// rather than as a failed read.
bool isNotOnTheBus(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage &&
           (reply.errorName() == QLatin1StringView("org.freedesktop.DBus.Error.ServiceUnknown") ||
            reply.errorName() == QLatin1StringView("org.freedesktop.DBus.Error.NameHasNoOwner"));
}

LineSnapshot unreadable() {
    LineSnapshot s;
    s.readFailed = true;
    return s;
}

// Whether the name has an owner; nothing when the bus could not be asked.
std::optional<bool> nameHasOwner(const QDBusConnection& bus, int timeoutMs) {
    // A reply of any other type, a timeout for example, leaves the answer unknown rather than
    // false.
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                                       QStringLiteral("NameHasOwner"));
    call << kService;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0).toBool();
}

// Whether a PropertiesChanged signal (interface, changed, invalidated) names
// the property.
bool namesProperty(const QDBusMessage& signal, const QString& property) {
    // Argument 1 holds the changed properties with their values, and argument 2 the invalidated
    // names; either one counts.
    QVariantMap changed;
    demarshal(signal.arguments().value(1), "a{sv}", changed);
    return changed.contains(property) ||
           signal.arguments().value(2).toStringList().contains(property);
}

} // namespace

NetworkManagerLineSource::NetworkManagerLineSource(const QDBusConnection& bus, int timeoutMs)
    : m_bus(bus)
    , m_timeoutMs(timeoutMs) {
    followTheBus();
}

// Subscribed before the first read, so that no change after it is missed.
void NetworkManagerLineSource::followTheBus() {
    if (!m_bus.isConnected())
        return;
    // Subscribed only to ActiveConnections changes on the manager object, and filtered by
    // namesProperty.
    m_bus.connect(kService, kManagerPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"),
                  {kManagerInterface}, QStringLiteral("sa{sv}as"), this,
                  SLOT(onManagerPropertiesChanged(QDBusMessage)));
    // The empty path matches every object, so property changes of any active connection arrive and
    // are filtered against m_dialUpPaths.
    m_bus.connect(kService, QString(), kPropertiesInterface, QStringLiteral("PropertiesChanged"),
                  {kActiveInterface}, QStringLiteral("sa{sv}as"), this,
                  SLOT(onActiveConnectionPropertiesChanged(QDBusMessage)));
    // Argument 0 is matched against NetworkManager's name, so only its own owner changes arrive.
    m_bus.connect(kBusService, kBusPath, kBusService, QStringLiteral("NameOwnerChanged"),
                  {kService}, QStringLiteral("sss"), this, SLOT(onOwnerChanged(QDBusMessage)));
}

void NetworkManagerLineSource::onManagerPropertiesChanged(const QDBusMessage& signal) {
    if (namesProperty(signal, kActiveConnections))
        m_kept.reset();
}

void NetworkManagerLineSource::onActiveConnectionPropertiesChanged(const QDBusMessage& signal) {
    // Only a dial-up active connection seen at the last read drops the kept list. Other connection
    // types changing state cost no reread.
    if (m_dialUpPaths.contains(signal.path()))
        m_kept.reset();
}

void NetworkManagerLineSource::onOwnerChanged(const QDBusMessage& signal) {
    // Argument 2 is the new owner; empty means the name was released. Either way the kept list no
    // longer holds.
    m_onTheBus = !signal.arguments().value(2).toString().isEmpty();
    m_kept.reset();
}

// The bus's signals reach this object as posted events; a look at the line
// takes those that have come before it answers, wherever the event loop is.
void NetworkManagerLineSource::takeSignalsWaiting() {
    // The slots above are delivered as queued meta-calls. Sending them now lets a reset of m_kept
    // take effect before the cached list is answered.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool NetworkManagerLineSource::isOnTheBus() {
    takeSignalsWaiting();
    // Asks the bus only while the answer is unknown. A failed ask leaves it unknown, so the next
    // call asks again.
    if (!m_onTheBus)
        m_onTheBus = nameHasOwner(m_bus, m_timeoutMs);
    return m_onTheBus.value_or(false);
}

LineSnapshot NetworkManagerLineSource::snapshot() {
    takeSignalsWaiting();
    // The kept list is used only while the bus is still connected. A lost bus falls through to
    // readLine, whose calls then fail.
    if (m_kept && m_bus.isConnected())
        return *m_kept;
    const LineSnapshot s = readLine();
    // A failed read is never kept, so the next look reads the bus again.
    if (!s.readFailed)
        m_kept = s;
    return s;
}

LineSnapshot NetworkManagerLineSource::readLine() {
    // One deadline covers the list and every per-connection call. With 250 ms, if the Get takes
    // 100 ms, all later GetAll calls share the roughly 150 ms left.
    const QDeadlineTimer deadline(m_timeoutMs);
    LineSnapshot s;
    QStringList paths;
    // Rebuilt on each read, so the per-connection filter follows the connections as they are now.
    m_dialUpPaths.clear();
    switch (readActiveConnectionPaths(paths, deadline)) {
    case ListRead::Failed:
        return unreadable();
    case ListRead::NoNetworkManager:
        // With no NetworkManager, the snapshot is whole: list readable, no connections, not
        // connected.
        m_onTheBus = false;
        break;
    case ListRead::Read:
        m_onTheBus = true;
        for (const QString& path : paths)
            addIfDialUp(path, deadline, s);
        // Once time runs out, callWithin answers every remaining path with an empty message, which
        // addIfDialUp skips without a trace. The expired deadline marks the snapshot as failed
        // instead.
        if (deadline.hasExpired())
            return unreadable(); // part of the list is missing
    }
    s.listReadable = true;
    return s;
}

NetworkManagerLineSource::ListRead
NetworkManagerLineSource::readActiveConnectionPaths(QStringList& into,
                                                    const QDeadlineTimer& deadline) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kPropertiesInterface,
                                                       QStringLiteral("Get"));
    call << kManagerInterface << kActiveConnections;
    const QDBusMessage reply = callWithin(call, deadline);
    // Checked before the reply type, because this error is an ErrorMessage that still means an
    // empty list.
    if (isNotOnTheBus(reply))
        return ListRead::NoNetworkManager;
    QList<QDBusObjectPath> paths;
    if (reply.type() != QDBusMessage::ReplyMessage || !demarshal(firstArgument(reply), "ao", paths))
        return ListRead::Failed;
    for (const QDBusObjectPath& path : paths)
        into.append(path.path());
    return ListRead::Read;
}

// An active connection that has gone since the list was read is skipped.
void NetworkManagerLineSource::addIfDialUp(const QString& path, const QDeadlineTimer& deadline,
                                           LineSnapshot& into) {
    // The reply is not checked by type here, so a reply that fails for any reason just drops that
    // path.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kPropertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << kActiveInterface;
    const QDBusMessage reply = callWithin(call, deadline);
    QVariantMap properties;
    if (reply.type() != QDBusMessage::ReplyMessage ||
        !demarshal(reply.arguments().value(0), "a{sv}", properties))
        return;
    if (!kDialUpTypes.contains(properties.value(QStringLiteral("Type")).toString()))
        return;
    // Recorded before the state check, so a dial-up connection that is neither activating nor
    // activated is still watched, and its move to activating forces a reread.
    m_dialUpPaths.insert(path);
    const uint state = properties.value(QStringLiteral("State")).toUInt();
    if (state != kActivating && state != kActivated)
        return;
    // The handle is the object path, which hangUp sends back to NetworkManager as the connection
    // to deactivate.
    into.connections.append({path, properties.value(QStringLiteral("Id")).toString()});
    if (state == kActivated)
        into.connected = true;
}

std::optional<HangUpFailure> NetworkManagerLineSource::hangUp(const LineConnection& connection) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kManagerPath, kManagerInterface,
                                                       QStringLiteral("DeactivateConnection"));
    call << QVariant::fromValue(QDBusObjectPath(connection.handle));
    // Uses its own fresh 2000 ms deadline, not m_timeoutMs.
    const QDBusMessage reply = callWithin(call, QDeadlineTimer(kHangUpTimeoutMs));
    m_kept.reset(); // whatever came of it, the next look reads the list
    if (reply.type() == QDBusMessage::ReplyMessage)
        return std::nullopt;
    // An error reply carries NetworkManager's own error. Any other non-reply is the empty message
    // callWithin returns when the bus is not connected.
    const QString why = reply.type() == QDBusMessage::ErrorMessage
                            ? tr("NetworkManager did not deactivate it (%1: %2)")
                                  .arg(reply.errorName(), reply.errorMessage())
                            : tr("NetworkManager could not be asked (no system bus)");
    return HangUpFailure{why, tr("Disconnect it in your network settings, where "
                                 "NetworkManager may ask for a password, or try "
                                 "again.")};
}

bool NetworkManagerLineSource::isRunningOn(const QDBusConnection& bus, int timeoutMs) {
    // Static, and shares no state with any instance. An unknown answer counts as not running.
    return nameHasOwner(bus, timeoutMs).value_or(false);
}

QDBusMessage NetworkManagerLineSource::callWithin(const QDBusMessage& call,
                                                  const QDeadlineTimer& deadline) {
    // A remaining time of 0 means the deadline has passed, so no call is made. Otherwise at least
    // 1 ms is passed as the timeout.
    const qint64 left = deadline.remainingTime();
    if (left == 0 || !m_bus.isConnected())
        return QDBusMessage(); // reads as a failed call
    return m_bus.call(call, QDBus::Block, int(qMax<qint64>(1, left)));
}
