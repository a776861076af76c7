/*
 * Answers each question of a metering tick from a snapshot taken on first use and cached in
 * m_snapshot until beginTick clears it, so several questions in one tick agree. HangUp works
 * outside that cache and reads its own fresh snapshot.
 */
#include "DetectConnection.h"

const LineSnapshot& DetectConnection::snapshot() {
    if (!m_snapshot) m_snapshot = m_source.snapshot();
    return *m_snapshot;
}

bool DetectConnection::IsConnected() { return snapshot().connected; }

bool DetectConnection::HasOneRasConnection() {
    const LineSnapshot& s = snapshot();
    return s.listReadable && s.connections.size() == 1;
}

bool DetectConnection::IsDialling() {
    const LineSnapshot& s = snapshot();
    // Dialling means an unreadable list never counts, the one listed connection is not yet
    // established, and ConnectedSeen is false.
    return !ConnectedSeen && s.listReadable && !IsConnected() && s.connections.size() == 1;
}

bool DetectConnection::ShouldTime(int connectionDetectMode) {
    if (connectionDetectMode == 1 || connectionDetectMode == 3) {
        const bool dialling = IsDialling();
        return dialling || IsConnected();
    }
    return IsConnected();
}

QString DetectConnection::GetConnectionName() {
    const LineSnapshot& s = snapshot();
    // The first entry in list order, or an empty string when nothing is listed.
    return s.connections.isEmpty() ? QString() : s.connections.first().entryName;
}

void HangUp(LineSource& source) {
    const LineSnapshot s = source.snapshot();
    // An unreadable list means nothing is hung up.
    if (!s.listReadable) return;
    for (const LineConnection& c : s.connections) source.hangUp(c);
}
