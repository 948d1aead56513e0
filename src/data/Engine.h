// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two stores behind TDbConnection: the encrypted database file of one
// computer (SQLCipher) and a class server (PostgreSQL through libpq). The
// windows and the tables see neither: TDbConnection and TDbStatement hand
// every call to the engine of the store they were opened on.

#include "DataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TDbConnection;

// One prepared statement of an engine.
class TDbCursor {
public:
    virtual ~TDbCursor() = default;
    virtual void Bind(int index, const QVariant &value) = 0; // 1-based
    virtual bool Step() = 0;                                 // true while a row is available
    virtual void Reset() = 0;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int i) const = 0;
    virtual QVariant Column(int i) const = 0;
};

class TDbEngine {
public:
    virtual ~TDbEngine() = default;
    virtual TDbStore Store() const = 0;
    virtual void Exec(const QString &sql) = 0;
    virtual std::unique_ptr<TDbCursor> Prepare(const QString &sql) = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    // Rows changed by the last statement; the id of the last inserted row.
    virtual int Changes() const = 0;
    virtual qint64 LastInsertRowId() = 0;
    virtual int UserVersion() = 0;
    virtual void SetUserVersion(int version) = 0;
    // The columns the table has in the store; empty when there is no such table.
    virtual QStringList TableColumns(const QString &table) = 0;
    // The column's declaration in CREATE TABLE.
    virtual QString ColumnSql(const TFieldDef &field) const = 0;
    // What identifies a row of a table with these columns in SELECT and WHERE,
    // and the column CREATE TABLE adds for it, if any.
    virtual QString RowIdName(const QVector<TFieldDef> &fields) const = 0;
    virtual QString RowIdColumnSql(const QVector<TFieldDef> &) const { return QString(); }
    // The user the store was opened as (a server's role; a file has none).
    virtual QString UserName() { return QString(); }
    // What the server keeps of a password for a new role (a SCRAM verifier):
    // the password itself never leaves the program.
    virtual QByteArray PasswordVerifier(const QString &, const QString &) {
        throw EDatabaseError(QStringLiteral("این کار فقط در سرور کلاس شدنی است."));
    }
    // Inserts a row and gives the value of its row id (RowIdName).
    virtual qint64 Insert(const QString &table, const QVector<TFieldDef> &fields,
                          const QStringList &columns, const QVariantList &values) = 0;
};

std::unique_ptr<TDbEngine> OpenFileEngine(TDbConnection &owner, const QString &connectionString,
                                          bool create);
std::unique_ptr<TDbEngine> OpenServerEngine(TDbConnection &owner, const QString &connectionString);

// A table or column name as SQL writes it, in double quotes.
QString QuotedName(const QString &identifier);
