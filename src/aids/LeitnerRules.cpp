// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeitnerRules.h"

#include "data/DataSet.h"

namespace {

void Run(TDbQuery *query, const QString &sql, const QVariantList &params) {
    query->Close();
    query->SQL = sql;
    query->Params = params;
    query->Open();
}

int Exec(TDbQuery *query, const QString &sql, const QVariantList &params) {
    query->Close();
    query->SQL = sql;
    query->Params = params;
    return query->ExecSQL();
}

} // namespace

void CountCards(TDbQuery *query, TBoxCounts &counts) {
    counts.fill(0);
    Run(query,
        QStringLiteral("SELECT Leitner.Level, Count(Leitner.Level) AS CountOfLevel FROM Leitner "
                       "GROUP BY Leitner.Level"),
        {});
    for (query->First(); !query->Eof(); query->Next()) {
        const int level = query->FieldByName(QStringLiteral("Level")).AsInteger();
        if (level >= 1 && level <= 5)
            counts[level] = query->FieldByName(QStringLiteral("CountOfLevel")).AsInteger();
    }
}

bool ReviewNeeded(TDbQuery *query) {
    Run(query, QStringLiteral("SELECT * FROM Leitner WHERE RevNed = ? AND Level = ?"), {1, 1});
    return !query->IsEmpty();
}

void OpenNewCards(TDbQuery *query) {
    Run(query, QStringLiteral("SELECT * FROM Leitner WHERE RevNed = ? AND Level = ?"), {0, 1});
}

int ReleaseNewCards(TDbQuery *query) {
    return Exec(query,
                QStringLiteral("UPDATE Leitner SET RevNed = ? WHERE RevNed = ? AND Level = ?"),
                {1, 0, 1});
}

void OpenReviewSet(TDbQuery *query, int box) {
    if (box == 1)
        Run(query,
            QStringLiteral("SELECT * FROM Leitner WHERE RevNed = ? AND Level = ? ORDER BY ID"),
            {1, 1});
    else
        Run(query, QStringLiteral("SELECT * FROM Leitner WHERE Level = ? ORDER BY ID"), {box});
}

bool NextBoxFull(int box, const TBoxCounts &counts) {
    return box >= 1 && box <= 4 && counts[box + 1] >= BoxCapacity[box + 1];
}

TCardOutcome Outcome(int level, bool correct) {
    if (!correct)
        return {1, true};
    return {level + 1, false};
}

void WriteOutcome(TDbQuery *query, qint64 id, const TCardOutcome &outcome) {
    if (Exec(query, QStringLiteral("UPDATE Leitner SET Level = ?, RevNed = ? WHERE ID = ?"),
             {outcome.Level, outcome.RevNed ? 1 : 0, id}) != 1)
        throw EDatabaseError(QStringLiteral("فیش در بانک اطلاعاتی پیدا نشد."));
}

bool AnswerMatches(const QString &typed, const QString &stored) {
    return typed.trimmed() == stored.trimmed();
}
