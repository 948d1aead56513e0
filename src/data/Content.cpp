// SPDX-License-Identifier: GPL-3.0-or-later
#include "Content.h"

#include "Connection.h"
#include "ContentComprehension.h"
#include "ContentDocs.h"
#include "ContentGames.h"
#include "DataSet.h"

#include <QStringList>

const QStringList &ContentTables() {
    static const QStringList tables{QStringLiteral("DarkText"), QStringLiteral("DarkQues"),
                                    QStringLiteral("sodoko"), QStringLiteral("Emla"),
                                    QStringLiteral("DOC")};
    return tables;
}

void RefreshContent(TDbConnection &db, const QString &contentDir) {
    db.Transaction([&] {
        for (const QString &t : ContentTables())
            db.Exec(QStringLiteral("DELETE FROM \"%1\"").arg(t));
        // Each kind of content has its own loader, called here in table order.
        LoadComprehension(db, contentDir);
        LoadSudokuPuzzles(db, contentDir);
        LoadEmlaPairs(db, contentDir);
        LoadHelpDocuments(db, contentDir);
    });
}
