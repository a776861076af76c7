// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTopics.h"

// The pages live in this static library: register them before use.
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace HelpTopics {

QList<int> numbers() {
    return {1000, 1002, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1016, 1017};
}

QUrl page(int contextNumber) {
    static const bool registered = (registerHelpResources(), true);
    Q_UNUSED(registered);
    const int shown = numbers().contains(contextNumber) ? contextNumber : kContents;
    return QUrl(QStringLiteral("qrc:/help/%1.html").arg(shown));
}

} // namespace HelpTopics
