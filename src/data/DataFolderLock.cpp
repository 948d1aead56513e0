// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolderLock.h"

#include "Connection.h"
#include "DataModule1_.h"
#include "common/UtilityFuncs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>

#include <signal.h>

QString AlreadyRunningMessage(const QString &folder) {
    return QStringLiteral("برنامه هم‌اکنون باز است؛") + u' ' +
           QStringLiteral("با همان پنجرهٔ باز کار کنید.") + u'\n' +
           QStringLiteral("پوشهٔ داده‌های آن:") + u'\n' +
           LtrIsolate(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
}

namespace {

// A run killed between making the lock file and writing its process into it
// leaves an empty file, which names no process and so never looks stale. Its
// owner, while it lives, keeps the file locked with flock(), and
// removeStaleLockFile() only removes a file nobody holds; the few seconds of
// age keep clear of a copy starting at this very moment, which has made the
// file but not yet locked it.
bool NamesNoProcess(const QLockFile &file, const QString &fileName) {
    qint64 pid = 0;
    QString host, program;
    if (file.getLockInfo(&pid, &host, &program))
        return false;
    const QDateTime made = QFileInfo(fileName).lastModified();
    return made.isValid() && made.msecsTo(QDateTime::currentDateTime()) > 2000;
}

// The lock file names a process of this computer that is no longer running.
bool DeadHolder(const QLockFile &file) {
    qint64 pid = 0;
    QString host, program;
    if (!file.getLockInfo(&pid, &host, &program) || pid <= 0)
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false; // another computer's: cannot be checked from here
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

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
    if (file->tryLock(0) ||
        (file->error() == QLockFile::LockFailedError && NamesNoProcess(*file, LockFileName()) &&
         file->removeStaleLockFile() && file->tryLock(0))) {
        lock = std::move(file);
        return true;
    }
    if (file->error() == QLockFile::LockFailedError && !DeadHolder(*file)) {
        heldElsewhere = true;
        message = AlreadyRunningMessage(folder);
    } else {
        // No lock file, no journal either: every result would be lost. A
        // lock left by a run that is gone but could not be replaced says
        // the same: the folder is read-only or its disk is full.
        message = CannotWriteMessage(folder);
    }
    return false;
}
