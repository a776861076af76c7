// SPDX-License-Identifier: GPL-3.0-or-later
#include "DetectConnection.h"

#include <QCoreApplication>

namespace {

QString tryAgain() {
    return QCoreApplication::translate(
        "DetectConnection", "Try again, or hang up with \"poff\" or in your network settings.");
}

QString describe(const LineConnection& connection, const HangUpFailure& failure) {
    QString text =
        QCoreApplication::translate("DetectConnection", "Linktally could not hang up \"%1\": %2.")
            .arg(connection.entryName, failure.reason);
    if (!failure.remedy.isEmpty())
        text += u' ' + failure.remedy;
    return text;
}

} // namespace

// Returns a reference into m_snapshot, so every answer in one tick comes from the same reading
// even if the line changes partway through the tick.
const LineSnapshot& DetectConnection::snapshot() {
    if (!m_snapshot)
        m_snapshot = readLine();
    return *m_snapshot;
}

// With kHeldSnapshots = 4, failed reads one to four after a whole read return that whole read. The
// fifth drops it and returns its own failed snapshot, and so do later failures, because the
// counter stops advancing once m_lastRead is empty. The next whole read sets the count back to 0.
LineSnapshot DetectConnection::readLine() {
    LineSnapshot fresh = m_source.snapshot();
    if (!fresh.readFailed) {
        m_failedInARow = 0;
        m_lastRead = fresh;
        return fresh;
    }
    if (m_lastRead && ++m_failedInARow <= kHeldSnapshots)
        return *m_lastRead;
    m_lastRead.reset();
    return fresh;
}

bool DetectConnection::isConnected() {
    return snapshot().connected;
}

bool DetectConnection::hasOneConnection() {
    const LineSnapshot& s = snapshot();
    return s.listReadable && s.connections.size() == 1;
}

bool DetectConnection::isDialling() {
    const LineSnapshot& s = snapshot();
    // The caller sets connectedSeen. Once it is true, a lone connection that falls back to
    // not-connected no longer counts as dialling.
    return !connectedSeen && s.listReadable && !isConnected() && s.connections.size() == 1;
}

bool DetectConnection::shouldTime(DetectionMode mode) {
    if (mode == DetectionMode::FromDialling || mode == DetectionMode::Compatibility) {
        const bool dialling = isDialling();
        return dialling || isConnected();
    }
    return isConnected();
}

QString DetectConnection::connectionName() {
    const LineSnapshot& s = snapshot();
    return s.connections.isEmpty() ? QString() : s.connections.first().entryName;
}

// Takes its own fresh snapshot from the source rather than a held one, so it hangs up what is
// listed now.
QString hangUp(LineSource& source) {
    const LineSnapshot s = source.snapshot();
    if (!s.listReadable)
        return QCoreApplication::translate("DetectConnection",
                                           "Linktally could not hang up: the dial-up connections "
                                           "could not be read just now. %1")
            .arg(tryAgain());
    QStringList failures;
    for (const LineConnection& c : s.connections) {
        if (const std::optional<HangUpFailure> failure = source.hangUp(c))
            failures.append(describe(c, *failure));
    }
    // A partial read still hangs up what was listed, then adds this warning. All messages are
    // joined with blank lines.
    if (s.readFailed)
        failures.append(QCoreApplication::translate("DetectConnection",
                                                    "Linktally could not read all the dial-up "
                                                    "connections just now, so some may still "
                                                    "be up. %1")
                            .arg(tryAgain()));
    return failures.join(QStringLiteral("\n\n"));
}
