// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What goes wrong where no one asked: written, with the time, to a log file,
// so that the program can go on. Once a run holds its data folder the log
// is that folder's (Media/tizbin.log, beside the database), so copies of the
// program on different folders keep theirs apart; before that, and for a
// run refused its folder, the user's state folder. Only its owner may read
// it; past kLogBytes it starts afresh, the last one kept as tizbin.log.1.

#include <QString>

#include <exception>

constexpr qint64 kLogBytes = 1024 * 1024;

// The log file's path (its folder created on first use).
QString ErrorLogPath();
// From now on the log goes into this folder (the held data folder's Media).
void SetLogFolder(const QString &folder);
void LogError(const QString &where, const QString &what);
// Writes message to the standard error as one plain line, "tizbin: ..."
// (line breaks become spaces, direction marks go), so that whoever started
// the program from a terminal or a script sees why it ended.
void TellTerminal(const QString &message);
// The message of the exception being handled (inside a catch block).
QString CurrentExceptionMessage();

// Tells the user that something they did was not stored, and logs it. what
// names it in Persian ("کاربر جدید", "نتیجهٔ آزمون سرعت", ...). (With the
// message dialog.)
void ReportNotSaved(const QString &what, const QString &error);
