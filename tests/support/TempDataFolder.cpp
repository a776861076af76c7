// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempDataFolder.h"

#include <QFile>

TempDataFolder::TempDataFolder()
    : m_previous(qgetenv("LINKTALLY_HOME"))
    , m_hadPrevious(qEnvironmentVariableIsSet("LINKTALLY_HOME")) {
    qputenv("LINKTALLY_HOME", QFile::encodeName(m_dir.path()));
}

TempDataFolder::~TempDataFolder() {
    // Checking m_hadPrevious keeps an earlier empty LINKTALLY_HOME apart from one that was never
    // set.
    if (m_hadPrevious)
        qputenv("LINKTALLY_HOME", m_previous);
    else
        qunsetenv("LINKTALLY_HOME");
}
