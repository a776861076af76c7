// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlStatement.h"

#include <sqlite3.h>

// When db is null, m_stmt stays null. A failed prepare also leaves it null, so step() then returns
// SQLITE_ERROR.
SqlStatement::SqlStatement(sqlite3* db, const char* sql) {
    if (db)
        sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
}

// sqlite3_finalize does nothing when given a null statement.
SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_stmt);
}

SqlStatement& SqlStatement::bind(int index, qint64 value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, because utf8 is destroyed when this
    // method returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const QByteArray& value) {
    // An empty blob must still be a blob, not NULL.
    sqlite3_bind_blob(m_stmt, index, value.isEmpty() ? "" : value.constData(), int(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

int SqlStatement::step() {
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR;
}

void SqlStatement::reset() {
    // Clearing the bindings sets every parameter back to NULL, so the next run can't reuse a value
    // bound for this one.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

QString SqlStatement::text(int column) const {
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count measures the
    // UTF-8 form that was just fetched.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

qint32 SqlStatement::integer(int column) const {
    return sqlite3_column_int(m_stmt, column);
}

QByteArray SqlStatement::blob(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    // A NULL column gives a null pointer and zero bytes, which makes an empty QByteArray.
    return QByteArray(p, sqlite3_column_bytes(m_stmt, column));
}
