// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers that need no windows: clock digits, the Persian calendar
// date, and the program's one random generator.

#include <QDate>
#include <QString>

// Value in decimal, left-padded with zeros to at least digits digits, as
// printf's "%.*d" does (a minus sign comes before the zeros; nothing is cut).
QString ZeroPad(int value, int digits);

// "hh:mm:ss" of a number of seconds, each part through ZeroPad.
QString ClockText(int seconds, const QString &separator = QStringLiteral(":"));

// The Persian (solar) date of a Gregorian date as yy/mm/dd, by the fixed
// 33-year table rule the stored results have always used.
QString GetPersianDate(const QDate &date);
// Today's local date in that form.
QString GetPersianDate();

// The program's name as the user sees it: تیزبین.
QString ProgramName();
// Its version, as the package and --version give it.
QString ProgramVersion();
// Its reverse-DNS id: the name of its desktop entry, its icon and its
// AppStream metadata.
QString ProgramId();

// The text with its ASCII digits 0-9 written as Persian digits (۰-۹): what the
// Persian fonts of the windows show for the digits of a caption or a clock.
QString PersianDigits(const QString &text);
// The text with Persian (۰-۹) and Arabic-Indic (٠-٩) digits written as 0-9.
QString LatinDigits(const QString &text);

// Text that reads left to right (a path, a file name, the engine's own
// words) placed inside a right-to-left message: wrapped in LEFT-TO-RIGHT
// ISOLATE ... POP DIRECTIONAL ISOLATE, so that its neutral ends (a leading
// "/", a closing parenthesis) stay where they belong and nothing of it leaks
// into the Persian around it.
QString LtrIsolate(const QString &text);

// The program's random generator: uniform integers in [0, n).
void Randomize();            // reseed from the clock
void RandSeed(quint32 seed); // a fixed seed, for repeatable runs
int Random(int n);
