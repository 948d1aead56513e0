// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a learner takes away to a teacher: every result as a CSV file, and a
// printable report of two A4 pages made with Qt's own PDF writer (the name,
// the period, the three figures, the goals and the calendar on the first
// page, the charts on the second), Persian shaped right to left, its fonts
// embedded.

#include "ProgressData.h"

#include <QByteArray>

class QWidget;

// Everything the CSV file holds (CsvRecords), as the bytes of the file.
QByteArray ProgressCsv(const TProgressData &data, TPersianDateIndex &index);

// Write the CSV file or the report into the file at path, whole or not at
// all, on a thread of its own with a progress window past half a second
// (RunInBackground); data is read beforehand, on the window's thread. False
// when nothing was written: why says why, and is empty when the user
// cancelled.
bool WriteProgressCsv(QWidget *parent, const QString &path, const TProgressData &data,
                      const QDate &today, QString *why);
bool WriteProgressReport(QWidget *parent, const QString &path, const TProgressData &data,
                         const QDate &today, QString *why);

// The first day anything of data was stored on and today, as the report
// names its period: "از ۳ خرداد ۱۴۰۲ تا ۱۵ اردیبهشت ۱۴۰۳".
QString ReportPeriod(const TProgressData &data, TPersianDateIndex &index);
