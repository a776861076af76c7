// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The names the store holds, and so the names every .reg export can carry
// and every import reads back: the limits of the Windows registry, which
// also keep a hostile file or argument from building keys without end, and
// no line break or NUL, which a line of a .reg file can't hold. The store,
// the import, `linktally-registry set` and New Profile all check these.
namespace RegistryNames {

constexpr int kMaxKeyNameLength = 255;
constexpr int kMaxValueNameLength = 16383;
constexpr int kMaxDepth = 512;

// A CR, LF or NUL.
bool holdsLineBreak(const QString& text);

// Empty when the store can hold the key path (without its root, components
// separated by single "\"); otherwise what is wrong with it.
QString keyPathProblem(const QString& path);
// Empty when the store can hold the value name ("" is the key's default
// value); otherwise what is wrong with it.
QString valueNameProblem(const QString& name);

} // namespace RegistryNames
