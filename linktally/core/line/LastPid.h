// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The last pid the kernel handed out in the calling process's pid namespace
// (the last field of /proc/loadavg). It moves on with every process and
// every thread made, and a pid is reused only after it has gone round, so
// two equal readings mean nothing was made in between, and the pids made
// between two readings lie between them (when they have not wrapped).
//
// It describes the namespace /proc lists only when /proc was mounted for
// this process's pid namespace; when /proc/self does not name this process,
// /proc belongs to another namespace and nothing is read.
class LastPid {
public:
    LastPid();
    ~LastPid();
    LastPid(const LastPid&) = delete;
    LastPid& operator=(const LastPid&) = delete;

    // Nothing when it can't be read, or tells nothing about /proc.
    std::optional<long> read() const;

private:
    int m_loadavg = -1; // kept open: each reading starts again at offset 0
};
