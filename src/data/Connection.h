// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one connection to the encrypted database file.

#include <QDeadlineTimer>
#include <QString>
#include <QVariant>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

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

    TDbConnection() = default;
    ~TDbConnection();
    TDbConnection(const TDbConnection &) = delete;
    TDbConnection &operator=(const TDbConnection &) = delete;

    // "Data Source=<file>;Key=<key>": the engine's counterpart of a provider
    // connection string. Parsed when connecting.
    QString ConnectionString;

    // Opens the file named by ConnectionString. The file must exist; with
    // create set (only the data-folder tool does this) a missing file is made.
    // Its folder must take a new file (the journal goes there), and the write
    // lock is taken once, so that a file that cannot be written is refused
    // now rather than losing every result later.
    void Open(bool create = false);
    void Close();
    bool Connected() const { return db != nullptr; }
    QString FileName() const { return fileName; }

    void Exec(const QString &sql);
    // Runs fn inside one transaction, taking the write lock first; an
    // exception rolls it back and goes on. Inside another transaction fn
    // simply becomes part of it.
    void Transaction(const std::function<void()> &fn);
    int UserVersion();
    qint64 LastInsertRowId() const;
    int Changes() const;

    sqlite3 *Handle() const { return db; }

    // Called when an operation starts to wait for another connection's lock.
    std::function<void()> OnLockWait;

    // Raises EDatabaseError with context and the engine's own message; a
    // lock that outlasted the wait gets DatabaseInUseMessage() instead of
    // the context, since it is neither damage nor a wrong key.
    [[noreturn]] void Fail(const QString &what) const;

private:
    static int BusyHandler(void *self, int count);

    sqlite3 *db = nullptr;
    QString fileName;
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
    sqlite3_stmt *stmt = nullptr;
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
// An engine result code told in Persian.
QString EngineReason(int code);

// Parses "A=b;C=d" into its value for name (case-insensitive); empty if absent.
QString ConnectionStringValue(const QString &connectionString, const QString &name);
