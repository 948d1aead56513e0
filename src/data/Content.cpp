#include "Content.h"

#include "Connection.h"
#include "ContentDocs.h"
#include "DataSet.h"

#include <QStringList>

const QStringList &ContentTables() {
    static const QStringList tables{QStringLiteral("DarkText"), QStringLiteral("DarkQues"),
                                    QStringLiteral("sodoko"), QStringLiteral("Emla"),
                                    QStringLiteral("DOC")};
    return tables;
}

void RefreshContent(TDbConnection &db, const QString &contentDir) {
    Q_UNUSED(contentDir)
    db.Transaction([&] {
        for (const QString &t : ContentTables())
            db.Exec(QStringLiteral("DELETE FROM \"%1\"").arg(t));
        // Each kind of content has its own loader, called here in table order.
        LoadHelpDocuments(db, contentDir);
    });
}
