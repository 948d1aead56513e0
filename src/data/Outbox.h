// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results a seat could not send to its class server (the network went, the
// server stopped), kept on this computer in an encrypted file of the user's
// data folder until the server answers again. Each result carries an id of
// its own (the uid column of the server's result tables), so it is written
// exactly once however often sending it is tried or cut short: the server
// keeps the first and ignores the rest.

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TDbOutbox {
public:
    explicit TDbOutbox(const QString &file);
    ~TDbOutbox();

    // Whether a row of this table is a result that may wait here.
    bool Keeps(const QString &table) const;
    // Keeps a row that role could not insert: its columns, values and id.
    void Queue(const QString &role, const QString &table, const QStringList &columns,
               const QVariantList &values, const QString &uid);
    // How many rows wait, of one role (empty: of every role).
    int Count(const QString &role = QString());
    // Sends the rows of the role the server connection is logged in as,
    // oldest first, and forgets each once the server has it. Stops at the
    // first failure (the rest wait for the next time) and gives how many went.
    int Flush(TDbConnection &server);

private:
    void Open();
    QString file;
    TDbConnection local;
};
