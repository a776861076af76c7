// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsWriter.h"

#include "DataFolder.h"
#include "RegistryError.h"
#include "RegistryStore.h"
#include "Settings.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

using namespace Registry;

namespace {

// Appends the bytes in one write to a private file.
bool appendPrivate(const QString& filePath, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(filePath);
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (::close(fd) != 0)
        written = false;
    return written;
}

} // namespace

SettingsWriter::SettingsWriter(Settings& settings, std::function<double()> secondsNow)
    : m_settings(settings)
    , m_secondsNow(std::move(secondsNow)) {}

SettingsWriter::~SettingsWriter() {
    if (hasPending())
        finish();
}

QString SettingsWriter::storePath() {
    return DataFolder::filePath(QString::fromLatin1(RegistryStore::kFileName));
}

QString SettingsWriter::keptPath() {
    return storePath() + QStringLiteral(".pending");
}

void SettingsWriter::queue(const QList<ProfileValueText>& values) {
    for (const ProfileValueText& value : values) {
        const QString key = m_settings.sectionKey(value.section);
        const QString id = keptTextKey(key, value.name);
        m_pending.removeIf(
            [&](const Write& waiting) { return keptTextKey(waiting.key, waiting.name) == id; });
        m_pending.append({key, value.name, value.text});
    }
}

// Values kept by an earlier run that the start could not write go in first,
// in the same transaction, so that this run's newer values win and the
// file can't later write the older ones over them.
bool SettingsWriter::retryPending(int waitMs) {
    if (!hasPending())
        return true;
    const std::optional<QList<Write>> kept = readKept();
    const RegistryStore::WriteStatus status =
        RegistryStore::current().transactionWithin(waitMs, [&](RegistryStore&) {
            return writeAll(kept.value_or(QList<Write>()) + m_pending);
        });
    if (status == RegistryStore::WriteStatus::Ok) {
        if (kept)
            discardKept();
        m_pending.clear();
        noteOutcome(Outcome::Written);
        return true;
    }
    noteOutcome(status == RegistryStore::WriteStatus::Busy ? Outcome::Busy : Outcome::Unwritable);
    return false;
}

void SettingsWriter::noteOutcome(Outcome outcome) {
    if (outcome == Outcome::Written) {
        m_failing = m_unwritable = m_told = false;
        return;
    }
    if (!m_failing) {
        m_failing = true;
        m_failingSince = m_secondsNow();
    }
    if (outcome == Outcome::Unwritable)
        m_unwritable = true;
}

SettingsWriter::Notice SettingsWriter::takeFailureNotice() {
    if (!hasPending() || m_told)
        return Notice::None;
    if (!m_unwritable && m_secondsNow() - m_failingSince < kBusyNoticeAfterSeconds)
        return Notice::None;
    m_told = true;
    return m_unwritable ? Notice::Unwritable : Notice::Busy;
}

SettingsWriter::Finish SettingsWriter::finish(int waitMs) {
    if (retryPending(waitMs))
        return Finish::NothingWaiting;
    if (!DataFolder::ensureExists() || !appendPrivate(keptPath(), keptBytes(m_pending)))
        return Finish::Lost;
    m_pending.clear();
    return Finish::KeptForNextTime;
}

// Inside the store's transaction: every write joins it.
bool SettingsWriter::writeAll(const QList<Write>& writes) {
    try {
        for (const Write& write : writes)
            writeRegistryValue(write.key, write.name, REG_SZ, write.text);
    } catch (const RegistryError&) {
        return false;
    }
    return true;
}

// One line a value: key, name and text, each percent-encoded, so any text
// fits on its line.
QByteArray SettingsWriter::keptBytes(const QList<Write>& writes) {
    QByteArray bytes;
    for (const Write& write : writes)
        bytes += QUrl::toPercentEncoding(write.key) + ' ' + QUrl::toPercentEncoding(write.name) +
                 ' ' + QUrl::toPercentEncoding(write.text) + '\n';
    return bytes;
}

// Later lines win, as they were kept later; a line cut short is left out.
QList<SettingsWriter::Write> SettingsWriter::parseKept(const QByteArray& bytes) {
    QList<Write> writes;
    const QByteArrayList lines = bytes.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArrayList fields = lines.at(i).split(' ');
        if (fields.size() == 3)
            writes.append({QUrl::fromPercentEncoding(fields.at(0)),
                           QUrl::fromPercentEncoding(fields.at(1)),
                           QUrl::fromPercentEncoding(fields.at(2))});
    }
    return writes;
}

std::optional<QList<SettingsWriter::Write>> SettingsWriter::readKept() {
    QFile file(keptPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parseKept(bytes);
}

// Once written the file must go, or a later start would write these older
// values over newer ones; emptied when it can't be removed.
void SettingsWriter::discardKept() {
    const QByteArray name = QFile::encodeName(keptPath());
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        (void)::truncate(name.constData(), 0);
}

QString SettingsWriter::keptTextKey(const QString& key, const QString& name) {
    return RegistryStore::fold(RegistryStore::normalizedPath(key)) + u'\n' +
           RegistryStore::fold(name);
}

QHash<QString, QString> SettingsWriter::keptTexts() {
    QHash<QString, QString> texts;
    for (const Write& write : readKept().value_or(QList<Write>()))
        texts.insert(keptTextKey(write.key, write.name), write.text);
    return texts;
}

bool SettingsWriter::applyKept() {
    if (!QFile::exists(keptPath()))
        return true;
    const std::optional<QList<Write>> kept = readKept();
    if (!kept || RegistryStore::current().transaction([&](RegistryStore&) {
            return writeAll(*kept);
        }) != RegistryStore::WriteStatus::Ok)
        return false;
    discardKept();
    return true;
}
