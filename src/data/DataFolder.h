// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data folder: a folder that holds Media/ (the database, the exercise
// texts, the pictures and the sounds). A build folder or a portable copy
// has it beside the executable; an installed program keeps one per user and
// lays it out from the content installed with it (src/data/DESIGN.md).
//
// The data tool and the program share the parts that build a database from
// content and copy the exercise texts, so a data folder is the same whoever
// made it.

#include <QString>
#include <QStringList>

// What UpdateDatabase did.
struct TDatabaseUpdate {
    bool Created = false; // the file was made; otherwise it kept its users
    int SchemaVersion = 0;
};

// Brings the database file dbFile up to date with the content folder
// contentDir (comprehension/, sudoku/, emla/, help/): makes the file when it
// is missing, applies the missing upgrade steps and fills the content tables
// again in one transaction. User tables are never touched. The content
// stamp of its folder is dropped first: the content no longer matches it.
// Raises EDatabaseError.
TDatabaseUpdate UpdateDatabase(const QString &dbFile, const QString &contentDir);
// The same for a class server's database (a libpq URI with the rights of
// its owner): the schema made or brought up to date and the content tables
// filled again, every user and result kept. Gives the schema version.
int UpdateServerDatabase(const QString &uri, const QString &contentDir);

// Copies contentDir/text/*.txt into mediaDir/text, replacing what is there.
// Returns how many; raises EDatabaseError when one cannot be copied.
int CopyExerciseTexts(const QString &contentDir, const QString &mediaDir);

// The content an installed program was delivered with, found from the
// program's folder (<prefix>/bin): <prefix>/share/tizbin, which holds
// content/ (the sources of the content tables and the exercise texts) and
// generated/ (the pictures and sounds the media tool drew at build time).
// Empty when there is none, as for a build folder.
QString InstalledContentFolder(const QString &programFolder);

// The folder that holds Media/ for this run: the one asked for on the
// command line; else the program's folder when a Media folder stands beside
// the executable; else the user's own (QStandardPaths::AppDataLocation).
struct TDataFolderChoice {
    QString Folder;             // absolute, without a trailing separator
    bool BesideProgram = false; // the program's own folder, kept by the data tool
};
TDataFolderChoice ChooseDataFolder(const QString &programFolder, const QString &requested);

// What is wrong with the folder given with --data, as one English line for
// the terminal (empty when it will do): nothing given, a file or something
// else that is not a folder, or no folder there at all unless create is set,
// in which case it is made (private to its owner, like every folder the
// program makes) and a failure to make it is told. requested is absolute.
QString CheckRequestedDataFolder(const QString &requested, bool given, bool create);

// Everything a program makes for its user is theirs alone: files 0600 and
// folders 0700 from here on (the process umask). Call before anything is
// written.
void KeepNewFilesPrivate();
// Takes the group's and others' permissions off folder and everything below
// it, mending a folder that an older program laid out readable by everyone.
// Returns the paths it could not change.
QStringList MakePrivate(const QString &folder);

// Identifies the installed content: the program's version and a hash of
// every file below content/ and generated/ of installedFolder, with their
// names.
QString ContentStamp(const QString &installedFolder);

// The stamp file in the Media folder of a data folder laid out from
// installed content.
QString ContentStampFile(const QString &mediaDir);

// Lays out the data folder from the installed content at its first start,
// and again when the installed content has changed since (a newer package):
// the pictures, sounds and exercise texts are copied into its Media folder,
// the database is made or brought up to date (UpdateDatabase), and the
// stamp is written last. Returns false when the folder was already up to
// date and nothing was done. Raises EDatabaseError with a Persian message.
bool PrepareDataFolder(const QString &installedFolder, const QString &dataFolder);
