// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "پیشرفت من": the learner's own view of progress. Three figures with their
// change over the last 30 days (reading speed, comprehension, effective
// speed), the practice calendar of the last twelve Persian months with its
// streaks, the goals and how far the learner is from them, the charts of the
// reading speeds and of the effective speeds with the goal, and the results
// taken away as a CSV file or a printable PDF report.

#include "ProgressPaint.h"
#include "common/Form.h"

#include <QWidget>

class QFileDialog;
class QFrame;
class QPushButton;
class TGlowLabel;
class TResultChart;
class TSpinEdit;

// A figure card (ProgressPaint.h) as a widget.
class TFigureCardView : public QWidget {
    Q_OBJECT
public:
    TFigureCardView(QWidget *parent, const QString &name);
    void SetCard(const TCardText &card);
    const TCardText &Card() const { return card; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TCardText card;
};

// The practice calendar as a widget; hovering a day tells its date and what
// was practised.
class TPracticeCalendarView : public QWidget {
    Q_OBJECT
public:
    TPracticeCalendarView(QWidget *parent, const QString &name);
    void SetCalendar(const TPracticeCalendar &calendar);
    const TPracticeCalendar &Calendar() const { return cal; }
    // The day drawn at pos, or null.
    const TCalendarDay *DayAt(const QPointF &pos) const;
    // Where a day is drawn (for the tests and the tool tip).
    QRectF DayRect(const QDate &date) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TPracticeCalendar cal;
};

// The goals against where the learner stands.
class TGoalsView : public QWidget {
    Q_OBJECT
public:
    TGoalsView(QWidget *parent, const QString &name);
    void SetLines(const QVector<TGoalLine> &lines);
    const QVector<TGoalLine> &Lines() const { return lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<TGoalLine> lines;
};

class TFProgress : public TForm {
    Q_OBJECT
public:
    explicit TFProgress(QWidget *parent = nullptr);

    TGlowLabel *sLabelFX5; // "نام کاربر : "
    TGlowLabel *sDBTextFX1;
    TGlowLabel *LblToday;
    TFigureCardView *CardSpeed;
    TFigureCardView *CardComprehension;
    TFigureCardView *CardEffective;
    TPracticeCalendarView *Calendar;
    QFrame *PanelGoals;
    TSpinEdit *SpinGoalSpeed;
    TSpinEdit *SpinGoalComprehension;
    QPushButton *BtnGoal;
    TGoalsView *Goals;
    TResultChart *ChartSpeed;
    TResultChart *ChartEffective;
    QPushButton *BtnCsv;
    QPushButton *BtnPdf;
    QPushButton *sBitBtn6;
    QFileDialog *SaveDialog;

    // Reads the current user's rows again and redraws everything.
    void Refresh();
    const TProgressData &Data() const { return data; }
    const TProgressFigures &CurrentFigures() const { return figures; }

    // "ثبت هدف": stores the two goals of the spin boxes.
    void BtnGoalClick();
    // «خروجی CSV» and «گزارش PDF»: ask where, then write.
    void BtnCsvClick();
    void BtnPdfClick();
    // Write the file; false when it was not written: cancelled, or the reason
    // told.
    bool ExportCsv(const QString &path);
    bool ExportPdf(const QString &path);

protected:
    void FormShow() override;

private:
    QString AskFileName(const QString &suffix, const QString &filter);
    void RefreshLater();

    TProgressData data;
    TProgressFigures figures;
    bool refreshPosted = false;
};

extern TFProgress *FProgress;
