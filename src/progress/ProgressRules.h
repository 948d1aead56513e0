// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a learner's progress is made of, apart from its window: the effective
// reading speed of a comprehension result, the kinds of practice a session
// records and their Persian names, Persian dates back to the days they name,
// the practice calendar of the last twelve Persian months with its streaks,
// and the figures of the progress window with their change over 30 days.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Words per minute understood: speed x right answers / questions, to the
// nearest whole word, a half going to the even neighbour as every speed of
// the program does. More right answers than questions count as all right;
// no questions (or a negative value) give 0.
int EffectiveSpeed(int speed, int correct, int questions);
// Right answers in per cent of the questions, rounded the same way.
int ComprehensionPercent(int correct, int questions);
// The number of questions a comprehension result is taken to have had when it
// does not say: the count most texts have (the larger one on a tie), 10 when
// there are none.
int UsualQuestionCount(const QVector<int> &questionsPerText);

// What a practice session was. Stored as numbers in PracticeSession.Kind and
// PracticeSession.Item.
enum class TPracticeKind {
    Exercise = 1, // Item: the exercise kind, 0..8, as ExerciseKind numbers them
    Lesson = 2,   // Item: the lesson of the course, 1..10
    Test = 3,     // Item: a TPracticeTest
    Game = 4,     // Item: a TPracticeGame
};
enum TPracticeTest { kSpeedTest = 1, kTimedReading = 2, kComprehensionTest = 3 };
enum TPracticeGame {
    kEyeSpeedGame = 1,
    kClockGame = 2,
    kCalculationGame = 3,
    kSudokuGame = 4,
    kMisspelledGame = 5
};
// "حروف در حرکت", "آموزش تندخوانی، جلسهٔ ۳", "جدول سودوکو", ...
QString PracticeName(int kind, int item);

// ---- Persian dates ---------------------------------------------------------

// "فروردین" .. "اسفند" for 1..12.
QString PersianMonthName(int month);

// A day with its Persian date, as GetPersianDate gives it.
struct TPersianDay {
    QDate Date;
    QString Text; // yy/mm/dd
    int Year = 0; // in full: 1403
    int Month = 0;
    int Day = 0;
};
TPersianDay PersianDay(const QDate &date);
// "۱۵ اردیبهشت ۱۴۰۳"
QString PersianDateWords(const TPersianDay &day);
// "1403/02/15"
QString PersianDateFull(const TPersianDay &day);

// The stored dates (yy/mm/dd) back to the days they name. A stored date has
// no century, so it names the last such day up to today, within 99 years.
// A day is estimated from the lengths of the Persian months and then taken
// only once GetPersianDate gives that very text for it, so that a date and
// its day always agree with the dates the program stores.
class TPersianDateIndex {
public:
    explicit TPersianDateIndex(const QDate &today);
    const QDate &Today() const { return today; }
    // The day, or an invalid date for a text that names no day of that time
    // (not a date, or one still to come).
    QDate Find(const QString &text);

private:
    QDate today;
    TPersianDay todayPersian;
    QHash<QString, QDate> days;
};

// ---- The practice calendar -----------------------------------------------

struct TStreaks {
    int Current = 0; // days in a row up to today (up to yesterday while today has none yet)
    int Longest = 0;
};
// The streaks of the days with practice, given by their stored dates.
TStreaks PracticeStreaks(const QSet<QString> &practisedDates, TPersianDateIndex &index);

// One session of practice as the calendar and the report see it.
struct TSessionRow {
    int Key = 0;
    QString Date; // yy/mm/dd
    QString Time; // hh:mm:ss
    int Kind = 0;
    int Item = 0;
    int Seconds = 0;
    int ResultKey = 0;
    int Questions = 0;
};

// What was practised on one day: each kind of practice with its sessions
// and seconds, in the order first practised.
struct TPractised {
    QString Name;
    int Sessions = 0;
    int Seconds = 0;
};
struct TCalendarDay {
    TPersianDay Day;
    bool Future = false;
    int Seconds = 0;
    QVector<TPractised> What;
};
struct TCalendarMonth {
    int Year = 0;
    int Month = 0;
    QVector<TCalendarDay> Days; // every day of the month, 1 to its last
};
struct TPracticeCalendar {
    QVector<TCalendarMonth> Months; // oldest first; the last is today's month
    TStreaks Streaks;
    TPersianDay Today;
    int DaysPractised = 0; // in the months shown
    int Seconds = 0;       // in the months shown
};
// The calendar of the Persian month of today and the months before it.
TPracticeCalendar BuildCalendar(const QVector<TSessionRow> &sessions, TPersianDateIndex &index,
                                int months = 12);
// What was practised in the months of the calendar, each kind of practice
// once, the longest practised first.
QVector<TPractised> PracticeSummary(const TPracticeCalendar &cal);
// How dark a day is drawn: 0 for none, 1 to 4 for more practice.
int PracticeLevel(int seconds);
// "۱ ساعت و ۵ دقیقه", "۲۵ دقیقه", "۴۰ ثانیه"
QString DurationWords(int seconds);
// The hover text of a day: its date, how long, and what was practised.
QString DayToolTip(const TCalendarDay &day);

// ---- Figures ---------------------------------------------------------------

// How many of the last rows were stored in the last `days` days (today
// included). Rows are in stored order, oldest first, so they are counted
// from the end.
int RecentCount(const QStringList &dates, const QDate &today, int days = 30);

// A figure now and as it was before the last 30 days.
struct TFigure {
    std::optional<int> Now;
    std::optional<int> Before;
    std::optional<int> Change() const {
        if (Now && Before)
            return *Now - *Before;
        return std::nullopt;
    }
};
// Over the first n values: the last, the highest, the mean of the last k
// (rounded, a half to the even neighbour); none when n is 0.
std::optional<int> LastOf(const QVector<int> &values, int n);
std::optional<int> BestOf(const QVector<int> &values, int n);
std::optional<int> AverageOfLast(const QVector<int> &values, int n, int k = 5);

// ---- CSV -------------------------------------------------------------------

// One field of a record, in double quotes when it holds a comma, a quote, a
// line break or blanks at its ends.
QString CsvField(const QString &value);
// The records as a CSV file for spreadsheets: UTF-8 with a byte-order mark
// (without one they take the bytes for the local code page), CR LF line ends.
QByteArray CsvDocument(const QVector<QStringList> &records);
