// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineSource.h"

#include <QDBusConnection>

#include <memory>

// The line source the environment variable LINKTALLY_LINE asks for:
//   ppp             the pppd processes and ppp interfaces alone;
//   networkmanager  NetworkManager's dial-up connections, plus any pppd that
//                   NetworkManager did not start (run by hand or by a dialler);
//   auto (default, and any other value)
//                   networkmanager while NetworkManager is on the system
//                   bus, else ppp, followed as it comes and goes
//                   (AutoLineSource).
std::unique_ptr<LineSource> createLineSource();
std::unique_ptr<LineSource> createLineSource(const QString& choice, const QDBusConnection& bus);
