// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegFileImporter.h"

#include "RegFileParser.h"
#include "RegFileText.h"

#include <QFile>

using WriteStatus = RegistryStore::WriteStatus;

// Any open failure stops here with the path and Qt's reason in the message; nothing is read and
// the store is not touched.
bool RegFileImporter::importFile(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = tr("%1: can't be read: %2").arg(filePath, file.errorString());
        return false;
    }
    return importFrom(file, filePath);
}

bool RegFileImporter::importFrom(QIODevice& device, const QString& fileName) {
    // One byte more than allowed tells a file that is too large.
    const QByteArray bytes = device.read(kMaxFileSize + 1);
    // With kMaxFileSize at 32 MiB the read asks for 33554433 bytes, so a file of exactly 32 MiB
    // passes and one byte more is refused.
    if (bytes.size() > kMaxFileSize) {
        m_error = tr("%1: larger than %2 MB, too large for a settings file")
                      .arg(fileName)
                      .arg(kMaxFileSize / (1024 * 1024));
        return false;
    }
    return importBytes(bytes, fileName);
}

bool RegFileImporter::importBytes(const QByteArray& bytes, const QString& fileName) {
    // Both are reset so that a message or a refusal left by an earlier import on the same object
    // can't leak into this one; m_status then holds the last status that apply saw.
    m_error.clear();
    m_status = WriteStatus::Ok;
    RegFileParser parser(RegFileText::decodeFile(bytes));
    // The whole file is checked before the store is touched, so a bad line
    // is reported as such even when the store can't be written.
    if (!parser.parse([](const RegFileChange&) { return true; })) {
        m_error = QStringLiteral("%1:%2: %3")
                      .arg(fileName)
                      .arg(parser.errorLine())
                      .arg(parser.errorString());
        return false;
    }
    // The same parser runs a second time from the top, because parse() resets its position and
    // state; when apply returns false, parse stops, the transaction gets false and rolls every
    // earlier change back.
    const WriteStatus status = m_store.transaction([&](RegistryStore& store) {
        return parser.parse([&](const RegFileChange& change) { return apply(store, change); });
    });
    if (status == WriteStatus::Ok)
        return true;
    // transactionWithin turns any false from the changes into WriteFailed, so the store's own
    // answer to the failing change (for example KeyNotWritable) is preferred; when the store
    // refused to begin, m_status is still Ok and the transaction's status is used.
    const WriteStatus cause = m_status != WriteStatus::Ok ? m_status : status;
    m_error = cause == WriteStatus::KeyNotWritable
                  ? tr("%1: the settings store %2 can't be written; nothing was imported")
                        .arg(fileName, m_store.filePath())
                  : tr("%1: the settings store %2 refused a change; nothing was imported")
                        .arg(fileName, m_store.filePath());
    return false;
}

bool RegFileImporter::apply(RegistryStore& store, const RegFileChange& change) {
    // The status is kept because the transaction callback can only pass back a bool.
    m_status = applyChange(store, change);
    return m_status == WriteStatus::Ok;
}

WriteStatus RegFileImporter::applyChange(RegistryStore& store, const RegFileChange& change) {
    const qint32 root = change.key.root;
    const QString& path = change.key.path;
    switch (change.kind) {
    case RegFileChange::Kind::CreateKey:
        return store.createKey(root, path);
    case RegFileChange::Kind::DeleteKey:
        return store.deleteKey(root, path);
    case RegFileChange::Kind::SetValue:
        return store.setValue(root, path, change.name, change.type, change.data);
    case RegFileChange::Kind::DeleteValue:
        return store.deleteValue(root, path, change.name);
    }
    // Reached only when kind holds none of the four enumerators; it counts as a refused change.
    return WriteStatus::WriteFailed;
}
