// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current user's progress as one snapshot of plain rows, read from the
// tables of the data module (whose detail views hold only that user's rows),
// and what the progress window, the report and the CSV file make of it.

#include "ProgressRules.h"

class TDataModule1;

struct TSpeedRow {
    int Key = 0;
    QString Date;
    int Speed = 0;
    bool IsTest = false;
};

struct TComprehensionRow {
    int Key = 0;
    QString Date;
    int Correct = 0;
    int Speed = 0;
    // The questions of the text read: as its practice session recorded them,
    // or, for a result stored before sessions were, the usual count.
    int Questions = 0;
    int Percent = 0;
    int Effective = 0;
};

struct TGoals {
    int Speed = 0;         // words per minute; 0 for none
    int Comprehension = 0; // per cent; 0 for none
    bool Set() const { return Speed > 0 || Comprehension > 0; }
    // The effective speed both goals make together; 0 unless both are set.
    int Effective() const { return Speed > 0 ? EffectiveSpeed(Speed, Comprehension, 100) : 0; }
};

struct TProgressData {
    QString UserName;
    QVector<TSpeedRow> Speeds; // in stored order, oldest first
    QVector<TComprehensionRow> Comprehension;
    QVector<TSessionRow> Sessions;
    TGoals Goals;
};

// The current user's rows, goals and name.
TProgressData ReadProgress(TDataModule1 &dm);

// The Key of every comprehension result that a session recorded the number of
// questions of, with that number.
QHash<int, int> RecordedQuestionCounts(const QVector<TSessionRow> &sessions);
// How many questions the comprehension texts have, most of them.
int UsualQuestionCount(TDataModule1 &dm);

// The number of questions of each comprehension result of the current user.
class TQuestionCounts {
public:
    void Read(TDataModule1 &dm);
    int Of(int resultKey) const { return recorded.value(resultKey, usual); }

private:
    QHash<int, int> recorded;
    int usual = 10;
};

// The three figures of the progress window, each as it is now and as it was
// before the last 30 days.
struct TProgressFigures {
    TFigure Speed; // the last reading speed
    std::optional<int> BestSpeed;
    std::optional<int> LastPercent;
    TFigure AveragePercent; // the mean of the last five comprehension results, in per cent
    std::optional<int> LastEffective;
    TFigure AverageEffective; // the mean of the last five effective speeds
};
TProgressFigures Figures(const TProgressData &data, const QDate &today);

// The CSV file of everything: the column titles, then one record per reading
// speed, comprehension result and practice session, each in stored order.
QStringList CsvTitles();
QVector<QStringList> CsvRecords(const TProgressData &data, TPersianDateIndex &index);
