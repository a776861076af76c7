#pragma once

#include <optional>

// Tells whether a process or thread may have been made since the last look,
// from the last pid the kernel handed out in the caller's pid namespace (the
// last field of /proc/loadavg, which moves on with every fork and every
// thread), so that /proc is listed only when that can have changed what it
// lists. A pid is never reused without the counter moving on.
//
// The counter describes the pid namespace of the calling process, which is
// the one /proc lists only when /proc was mounted for it; when /proc/self
// does not name this process, /proc belongs to another namespace. That, a
// file that can't be read and the first look all count as "made": a listing
// is never skipped on a guess.
class NewProcesses {
public:
    NewProcesses();
    ~NewProcesses();
    NewProcesses(const NewProcesses&) = delete;
    NewProcesses& operator=(const NewProcesses&) = delete;

    // True when the last pid handed out has changed since the last call, or
    // when it can't be known.
    bool takeMade();

private:
    std::optional<long> readLastPid() const;

    int m_loadavg = -1; // kept open: each look reads it again from its start
    std::optional<long> m_lastPid;
};
