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
