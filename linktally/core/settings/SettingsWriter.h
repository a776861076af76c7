// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StoredTotals.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Settings;

// Writes settings of the profile in use for a caller that must not wait
// long for the settings store: the meter, whose ticks go on while another
// program (an import, a second program saving settings) holds the store's
// write lock, or while the disk is full.
//
// A value that can't be written now is not lost: it waits in memory and
// goes to the store with the other waiting values, in one transaction, at
// the next retry; a later write of the same value replaces the waiting one.
// What still waits when the program ends is kept in registry.db.pending
// beside the store (a private file) and written at the next start, before
// the settings are read (applyKept), or, when the store can't take them
// then either, with the first values written later.
class SettingsWriter {
public:
    // How long a write on the meter's tick waits for the store's lock.
    static constexpr int kTickWaitMs = 200;
    // At exit the last try waits longer, but not much: the program must end.
    static constexpr int kExitWaitMs = 3000;
    // A busy store is only worth telling once it has stayed busy this long.
    static constexpr double kBusyNoticeAfterSeconds = 5;

    enum class Notice { None, Busy, Unwritable };
    enum class Finish { NothingWaiting, KeptForNextTime, Lost };

    // secondsNow (a counter that never jumps) times how long the store has
    // been busy.
    SettingsWriter(Settings& settings, std::function<double()> secondsNow);
    // Whatever still waits is kept for next time (see finish()).
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Queues values of the profile in use, to be written by retryPending().
    void queue(const QList<ProfileValueText>& values);
    // Writes every waiting value; true when none is left.
    bool retryPending(int waitMs = kTickWaitMs);
    bool hasPending() const { return !m_pending.isEmpty(); }

    // Once per run of failures (from the first write that failed until
    // nothing waits), as soon as it is worth telling: at once for a store
    // that can't be written, after kBusyNoticeAfterSeconds for a busy one.
    Notice takeFailureNotice();

    // The last try at exit; what still waits then is appended to keptPath().
    Finish finish(int waitMs = kExitWaitMs);

    static QString storePath();
    static QString keptPath();
    // Writes the values kept by an earlier run, waiting as long as any
    // other write of the store, and removes the file; false when there were
    // some and they could not be written (the file then stays).
    static bool applyKept();
    // The texts of the values kept by an earlier run, the latest of each,
    // by keptTextKey(): what the settings read should be while the store
    // can't take them.
    static QHash<QString, QString> keptTexts();
    static QString keptTextKey(const QString& key, const QString& name);

private:
    struct Write {
        QString key;
        QString name;
        QString text;
    };
    enum class Outcome { Written, Busy, Unwritable };

    void noteOutcome(Outcome outcome);
    static bool writeAll(const QList<Write>& writes);
    static QByteArray keptBytes(const QList<Write>& writes);
    static QList<Write> parseKept(const QByteArray& bytes);
    // The values kept by an earlier run, oldest first; nothing when there is
    // no such file or it can't be read (it is then left alone).
    static std::optional<QList<Write>> readKept();
    static void discardKept();

    Settings& m_settings;
    std::function<double()> m_secondsNow;
    QList<Write> m_pending; // oldest first, one per value
    bool m_failing = false;
    double m_failingSince = 0;
    bool m_unwritable = false; // this run of failures met more than a busy store
    bool m_told = false;
};
