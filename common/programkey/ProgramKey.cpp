// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramKey.h"

namespace ProgramKey {

QString path() {
    return QStringLiteral("Software\\Brindle\\Linktally\\");
}

// Number 3 gives "ProfileName3".
QString profileNameValue(int number) {
    return QString::fromLatin1(kProfileName) + QString::number(number);
}

} // namespace ProgramKey
