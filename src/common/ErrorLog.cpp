// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorLog.h"

#include "data/DataSet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace {
QString logFolder;
}

void SetLogFolder(const QString &folder) {
    logFolder = folder;
}

QString ErrorLogPath() {
    const QString dir =
        !logFolder.isEmpty() ? logFolder
                             : QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/tizbin.log");
}

void LogError(const QString &where, const QString &what) {
    const QString path = ErrorLogPath();
    if (QFileInfo(path).size() >= kLogBytes) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile f(path);
    // What a learner did and what went wrong is theirs alone.
    if (!f.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    // The log is plain text: the direction marks of a Persian message go.
    QString text = what;
    text.remove(QChar(0x2066)).remove(QChar(0x2069));
    QTextStream out(&f);
    out << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << "  " << where << ": " << text
        << '\n';
}

void TellTerminal(const QString &message) {
    QString line = message;
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)})
        line.remove(mark);
    line = line.simplified();
    std::fprintf(stderr, "tizbin: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString CurrentExceptionMessage() {
    try {
        throw;
    } catch (const EDatabaseError &e) {
        return e.Message;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}
