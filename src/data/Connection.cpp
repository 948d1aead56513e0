// SPDX-License-Identifier: GPL-3.0-or-later
#include "Connection.h"

#include "DataSet.h"
#include "Engine.h"

#include "common/UtilityFuncs.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUrl>

TDbConnection::TDbConnection() = default;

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

// ---- waiting for a lock ---------------------------------------------------

TDbConnection::TWait::TWait(TDbConnection &connection) : conn(connection) {
    if (conn.waitDepth++ == 0)
        conn.waitDeadline.setRemainingTime(BusyWaitMs);
}

TDbConnection::TWait::~TWait() {
    --conn.waitDepth;
}

qint64 TDbConnection::WaitLeftMs() const {
    return waitDepth > 0 ? waitDeadline.remainingTime() : 0;
}

// ---- the connection -------------------------------------------------------

QString QuotedName(const QString &identifier) {
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString ShownServerName(const QString &uri) {
    const QUrl url(uri);
    if (url.isValid() && (url.scheme() == QStringLiteral("postgresql") ||
                          url.scheme() == QStringLiteral("postgres"))) {
        QString shown = url.host().isEmpty() ? QStringLiteral("localhost") : url.host();
        if (url.port() > 0)
            shown += u':' + QString::number(url.port());
        return shown + url.path();
    }
    // A "key=value" string: all of it but a password.
    QStringList parts = uri.split(u' ', Qt::SkipEmptyParts);
    parts.removeIf([](const QString &p) { return p.startsWith(QStringLiteral("password=")); });
    return parts.join(u' ');
}

void TDbConnection::Open(bool create) {
    Close();
    const QString server = ConnectionStringValue(ConnectionString, QStringLiteral("Server"));
    if (!server.isEmpty()) {
        serverName = ShownServerName(QString::fromUtf8(QByteArray::fromPercentEncoding(server.toLatin1())));
        engine = OpenServerEngine(*this, ConnectionString);
        return;
    }
    fileName = ConnectionStringValue(ConnectionString, QStringLiteral("Data Source"));
    engine = OpenFileEngine(*this, ConnectionString, create);
}

void TDbConnection::Close() {
    engine.reset();
}

QString TDbConnection::UserName() const {
    return engine ? engine->UserName() : QString();
}

TDbStore TDbConnection::Store() const {
    return engine ? engine->Store() : TDbStore::File;
}

namespace {
TDbEngine &Require(const std::unique_ptr<TDbEngine> &engine) {
    if (!engine)
        throw EDatabaseError(QStringLiteral("بانک اطلاعاتی باز نیست."));
    return *engine;
}
} // namespace

void TDbConnection::Exec(const QString &sql) {
    TWait wait(*this);
    Require(engine).Exec(sql);
}

bool TDbConnection::InTransaction() const {
    return engine && engine->InTransaction();
}

void TDbConnection::Transaction(const std::function<void()> &fn) {
    TWait wait(*this);
    TDbEngine &e = Require(engine);
    if (e.InTransaction()) {
        fn(); // the outer transaction commits or rolls back
        return;
    }
    e.Begin();
    try {
        fn();
        e.Commit();
    } catch (...) {
        if (engine && engine->InTransaction()) {
            try {
                engine->Rollback();
            } catch (...) {
                // The first failure is the one to tell.
            }
        }
        throw;
    }
}

int TDbConnection::UserVersion() {
    TWait wait(*this);
    return Require(engine).UserVersion();
}

void TDbConnection::SetUserVersion(int version) {
    TWait wait(*this);
    Require(engine).SetUserVersion(version);
}

qint64 TDbConnection::LastInsertRowId() const {
    return Require(engine).LastInsertRowId();
}

int TDbConnection::Changes() const {
    return Require(engine).Changes();
}

QStringList TDbConnection::TableColumns(const QString &table) {
    TWait wait(*this);
    return Require(engine).TableColumns(table);
}

QString TDbConnection::ColumnSql(const TFieldDef &field) const {
    return Require(engine).ColumnSql(field);
}

QString TDbConnection::RowIdName(const QVector<TFieldDef> &fields) const {
    return Require(engine).RowIdName(fields);
}

qint64 TDbConnection::Insert(const QString &table, const QVector<TFieldDef> &fields,
                             const QStringList &columns, const QVariantList &values) {
    TWait wait(*this);
    return Require(engine).Insert(table, fields, columns, values);
}

// ---- statements -----------------------------------------------------------

TDbStatement::TDbStatement(TDbConnection &connection, const QString &sql) : conn(connection) {
    TDbConnection::TWait wait(conn); // reading the schema may meet a lock too
    if (!connection.Engine())
        throw EDatabaseError(QStringLiteral("بانک اطلاعاتی باز نیست."));
    cursor = connection.Engine()->Prepare(sql);
}

TDbStatement::~TDbStatement() = default;

void TDbStatement::Bind(int index, const QVariant &value) {
    cursor->Bind(index, value);
}

void TDbStatement::BindAll(const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i)
        Bind(i + 1, values[i]);
}

bool TDbStatement::Step() {
    TDbConnection::TWait wait(conn);
    return cursor->Step();
}

void TDbStatement::Reset() {
    cursor->Reset();
}

int TDbStatement::ColumnCount() const {
    return cursor->ColumnCount();
}

QString TDbStatement::ColumnName(int i) const {
    return cursor->ColumnName(i);
}

QVariant TDbStatement::Column(int i) const {
    return cursor->Column(i);
}

qint64 TDbStatement::ColumnInt64(int i) const {
    return cursor->Column(i).toLongLong();
}
