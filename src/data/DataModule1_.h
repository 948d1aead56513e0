// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data module: the one connection, a table per table of the file, a data
// source per table for bound widgets and detail links, and the two queries of
// the Leitner box.

#include "Connection.h"
#include "DataSet.h"

#include <QObject>
#include <QString>

#include <memory>

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(QObject *parent = nullptr);
    ~TDataModule1() override;

    TDbConnection ADOConnection1;
    // The class server this run works with (a libpq URI); empty: the file.
    QString ServerUri;

    TDbTable *ADOTableUsers_;
    TDbTable *ADOTableSpeedRecord;
    TDbTable *ADOTableDarkText;
    TDbTable *ADOTableDarkQues;
    TDbTable *ADOTableDarkChart;
    TDbTable *ADOTableSodoko;
    TDbTable *ADOTableEmla;
    TDbTable *ADOTableLeitner;
    TDbTable *ADOTableDOC;
    TDbTable *ADOTablePracticeSession;
    TDbTable *ADOTableUserGoal;
    TDbTable *ADOTableLibrary;

    TDataSource *DataSourceUsers_;
    TDataSource *DataSourceSpeedRecord;
    TDataSource *DataSourceDarkText;
    TDataSource *DataSourceDarkQues;
    TDataSource *DataSourceDarkChart;
    TDataSource *DataSourceSodoko;
    TDataSource *DataSourceEmla;
    TDataSource *DataSourceLeitner;
    TDataSource *DataSourceDOC;
    TDataSource *DataSourcePracticeSession;
    TDataSource *DataSourceUserGoal;
    TDataSource *DataSourceLibrary;

    TDbQuery *ADOQueryLeitner;
    TDbQuery *ADOQueryLeitnerRev;
    TDataSource *DataSourceQueryLeitner;
    TDataSource *DataSourceQueryLeitnerRev;

    // The tables in the order they are opened.
    QVector<TDbTable *> Tables() const;

    // Connects to the database file below appPath (ending in a separator),
    // brings its schema up to date and opens every table. Raises
    // EDatabaseError; on failure nothing is left open.
    void Connect(const QString &appPath);
    // The same with a class server (a libpq connection URI), logging in as
    // user with password (both may be empty: libpq then takes them from the
    // URI, the environment or ~/.pgpass). A server's schema is made and
    // brought up to date by the data tool, never by a seat: one behind this
    // program, or ahead of it, is refused with its own message.
    void ConnectServer(const QString &uri, const QString &user, const QString &password);
    void Disconnect();
    // Whether the rows are on a class server, and whether the user logged
    // in there is a teacher of the class.
    bool OnServer() const { return ADOConnection1.Store() == TDbStore::Server; }
    bool Teacher() const { return teacher; }

    // The tables whose rows belong to one user (a detail of Users_ on ID).
    QVector<TDbTable *> UserTables() const;

    // Deletes the current user together with every row stored under them
    // (results, practice sessions, goals, the library's rows and then its
    // folder), in one transaction: rows left behind would stay readable in
    // the file with no window to show or remove them. Those tables are read
    // again afterwards.
    void DeleteCurrentUser();

private:
    // Opens every table of the connection just opened; nothing is left open
    // on failure.
    void OpenTables();
    bool teacher = false;
    std::unique_ptr<TDbOutbox> outbox;
};

// "Server=...;User ID=...;Password=..." for a class server; the values are
// escaped, so a password may hold any character.
QString ServerConnectionString(const QString &uri, const QString &user, const QString &password);

extern TDataModule1 *DataModule1;

// The database file below the program folder, found whatever the case of its
// folder name on this file system.
QString DatabaseFilePath(const QString &appPath);
// The folder of a user's own books below the program folder:
// Media/library/<the user's ID>.
QString LibraryFolder(const QString &appPath, const QVariant &userId);
