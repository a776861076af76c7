// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Root handles and value type codes of the registry store.
namespace Registry {

inline constexpr qint32 HKEY_CURRENT_USER = qint32(0x80000001u);  // -2147483647
inline constexpr qint32 HKEY_LOCAL_MACHINE = qint32(0x80000002u); // -2147483646

inline constexpr qint32 REG_NONE = 0;
inline constexpr qint32 REG_SZ = 1;
inline constexpr qint32 REG_EXPAND_SZ = 2;
inline constexpr qint32 REG_BINARY = 3;
inline constexpr qint32 REG_DWORD = 4;
inline constexpr qint32 REG_DWORD_BIG_ENDIAN = 5;
inline constexpr qint32 REG_MULTI_SZ = 7;

// Error numbers raised by writes.
inline constexpr qint32 kErrKeyNotWritable = 26001;
inline constexpr qint32 kErrWriteFailed = qint32(0x800469A9u); // -2147194455

} // namespace Registry
