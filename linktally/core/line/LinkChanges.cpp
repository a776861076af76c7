// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkChanges.h"

#include <cerrno>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

LinkChanges::LinkChanges() {
    // Non-blocking, so takeChanged can drain the queue without ever waiting.
    m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (m_socket < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    // If the subscription fails, the socket is closed and m_socket is -1, so every takeChanged()
    // reports a change.
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

LinkChanges::~LinkChanges() {
    if (m_socket >= 0)
        ::close(m_socket);
}

bool LinkChanges::takeChanged() {
    if (m_socket < 0)
        return true;
    bool changed = false;
    // The events' contents don't matter, only that they came.
    char buffer[8192];
    // Drains every queued event, retrying on EINTR, and stops at EAGAIN or EWOULDBLOCK. Any other
    // error, or a zero-length read, also answers true.
    for (;;) {
        const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            changed = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return changed;
        return true; // ENOBUFS: events were lost; anything else: can't tell
    }
}
