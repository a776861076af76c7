// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class SqlStatement;
struct sqlite3;

// The registry of both programs: keys below two roots, each with named
// values of a type and raw bytes, kept in one SQLite file in the data
// folder. Key paths use "\" between components and, like value names,
// compare case-insensitively for every letter while keeping the spelling
// they were created with. Every change is one transaction, so two programs
// can use the store at once and a crash loses nothing committed.
class RegistryStore {
    Q_DECLARE_TR_FUNCTIONS(RegistryStore)

public:
    struct StoredValue {
        QString name;
        qint32 type = 0;
        QByteArray data;
    };

    enum class WriteStatus {
        Ok,
        KeyNotWritable, // the store (or the key) can't be opened for writing
        WriteFailed,    // the key was open but the change failed
        Busy,           // another connection held the write lock for the whole wait
    };

    static constexpr char kFileName[] = "registry.db";

    // The store of the present data folder, opened on first use and opened
    // anew whenever the data folder changes.
    static RegistryStore& current();

    // Opens (and if need be creates) the store file. readOnly opens it for
    // reading only; every write is then refused.
    explicit RegistryStore(const QString& filePath, bool readOnly = false);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    QString filePath() const { return m_filePath; }
    // Empty when the store is usable; otherwise, in a few words, what is
    // wrong with the file (damaged, not a database, another program's
    // database, unreadable), naming it.
    QString healthError() const { return m_healthError; }
    // What SQLite found, line by line, for a damaged or foreign file.
    QString healthDetails() const { return m_healthDetails; }
    bool isWritable() const;

    // Reads: a missing root, key or value, or any failure, gives nothing.
    std::optional<StoredValue> value(qint32 root, const QString& keyPath,
                                     const QString& name) const;
    QList<StoredValue> values(qint32 root, const QString& keyPath) const;
    QStringList subKeys(qint32 root, const QString& keyPath) const; // names, as created
    // Every value of a key and of all keys below it, in one read, each with
    // the folded path of its key.
    struct ValueInKey {
        QString keyFold;
        StoredValue value;
    };
    QList<ValueInKey> valuesBelow(qint32 root, const QString& keyPath) const;
    // The statement subKeys() runs (?1 root, ?2 the folded key path).
    static constexpr char kSubKeysSql[] =
        "SELECT path FROM reg_keys WHERE root=?1 AND parent=?2 ORDER BY fold";
    bool keyExists(qint32 root, const QString& keyPath) const;
    // The spelling a key path was created with (the path itself if missing).
    QString keySpelling(qint32 root, const QString& keyPath) const;

    // Writes. A value write creates every missing key on its path. A key
    // path or value name that a .reg file can't carry (RegistryNames) is
    // refused with WriteFailed.
    WriteStatus createKey(qint32 root, const QString& keyPath);
    WriteStatus setValue(qint32 root, const QString& keyPath, const QString& name, qint32 type,
                         const QByteArray& data);
    WriteStatus deleteValue(qint32 root, const QString& keyPath, const QString& name);
    WriteStatus deleteKey(qint32 root, const QString& keyPath); // with every key below it

    // Runs several changes as one transaction: all of them or none. The
    // changes return false to roll everything back.
    WriteStatus transaction(const std::function<bool(RegistryStore&)>& changes);
    // Runs many reads in one read transaction: they all see the same state of
    // the store, and the file is locked once, not once a read. The result of
    // `reads`.
    bool readTogether(const std::function<bool()>& reads) const;
    // The same, waiting at most waitMs for another writer to let go of the
    // store: Busy when it still holds it then. Writers that must not stall
    // (the meter's ticks) use it; every other write waits as long as it
    // takes a writer to finish and never returns Busy.
    WriteStatus transactionWithin(int waitMs, const std::function<bool(RegistryStore&)>& changes);

    static QString normalizedPath(const QString& keyPath);
    static QString fold(const QString& text) { return text.toCaseFolded(); }

private:
    void open(bool readOnly);
    bool prepareSchema();
    bool hasCurrentTables() const;
    bool checkHealth();
    bool checkOwnership();
    bool mark();
    // The file can't be used: says why and closes it.
    void refuse(const QString& error, const QString& details);
    WriteStatus begin();
    WriteStatus beginWithin(int waitMs);
    WriteStatus finish(WriteStatus status);
    bool insertKeyPath(qint32 root, const QString& path);
    static bool holdsName(const QString& keyPath, const QString& valueName);
    bool exec(const char* sql) const;
    // A statement prepared once and kept, for the reads an export makes for
    // every key; reset when `use` returns.
    void withKeptStatement(const char* sql, const std::function<void(SqlStatement&)>& use) const;

    QString m_filePath;
    sqlite3* m_db = nullptr;
    QString m_healthError;
    QString m_healthDetails;
    bool m_needsMark = false; // an unmarked store of ours, marked when first prepared
    bool m_inTransaction = false;
    mutable std::map<const char*, std::unique_ptr<SqlStatement>> m_keptStatements;
};
