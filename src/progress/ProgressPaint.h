// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the progress window and its printed report draw alike: a figure card,
// the practice calendar with its legend and streaks, and Persian text laid
// right to left. Everything is drawn on a painter in its own units, so that
// the window and the PDF page show the same picture.

#include "ProgressData.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// Right-to-left text in rect, aligned as asked (right by default), left and
// right meaning the sides of the page.
void DrawRtl(QPainter &p, const QRectF &rect, const QString &text,
             Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter, bool wrap = false);

// What one card shows.
struct TCardText {
    QString Title;  // "سرعت خواندن"
    QString Value;  // "۳۲۰"
    QString Unit;   // "کلمه در دقیقه"
    QString Line;   // "بهترین: ۴۱۰"
    QString Change; // "▲ ۴۵ نسبت به ۳۰ روز پیش"
    int Trend = 0;  // 1 up, -1 down, 0 neither
};
// The three cards of the figures: reading speed, comprehension, effective speed.
QVector<TCardText> FigureCards(const TProgressFigures &f);
void PaintCard(QPainter &p, const QRectF &rect, const TCardText &card);

// Where the calendar puts things inside its area.
struct TCalendarGeometry {
    QRectF Title;
    QRectF Legend;
    QVector<QRectF> MonthLabels;    // one per month
    QVector<QVector<QRectF>> Cells; // [month][day - 1]
    QRectF Streaks;
};
TCalendarGeometry CalendarGeometry(const QRectF &area, const TPracticeCalendar &cal);
void PaintCalendar(QPainter &p, const QRectF &area, const TPracticeCalendar &cal);
// The colour of a practice level (0..4).
QColor LevelColor(int level);
// "روزهای پیاپی تمرین: ۵ روز • بیشترین: ۲۱ روز"
QString StreaksText(const TPracticeCalendar &cal);

// An area chart of one value per result, labelled by date along the bottom,
// with a goal drawn as a level line, as the result charts of the windows
// draw it; painted on any painter, so that a page can be drawn on a thread
// of its own.
struct TAreaChart {
    QString Title;
    QString Name; // of the area, in the legend
    QVector<double> Values;
    QStringList Labels;
    int Goal = 0;     // none when not above 0
    QString GoalName; // in the legend
};
void PaintAreaChart(QPainter &p, const QRectF &rect, const TAreaChart &chart);

// The goals against where the learner stands: one line and a share (0..1)
// per goal set.
struct TGoalLine {
    QString Text;
    double Share = 0;
    bool Reached = false;
};
QVector<TGoalLine> GoalLines(const TGoals &goals, const TProgressFigures &f);
// Which figure each goal is measured against.
QString GoalsNote();
void PaintGoalLine(QPainter &p, const QRectF &rect, const TGoalLine &line, const QFont &font);
