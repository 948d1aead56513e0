// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one connection to the training database: the encrypted file of this
// computer, or a class server (src/data/DESIGN.md).

#include "DataSet.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class TDbCursor;
class TDbEngine;
class TDbOutbox;

class TDbConnection {
public:
    // How long one operation waits, in all, for a lock that another
    // connection holds before it gives up with DatabaseInUseMessage(). The
    // window does not repaint while it waits, so this is also the longest
    // the program freezes on a lock.
    static constexpr int BusyWaitMs = 5000;

    // While a TWait lives, every lock the connection meets shares one wait of
    // BusyWaitMs counted from the outermost TWait's creation: a transaction,
    // a post or the whole start-up waits that long at most, not that long per
    // statement. Every statement runs inside one of its own as well.
    class TWait {
    public:
        explicit TWait(TDbConnection &connection);
        ~TWait();
        TWait(const TWait &) = delete;
        TWait &operator=(const TWait &) = delete;

    private:
        TDbConnection &conn;
    };

    TDbConnection();
    ~TDbConnection();
    TDbConnection(const TDbConnection &) = delete;
    TDbConnection &operator=(const TDbConnection &) = delete;

    // "Data Source=<file>;Key=<key>" for the file of this computer, or
    // "Server=<libpq URI>;User ID=<name>;Password=<password>" for a class
    // server (the name and password may also come from the URI, the
    // environment or ~/.pgpass, as libpq takes them). Parsed when connecting.
    QString ConnectionString;

    // Opens the store ConnectionString names. A file must exist; with create
    // set (only the data-folder tool does this) a missing file is made. Its
    // folder must take a new file (the journal goes there), and the write
    // lock is taken once, so that a file that cannot be written is refused
    // now rather than losing every result later.
    void Open(bool create = false);
    void Close();
    bool Connected() const { return engine != nullptr; }
    TDbStore Store() const;
    QString FileName() const { return fileName; }
    // The class server as the user may be told it ("host/database").
    QString ServerName() const { return serverName; }

    void Exec(const QString &sql);
    // Runs fn inside one transaction, taking the write lock first; an
    // exception rolls it back and goes on. Inside another transaction fn
    // simply becomes part of it.
    void Transaction(const std::function<void()> &fn);
    bool InTransaction() const;
    int UserVersion();
    void SetUserVersion(int version);
    qint64 LastInsertRowId() const;
    int Changes() const;
    // The columns the table has in the store (empty: no such table).
    QStringList TableColumns(const QString &table);
    // How the store declares a column, and names the identity of a row.
    QString ColumnSql(const TFieldDef &field) const;
    QString RowIdName(const QVector<TFieldDef> &fields) const;
    // Inserts a row into table (whose columns are fields) with the given
    // columns set and gives the new row's id (RowIdName).
    qint64 Insert(const QString &table, const QVector<TFieldDef> &fields,
                  const QStringList &columns, const QVariantList &values);

    TDbEngine *Engine() const { return engine.get(); }
    // The user a class server knows this connection as (empty for a file).
    QString UserName() const;

    // Called when an operation starts to wait for another connection's lock.
    std::function<void()> OnLockWait;

    // Results that could not reach a class server wait here, on this
    // computer, until it answers again (nullptr: they are not kept); told
    // to OnQueued with the table's name each time one is kept.
    TDbOutbox *Outbox = nullptr;
    std::function<void(const QString &)> OnQueued;

    // While a TWait lives: its deadline (else none).
    qint64 WaitLeftMs() const;

private:
    std::unique_ptr<TDbEngine> engine;
    QString fileName;
    QString serverName;
    int waitDepth = 0;
    QDeadlineTimer waitDeadline;
};

// A prepared statement that finalises itself.
class TDbStatement {
public:
    TDbStatement(TDbConnection &connection, const QString &sql);
    ~TDbStatement();
    TDbStatement(const TDbStatement &) = delete;
    TDbStatement &operator=(const TDbStatement &) = delete;

    void Bind(int index, const QVariant &value); // 1-based
    void BindAll(const QVariantList &values);
    bool Step(); // true while a row is available
    // Makes the statement ready to run again with new values.
    void Reset();
    int ColumnCount() const;
    QString ColumnName(int i) const;
    QVariant Column(int i) const;
    qint64 ColumnInt64(int i) const;

private:
    TDbConnection &conn;
    std::unique_ptr<TDbCursor> cursor;
};

// Another connection kept its lock for longer than the wait.
QString DatabaseInUseMessage();
// The data folder cannot take a new file; names the folder.
QString FolderNotWritableMessage(const QString &folder);
QString DiskFullMessage(const QString &folder);
bool DiskFull(const QString &folder);
// Why nothing can be written into folder: DiskFullMessage() when its disk
// is full, FolderNotWritableMessage() otherwise.
QString CannotWriteMessage(const QString &folder);
// Raises EDatabaseError with CannotWriteMessage() unless a file can be made
// and written in folder (and is removed again).
void CheckFolderWritable(const QString &folder);
// A file engine's result code told in Persian.
QString EngineReason(int code);

// Whether a class server answers at the URI (without logging in): 1 it
// does, 0 it does not (or not now), -1 the URI is not one libpq can use.
int ServerAnswers(const QString &uri);

// A class server's URI as the user may be told it: host, port and database,
// never a password.
QString ShownServerName(const QString &uri);

// Parses "A=b;C=d" into its value for name (case-insensitive); empty if absent.
QString ConnectionStringValue(const QString &connectionString, const QString &name);
