// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A learner's history made up for the screenshots and the benchmarks: days
// of practice up to today under the current user, always the same for the
// same arguments. Most days have practice, some do not (fewer and fewer as
// the learner settles in), the last week has no gap; reading speeds rise
// slowly with some scatter, comprehension results come every few days, and
// the learner has set goals.

#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"
#include "progress/ProgressRules.h"

#include <QDate>

#include <random>

struct TPracticeHistory {
    int Sessions = 0;
    int Speeds = 0;
    int Results = 0;
};

inline TPracticeHistory FillPracticeHistory(TDataModule1 &dm, int days, double sessionsPerDay,
                                            double resultsPerDay, quint32 seed = 20) {
    TPracticeHistory made;
    const QVariant user = dm.ADOTableUsers_->FieldByName(QStringLiteral("ID")).Value();
    std::mt19937 random(seed);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    const QDate today = QDate::currentDate();
    TDbQuery q(&dm.ADOConnection1);
    auto insert = [&](const QString &sql, const QVariantList &params) {
        q.SQL = sql;
        q.Params = params;
        q.ExecSQL();
    };
    dm.ADOConnection1.Transaction([&] {
        for (int i = 0; i < days; ++i) {
            const QDate day = today.addDays(i - days + 1);
            const QString date = GetPersianDate(day);
            const double progress = double(i) / std::max(1, days - 1); // 0 .. 1
            // A day off now and then, less often later on; none in the last week.
            if (i < days - 7 && uniform(0, 1) < 0.35 - 0.2 * progress)
                continue;
            const int sessions = std::max(1, int(uniform(0.4, 1.6) * sessionsPerDay + 0.5));
            for (int s = 0; s < sessions; ++s) {
                int kind = 1 + int(uniform(0, 4)), item = 0;
                switch (TPracticeKind(kind)) {
                case TPracticeKind::Exercise:
                    item = int(uniform(0, 9));
                    break;
                case TPracticeKind::Lesson:
                    item = 1 + std::min(9, int(progress * 10));
                    break;
                case TPracticeKind::Test:
                    item = 1 + int(uniform(0, 3));
                    break;
                case TPracticeKind::Game:
                    item = 1 + int(uniform(0, 5));
                    break;
                }
                const int seconds = kind == int(TPracticeKind::Lesson) ? int(uniform(600, 1100))
                                                                       : int(uniform(50, 600));
                insert(QStringLiteral("INSERT INTO PracticeSession (ID, Date_, Time_, Kind, "
                                      "Item, Seconds, ResultKey, Questions) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 0, 0)"),
                       {user, date,
                        QStringLiteral("%1:%2:00")
                            .arg(7 + s * 3 % 15, 2, 10, QChar(u'0'))
                            .arg(int(uniform(0, 60)), 2, 10, QChar(u'0')),
                        kind, item, seconds});
                ++made.Sessions;
            }
            // Results: readings a little more often than comprehension tests.
            const int results = int(uniform(0.3, 1.7) * resultsPerDay + uniform(0, 1));
            for (int r = 0; r < results; ++r) {
                const int speed = int(210 + 270 * progress + uniform(-35, 35));
                if (uniform(0, 1) < 0.6) {
                    insert(QStringLiteral("INSERT INTO SpeedRecord (ID, Date_, Speed, IsTestFlag) "
                                          "VALUES (?, ?, ?, ?)"),
                           {user, date, speed, r % 2});
                    ++made.Speeds;
                } else {
                    const int correct =
                        std::clamp(int(5 + 3.5 * progress + uniform(-1.5, 1.8)), 2, 10);
                    insert(QStringLiteral("INSERT INTO DarkChart (ID, Date_, CorrectCount, Speed) "
                                          "VALUES (?, ?, ?, ?)"),
                           {user, date, correct, int(speed * 0.9)});
                    ++made.Results;
                }
            }
        }
        insert(QStringLiteral("INSERT INTO UserGoal (ID, GoalSpeed, GoalComprehension) "
                              "VALUES (?, ?, ?)"),
               {user, 500, 80});
    });
    for (TDbTable *t : dm.UserTables())
        t->Requery();
    return made;
}
