#include "DataFolderLock.h"

#include "Connection.h"
#include "DataModule1_.h"
#include "common/UtilityFuncs.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

QString AlreadyRunningMessage(const QString &folder) {
    return QStringLiteral("برنامه هم‌اکنون باز است؛") + u' ' +
           QStringLiteral("با همان پنجرهٔ باز کار کنید.") + u'\n' +
           QStringLiteral("پوشهٔ داده‌های آن:") + u'\n' +
           LtrIsolate(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
}

TDataFolderLock::TDataFolderLock(const QString &appPath)
    : folder(QFileInfo(DatabaseFilePath(appPath)).absolutePath()) {}

TDataFolderLock::~TDataFolderLock() = default;

QString TDataFolderLock::LockFileName() const {
    return folder + QStringLiteral("/tizbin.lock");
}

bool TDataFolderLock::TryLock() {
    message.clear();
    heldElsewhere = false;
    if (lock)
        return true;
    if (!QFileInfo(folder).isDir())
        return true;
    auto file = std::make_unique<QLockFile>(LockFileName());
    // A run lasts hours, so the age of a lock says nothing: only a lock whose
    // process is gone (the lock file names it) is stale.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        lock = std::move(file);
        return true;
    }
    if (file->error() == QLockFile::LockFailedError) {
        heldElsewhere = true;
        message = AlreadyRunningMessage(folder);
    } else {
        // No lock file, no journal either: every result would be lost.
        message = FolderNotWritableMessage(folder);
    }
    return false;
}
