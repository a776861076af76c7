// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// As the Notify timeout, -1 lets the server decide how long the notice stays up.
constexpr int kServerDefaultTimeout = -1;
// A server that doesn't answer by then is taken as none.
constexpr int kReplyMs = 5000;
// At most this many early action ids are kept: a 17th id drops the oldest, so ids whose Notify
// answer never comes can't pile up.
constexpr qsizetype kEarlyActionsKept = 16;

// Every call goes to the one notification server object and interface; only the method name and
// its arguments differ.
QDBusMessage call(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    return message;
}

} // namespace

// Without a connected bus no server signals are subscribed, and show() then reports every notice
// undelivered at once.
DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus) {
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(takeAction(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(forget(uint)));
}

AlarmNotifier::Ticket DesktopNotifications::show(const Notice& notice,
                                                 std::function<void()> notDelivered) {
    // Tickets count up from 1 and are handed out even when the notice is not delivered, so the
    // caller may still withdraw it (withdraw ignores an unknown ticket).
    const Ticket ticket = ++m_lastTicket;
    if (!m_bus.isConnected()) {
        notDelivered();
        return ticket;
    }
    // Recorded before any server call, with id 0 until Notify answers, so a withdraw while the
    // calls are pending is seen by their answers.
    m_shown.insert(ticket, Shown{0, notice.disconnectNow});
    // With an action the capabilities are asked first, which takes two round trips, each with its
    // own reply timeout.
    if (notice.disconnectNow)
        askCapabilitiesThenNotify(ticket, notice, notDelivered);
    else
        notify(ticket, notice, false, notDelivered);
    return ticket;
}

// answered gets the server's reply once it comes; a call that fails or
// isn't answered in time hands the notice back, unless it was withdrawn.
void DesktopNotifications::callServer(const QDBusMessage& message, Ticket ticket,
                                      const std::function<void()>& notDelivered,
                                      const std::function<void(const QDBusMessage&)>& answered) {
    // The watcher is parented to this object and deleted with deleteLater once it finishes.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kReplyMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, ticket, notDelivered, answered](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() == QDBusMessage::ReplyMessage) {
                    answered(reply);
                    return;
                }
                // Only a ticket still recorded is handed back, so a notice withdrawn meanwhile is
                // never shown another way.
                if (m_shown.remove(ticket) > 0)
                    notDelivered();
            });
}

// The action is offered only where the server shows actions: elsewhere a
// notice that names a button nobody can press would mislead.
void DesktopNotifications::askCapabilitiesThenNotify(Ticket ticket, const Notice& notice,
                                                     const std::function<void()>& notDelivered) {
    callServer(call(QStringLiteral("GetCapabilities")), ticket, notDelivered,
               [this, ticket, notice, notDelivered](const QDBusMessage& reply) {
                   const QStringList capabilities = reply.arguments().value(0).toStringList();
                   // A notice withdrawn while GetCapabilities was pending is not sent at all.
                   if (m_shown.contains(ticket))
                       notify(ticket, notice, capabilities.contains(QStringLiteral("actions")),
                              notDelivered);
               });
}

void DesktopNotifications::notify(Ticket ticket, const Notice& notice, bool withAction,
                                  const std::function<void()>& notDelivered) {
    const QString desktopEntry = QString::fromLatin1(kDesktopEntry);
    const QStringList actions =
        withAction ? QStringList{QString::fromLatin1(kDisconnectAction), tr("Disconnect now")}
                   : QStringList{};
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), desktopEntry},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(notice.urgency))}};
    // In the order Notify takes: application name, id to replace (0 for a new notice), icon,
    // summary, body, actions as key/label pairs, hints, timeout.
    const QVariantList arguments{notice.title,   uint(0), desktopEntry, notice.title,
                                 notice.message, actions, hints,        kServerDefaultTimeout};
    callServer(call(QStringLiteral("Notify"), arguments), ticket, notDelivered,
               [this, ticket](const QDBusMessage& reply) {
                   const uint id = reply.arguments().value(0).toUInt();
                   auto shown = m_shown.find(ticket);
                   if (shown == m_shown.end()) {
                       close(id); // withdrawn meanwhile
                       return;
                   }
                   shown->id = id;
                   // Now that the server's id is known, a "Disconnect now" that arrived before
                   // this answer is run.
                   takeEarlyAction(*shown);
               });
}

void DesktopNotifications::withdraw(Ticket ticket) {
    const auto shown = m_shown.constFind(ticket);
    if (shown == m_shown.constEnd())
        return;
    const uint id = shown->id;
    m_shown.erase(shown);
    // Id 0 means Notify has not answered yet; its answer then finds the ticket gone and closes the
    // notice itself.
    if (id != 0)
        close(id);
}

void DesktopNotifications::close(uint id) {
    // The reply is not awaited; a failed close changes nothing here.
    m_bus.asyncCall(call(QStringLiteral("CloseNotification"), {id}), kReplyMs);
}

void DesktopNotifications::takeAction(uint id, const QString& actionKey) {
    // Any other key, such as a click on the notice body, is ignored.
    if (actionKey != QLatin1String(kDisconnectAction))
        return;
    // m_shown is keyed by ticket, so the server's id is looked for among its entries.
    for (const Shown& shown : std::as_const(m_shown)) {
        if (shown.id == id) {
            runDisconnect(shown);
            return;
        }
    }
    // The server's signal can come before its answer to Notify: kept until
    // that answer names the notice (ids are never reused by a server).
    m_earlyActions.append(id);
    // For example, with 16 ids kept, a 17th unmatched action removes the earliest one.
    if (m_earlyActions.size() > kEarlyActionsKept)
        m_earlyActions.removeFirst();
}

void DesktopNotifications::takeEarlyAction(const Shown& shown) {
    // Runs the action once, even if the same id was stored more than once.
    if (m_earlyActions.removeAll(shown.id) > 0)
        runDisconnect(shown);
}

void DesktopNotifications::runDisconnect(const Shown& shown) {
    if (!shown.disconnectNow)
        return;
    // A copy: the action may withdraw its own notice.
    const std::function<void()> disconnectNow = shown.disconnectNow;
    disconnectNow();
}

// After the server closed a notice, its action no longer runs and a later withdraw does nothing;
// ids of other notices are ignored.
void DesktopNotifications::forget(uint id) {
    for (auto shown = m_shown.begin(); shown != m_shown.end(); ++shown) {
        if (shown->id == id) {
            m_shown.erase(shown);
            return;
        }
    }
}
