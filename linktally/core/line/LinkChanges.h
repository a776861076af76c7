// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells whether the network interfaces of this network namespace may have
// changed since the last look, from the kernel's link events (an rtnetlink
// socket subscribed to RTMGRP_LINK), so that the interface list is read only
// when something happened. The socket belongs to the namespace of the thread
// that made the object.
//
// Any event, a lost event (the socket's queue overflowed) and a socket that
// could not be made or read all count as a change: a look is never skipped
// on a guess.
class LinkChanges {
public:
    LinkChanges();
    ~LinkChanges();
    LinkChanges(const LinkChanges&) = delete;
    LinkChanges& operator=(const LinkChanges&) = delete;

    // Reads every event waiting (never blocks); true when there was one, or
    // when the events can't be known. Call it before reading the list, so an
    // event that comes during the read is seen at the next look.
    bool takeChanged();

private:
    int m_socket = -1;
};
