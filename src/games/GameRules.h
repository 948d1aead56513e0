// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the visual-skill games, apart from their windows: where the
// buttons of the eye-speed game may stand and how a click is judged, the
// forward difference of two clock times and the angles of the hands, the
// rows of the calculation table and how an answer is read.

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>

// ---- Eye-speed memory game ------------------------------------------------

// Clicked numbers of a level: entry n (1..12) is set once the button with
// number n has been clicked; entry 0 is not used.
using TClickedArr = std::array<bool, 14>;

// Whether a button at place overlaps or touches one at an earlier place; all
// buttons have the given size. A corner of the new button lying inside an
// earlier one, its edges included, rules the place out.
bool PlaceTaken(QPoint place, const QPoint *earlier, int earlierCount, QSize button);

// A place for a button wholly inside area and clear of the earlier ones,
// drawn with the program's generator until it is free.
QPoint DrawFreePlace(const QPoint *earlier, int earlierCount, QSize area, QSize button);

// The length of the unbroken run of clicked numbers from 1 among 1..count.
int ClickedRun(const TClickedArr &clicked, int count);

enum class TClickVerdict { Wrong, LevelDone, GoOn };
// The verdict on a click of number n in a level of count buttons, once the
// click has been recorded: right only when the run from 1 ends at n.
TClickVerdict JudgeClick(const TClickedArr &clicked, int n, int count);

// ---- Clock time-difference game ------------------------------------------

// The time the first clock must run forward to show the second's time, for
// hours 0..11 (0 is drawn at twelve) and minutes 0..59: 0:0 up to 11:59.
void TimeDifference(int Hour1, int Min1, int Hour2, int Min2, int &Hours, int &Mins);

// Carries seconds into minutes and minutes into hours (both ways), then
// brings the hour into 1..12, so that hour 0 becomes 12.
void AdjustClockTime(int &hour, int &min, int &sec);

// Angles of the hands in degrees clockwise from twelve o'clock, in single
// precision: the hour hand moves on with the minutes (3:30 gives 105).
struct THandAngles {
    float Hour;
    float Minute;
};
THandAngles HandAngles(int hour, int min, int sec);

// The tip of a hand of the given length from center at angle, each
// coordinate cut toward zero; screen y grows downward.
QPoint HandTip(QPoint center, float angle, int length);

// What an answer is judged by: hours and minutes as typed, trimmed, an empty
// text standing for "0", joined by ":". The comparison is of texts, so "05"
// is not "5".
QString TimeAnswerText(const QString &hours, const QString &mins);

// ---- Number calculation table --------------------------------------------

struct TCalcRow {
    int Operator = 0; // 0 "+", 1 "-", 2 "×"
    int First = 0;
    int Second = 0;
    int Result = 0;
};

// One row drawn with the program's generator: sums of 0..15 and 0..15,
// differences of 5..20 less 0..first - 1 (never negative), products of 1..15
// by 1..10, or by 1..5 when the first is above 10.
TCalcRow DrawCalcRow();
QString CalcOperatorText(int op);

// A typed answer as a number: the trimmed text as a decimal integer; a text
// that is not one, an empty box included, counts as 0.
int AnswerNumber(const QString &text);
