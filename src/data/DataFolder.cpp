// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"

#include "ClassServer.h"

#include "Connection.h"
#include "Content.h"
#include "DataModule1_.h"
#include "DataSet.h"
#include "Schema.h"
#include "common/Paths.h"
#include "common/UtilityFuncs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>

namespace {

QString Shown(const QString &path) {
    return LtrIsolate(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

[[noreturn]] void CannotRead(const QString &path, const QString &why) {
    throw EDatabaseError(
        QStringLiteral("فایل «%1» خوانده نشد: %2").arg(Shown(path), LtrIsolate(why)));
}

[[noreturn]] void CannotWrite(const QString &path, const QString &why) {
    throw EDatabaseError(
        QStringLiteral("فایل «%1» در پوشهٔ داده‌ها نوشته نشد: %2")
            .arg(Shown(path), LtrIsolate(why)));
}

// from replaces to; a file that stands there is removed first, as
// QFile::copy will not overwrite.
void CopyReplacing(const QString &from, const QString &to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile old(to);
    if (old.exists() && !old.remove())
        CannotWrite(to, old.errorString());
    QFile source(from);
    if (!source.copy(to))
        CannotWrite(to, source.errorString());
}

// The files below folder, as paths relative to it, in a fixed order.
QStringList FilesBelow(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

QString ReadStamp(const QString &mediaDir) {
    QFile f(ContentStampFile(mediaDir));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

void WriteStamp(const QString &mediaDir, const QString &stamp) {
    QSaveFile f(ContentStampFile(mediaDir));
    if (!f.open(QIODevice::WriteOnly) || f.write(stamp.toUtf8() + '\n') < 0 || !f.commit())
        CannotWrite(f.fileName(), f.errorString());
}

} // namespace

TDatabaseUpdate UpdateDatabase(const QString &dbFile, const QString &contentDir) {
    TDatabaseUpdate result;
    result.Created = !QFileInfo::exists(dbFile);
    // Whatever the stamp said about this folder's content stops being true
    // the moment the content tables are filled from somewhere else.
    QFile::remove(ContentStampFile(QFileInfo(dbFile).absolutePath()));
    TDbConnection db;
    db.ConnectionString = DatabaseConnectionString(dbFile);
    db.Open(true);
    UpgradeSchema(db);
    RefreshContent(db, contentDir);
    result.SchemaVersion = db.UserVersion();
    return result;
}

int UpdateServerDatabase(const QString &uri, const QString &contentDir) {
    TDbConnection db;
    db.ConnectionString = ServerConnectionString(uri, QString(), QString());
    db.Open();
    const int before = db.UserVersion();
    UpgradeSchema(db);
    // Tables a newer schema added get the class's owners and row security
    // like the rest (setting a class up again changes nothing else).
    if (db.UserVersion() != before && IsClass(db))
        InitClass(db);
    RefreshContent(db, contentDir);
    return db.UserVersion();
}

int CopyExerciseTexts(const QString &contentDir, const QString &mediaDir) {
    const QDir src(contentDir + QStringLiteral("/text"));
    const QString dst = mediaDir + QStringLiteral("/text");
    if (!QDir().mkpath(dst))
        throw EDatabaseError(CannotWriteMessage(dst));
    const QStringList names = src.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        CopyReplacing(src.filePath(name), dst + u'/' + name);
    return int(names.size());
}

QString InstalledContentFolder(const QString &programFolder) {
    const QString folder = QDir::cleanPath(
        QDir(programFolder).absoluteFilePath(QStringLiteral(TIZBIN_SHARE_FROM_BIN)));
    const QDir dir(folder);
    if (dir.exists(QStringLiteral("content")) && dir.exists(QStringLiteral("generated")))
        return folder;
    return QString();
}

TDataFolderChoice ChooseDataFolder(const QString &programFolder, const QString &requested) {
    if (!requested.isEmpty())
        return {QDir::cleanPath(QFileInfo(requested).absoluteFilePath())};
    if (QFileInfo(ResolvePath(programFolder, QStringLiteral("Media"))).isDir())
        return {QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()), true};
    return {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

QString CheckRequestedDataFolder(const QString &requested, bool given, bool create) {
    if (!given) {
        if (create)
            return QStringLiteral("--create goes with --data DIR: it makes DIR when there is "
                                  "none");
        return QString();
    }
    if (requested.isEmpty())
        return QStringLiteral("--data needs a folder: --data DIR");
    const QFileInfo info(requested);
    if (info.isDir())
        return QString();
    // A dangling link or a file: exists() follows links, isSymLink() does not.
    if (info.exists() || info.isSymLink())
        return QStringLiteral("--data: '%1' is not a folder").arg(requested);
    if (!create)
        return QStringLiteral("--data: there is no folder '%1'; add --create to make a new data "
                              "folder there")
            .arg(requested);
    // The first part of the path that is not a folder says why it cannot be made.
    for (QString up = QFileInfo(requested).absolutePath();; up = QFileInfo(up).absolutePath()) {
        const QFileInfo above(up);
        if (above.isDir())
            break;
        if (above.exists() || above.isSymLink())
            return QStringLiteral("--data: cannot make '%1': '%2' is not a folder")
                .arg(requested, up);
        if (above.isRoot())
            break;
    }
    if (!QDir().mkpath(requested))
        return QStringLiteral("--data: cannot make the folder '%1' (no permission to write in "
                              "the folder above it?)")
            .arg(requested);
    return QString();
}

void KeepNewFilesPrivate() {
    umask(S_IRWXG | S_IRWXO);
}

QStringList MakePrivate(const QString &folder) {
    QStringList refused;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto mend = [&](const QString &path) {
        // QFileInfo follows links: a link's target may be anyone's, so it
        // stays as it is.
        const QFileInfo info(path);
        if (info.isSymLink())
            return;
        const QFileDevice::Permissions now = QFile::permissions(path);
        if ((now & others) && !QFile::setPermissions(path, now & ~others))
            refused << path;
    };
    if (!QFileInfo(folder).isDir())
        return refused;
    mend(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        mend(it.next());
    return refused;
}

QString ContentStamp(const QString &installedFolder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Only what was installed: with a prefix of ~/.local the user's own
    // data folder is this very folder.
    for (const QString &part : {QStringLiteral("content"), QStringLiteral("generated")}) {
        const QString folder = installedFolder + u'/' + part;
        for (const QString &name : FilesBelow(folder)) {
            QFile f(folder + u'/' + name);
            if (!f.open(QIODevice::ReadOnly))
                CannotRead(f.fileName(), f.errorString());
            const QByteArray bytes = f.readAll();
            hash.addData(part.toUtf8() + '/' + name.toUtf8() + '\0' +
                         QByteArray::number(bytes.size()) + '\0');
            hash.addData(bytes);
        }
    }
    // A newer program may read the same sources into the tables differently.
    return QStringLiteral("tizbin %1 sha256:%2")
        .arg(ProgramVersion(), QString::fromLatin1(hash.result().toHex()));
}

QString ContentStampFile(const QString &mediaDir) {
    return mediaDir + QStringLiteral("/content.stamp");
}

bool PrepareDataFolder(const QString &installedFolder, const QString &dataFolder) {
    const QString mediaDir = ResolvePath(dataFolder, QStringLiteral("Media"));
    if (!QDir().mkpath(mediaDir))
        throw EDatabaseError(CannotWriteMessage(mediaDir));
    const QString contentDir = installedFolder + QStringLiteral("/content");
    const QString generatedDir = installedFolder + QStringLiteral("/generated");
    const QString dbFile = DatabaseFilePath(dataFolder + u'/');

    // What the folder must hold: the drawn pictures and sounds, and the
    // exercise texts. A file someone removed is brought back.
    QStringList delivered = FilesBelow(generatedDir);
    for (const QString &text : QDir(contentDir + QStringLiteral("/text"))
                                   .entryList({QStringLiteral("*.txt")}, QDir::Files))
        delivered << QStringLiteral("text/") + text;
    const bool complete =
        QFileInfo::exists(dbFile) &&
        std::all_of(delivered.cbegin(), delivered.cend(),
                    [&](const QString &name) { return QFileInfo::exists(mediaDir + u'/' + name); });
    const QString stamp = ContentStamp(installedFolder);
    if (complete && ReadStamp(mediaDir) == stamp)
        return false;

    for (const QString &name : FilesBelow(generatedDir))
        CopyReplacing(generatedDir + u'/' + name, mediaDir + u'/' + name);
    CopyExerciseTexts(contentDir, mediaDir);
    UpdateDatabase(dbFile, contentDir);
    // Last: a run stopped before this point lays the folder out again.
    WriteStamp(mediaDir, stamp);
    return true;
}
