// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorLog.h"

#include "PersianMessageDlg.h"
#include "data/DataSet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

QString ErrorLogPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/tizbin.log");
}

void LogError(const QString &where, const QString &what) {
    QFile f(ErrorLogPath());
    if (!f.open(QIODevice::Append | QIODevice::Text))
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

void ReportNotSaved(const QString &what, const QString &error) {
    LogError(QStringLiteral("not saved: ") + what, error);
    PersianMessageDlg(what + QStringLiteral(" ذخیره نشد.") + u'\n' + error, mbOK,
                      TMsgDlgType::mtError);
}
