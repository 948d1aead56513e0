// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentDocs.h"

#include "Connection.h"
#include "DataSet.h"

#include <QFile>

void LoadHelpDocuments(TDbConnection &db, const QString &contentDir) {
    // The names the help viewer finds the documents by, and their files.
    static const char *const docs[][2] = {
        {"Nokte100", "Nokte100.rtf"},
        {"Help", "Help.rtf"},
        {"CHIST", "CHIST.rtf"},
    };
    for (const auto &doc : docs) {
        QFile f(contentDir + QStringLiteral("/help/") + QString::fromLatin1(doc[1]));
        if (!f.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("سند راهنما خوانده نشد: ") + f.fileName());
        TDbStatement st(db, QStringLiteral("INSERT INTO DOC (Name, File) VALUES (?, ?)"));
        st.Bind(1, QString::fromLatin1(doc[0]));
        st.Bind(2, f.readAll());
        st.Step();
    }
}
