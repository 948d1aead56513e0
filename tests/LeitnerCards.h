// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cards of the Leitner box written and read straight in the file, for the
// tests of the box.

#include "data/Connection.h"
#include "data/DataModule1_.h"

#include <QString>
#include <QVector>

struct TCard {
    qint64 Id = 0;
    QString Ques;
    QString Answer;
    int Level = 1;
    bool RevNed = false;
};

// Appends count cards "q<n>" / "a<n>" (n from first) at one level, in one
// transaction; returns the ID of the first.
inline qint64 AddCards(int level, bool revNed, int count, int first = 1) {
    TDbConnection &db = DataModule1->ADOConnection1;
    qint64 id = 0;
    db.Transaction([&] {
        for (int i = 0; i < count; ++i) {
            TDbStatement st(db, QStringLiteral("INSERT INTO Leitner (Ques, Answer, Level, RevNed) "
                                               "VALUES (?, ?, ?, ?)"));
            st.BindAll({QStringLiteral("q%1").arg(first + i), QStringLiteral("a%1").arg(first + i),
                        level, revNed ? 1 : 0});
            st.Step();
            if (i == 0)
                id = db.LastInsertRowId();
        }
    });
    return id;
}

inline qint64 AddCard(const QString &ques, const QString &answer, int level, bool revNed) {
    TDbConnection &db = DataModule1->ADOConnection1;
    TDbStatement st(db, QStringLiteral("INSERT INTO Leitner (Ques, Answer, Level, RevNed) "
                                       "VALUES (?, ?, ?, ?)"));
    st.BindAll({ques, answer, level, revNed ? 1 : 0});
    st.Step();
    return db.LastInsertRowId();
}

inline QVector<TCard> Cards() {
    TDbStatement st(
        DataModule1->ADOConnection1,
        QStringLiteral("SELECT ID, Ques, Answer, Level, RevNed FROM Leitner ORDER BY ID"));
    QVector<TCard> out;
    while (st.Step())
        out.append(TCard{st.ColumnInt64(0), st.Column(1).toString(), st.Column(2).toString(),
                         int(st.ColumnInt64(3)), st.ColumnInt64(4) != 0});
    return out;
}

inline TCard Card(qint64 id) {
    for (const TCard &c : Cards())
        if (c.Id == id)
            return c;
    return TCard{};
}

inline void ClearCards() {
    DataModule1->ADOConnection1.Exec(QStringLiteral("DELETE FROM Leitner"));
    DataModule1->ADOTableLeitner->Requery();
}
