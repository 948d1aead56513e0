// SPDX-License-Identifier: GPL-3.0-or-later
#include "Outbox.h"

#include "ClassServer.h"
#include "Engine.h"
#include "Schema.h"
#include "common/ErrorLog.h"

#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>

TDbOutbox::TDbOutbox(const QString &path) : file(path) {}

TDbOutbox::~TDbOutbox() = default;

bool TDbOutbox::Keeps(const QString &table) const {
    return ResultTables().contains(table, Qt::CaseInsensitive);
}

void TDbOutbox::Open() {
    if (local.Connected())
        return;
    local.ConnectionString = DatabaseConnectionString(file);
    local.Open(!QFileInfo::exists(file));
    local.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Outbox (Seq INTEGER PRIMARY KEY "
                              "AUTOINCREMENT, Role TEXT, Uid TEXT, TableName TEXT, "
                              "Payload BLOB, Made TEXT)"));
}

void TDbOutbox::Queue(const QString &role, const QString &table, const QStringList &columns,
                      const QVariantList &values, const QString &uid) {
    Open();
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << columns << values;
    TDbStatement st(local, QStringLiteral("INSERT INTO Outbox (Role, Uid, TableName, Payload, "
                                          "Made) VALUES (?, ?, ?, ?, ?)"));
    st.BindAll({role, uid, table, payload,
                QDateTime::currentDateTime().toString(Qt::ISODate)});
    st.Step();
}

int TDbOutbox::Count(const QString &role) {
    if (!QFileInfo::exists(file))
        return 0;
    Open();
    TDbStatement st(local, role.isEmpty()
                               ? QStringLiteral("SELECT count(*) FROM Outbox")
                               : QStringLiteral("SELECT count(*) FROM Outbox WHERE Role = ?"));
    if (!role.isEmpty())
        st.Bind(1, role);
    return st.Step() ? int(st.ColumnInt64(0)) : 0;
}

int TDbOutbox::Flush(TDbConnection &server) {
    if (!QFileInfo::exists(file))
        return 0;
    Open();
    const QString role = server.UserName();
    struct TWaiting {
        qint64 Seq;
        QString Table;
        QStringList Columns;
        QVariantList Values;
    };
    QVector<TWaiting> waiting;
    {
        TDbStatement st(local, QStringLiteral("SELECT Seq, TableName, Payload FROM Outbox "
                                              "WHERE Role = ? ORDER BY Seq"));
        st.Bind(1, role);
        while (st.Step()) {
            TWaiting w{st.ColumnInt64(0), st.Column(1).toString(), {}, {}};
            QDataStream in(st.Column(2).toByteArray());
            in >> w.Columns >> w.Values;
            waiting.append(w);
        }
    }
    int sent = 0;
    for (const TWaiting &w : waiting) {
        QStringList quoted, marks;
        for (const QString &c : w.Columns) {
            quoted << QuotedName(c);
            marks << QStringLiteral("?");
        }
        try {
            // A row the server has already (sent before, its answer lost)
            // is not written again.
            TDbStatement st(server, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) "
                                                   "ON CONFLICT (uid) DO NOTHING")
                                        .arg(QuotedName(w.Table),
                                             quoted.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", "))));
            st.BindAll(w.Values);
            st.Step();
        } catch (const EDatabaseError &e) {
            LogError(QStringLiteral("outbox"), e.Message);
            break;
        }
        TDbStatement done(local, QStringLiteral("DELETE FROM Outbox WHERE Seq = ?"));
        done.Bind(1, w.Seq);
        done.Step();
        ++sent;
    }
    return sent;
}
