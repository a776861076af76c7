// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryStore.h"

#include "DataFolder.h"
#include "RegistryNames.h"
#include "SqlStatement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kBeginRetryMs = 20000;
// The header marks of our stores: application_id "LkTy" and the schema's version.
constexpr qint32 kApplicationId = 0x4C6B5479;
constexpr qint32 kSchemaVersion = 1;
constexpr int kMaxDetailLines = 20;

const char* const kTables = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys(
    root INTEGER NOT NULL, fold TEXT NOT NULL, path TEXT NOT NULL, parent TEXT NOT NULL,
    PRIMARY KEY(root, fold)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS reg_values(
    root INTEGER NOT NULL, keyfold TEXT NOT NULL, fold TEXT NOT NULL, name TEXT NOT NULL,
    type INTEGER NOT NULL, data BLOB NOT NULL,
    PRIMARY KEY(root, keyfold, fold)) WITHOUT ROWID;
)sql";
// A key's subkeys are listed in name order from this index alone (it holds
// their spelling too, or SQLite prefers a walk through the whole root); the
// index of earlier stores, on (root, parent), left SQLite that walk for every
// key listed, so an export grew with the square of the keys.
const char* const kChildIndex =
    "CREATE INDEX IF NOT EXISTS reg_keys_children ON reg_keys(root, parent, fold, path);";
const char* const kEarlierChildIndex =
    "CREATE INDEX IF NOT EXISTS reg_keys_parent ON reg_keys(root, parent);";
const char* const kDropEarlierChildIndex = "DROP INDEX IF EXISTS reg_keys_parent;";

// Every table and index of a database with its columns, one line each, in
// name order: two databases with the same lines have the same layout.
QStringList schemaLayout(sqlite3* db) {
    QStringList layout;
    SqlStatement objects(db, "SELECT type, name FROM sqlite_schema "
                             "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (objects.step() == SQLITE_ROW) {
        QString line = objects.text(0) + u' ' + objects.text(1) + u':';
        SqlStatement columns(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)");
        columns.bind(1, objects.text(1));
        while (columns.step() == SQLITE_ROW)
            line += QStringLiteral(" %1 %2 %3 %4")
                        .arg(columns.text(0), columns.text(1))
                        .arg(columns.integer(2))
                        .arg(columns.integer(3));
        layout << line;
    }
    return layout;
}

QStringList layoutOf(const char* childIndex) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, kTables, nullptr, nullptr, nullptr);
    sqlite3_exec(db, childIndex, nullptr, nullptr, nullptr);
    QStringList built = schemaLayout(db);
    sqlite3_close(db);
    return built;
}

// Our layout today, and the one of stores made before the child index.
bool isOurLayout(const QStringList& layout) {
    static const QList<QStringList> layouts{layoutOf(kChildIndex), layoutOf(kEarlierChildIndex)};
    return layouts.contains(layout);
}

bool envFlag(const char* name) {
    const QByteArray v = qgetenv(name);
    return !v.isEmpty() && v != "0";
}

// SQLite keeps the index of a WAL-mode store in a "-shm" file beside it.
// Where that file is missing and can't be made (a read-only folder or
// mount), the store can only be read as a file that nobody changes.
bool needsImmutableOpen(const QString& filePath) {
    const QByteArray folder = QFile::encodeName(QFileInfo(filePath).absolutePath());
    return ::access(folder.constData(), W_OK) != 0 &&
           !QFileInfo::exists(filePath + QStringLiteral("-shm"));
}

QByteArray immutableUri(const QString& filePath) {
    return "file:" + QUrl::toPercentEncoding(filePath, "/") + "?immutable=1";
}

} // namespace

RegistryStore& RegistryStore::current() {
    static std::unique_ptr<RegistryStore> store;
    const QString path = DataFolder::filePath(QString::fromLatin1(kFileName));
    const bool readOnly = envFlag("LINKTALLY_REGISTRY_READONLY");
    if (!store || store->filePath() != path || (readOnly && store->isWritable())) {
        store.reset();
        store = std::make_unique<RegistryStore>(path, readOnly);
    }
    return *store;
}

RegistryStore::RegistryStore(const QString& filePath, bool readOnly)
    : m_filePath(filePath) {
    open(readOnly);
}

RegistryStore::~RegistryStore() {
    m_keptStatements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void RegistryStore::open(bool readOnly) {
    const bool existed = QFileInfo::exists(m_filePath);
    if (!readOnly && !existed) {
        DataFolder::ensureExists();
        DataFolder::createPrivate(m_filePath);
    }
    if (readOnly && !existed)
        return; // nothing to read, nothing may be written
    const bool immutable = existed && needsImmutableOpen(m_filePath);
    const QByteArray name = immutable ? immutableUri(m_filePath) : QFile::encodeName(m_filePath);
    int flags =
        readOnly || immutable ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (immutable)
        flags |= SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(name.constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK && !readOnly) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        if (existed)
            rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (existed)
            m_healthError = tr("The settings store %1 can't be opened: %2.")
                                .arg(m_filePath, QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (!checkHealth() || !checkOwnership())
        return;
    if (isWritable() && !prepareSchema()) {
        // A store we can open but not prepare is used for reading only.
    }
}

void RegistryStore::refuse(const QString& error, const QString& details) {
    m_healthError = error;
    m_healthDetails = details;
    m_keptStatements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool RegistryStore::checkHealth() {
    SqlStatement check(m_db, "PRAGMA quick_check");
    QStringList verdict;
    int rc = check.step();
    if (rc == SQLITE_BUSY)
        return true; // a writer holds it; the file itself is fine
    for (; rc == SQLITE_ROW && verdict.size() < kMaxDetailLines; rc = check.step())
        verdict << check.text(0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        verdict << QString::fromUtf8(sqlite3_errmsg(m_db));
    if (verdict == QStringList{QStringLiteral("ok")})
        return true;
    refuse(tr("The settings store %1 is damaged or is not a settings store. "
              "It has been left as it is; move it away to start with fresh settings.")
               .arg(m_filePath),
           verdict.join(u'\n'));
    return false;
}

// A store is ours when its header says so. A store from before the header
// was marked is taken (and marked) only when its tables are exactly ours; a
// new, empty file becomes ours. Anything else belongs to another program and
// is left alone.
bool RegistryStore::checkOwnership() {
    SqlStatement header(
        m_db,
        "SELECT application_id, user_version FROM pragma_application_id, pragma_user_version");
    const int rc = header.step();
    if (rc == SQLITE_BUSY)
        return true;
    const qint32 applicationId = rc == SQLITE_ROW ? header.integer(0) : -1;
    if (applicationId == kApplicationId)
        return true;
    const QStringList layout = applicationId == 0 ? schemaLayout(m_db) : QStringList();
    if (applicationId == 0 && (layout.isEmpty() || isOurLayout(layout))) {
        m_needsMark = true;
        return true;
    }
    refuse(tr("The file %1 is not a Linktally settings store: it belongs to another program. "
              "It has been left as it is; move it away to start with fresh settings.")
               .arg(m_filePath),
           QStringLiteral("application_id %1, tables: %2")
               .arg(applicationId)
               .arg(layout.isEmpty() ? QStringLiteral("(not read)")
                                     : layout.join(QStringLiteral("; "))));
    return false;
}

bool RegistryStore::prepareSchema() {
    // WAL must be switched on before any other process shares the file.
    QElapsedTimer waited;
    waited.start();
    while (!exec("PRAGMA journal_mode=WAL")) {
        if (waited.elapsed() > kBeginRetryMs)
            return false;
        QThread::msleep(10);
    }
    exec("PRAGMA synchronous=NORMAL");
    // A store already made and marked is not written (nor its write lock
    // waited for) just to be opened.
    if (!m_needsMark && hasCurrentTables())
        return true;
    if (begin() != WriteStatus::Ok)
        return false;
    const bool prepared = exec(kTables) && exec(kDropEarlierChildIndex) && exec(kChildIndex) &&
                          (!m_needsMark || mark());
    if (finish(prepared ? WriteStatus::Ok : WriteStatus::WriteFailed) != WriteStatus::Ok)
        return false;
    m_needsMark = false;
    return true;
}

// Both tables and today's child index, not the earlier one.
bool RegistryStore::hasCurrentTables() const {
    SqlStatement q(m_db, "SELECT count(*) = 3 AND sum(name = 'reg_keys_parent') = 0 "
                         "FROM sqlite_schema WHERE name IN ('reg_keys', 'reg_values', "
                         "'reg_keys_children', 'reg_keys_parent')");
    return q.step() == SQLITE_ROW && q.integer(0) == 1;
}

bool RegistryStore::mark() {
    const QByteArray sql = QByteArray("PRAGMA application_id=") +
                           QByteArray::number(kApplicationId) +
                           "; PRAGMA user_version=" + QByteArray::number(kSchemaVersion);
    return exec(sql.constData());
}

void RegistryStore::withKeptStatement(const char* sql,
                                      const std::function<void(SqlStatement&)>& use) const {
    std::unique_ptr<SqlStatement>& kept = m_keptStatements[sql];
    if (!kept)
        kept = std::make_unique<SqlStatement>(m_db, sql);
    const auto reset = qScopeGuard([&] {
        // One that failed to prepare (no tables yet) is tried again next time.
        if (kept->isPrepared())
            kept->reset();
        else
            kept.reset();
    });
    use(*kept);
}

bool RegistryStore::exec(const char* sql) const {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool RegistryStore::isWritable() const {
    return m_db && !sqlite3_db_readonly(m_db, "main");
}

QString RegistryStore::normalizedPath(const QString& keyPath) {
    // Most paths are already normal: no separator at either end, none doubled.
    const bool normal = !keyPath.startsWith(u'\\') && !keyPath.endsWith(u'\\') &&
                        !keyPath.contains(QLatin1StringView("\\\\"));
    return normal ? keyPath : keyPath.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

std::optional<RegistryStore::StoredValue> RegistryStore::value(qint32 root, const QString& keyPath,
                                                               const QString& name) const {
    if (!m_db)
        return std::nullopt;
    // Prepared once: a profile's start reads a few hundred values.
    std::optional<StoredValue> found;
    withKeptStatement(
        "SELECT name, type, data FROM reg_values "
        "WHERE root=?1 AND keyfold=?2 AND fold=?3",
        [&](SqlStatement& q) {
            q.bind(1, root).bind(2, fold(normalizedPath(keyPath))).bind(3, fold(name));
            if (q.step() == SQLITE_ROW)
                found = StoredValue{q.text(0), q.integer(1), q.blob(2)};
        });
    return found;
}

QList<RegistryStore::StoredValue> RegistryStore::values(qint32 root, const QString& keyPath) const {
    QList<StoredValue> out;
    if (!m_db)
        return out;
    withKeptStatement("SELECT name, type, data FROM reg_values "
                      "WHERE root=?1 AND keyfold=?2 ORDER BY fold",
                      [&](SqlStatement& q) {
                          q.bind(1, root).bind(2, fold(normalizedPath(keyPath)));
                          while (q.step() == SQLITE_ROW)
                              out.append({q.text(0), q.integer(1), q.blob(2)});
                      });
    return out;
}

QList<RegistryStore::ValueInKey> RegistryStore::valuesBelow(qint32 root,
                                                            const QString& keyPath) const {
    QList<ValueInKey> out;
    const QString top = fold(normalizedPath(keyPath));
    if (!m_db || top.isEmpty())
        return out;
    // One range of the primary key: the key itself and every path that goes
    // on from it ("]" follows the separator "\\"). Paths that only begin
    // with its name (a profile "Default2" below "Default") are left out here.
    const QString below = top + u'\\';
    withKeptStatement("SELECT keyfold, name, type, data FROM reg_values "
                      "WHERE root=?1 AND keyfold>=?2 AND keyfold<?3",
                      [&](SqlStatement& q) {
                          q.bind(1, root).bind(2, top).bind(3, top + u']');
                          while (q.step() == SQLITE_ROW) {
                              const QString key = q.text(0);
                              if (key == top || key.startsWith(below))
                                  out.append({key, {q.text(1), q.integer(2), q.blob(3)}});
                          }
                      });
    return out;
}

QStringList RegistryStore::subKeys(qint32 root, const QString& keyPath) const {
    QStringList out;
    if (!m_db)
        return out;
    withKeptStatement(kSubKeysSql, [&](SqlStatement& q) {
        q.bind(1, root).bind(2, fold(normalizedPath(keyPath)));
        while (q.step() == SQLITE_ROW)
            out.append(q.text(0).section(u'\\', -1));
    });
    return out;
}

bool RegistryStore::keyExists(qint32 root, const QString& keyPath) const {
    const QString path = normalizedPath(keyPath);
    if (path.isEmpty())
        return m_db != nullptr;
    if (!m_db)
        return false;
    bool exists = false;
    withKeptStatement("SELECT 1 FROM reg_keys WHERE root=?1 AND fold=?2", [&](SqlStatement& q) {
        exists = q.bind(1, root).bind(2, fold(path)).step() == SQLITE_ROW;
    });
    return exists;
}

QString RegistryStore::keySpelling(qint32 root, const QString& keyPath) const {
    const QString path = normalizedPath(keyPath);
    if (!m_db || path.isEmpty())
        return path;
    QString spelling = path;
    withKeptStatement("SELECT path FROM reg_keys WHERE root=?1 AND fold=?2", [&](SqlStatement& q) {
        if (q.bind(1, root).bind(2, fold(path)).step() == SQLITE_ROW)
            spelling = q.text(0);
    });
    return spelling;
}

RegistryStore::WriteStatus RegistryStore::begin() {
    const WriteStatus status = beginWithin(kBeginRetryMs);
    return status == WriteStatus::Busy ? WriteStatus::KeyNotWritable : status;
}

RegistryStore::WriteStatus RegistryStore::beginWithin(int waitMs) {
    if (m_inTransaction)
        return WriteStatus::Ok;
    if (!isWritable())
        return WriteStatus::KeyNotWritable;
    // Each try waits no longer than what is left of the wait.
    sqlite3_busy_timeout(m_db, std::min(waitMs, kBusyTimeoutMs));
    const auto restoreTimeout = qScopeGuard([this] { sqlite3_busy_timeout(m_db, kBusyTimeoutMs); });
    // Locks are not fair: a writer may wait past the busy timeout, so retry.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            break;
        if ((rc & 0xff) != SQLITE_BUSY)
            return WriteStatus::KeyNotWritable;
        if (waited.elapsed() >= waitMs)
            return WriteStatus::Busy;
        QThread::msleep(5);
    }
    m_inTransaction = true;
    return WriteStatus::Ok;
}

RegistryStore::WriteStatus RegistryStore::finish(WriteStatus status) {
    if (!m_inTransaction)
        return status;
    m_inTransaction = false;
    if (status == WriteStatus::Ok && exec("COMMIT"))
        return status;
    exec("ROLLBACK");
    return status == WriteStatus::Ok ? WriteStatus::WriteFailed : status;
}

bool RegistryStore::insertKeyPath(qint32 root, const QString& path) {
    // Only the missing keys at the end of the path are inserted: a key is
    // mostly made below one that exists, so this costs one key, not one per
    // level (an import of a deep tree would otherwise grow with depth times
    // length).
    QList<qsizetype> missingEnds;
    for (qsizetype end = path.size(); end > 0 && !keyExists(root, path.left(end));
         end = path.lastIndexOf(u'\\', end - 1))
        missingEnds.prepend(end);
    for (const qsizetype end : missingEnds) {
        const QString partial = path.left(end);
        const QString parent = path.left(qMax<qsizetype>(0, path.lastIndexOf(u'\\', end - 1)));
        SqlStatement q(m_db, "INSERT OR IGNORE INTO reg_keys(root, fold, path, parent) "
                             "VALUES(?1, ?2, ?3, ?4)");
        q.bind(1, root).bind(2, fold(partial)).bind(3, partial).bind(4, fold(parent));
        if (q.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

bool RegistryStore::holdsName(const QString& keyPath, const QString& valueName) {
    return RegistryNames::keyPathProblem(keyPath).isEmpty() &&
           RegistryNames::valueNameProblem(valueName).isEmpty();
}

RegistryStore::WriteStatus RegistryStore::createKey(qint32 root, const QString& keyPath) {
    if (!holdsName(normalizedPath(keyPath), {}))
        return WriteStatus::WriteFailed;
    const bool outer = !m_inTransaction;
    WriteStatus status = begin();
    if (status != WriteStatus::Ok)
        return status;
    status = insertKeyPath(root, normalizedPath(keyPath)) ? WriteStatus::Ok
                                                          : WriteStatus::KeyNotWritable;
    return outer ? finish(status) : status;
}

RegistryStore::WriteStatus RegistryStore::setValue(qint32 root, const QString& keyPath,
                                                   const QString& name, qint32 type,
                                                   const QByteArray& data) {
    if (!holdsName(normalizedPath(keyPath), name))
        return WriteStatus::WriteFailed;
    const bool outer = !m_inTransaction;
    WriteStatus status = begin();
    if (status != WriteStatus::Ok)
        return status;
    const QString path = normalizedPath(keyPath);
    if (!insertKeyPath(root, path)) {
        status = WriteStatus::KeyNotWritable;
    } else {
        SqlStatement q(m_db, "INSERT INTO reg_values(root, keyfold, fold, name, type, data) "
                             "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(root, keyfold, fold) "
                             "DO UPDATE SET type=excluded.type, data=excluded.data");
        q.bind(1, root)
            .bind(2, fold(path))
            .bind(3, fold(name))
            .bind(4, name)
            .bind(5, type)
            .bind(6, data);
        status = q.step() == SQLITE_DONE ? WriteStatus::Ok : WriteStatus::WriteFailed;
    }
    return outer ? finish(status) : status;
}

RegistryStore::WriteStatus RegistryStore::deleteValue(qint32 root, const QString& keyPath,
                                                      const QString& name) {
    const bool outer = !m_inTransaction;
    WriteStatus status = begin();
    if (status != WriteStatus::Ok)
        return status;
    SqlStatement q(m_db, "DELETE FROM reg_values WHERE root=?1 AND keyfold=?2 AND fold=?3");
    q.bind(1, root).bind(2, fold(normalizedPath(keyPath))).bind(3, fold(name));
    status = q.step() == SQLITE_DONE ? WriteStatus::Ok : WriteStatus::WriteFailed;
    return outer ? finish(status) : status;
}

RegistryStore::WriteStatus RegistryStore::deleteKey(qint32 root, const QString& keyPath) {
    const QString path = fold(normalizedPath(keyPath));
    if (path.isEmpty())
        return WriteStatus::WriteFailed; // a root can't be deleted
    const bool outer = !m_inTransaction;
    WriteStatus status = begin();
    if (status != WriteStatus::Ok)
        return status;
    // The key and everything below it: its own path, or a path that starts
    // with it followed by the separator.
    const QString below = path + u'\\';
    SqlStatement keys(m_db, "DELETE FROM reg_keys WHERE root=?1 AND "
                            "(fold=?2 OR substr(fold, 1, length(?3))=?3)");
    keys.bind(1, root).bind(2, path).bind(3, below);
    SqlStatement vals(m_db, "DELETE FROM reg_values WHERE root=?1 AND "
                            "(keyfold=?2 OR substr(keyfold, 1, length(?3))=?3)");
    vals.bind(1, root).bind(2, path).bind(3, below);
    status = keys.step() == SQLITE_DONE && vals.step() == SQLITE_DONE ? WriteStatus::Ok
                                                                      : WriteStatus::WriteFailed;
    return outer ? finish(status) : status;
}

RegistryStore::WriteStatus
RegistryStore::transaction(const std::function<bool(RegistryStore&)>& changes) {
    const WriteStatus status = transactionWithin(kBeginRetryMs, changes);
    return status == WriteStatus::Busy ? WriteStatus::KeyNotWritable : status;
}

RegistryStore::WriteStatus
RegistryStore::transactionWithin(int waitMs, const std::function<bool(RegistryStore&)>& changes) {
    if (m_inTransaction)
        return changes(*this) ? WriteStatus::Ok : WriteStatus::WriteFailed;
    WriteStatus status = beginWithin(waitMs);
    if (status != WriteStatus::Ok)
        return status;
    return finish(changes(*this) ? WriteStatus::Ok : WriteStatus::WriteFailed);
}

bool RegistryStore::readTogether(const std::function<bool()>& reads) const {
    const bool own = !m_inTransaction && exec("BEGIN");
    const bool result = reads();
    if (own)
        exec("COMMIT");
    return result;
}
