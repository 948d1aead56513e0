// SPDX-License-Identifier: GPL-3.0-or-later
#include "PgServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString ServerBin() {
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = root.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

// A port of 127.0.0.1 that nothing listens on now.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

bool AsRoot() {
    return geteuid() == 0;
}

} // namespace

TPgServer::TPgServer(bool sync) : durable(sync) {
    bin = ServerBin();
    if (bin.isEmpty()) {
        why = QStringLiteral("no PostgreSQL server programs (postgresql-15) installed");
        return;
    }
    if (!dir.isValid()) {
        why = QStringLiteral("no temporary folder");
        return;
    }
    data = dir.filePath(QStringLiteral("data"));
    const QString pw = dir.filePath(QStringLiteral("pw"));
    QFile f(pw);
    f.open(QIODevice::WriteOnly);
    f.write(kAdminPassword);
    f.close();
    if (AsRoot() && !Run(QStringLiteral("chown"),
                         {QStringLiteral("-R"), QStringLiteral("postgres"), dir.path()})) {
        why = QStringLiteral("cannot give the folder to the postgres user");
        return;
    }
    QString out;
    if (!Run(bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("tizbin_admin"),
              QStringLiteral("--pwfile=") + pw, QStringLiteral("--auth-local=trust"),
              QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--encoding=UTF8"),
              QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
             &out)) {
        why = QStringLiteral("initdb failed: ") + out;
        return;
    }
    port = FreePort();
    if (!Start())
        return;
    ok = CreateDatabase(QStringLiteral("tizbin"));
    if (!ok)
        why = QStringLiteral("cannot create the database");
}

TPgServer::~TPgServer() {
    Stop();
}

bool TPgServer::Run(const QString &program, const QStringList &args, QString *output) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server's user may not enter the test's own folder.
    p.setWorkingDirectory(dir.path());
    // The server's own programs run as the postgres user when we are root.
    if (AsRoot() && program.startsWith(bin))
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                            program} +
                    args);
    else
        p.start(program, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool TPgServer::Start() {
    if (running)
        return true;
    QString out;
    const QString options =
        QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c max_connections=200 %3")
            .arg(port)
            .arg(dir.path())
            .arg(durable ? QString()
                         : QStringLiteral("-c fsync=off -c synchronous_commit=off "
                                          "-c full_page_writes=off"));
    running = Run(bin + QStringLiteral("/pg_ctl"),
                  {QStringLiteral("-D"), data, QStringLiteral("-l"),
                   dir.filePath(QStringLiteral("log")), QStringLiteral("-o"), options,
                   QStringLiteral("-w"), QStringLiteral("start")},
                  &out);
    if (!running)
        why = QStringLiteral("pg_ctl start failed: ") + out;
    return running;
}

bool TPgServer::Stop() {
    if (!running)
        return true;
    running = !Run(bin + QStringLiteral("/pg_ctl"),
                   {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("fast"),
                    QStringLiteral("-w"), QStringLiteral("stop")});
    return !running;
}

QString TPgServer::AdminUri(const QString &database) const {
    return QStringLiteral("postgresql://tizbin_admin:%1@127.0.0.1:%2/%3")
        .arg(QLatin1String(kAdminPassword))
        .arg(port)
        .arg(database);
}

QString TPgServer::Uri(const QString &database) const {
    return QStringLiteral("postgresql://127.0.0.1:%1/%2").arg(port).arg(database);
}

QString TPgServer::Psql(const QString &sql, const QString &database) const {
    QString out;
    Run(bin + QStringLiteral("/psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), dir.path(),
         QStringLiteral("-p"), QString::number(port), QStringLiteral("-U"),
         QStringLiteral("tizbin_admin"), QStringLiteral("-d"), database, QStringLiteral("-c"), sql},
        &out);
    return out.trimmed();
}

bool TPgServer::CreateDatabase(const QString &name) {
    Psql(QStringLiteral("CREATE DATABASE \"%1\"").arg(name), QStringLiteral("postgres"));
    return Psql(QStringLiteral("SELECT 1"), name) == QStringLiteral("1");
}
