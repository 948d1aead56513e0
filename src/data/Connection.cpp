// SPDX-License-Identifier: GPL-3.0-or-later
#include "Connection.h"

#include "DataSet.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "common/ErrorLog.h"
#include "common/UtilityFuncs.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <iterator>

TDbConnection::~TDbConnection() {
    Close();
}

QString ConnectionStringValue(const QString &connectionString, const QString &name) {
    const auto parts = connectionString.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return {};
}

QString DatabaseInUseMessage() {
    return QStringLiteral("بانک اطلاعاتی در حال استفادهٔ برنامهٔ دیگری است") + u' ' +
           QStringLiteral("و پس از چند ثانیه انتظار هنوز آزاد نشده است.") + u'\n' +
           QStringLiteral("آن برنامه را ببندید و دوباره امتحان کنید.");
}

QString FolderNotWritableMessage(const QString &folder) {
    return QStringLiteral("پوشهٔ داده‌ها نوشتنی نیست؛") + u' ' +
           QStringLiteral("نتیجه‌ها و کاربران تازه") + u' ' +
           QStringLiteral("در آن ذخیره نمی‌شوند.") + u'\n' +
           QStringLiteral("اجازهٔ نوشتن در این پوشه را بدهید:") + u'\n' +
           LtrIsolate(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
}

QString DiskFullMessage(const QString &folder) {
    return QStringLiteral("دیسک پر است؛") + u' ' + QStringLiteral("نتیجه‌ها و کاربران تازه") +
           u' ' + QStringLiteral("ذخیره نمی‌شوند.") + u'\n' +
           QStringLiteral("روی دیسکِ این پوشه جا باز کنید و دوباره امتحان کنید:") + u'\n' +
           LtrIsolate(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
}

bool DiskFull(const QString &folder) {
    // A full disk still makes an empty file (that takes no block), so it is
    // asked directly; a few blocks free are as good as none for a journal.
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(existing) && QFileInfo(existing).dir().path() != existing)
        existing = QFileInfo(existing).dir().path(); // a folder not made yet: its disk
    const QStorageInfo disk(existing);
    return disk.isValid() && disk.bytesAvailable() < 64 * 1024;
}

QString CannotWriteMessage(const QString &folder) {
    return DiskFull(folder) ? DiskFullMessage(folder) : FolderNotWritableMessage(folder);
}

void CheckFolderWritable(const QString &folder) {
    QTemporaryFile probe(folder + QStringLiteral("/.tizbin-write-XXXXXX"));
    // A block's worth, written through: a full disk fails here too.
    if (!probe.open() || probe.write(QByteArray(4096, '\0')) != 4096 || !probe.flush())
        throw EDatabaseError(CannotWriteMessage(folder));
}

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

// ---- waiting for a lock ---------------------------------------------------

TDbConnection::TWait::TWait(TDbConnection &connection) : conn(connection) {
    if (conn.waitDepth++ == 0)
        conn.waitDeadline.setRemainingTime(BusyWaitMs);
}

TDbConnection::TWait::~TWait() {
    --conn.waitDepth;
}

int TDbConnection::BusyHandler(void *self, int count) {
    const auto *c = static_cast<const TDbConnection *>(self);
    const qint64 left = c->waitDepth > 0 ? c->waitDeadline.remainingTime() : 0;
    if (left <= 0)
        return 0;
    if (count == 0 && c->OnLockWait)
        c->OnLockWait();
    // Short naps first, as the engine's own timeout does: most locks are a
    // commit under way and go within milliseconds.
    static constexpr int kNaps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int nap = kNaps[std::min<int>(count, int(std::size(kNaps)) - 1)];
    sqlite3_sleep(int(std::min<qint64>(left, nap)));
    return 1;
}

// ---- the connection -------------------------------------------------------

void TDbConnection::Fail(const QString &what) const {
    QString msg = what;
    if (db) {
        const int code = sqlite3_extended_errcode(db);
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
            msg = DatabaseInUseMessage();
        // The user reads the reason in Persian; the engine's own words are
        // for whoever looks after the program, in the log.
        msg += QStringLiteral(" (") + EngineReason(code) + u')';
        LogError(QStringLiteral("database"),
                 what + QStringLiteral(" [") + QString::fromUtf8(sqlite3_errmsg(db)) +
                     QStringLiteral(", code %1]").arg(code));
    }
    throw EDatabaseError(msg);
}

void TDbConnection::Open(bool create) {
    Close();
    fileName = ConnectionStringValue(ConnectionString, QStringLiteral("Data Source"));
    const QByteArray key = ConnectionStringValue(ConnectionString, QStringLiteral("Key")).toUtf8();
    if (fileName.isEmpty())
        throw EDatabaseError(QStringLiteral("نام فایل بانک اطلاعاتی داده نشده است."));
    const QFileInfo info(fileName);
    const QString shownName = LtrIsolate(QDir::toNativeSeparators(info.absoluteFilePath()));
    if (!create && !info.exists())
        throw EDatabaseError(QStringLiteral("فایل بانک اطلاعاتی پیدا نشد:") + u'\n' + shownName);
    if (info.exists() && !info.isReadable())
        throw EDatabaseError(QStringLiteral("فایل بانک اطلاعاتی قابل خواندن نیست:") + u'\n' +
                             shownName);
    // The journal of every write is made beside the file: a folder that
    // cannot take it would lose each result and each new user later.
    CheckFolderWritable(info.absolutePath());

    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3 *handle = nullptr;
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &handle, flags, nullptr);
    db = handle;
    try {
        if (rc != SQLITE_OK)
            Fail(QStringLiteral("بانک اطلاعاتی باز نشد:") + u'\n' + shownName);
        // Before the first statement: a file that another program is saving
        // to is waited for, not taken for a damaged one.
        sqlite3_busy_handler(db, &TDbConnection::BusyHandler, this);
        TWait wait(*this);
        if (sqlite3_db_readonly(db, "main") == 1)
            throw EDatabaseError(
                QStringLiteral(
                    "فایل بانک اطلاعاتی فقط‌خواندنی است:") +
                u'\n' + shownName);
        if (!key.isEmpty() && sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
            Fail(QStringLiteral("کلید بانک اطلاعاتی پذیرفته نشد."));
        // The key is only checked when the first page is read.
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            Fail(QStringLiteral("بانک اطلاعاتی خوانده نشد؛ فایل خراب است یا کلید آن درست نیست."));
        // A commit is on the disk when it returns, through a power cut too:
        // the rollback journal, synced with the file, and its folder synced
        // once the journal is gone (src/data/DESIGN.md).
        Exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        Exec(QStringLiteral("PRAGMA synchronous = EXTRA"));
        // Results are written the moment they happen: make sure now that a
        // write can be made.
        Exec(QStringLiteral("BEGIN IMMEDIATE"));
        Exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
        Close();
        throw;
    }
}

void TDbConnection::Close() {
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

void TDbConnection::Exec(const QString &sql) {
    if (!db)
        throw EDatabaseError(QStringLiteral("بانک اطلاعاتی باز نیست."));
    TWait wait(*this);
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("فرمان بانک اطلاعاتی اجرا نشد"));
}

void TDbConnection::Transaction(const std::function<void()> &fn) {
    TWait wait(*this);
    if (db && !sqlite3_get_autocommit(db)) {
        fn(); // the outer transaction commits or rolls back
        return;
    }
    Exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        fn();
        Exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (db && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int TDbConnection::UserVersion() {
    TDbStatement st(*this, QStringLiteral("PRAGMA user_version"));
    return st.Step() ? int(st.ColumnInt64(0)) : 0;
}

qint64 TDbConnection::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(db);
}

int TDbConnection::Changes() const {
    return sqlite3_changes(db);
}

TDbStatement::TDbStatement(TDbConnection &connection, const QString &sql) : conn(connection) {
    if (!conn.Handle())
        throw EDatabaseError(QStringLiteral("بانک اطلاعاتی باز نیست."));
    TDbConnection::TWait wait(conn); // reading the schema may meet a lock too
    if (sqlite3_prepare_v2(conn.Handle(), sql.toUtf8().constData(), -1, &stmt, nullptr) !=
        SQLITE_OK)
        conn.Fail(QStringLiteral("فرمان بانک اطلاعاتی آماده نشد"));
}

TDbStatement::~TDbStatement() {
    sqlite3_finalize(stmt);
}

void TDbStatement::Bind(int index, const QVariant &value) {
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
            rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray s = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        conn.Fail(QStringLiteral("مقدار به فرمان بانک اطلاعاتی داده نشد"));
}

void TDbStatement::BindAll(const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i)
        Bind(i + 1, values[i]);
}

bool TDbStatement::Step() {
    TDbConnection::TWait wait(conn);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    conn.Fail(QStringLiteral("فرمان بانک اطلاعاتی اجرا نشد"));
}

void TDbStatement::Reset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

int TDbStatement::ColumnCount() const {
    return sqlite3_column_count(stmt);
}

QString TDbStatement::ColumnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt, i));
}

qint64 TDbStatement::ColumnInt64(int i) const {
    return sqlite3_column_int64(stmt, i);
}

QVariant TDbStatement::Column(int i) const {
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
