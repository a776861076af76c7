// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// The text of a log line. Current logs are UTF-8; a line that is not valid
// UTF-8 comes from an older installation and is read as Windows-1252.
namespace LogText {

QString decode(QByteArrayView bytes);
bool isValidUtf8(QByteArrayView bytes);

} // namespace LogText
