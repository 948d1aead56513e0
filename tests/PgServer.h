// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PostgreSQL server of the test's own: a new cluster in a temporary folder,
// listening on a free port of 127.0.0.1 only, with password logins, stopped
// and removed when the object goes. PostgreSQL refuses to run as the
// superuser of the system: a test running as root runs the server as the
// "postgres" user that Debian's package makes.

#include <QString>
#include <QTemporaryDir>

class TPgServer {
public:
    // durable: the server syncs its commits to the disk as an institute's
    // would (for measuring); the tests' server does not wait for the disk.
    explicit TPgServer(bool durable = false);
    ~TPgServer();
    TPgServer(const TPgServer &) = delete;
    TPgServer &operator=(const TPgServer &) = delete;

    // False when no server could be started here; Why() says why.
    bool Ok() const { return ok; }
    QString Why() const { return why; }

    // The superuser's URI to a database of the cluster.
    QString AdminUri(const QString &database = QStringLiteral("tizbin")) const;
    // A URI without credentials: seats give theirs.
    QString Uri(const QString &database = QStringLiteral("tizbin")) const;
    int Port() const { return port; }

    // A new, empty database of the cluster.
    bool CreateDatabase(const QString &name);
    // Runs SQL as the superuser in a database (through psql); its output.
    QString Psql(const QString &sql, const QString &database = QStringLiteral("tizbin")) const;

    // Stops and starts the server again, keeping its data: a server that
    // went away in the middle of a class.
    bool Stop();
    bool Start();

private:
    bool Run(const QString &program, const QStringList &args, QString *output = nullptr) const;

    QTemporaryDir dir;
    QString bin;
    QString data;
    int port = 0;
    bool ok = false;
    bool running = false;
    bool durable = false;
    QString why;
};

// Whether the tests may take a PostgreSQL server as given (its programs are
// installed); tests that need one fail when it is missing.
inline constexpr const char *kAdminPassword = "admin-pass";
