// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a learner takes away to a teacher: every result as a CSV file, and a
// printable report of two A4 pages made with Qt's own PDF writer (the name,
// the period, the three figures, the goals and the calendar on the first
// page, the charts on the second), Persian shaped right to left, its fonts
// embedded.

#include "ProgressData.h"

#include <QByteArray>

class QIODevice;

// Everything the CSV file holds (CsvRecords), as the bytes of the file.
QByteArray ProgressCsv(const TProgressData &data, TPersianDateIndex &index);

// Writes the report to device. False, with why, when it cannot.
bool WriteProgressReport(QIODevice *device, const TProgressData &data, TPersianDateIndex &index,
                         QString *why);

// The first day anything of data was stored on and today, as the report
// names its period: "از ۳ خرداد ۱۴۰۲ تا ۱۵ اردیبهشت ۱۴۰۳".
QString ReportPeriod(const TProgressData &data, TPersianDateIndex &index);
