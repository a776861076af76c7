// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The settings store refuses every write for as long as the object lives,
// as it does for a user without write rights.
struct ReadOnlyStore {
    ReadOnlyStore() { qputenv("LINKTALLY_REGISTRY_READONLY", "1"); }
    ~ReadOnlyStore() { qunsetenv("LINKTALLY_REGISTRY_READONLY"); }
    ReadOnlyStore(const ReadOnlyStore&) = delete;
    ReadOnlyStore& operator=(const ReadOnlyStore&) = delete;
};
