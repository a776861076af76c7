// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A prepared SQLite statement that finalizes itself. A statement that fails
// to prepare steps to an error.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& bind(int index, qint64 value);
    SqlStatement& bind(int index, const QString& value);
    SqlStatement& bind(int index, const QByteArray& value);

    bool isPrepared() const { return m_stmt != nullptr; }
    int step(); // SQLITE_ROW, SQLITE_DONE or an error code
    // Ready to run again, with no values bound.
    void reset();

    QString text(int column) const;
    qint32 integer(int column) const;
    QByteArray blob(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
};
