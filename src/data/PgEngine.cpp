// SPDX-License-Identifier: GPL-3.0-or-later
// The class server: a PostgreSQL database reached through libpq.
//
// The program's SQL is written once, for both stores: `?` placeholders and
// identifiers in double quotes or none. Here the placeholders become $1, $2
// … and a quoted identifier is lowered, as PostgreSQL lowers one without
// quotes, so that "Users_" and Users_ name the same table, users_. Values go
// as text of unknown type, and the server takes each as the type of the
// column it meets (a yes/no column takes 0 and 1); bytes go as bytes.

#include "Connection.h"
#include "Engine.h"

#include "common/ErrorLog.h"
#include "common/UtilityFuncs.h"

#include <QHash>
#include <QUrl>

#include <libpq-fe.h>

#include <vector>

namespace {

// Type oids of the results the program reads.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

QByteArray Translate(const QString &sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int param = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'') { // a string: as it is, '' included
            const qsizetype end = sql.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'"') {
            qsizetype end = i + 1;
            while (end < sql.size() && !(sql[end] == u'"' && (end + 1 >= sql.size() ||
                                                               sql[end + 1] != u'"')))
                end += sql[end] == u'"' ? 2 : 1;
            out += sql.mid(i, end - i + 1).toLower();
            i = end;
        } else if (c == u'?') {
            out += QStringLiteral("$%1").arg(++param);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

// The reason a server gives, in Persian, by its SQLSTATE class.
QString ServerReason(const QByteArray &state) {
    if (state.startsWith("08"))
        return QStringLiteral("اتصال به سرور کلاس برقرار نیست");
    if (state == "28P01" || state.startsWith("28"))
        return QStringLiteral("نام کاربری یا گذرواژه پذیرفته نشد");
    if (state == "42501")
        return QStringLiteral("اجازهٔ این کار را ندارید");
    if (state == "23505")
        return QStringLiteral("این مقدار پیش‌تر ثبت شده است");
    if (state.startsWith("23"))
        return QStringLiteral("مقدار با قاعده‌های جدول نمی‌خواند");
    if (state == "22001" || state == "22003")
        return QStringLiteral("مقدار بیش از اندازه بزرگ است");
    if (state.startsWith("22"))
        return QStringLiteral("مقدار درست نیست");
    if (state == "55P03" || state == "57014")
        return QStringLiteral("در دست کاربر دیگری است");
    if (state == "40001" || state == "40P01")
        return QStringLiteral("کار با کار هم‌زمان کاربر دیگری تداخل کرد");
    if (state.startsWith("53"))
        return QStringLiteral("جای سرور کلاس پر است");
    if (state == "42P01" || state == "42703")
        return QStringLiteral("جدول یا ستونی در سرور کلاس نیست");
    if (state == "57P01" || state == "57P02" || state == "57P03")
        return QStringLiteral("سرور کلاس در حال خاموش شدن یا راه‌اندازی است");
    return QStringLiteral("خطای سرور کلاس، کد %1").arg(QString::fromLatin1(state));
}

TDbFailure FailureOf(const QByteArray &state, bool connectionBad) {
    if (connectionBad || state.startsWith("08") || state.startsWith("57P"))
        return TDbFailure::ConnectionLost;
    if (state.startsWith("28"))
        return TDbFailure::Login;
    if (state == "42501")
        return TDbFailure::NoRights;
    if (state == "55P03" || state == "57014")
        return TDbFailure::InUse;
    return TDbFailure::Other;
}

class TPgEngine;

class TPgCursor : public TDbCursor {
public:
    TPgCursor(TPgEngine &engine, const QString &sql) : e(engine), text(Translate(sql)) {}
    ~TPgCursor() override { Clear(); }
    void Bind(int index, const QVariant &value) override {
        if (index > int(params.size()))
            params.resize(size_t(index));
        params[size_t(index - 1)] = value;
    }
    bool Step() override;
    void Reset() override {
        Clear();
        params.clear();
    }
    // The server tells the columns only by running the statement: asked for
    // them first, the statement runs then, and stepping reads its rows.
    int ColumnCount() const override {
        Execute();
        return PQnfields(result);
    }
    QString ColumnName(int i) const override {
        Execute();
        return QString::fromUtf8(PQfname(result, i));
    }
    QVariant Column(int i) const override;

private:
    void Execute() const;
    void Clear() {
        if (result)
            PQclear(result);
        result = nullptr;
        row = -1;
    }

    TPgEngine &e;
    QByteArray text;
    std::vector<QVariant> params;
    mutable PGresult *result = nullptr;
    int row = -1; // -1: before the first row
};

class TPgEngine : public TDbEngine {
public:
    ~TPgEngine() override {
        if (pg)
            PQfinish(pg);
    }

    void Open(const QString &connectionString) {
        const auto value = [&](const char *name) {
            return QByteArray::fromPercentEncoding(
                ConnectionStringValue(connectionString, QString::fromLatin1(name)).toLatin1());
        };
        uri = value("Server");
        user = value("User ID");
        password = value("Password");
        Connect();
    }

    TDbStore Store() const override { return TDbStore::Server; }

    // Runs a statement; raises on failure. The result is the caller's.
    PGresult *Run(const QByteArray &sql, const std::vector<QVariant> &params) {
        Reconnect();
        std::vector<QByteArray> data(params.size());
        std::vector<const char *> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        std::vector<Oid> types(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            if (!v.isValid() || v.isNull()) {
                values[i] = nullptr;
                continue;
            }
            if (v.typeId() == QMetaType::QByteArray) {
                data[i] = v.toByteArray();
                types[i] = kBytea;
                formats[i] = 1; // the bytes themselves
            } else if (v.typeId() == QMetaType::Bool) {
                data[i] = v.toBool() ? "1" : "0";
            } else {
                data[i] = v.toString().toUtf8();
            }
            values[i] = data[i].constData();
            lengths[i] = int(data[i].size());
        }
        PGresult *r = PQexecParams(pg, sql.constData(), int(params.size()), types.data(),
                                   values.data(), lengths.data(), formats.data(), 0);
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const QByteArray state = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : "";
            const QString detail = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg));
            if (r)
                PQclear(r);
            Fail(QStringLiteral("فرمان بانک اطلاعاتی اجرا نشد"), state, detail);
        }
        changes = QByteArray(PQcmdTuples(r)).toInt();
        return r;
    }

    void Exec(const QString &sql) override { PQclear(Run(Translate(sql), {})); }

    std::unique_ptr<TDbCursor> Prepare(const QString &sql) override {
        return std::make_unique<TPgCursor>(*this, sql);
    }

    void Begin() override {
        Exec(QStringLiteral("BEGIN"));
        inTransaction = true;
    }
    void Commit() override {
        inTransaction = false;
        Exec(QStringLiteral("COMMIT"));
    }
    void Rollback() override {
        inTransaction = false;
        if (pg && PQstatus(pg) == CONNECTION_OK)
            PQclear(PQexec(pg, "ROLLBACK"));
    }
    bool InTransaction() const override { return inTransaction; }

    int Changes() const override { return changes; }
    qint64 LastInsertRowId() override {
        PGresult *r = Run("SELECT lastval()", {});
        const qint64 id = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
        PQclear(r);
        return id;
    }

    int UserVersion() override {
        // The version is a row of a table of its own; none yet: version 0.
        PGresult *r = Run("SELECT to_regclass('tizbin_version') IS NOT NULL", {});
        const bool has = QByteArray(PQgetvalue(r, 0, 0)) == "t";
        PQclear(r);
        if (!has)
            return 0;
        r = Run("SELECT max(version) FROM tizbin_version", {});
        const int v = QByteArray(PQgetvalue(r, 0, 0)).toInt();
        PQclear(r);
        return v;
    }
    void SetUserVersion(int version) override {
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tizbin_version (version INTEGER NOT NULL)"));
        Exec(QStringLiteral("DELETE FROM tizbin_version"));
        Exec(QStringLiteral("INSERT INTO tizbin_version (version) VALUES (%1)").arg(version));
    }

    QStringList TableColumns(const QString &table) override {
        auto it = columns.constFind(table.toLower());
        if (it != columns.constEnd())
            return *it;
        PGresult *r = Run("SELECT column_name FROM information_schema.columns "
                          "WHERE table_schema = current_schema() AND table_name = $1 "
                          "ORDER BY ordinal_position",
                          {QVariant(table.toLower())});
        QStringList out;
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        if (!out.isEmpty())
            columns.insert(table.toLower(), out);
        return out;
    }

    QString ColumnSql(const TFieldDef &f) const override {
        const QString name = QuotedName(f.Name);
        switch (f.Type) {
        case TFieldType::AutoInc:
            return name + QStringLiteral(" SERIAL PRIMARY KEY");
        case TFieldType::Integer:
            return name + QStringLiteral(" INTEGER");
        case TFieldType::SmallInt:
            return name + QStringLiteral(" SMALLINT");
        case TFieldType::String:
            return name + QStringLiteral(" VARCHAR(%1)").arg(f.Size);
        case TFieldType::Memo:
            return name + QStringLiteral(" TEXT");
        case TFieldType::Boolean:
            return name + QStringLiteral(" BOOLEAN NOT NULL DEFAULT false");
        case TFieldType::Blob:
            return name + QStringLiteral(" BYTEA");
        }
        return name;
    }

    QString RowIdName(const QVector<TFieldDef> &fields) const override {
        for (const TFieldDef &f : fields)
            if (f.Type == TFieldType::AutoInc)
                return QuotedName(f.Name);
        return QStringLiteral("rowid");
    }

    // A table without a number of its own (DarkQues) gets one: the file's
    // rowid has no counterpart in PostgreSQL.
    QString RowIdColumnSql(const QVector<TFieldDef> &fields) const override {
        return RowIdName(fields) == QStringLiteral("rowid")
                   ? QStringLiteral("rowid BIGSERIAL PRIMARY KEY")
                   : QString();
    }

    qint64 Insert(const QString &table, const QVector<TFieldDef> &fields,
                  const QStringList &cols, const QVariantList &values) override {
        QStringList quoted, marks;
        for (int i = 0; i < cols.size(); ++i) {
            quoted << QuotedName(cols[i]);
            marks << QStringLiteral("?");
        }
        const QString sql =
            (cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuotedName(table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QuotedName(table), quoted.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", ")))) +
            QStringLiteral(" RETURNING ") + RowIdName(fields);
        PGresult *r = Run(Translate(sql), std::vector<QVariant>(values.begin(), values.end()));
        const qint64 id = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
        PQclear(r);
        return id;
    }

    QString UserName() override { return role; }

    QByteArray PasswordVerifier(const QString &name, const QString &password) override {
        Reconnect();
        char *v = PQencryptPasswordConn(pg, password.toUtf8().constData(), name.toUtf8().constData(),
                                        "scram-sha-256");
        if (!v)
            Fail(QStringLiteral("گذرواژه آماده نشد"), "", QString::fromUtf8(PQerrorMessage(pg)));
        const QByteArray out(v);
        PQfreemem(v);
        return out;
    }

    QString ServerName() const {
        const QUrl url(QString::fromUtf8(uri));
        return url.isValid() && !url.host().isEmpty()
                   ? url.host() + url.path()
                   : QString::fromUtf8(uri);
    }

    [[noreturn]] void Fail(const QString &what, const QByteArray &state, const QString &detail) {
        const bool bad = !pg || PQstatus(pg) == CONNECTION_BAD;
        const TDbFailure failure = FailureOf(state, bad);
        if (failure == TDbFailure::ConnectionLost)
            inTransaction = false; // the server rolled it back with the session
        LogError(QStringLiteral("class server"),
                 what + QStringLiteral(" [") + detail.trimmed() +
                     QStringLiteral(", %1]").arg(QString::fromLatin1(state)));
        const QString reason = bad && state.isEmpty() ? ServerReason("08000") : ServerReason(state);
        throw EDatabaseError(what + QStringLiteral(" (") + reason + u')', failure);
    }

private:
    void Connect() {
        if (pg)
            PQfinish(pg);
        // Timeouts before the URI, so that the URI may set its own; the name
        // and password after it, so that those the user typed win. A server
        // that stops answering fails an operation within seconds instead of
        // holding the window: TCP gives up after tcp_user_timeout.
        std::vector<const char *> keys{"connect_timeout", "keepalives",       "keepalives_idle",
                                       "keepalives_interval", "keepalives_count",
                                       "tcp_user_timeout", "application_name", "dbname"};
        std::vector<const char *> vals{"5", "1", "5", "2", "2", "5000", "tizbin", uri.constData()};
        if (!user.isEmpty()) {
            keys.push_back("user");
            vals.push_back(user.constData());
        }
        if (!password.isEmpty()) {
            keys.push_back("password");
            vals.push_back(password.constData());
        }
        keys.push_back(nullptr);
        vals.push_back(nullptr);
        pg = PQconnectdbParams(keys.data(), vals.data(), 1);
        if (PQstatus(pg) != CONNECTION_OK) {
            const QString detail = QString::fromUtf8(PQerrorMessage(pg));
            // libpq gives no SQLSTATE for a refused login: read its words.
            const bool login = detail.contains(QStringLiteral("password")) ||
                               detail.contains(QStringLiteral("authentication")) ||
                               (detail.contains(QStringLiteral("role")) &&
                                detail.contains(QStringLiteral("does not exist")));
            const bool noDatabase = detail.contains(QStringLiteral("database")) &&
                                    detail.contains(QStringLiteral("does not exist"));
            PQfinish(pg);
            pg = nullptr;
            const QString server = LtrIsolate(ServerName());
            LogError(QStringLiteral("class server"), detail.trimmed());
            if (login)
                throw EDatabaseError(
                    QStringLiteral("سرور کلاس نام کاربری یا گذرواژه را نپذیرفت:") + u'\n' + server,
                    TDbFailure::Login);
            if (noDatabase)
                throw EDatabaseError(
                    QStringLiteral("بانک اطلاعاتی این کلاس در سرور پیدا نشد:") + u'\n' + server);
            throw EDatabaseError(QStringLiteral("به سرور کلاس وصل نشد:") + u'\n' + server,
                                 TDbFailure::ConnectionLost);
        }
        PQsetClientEncoding(pg, "UTF8");
        // The server's notices ("… does not exist, skipping") are for a
        // terminal, not for a user of the program.
        PQsetNoticeProcessor(pg, [](void *, const char *) {}, nullptr);
        // Waits for another seat's lock as long as the file store does.
        PQclear(PQexec(pg, "SET lock_timeout = '5s'"));
        inTransaction = false;
        // Known from the start: rows kept for later are filed under it even
        // when the server is gone by then.
        if (PGresult *r = PQexec(pg, "SELECT current_user");
            r && PQresultStatus(r) == PGRES_TUPLES_OK) {
            role = QString::fromUtf8(PQgetvalue(r, 0, 0));
            PQclear(r);
        } else if (r) {
            PQclear(r);
        }
    }

    // A connection that broke since the last operation is made again, once,
    // outside a transaction (inside one, the transaction is gone with it).
    void Reconnect() {
        if (pg && PQstatus(pg) == CONNECTION_OK)
            return;
        if (inTransaction) {
            inTransaction = false;
            Fail(QStringLiteral("فرمان بانک اطلاعاتی اجرا نشد"), "08006", QStringLiteral("lost"));
        }
        Connect();
    }

    PGconn *pg = nullptr;
    QByteArray uri, user, password;
    int changes = 0;
    bool inTransaction = false;
    QHash<QString, QStringList> columns;
    QString role;
};

void TPgCursor::Execute() const {
    if (!result)
        result = e.Run(text, params);
}

bool TPgCursor::Step() {
    Execute();
    ++row;
    return PQresultStatus(result) == PGRES_TUPLES_OK && row < PQntuples(result);
}

QVariant TPgCursor::Column(int i) const {
    if (!result || row < 0 || row >= PQntuples(result) || PQgetisnull(result, row, i))
        return {};
    const char *v = PQgetvalue(result, row, i);
    switch (PQftype(result, i)) {
    case kBool:
        return QVariant(qint64(v[0] == 't' ? 1 : 0)); // as the file gives yes/no
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return QVariant(QByteArray(v).toLongLong());
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(QByteArray(v).toDouble());
    case kBytea: {
        size_t n = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &n);
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(n));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(v, PQgetlength(result, row, i)));
    }
}

} // namespace

int ServerAnswers(const QString &uri) {
    const QByteArray u = uri.toUtf8();
    const char *keys[] = {"connect_timeout", "dbname", nullptr};
    const char *vals[] = {"5", u.constData(), nullptr};
    switch (PQpingParams(keys, vals, 1)) {
    case PQPING_OK:
        return 1;
    case PQPING_NO_ATTEMPT:
        return -1;
    default:
        return 0;
    }
}

std::unique_ptr<TDbEngine> OpenServerEngine(TDbConnection &, const QString &connectionString) {
    auto engine = std::make_unique<TPgEngine>();
    engine->Open(connectionString);
    return engine;
}
