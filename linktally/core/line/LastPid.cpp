// SPDX-License-Identifier: GPL-3.0-or-later
#include "LastPid.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// /proc/self names this process in the pid namespace /proc was mounted for.
bool procIsOfOwnPidNamespace() {
    // Zero-filled, and readlink is given one byte less than the buffer, so the target always ends
    // in a NUL before strtol reads it.
    char target[32] = {};
    const ssize_t n = ::readlink("/proc/self", target, sizeof target - 1);
    return n > 0 && std::strtol(target, nullptr, 10) == long(::getpid());
}

} // namespace

// When /proc is of another pid namespace, the file is never opened, m_loadavg stays -1, and every
// read() returns nothing.
LastPid::LastPid() {
    if (procIsOfOwnPidNamespace())
        m_loadavg = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
}

LastPid::~LastPid() {
    if (m_loadavg >= 0)
        ::close(m_loadavg);
}

// "0.20 0.18 0.12 1/80 11206\n": the number after the last blank.
std::optional<long> LastPid::read() const {
    if (m_loadavg < 0)
        return std::nullopt;
    char text[128];
    ssize_t n;
    // pread at offset 0 reads the kept descriptor from its start each time without a seek. The
    // read is retried when a signal interrupts it.
    do
        n = ::pread(m_loadavg, text, sizeof text - 1, 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return std::nullopt;
    text[n] = '\0';
    const char* blank = std::strrchr(text, ' ');
    if (!blank)
        return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(blank + 1, &end, 10);
    // In the example, strtol stops at the trailing newline, which is accepted. An empty number or
    // any other trailing character is rejected.
    if (end == blank + 1 || (*end != '\n' && *end != '\0'))
        return std::nullopt;
    return pid;
}
