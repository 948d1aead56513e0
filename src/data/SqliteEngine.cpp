// SPDX-License-Identifier: GPL-3.0-or-later
// The store of one computer: the encrypted database file (SQLCipher).

#include "Connection.h"
#include "Engine.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "common/ErrorLog.h"
#include "common/UtilityFuncs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

QString EngineReason(int code) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("دیسک پر است");
    case SQLITE_CANTOPEN:
        return QStringLiteral("فایل باز نشد");
    case SQLITE_READONLY:
        return QStringLiteral("فایل فقط‌خواندنی است");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("اجازهٔ دسترسی نیست");
    case SQLITE_IOERR:
        return QStringLiteral("خواندن یا نوشتن روی دیسک انجام نشد");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("فایل خراب است یا بانک اطلاعاتی نیست");
    case SQLITE_NOMEM:
        return QStringLiteral("حافظه کافی نیست");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("در دست برنامهٔ دیگری است");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("مقدار با قاعده‌های جدول نمی‌خواند");
    case SQLITE_TOOBIG:
        return QStringLiteral("مقدار بیش از اندازه بزرگ است");
    case SQLITE_MISMATCH:
        return QStringLiteral("نوع مقدار درست نیست");
    case SQLITE_SCHEMA:
        return QStringLiteral("ساختار بانک اطلاعاتی در این میان تغییر کرد");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return QStringLiteral("کار نیمه‌تمام ماند");
    default:
        return QStringLiteral("خطای بانک اطلاعاتی، کد %1").arg(code);
    }
}

namespace {

class TSqliteEngine;

// Raises EDatabaseError with context and a Persian reason for the engine's
// last result; a lock that outlasted the wait gets DatabaseInUseMessage()
// instead of the context, since it is neither damage nor a wrong key. The
// engine's own words go to the log.
[[noreturn]] void Fail(sqlite3 *db, const QString &what) {
    QString msg = what;
    TDbFailure failure = TDbFailure::Other;
    if (db) {
        const int code = sqlite3_extended_errcode(db);
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
            msg = DatabaseInUseMessage();
            failure = TDbFailure::InUse;
        }
        msg += QStringLiteral(" (") + EngineReason(code) + u')';
        LogError(QStringLiteral("database"),
                 what + QStringLiteral(" [") + QString::fromUtf8(sqlite3_errmsg(db)) +
                     QStringLiteral(", code %1]").arg(code));
    }
    throw EDatabaseError(msg, failure);
}

class TSqliteCursor : public TDbCursor {
public:
    TSqliteCursor(sqlite3 *database, const QString &sql) : db(database) {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            Fail(db, QStringLiteral("فرمان بانک اطلاعاتی آماده نشد"));
    }
    ~TSqliteCursor() override { sqlite3_finalize(stmt); }

    void Bind(int index, const QVariant &value) override {
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = value.toByteArray();
                rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, index, s.constData(), int(s.size()),
                                       SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            Fail(db, QStringLiteral("مقدار به فرمان بانک اطلاعاتی داده نشد"));
    }

    bool Step() override {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        Fail(db, QStringLiteral("فرمان بانک اطلاعاتی اجرا نشد"));
    }

    void Reset() override {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    int ColumnCount() const override { return sqlite3_column_count(stmt); }

    QString ColumnName(int i) const override {
        return QString::fromUtf8(sqlite3_column_name(stmt, i));
    }

    QVariant Column(int i) const override {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_TEXT:
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                  sqlite3_column_bytes(stmt, i)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
        default:
            return {};
        }
    }

private:
    sqlite3 *db;
    sqlite3_stmt *stmt = nullptr;
};

class TSqliteEngine : public TDbEngine {
public:
    explicit TSqliteEngine(TDbConnection &connection) : owner(connection) {}
    ~TSqliteEngine() override {
        if (db)
            sqlite3_close_v2(db);
    }

    void Open(const QString &fileName, const QByteArray &key, bool create) {
        if (fileName.isEmpty())
            throw EDatabaseError(QStringLiteral("نام فایل بانک اطلاعاتی داده نشده است."));
        const QFileInfo info(fileName);
        const QString shownName = LtrIsolate(QDir::toNativeSeparators(info.absoluteFilePath()));
        if (!create && !info.exists())
            throw EDatabaseError(QStringLiteral("فایل بانک اطلاعاتی پیدا نشد:") + u'\n' +
                                 shownName);
        if (info.exists() && !info.isReadable())
            throw EDatabaseError(QStringLiteral("فایل بانک اطلاعاتی قابل خواندن نیست:") + u'\n' +
                                 shownName);
        // The journal of every write is made beside the file: a folder that
        // cannot take it would lose each result and each new user later.
        CheckFolderWritable(info.absolutePath());

        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK)
            Fail(db, QStringLiteral("بانک اطلاعاتی باز نشد:") + u'\n' + shownName);
        // Before the first statement: a file that another program is saving
        // to is waited for, not taken for a damaged one.
        sqlite3_busy_handler(db, &TSqliteEngine::BusyHandler, &owner);
        TDbConnection::TWait wait(owner);
        if (sqlite3_db_readonly(db, "main") == 1)
            throw EDatabaseError(QStringLiteral("فایل بانک اطلاعاتی فقط‌خواندنی است:") + u'\n' +
                                 shownName);
        if (!key.isEmpty() && sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
            Fail(db, QStringLiteral("کلید بانک اطلاعاتی پذیرفته نشد."));
        // The key is only checked when the first page is read.
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            Fail(db,
                 QStringLiteral("بانک اطلاعاتی خوانده نشد؛ فایل خراب است یا کلید آن درست نیست."));
        // A commit is on the disk when it returns, through a power cut too:
        // the rollback journal, synced with the file, and its folder synced
        // once the journal is gone (src/data/DESIGN.md).
        Exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        Exec(QStringLiteral("PRAGMA synchronous = EXTRA"));
        // Results are written the moment they happen: make sure now that a
        // write can be made.
        Exec(QStringLiteral("BEGIN IMMEDIATE"));
        Exec(QStringLiteral("ROLLBACK"));
    }

    TDbStore Store() const override { return TDbStore::File; }

    void Exec(const QString &sql) override {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(db, QStringLiteral("فرمان بانک اطلاعاتی اجرا نشد"));
    }

    std::unique_ptr<TDbCursor> Prepare(const QString &sql) override {
        return std::make_unique<TSqliteCursor>(db, sql);
    }

    void Begin() override { Exec(QStringLiteral("BEGIN IMMEDIATE")); }
    void Commit() override { Exec(QStringLiteral("COMMIT")); }
    void Rollback() override { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
    bool InTransaction() const override { return db && !sqlite3_get_autocommit(db); }

    int Changes() const override { return sqlite3_changes(db); }
    qint64 LastInsertRowId() override { return sqlite3_last_insert_rowid(db); }

    int UserVersion() override {
        TSqliteCursor st(db, QStringLiteral("PRAGMA user_version"));
        return st.Step() ? st.Column(0).toInt() : 0;
    }
    void SetUserVersion(int version) override {
        Exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }

    QStringList TableColumns(const QString &table) override {
        TSqliteCursor info(db, QStringLiteral("PRAGMA table_info(%1)").arg(QuotedName(table)));
        QStringList present;
        while (info.Step())
            present << info.Column(1).toString();
        return present;
    }

    QString ColumnSql(const TFieldDef &f) const override {
        const QString name = QuotedName(f.Name);
        switch (f.Type) {
        case TFieldType::AutoInc:
            return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        case TFieldType::Integer:
            return name + QStringLiteral(" INTEGER");
        case TFieldType::SmallInt:
            return name + QStringLiteral(" SMALLINT");
        case TFieldType::String:
            return name + QStringLiteral(" VARCHAR(%1)").arg(f.Size);
        case TFieldType::Memo:
            return name + QStringLiteral(" TEXT");
        case TFieldType::Boolean:
            // No TRUE/FALSE keywords in this SQLite; a yes/no column is 0 or 1.
            return name + QStringLiteral(" BOOLEAN NOT NULL DEFAULT 0");
        case TFieldType::Blob:
            return name + QStringLiteral(" BLOB");
        }
        return name;
    }

    QString RowIdName(const QVector<TFieldDef> &) const override {
        return QStringLiteral("rowid");
    }

    qint64 Insert(const QString &table, const QVector<TFieldDef> &, const QStringList &columns,
                  const QVariantList &values) override {
        QStringList quoted, marks;
        for (const QString &c : columns) {
            quoted << QuotedName(c);
            marks << QStringLiteral("?");
        }
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuotedName(table))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QuotedName(table), quoted.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        TSqliteCursor st(db, sql);
        for (int i = 0; i < values.size(); ++i)
            st.Bind(i + 1, values[i]);
        st.Step();
        return sqlite3_last_insert_rowid(db);
    }

private:
    // Naps 1, 2, 5, 10 … 100 ms while the operation's wait lasts, as the
    // engine's own timeout does: most locks are a commit under way and go
    // within milliseconds.
    static int BusyHandler(void *self, int count) {
        const auto *c = static_cast<const TDbConnection *>(self);
        const qint64 left = c->WaitLeftMs();
        if (left <= 0)
            return 0;
        if (count == 0 && c->OnLockWait)
            c->OnLockWait();
        static constexpr int kNaps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        const int nap = kNaps[std::min<int>(count, int(std::size(kNaps)) - 1)];
        sqlite3_sleep(int(std::min<qint64>(left, nap)));
        return 1;
    }

    TDbConnection &owner;
    sqlite3 *db = nullptr;
};

} // namespace

std::unique_ptr<TDbEngine> OpenFileEngine(TDbConnection &owner, const QString &connectionString,
                                          bool create) {
    auto engine = std::make_unique<TSqliteEngine>(owner);
    engine->Open(ConnectionStringValue(connectionString, QStringLiteral("Data Source")),
                 ConnectionStringValue(connectionString, QStringLiteral("Key")).toUtf8(), create);
    return engine;
}
