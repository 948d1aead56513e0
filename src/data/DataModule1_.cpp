// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataModule1_.h"

#include "ClassServer.h"
#include "Outbox.h"
#include "Schema.h"
#include "common/ErrorLog.h"
#include "common/Paths.h"

#include <QUrl>
#include <QDir>
#include <QFileInfo>

TDataModule1 *DataModule1 = nullptr;

namespace {

TDbTable *MakeTable(TDataModule1 *owner, const QString &name) {
    auto *t = new TDbTable(&owner->ADOConnection1, name, SchemaTable(name).Fields, owner);
    t->setObjectName(QStringLiteral("ADOTable") +
                     (name == QStringLiteral("sodoko") ? QStringLiteral("Sodoko") : name));
    return t;
}

TDataSource *MakeSource(TDataModule1 *owner, TDataSet *ds, const QString &name) {
    auto *s = new TDataSource(ds, owner);
    s->setObjectName(name);
    return s;
}

} // namespace

TDataModule1::TDataModule1(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModule1"));
    ADOTableUsers_ = MakeTable(this, QStringLiteral("Users_"));
    ADOTableSpeedRecord = MakeTable(this, QStringLiteral("SpeedRecord"));
    ADOTableDarkText = MakeTable(this, QStringLiteral("DarkText"));
    ADOTableDarkQues = MakeTable(this, QStringLiteral("DarkQues"));
    ADOTableDarkChart = MakeTable(this, QStringLiteral("DarkChart"));
    ADOTableSodoko = MakeTable(this, QStringLiteral("sodoko"));
    ADOTableEmla = MakeTable(this, QStringLiteral("Emla"));
    ADOTableLeitner = MakeTable(this, QStringLiteral("Leitner"));
    ADOTableDOC = MakeTable(this, QStringLiteral("DOC"));
    ADOTablePracticeSession = MakeTable(this, QStringLiteral("PracticeSession"));
    ADOTableUserGoal = MakeTable(this, QStringLiteral("UserGoal"));
    ADOTableLibrary = MakeTable(this, QStringLiteral("Library"));

    DataSourceUsers_ = MakeSource(this, ADOTableUsers_, QStringLiteral("DataSourceUsers_"));
    DataSourceSpeedRecord =
        MakeSource(this, ADOTableSpeedRecord, QStringLiteral("DataSourceSpeedRecord"));
    DataSourceDarkText = MakeSource(this, ADOTableDarkText, QStringLiteral("DataSourceDarkText"));
    DataSourceDarkQues = MakeSource(this, ADOTableDarkQues, QStringLiteral("DataSourceDarkQues"));
    DataSourceDarkChart =
        MakeSource(this, ADOTableDarkChart, QStringLiteral("DataSourceDarkChart"));
    DataSourceSodoko = MakeSource(this, ADOTableSodoko, QStringLiteral("DataSourceSodoko"));
    DataSourceEmla = MakeSource(this, ADOTableEmla, QStringLiteral("DataSourceEmla"));
    DataSourceLeitner = MakeSource(this, ADOTableLeitner, QStringLiteral("DataSourceLeitner"));
    DataSourceDOC = MakeSource(this, ADOTableDOC, QStringLiteral("DataSourceDOC"));
    DataSourcePracticeSession =
        MakeSource(this, ADOTablePracticeSession, QStringLiteral("DataSourcePracticeSession"));
    DataSourceUserGoal = MakeSource(this, ADOTableUserGoal, QStringLiteral("DataSourceUserGoal"));
    DataSourceLibrary = MakeSource(this, ADOTableLibrary, QStringLiteral("DataSourceLibrary"));

    ADOQueryLeitner = new TDbQuery(&ADOConnection1, this);
    ADOQueryLeitner->setObjectName(QStringLiteral("ADOQueryLeitner"));
    ADOQueryLeitnerRev = new TDbQuery(&ADOConnection1, this);
    ADOQueryLeitnerRev->setObjectName(QStringLiteral("ADOQueryLeitnerRev"));
    DataSourceQueryLeitner =
        MakeSource(this, ADOQueryLeitner, QStringLiteral("DataSourceQueryLeitner"));
    DataSourceQueryLeitnerRev =
        MakeSource(this, ADOQueryLeitnerRev, QStringLiteral("DataSourceQueryLeitnerRev"));

    ADOTableSpeedRecord->SetMaster(DataSourceUsers_, QStringLiteral("ID"), QStringLiteral("ID"));
    ADOTableDarkQues->SetMaster(DataSourceDarkText, QStringLiteral("ID"), QStringLiteral("ID"));
    ADOTableDarkChart->SetMaster(DataSourceUsers_, QStringLiteral("ID"), QStringLiteral("ID"));
    ADOTablePracticeSession->SetMaster(DataSourceUsers_, QStringLiteral("ID"),
                                       QStringLiteral("ID"));
    ADOTableUserGoal->SetMaster(DataSourceUsers_, QStringLiteral("ID"), QStringLiteral("ID"));
    ADOTableLibrary->SetMaster(DataSourceUsers_, QStringLiteral("ID"), QStringLiteral("ID"));
}

TDataModule1::~TDataModule1() {
    Disconnect();
}

QVector<TDbTable *> TDataModule1::Tables() const {
    return {ADOTableUsers_,    ADOTableSpeedRecord,     ADOTableDarkText, ADOTableDarkQues,
            ADOTableDarkChart, ADOTableSodoko,          ADOTableEmla,     ADOTableLeitner,
            ADOTableDOC,       ADOTablePracticeSession, ADOTableUserGoal, ADOTableLibrary};
}

QVector<TDbTable *> TDataModule1::UserTables() const {
    return {ADOTableSpeedRecord, ADOTableDarkChart, ADOTablePracticeSession, ADOTableUserGoal,
            ADOTableLibrary};
}

void TDataModule1::DeleteCurrentUser() {
    if (ADOTableUsers_->RecNo() == 0)
        throw EDatabaseError(QStringLiteral("رکوردی برای حذف نیست."));
    const QVariant id = ADOTableUsers_->FieldByName(QStringLiteral("ID")).Value();
    ADOConnection1.Transaction([&] {
        for (const TDbTable *results : UserTables()) {
            TDbStatement st(
                ADOConnection1,
                QStringLiteral("DELETE FROM \"%1\" WHERE ID = ?").arg(results->TableName()));
            st.Bind(1, id);
            st.Step();
        }
        ADOTableUsers_->Delete();
    });
    for (TDbTable *results : UserTables())
        if (results->Active())
            results->Requery();
    // The books' texts go once their rows have: a folder that cannot be
    // removed leaves files no one can reach, which is told in the log.
    const QString books = LibraryFolder(AppPath, id);
    if (QFileInfo(books).isDir() && !QDir(books).removeRecursively())
        LogError(QStringLiteral("delete user"),
                 QStringLiteral("library folder not removed: ") + books);
}

QString LibraryFolder(const QString &appPath, const QVariant &userId) {
    return ResolvePath(appPath, QStringLiteral("Media\\library\\") + userId.toString());
}

QString DatabaseFilePath(const QString &appPath) {
    return ResolvePath(appPath, QStringLiteral("Media\\Acc.bnk"));
}

QString ServerConnectionString(const QString &uri, const QString &user, const QString &password) {
    const auto escaped = [](const QString &v) {
        return QString::fromLatin1(QUrl::toPercentEncoding(v));
    };
    return QStringLiteral("Server=%1;User ID=%2;Password=%3")
        .arg(escaped(uri), escaped(user), escaped(password));
}

void TDataModule1::Connect(const QString &appPath) {
    Disconnect();
    ADOConnection1.ConnectionString = DatabaseConnectionString(DatabaseFilePath(appPath));
    // Start-up waits once for a lock, not once per statement.
    TDbConnection::TWait wait(ADOConnection1);
    try {
        ADOConnection1.Open();
        UpgradeSchema(ADOConnection1);
        OpenTables();
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TDataModule1::ConnectServer(const QString &uri, const QString &user,
                                 const QString &password) {
    Disconnect();
    ADOConnection1.ConnectionString = ServerConnectionString(uri, user, password);
    try {
        ADOConnection1.Open();
        CheckSchema(ADOConnection1);
        teacher = IsTeacher(ADOConnection1);
        // Results that waited on this computer for this user go first.
        if (!AppPath.isEmpty()) {
            outbox = std::make_unique<TDbOutbox>(
                ResolvePath(AppPath, QStringLiteral("Media/outbox.bnk")));
            ADOConnection1.Outbox = outbox.get();
            try {
                outbox->Flush(ADOConnection1);
            } catch (const EDatabaseError &) {
                // The outbox file itself failed: its rows stay for later.
            }
        }
        OpenTables();
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TDataModule1::OpenTables() {
    for (TDbTable *t : Tables())
        t->Open();
}

void TDataModule1::Disconnect() {
    // Closing a table tells every view bound to it, and a view starts a
    // timer of its own then; once is enough, and none at all when the
    // program ends with nothing open.
    if (!ADOConnection1.Connected())
        return;
    ADOQueryLeitner->Close();
    ADOQueryLeitnerRev->Close();
    for (TDbTable *t : Tables())
        t->Close();
    ADOConnection1.Close();
    ADOConnection1.Outbox = nullptr;
    outbox.reset();
    teacher = false;
}
