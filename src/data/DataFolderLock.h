// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the program per data folder. Two copies on one folder each keep
// their own list of users and their own current user: the second makes a user
// the first already has, or stores a result under a user the first has
// deleted, where no one will ever see it. A lock file in the data folder,
// held for the whole run, keeps a second copy out. A run that was killed
// leaves a lock naming a process that no longer exists; the next start takes
// it over.

#include <QString>

#include <memory>

class QLockFile;

class TDataFolderLock {
public:
    // appPath: the program folder; the lock goes into the folder of its
    // database (Media/).
    explicit TDataFolderLock(const QString &appPath);
    ~TDataFolderLock();
    TDataFolderLock(const TDataFolderLock &) = delete;
    TDataFolderLock &operator=(const TDataFolderLock &) = delete;

    // Takes the lock at once or not at all. False when another copy holds it
    // or the folder cannot take the lock file; Message() then says which, in
    // Persian. A folder that does not exist is not locked (true): opening the
    // database then says what is missing.
    bool TryLock();
    // Refused because another running copy holds the lock.
    bool HeldElsewhere() const { return heldElsewhere; }
    QString Message() const { return message; }
    QString Folder() const { return folder; }
    QString LockFileName() const;

private:
    QString folder;
    std::unique_ptr<QLockFile> lock;
    QString message;
    bool heldElsewhere = false;
};

// The program is already open on this data folder; names the folder.
QString AlreadyRunningMessage(const QString &folder);
