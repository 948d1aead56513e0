// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class on a PostgreSQL server: who may see and change what is decided by
// the server, not by the program. Every student and every teacher is a role
// of the server with a password of their own; row-level security lets a
// student read and write only their own rows of Users_, SpeedRecord,
// DarkChart and Leitner and only read the content tables, and lets a
// teacher read every student's rows. Creating and deleting a student are
// the teacher's, through two functions that run with the class owner's
// rights and check that the caller is a teacher.

#include <QString>
#include <QStringList>
#include <QVector>

class TDbConnection;

// The tables whose rows belong to one user.
const QStringList &UserTables();
// The tables whose rows a result is: what a seat that lost the server keeps
// in its outbox until the server answers again.
const QStringList &ResultTables();

// Sets a class up on a server database whose schema and content the data
// tool has made: the student and teacher roles, the owner of every row, row
// security, the functions that add and remove students. Run again, it
// changes nothing. Needs the rights of the database's owner.
void InitClass(TDbConnection &owner);

// A new student or teacher: a role of the server that logs in with password
// (sent as a SCRAM verifier, never as the password itself), and their row of
// Users_. Raises EDatabaseError (a teacher may add students only).
void AddStudent(TDbConnection &connection, const QString &name, const QString &password);
void AddTeacher(TDbConnection &owner, const QString &name, const QString &password);
// Removes a student, every row they own and their role.
void DeleteStudent(TDbConnection &connection, const QString &name);

// Whether the user this connection logged in as is a teacher of the class.
bool IsTeacher(TDbConnection &connection);
// Whether the server database has been set up as a class (InitClass).
bool IsClass(TDbConnection &connection);

// One row of the teacher's class list, computed by the server in one query.
struct TStudentSummary {
    qint64 Id = 0;
    QString Name;
    int Step = 0;           // the course lesson reached (0: none yet)
    qint64 LastSpeed = -1;  // words a minute; -1: no reading yet
    qint64 BestSpeed = -1;
    qint64 LastCorrect = -1; // right answers of the last comprehension test; -1: none
    int Recent = 0;          // practice sessions of the last seven days
    QString LastActivity;    // Persian date of the last result, yy/mm/dd
};

// Every student of the class (not the teachers), by name. since: the first
// Persian date (yy/mm/dd) that counts as recent.
QVector<TStudentSummary> ClassSummary(TDbConnection &connection, const QString &since);

// One result of a student's history for a chart: its date and its value.
struct TDatedValue {
    QString Date;
    qint64 Value = 0;
};
// A student's reading speeds, or comprehension results (right answers), in
// the order they were stored.
QVector<TDatedValue> StudentSpeeds(TDbConnection &connection, qint64 userId);
QVector<TDatedValue> StudentComprehension(TDbConnection &connection, qint64 userId);

// The class list as a spreadsheet reads it: UTF-8 with a byte-order mark,
// Persian column titles, dates as stored, empty cells where there is none.
QByteArray ClassCsv(const QVector<TStudentSummary> &rows);
