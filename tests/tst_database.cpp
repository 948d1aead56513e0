// SPDX-License-Identifier: GPL-3.0-or-later
// The database: schema, opening and its failures, the cursor, master-detail
// and the data-folder tool. What the windows rely on runs over both stores:
// the encrypted file and a class server (a PostgreSQL of the test's own).

#include "PgServer.h"
#include "TestSupport.h"
#include "common/UtilityFuncs.h"
#include "data/Connection.h"
#include "data/Content.h"
#include "data/DataFolder.h"
#include "data/DataModule1_.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

// The class server of this test program, started on first use.
TPgServer &Server() {
    static TPgServer server;
    if (!server.Ok())
        qFatal("no PostgreSQL server for the tests: %s", qPrintable(server.Why()));
    return server;
}

// A new database of the server with the schema and the content the data
// tool puts there; its owner's URI.
QString NewServerDatabase() {
    static int n = 0;
    const QString name = QStringLiteral("store%1").arg(++n);
    if (!Server().CreateDatabase(name))
        qFatal("cannot create database %s", qPrintable(name));
    const QString uri = Server().AdminUri(name);
    UpdateServerDatabase(uri, QStringLiteral(TIZBIN_CONTENT_DIR));
    return uri;
}

// The stores the data layer's cases run over, as a column of a table.
void AddStores() {
    QTest::addColumn<bool>("server");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

// A data module connected to a fresh data folder, or to a fresh database of
// the class server.
struct Fixture {
    QTemporaryDir dir;
    QString appPath;
    QString uri;
    TDataModule1 dm;
    explicit Fixture(bool server = false) {
        if (server) {
            uri = NewServerDatabase();
            dm.ConnectServer(uri, QString(), QString());
        } else {
            appPath = MakeDataFolder(dir);
            dm.Connect(appPath);
        }
    }
    QString DbFile() const { return appPath + QStringLiteral("Media/Acc.bnk"); }
    void Reconnect(TDataModule1 &other) const {
        if (uri.isEmpty())
            other.Connect(appPath);
        else
            other.ConnectServer(uri, QString(), QString());
    }

    int AddUser(const QString &name) {
        TDbTable *u = dm.ADOTableUsers_;
        u->Append();
        u->FieldByName(QStringLiteral("UserName")).SetValue(name);
        u->Post();
        return u->FieldByName(QStringLiteral("ID")).AsInteger();
    }
    void AddSpeed(int speed, bool isTest = false) {
        TDbTable *s = dm.ADOTableSpeedRecord;
        s->Append();
        s->FieldByName(QStringLiteral("Date_")).SetValue(QStringLiteral("05/09/20"));
        s->FieldByName(QStringLiteral("Speed")).SetValue(speed);
        if (isTest)
            s->FieldByName(QStringLiteral("IsTestFlag")).SetValue(true);
        s->Post();
    }
    QList<int> Speeds() {
        QList<int> out;
        TDbTable *s = dm.ADOTableSpeedRecord;
        for (s->First(); !s->Eof(); s->Next())
            out << s->FieldByName(QStringLiteral("Speed")).AsInteger();
        return out;
    }
};

QString ConnectError(const QString &appPath) {
    TDataModule1 dm;
    try {
        dm.Connect(appPath);
    } catch (const EDatabaseError &e) {
        if (dm.ADOConnection1.Connected() || dm.ADOTableUsers_->Active())
            return QStringLiteral("left open after failure");
        return e.Message;
    }
    return QString();
}

// Runs SQL on the file with the key, outside the data module.
void RawExec(const QString &file, const QString &sql) {
    TDbConnection c;
    c.ConnectionString = DatabaseConnectionString(file);
    c.Open();
    c.Exec(sql);
}

// A commit is on the disk when it returns, through a power cut too: the
// rollback journal, and the folder synced after the journal goes.
void VerifyDurable(TDbConnection &connection) {
    TDbStatement mode(connection, QStringLiteral("PRAGMA journal_mode"));
    QVERIFY(mode.Step());
    QCOMPARE(mode.Column(0).toString(), QStringLiteral("delete"));
    TDbStatement sync(connection, QStringLiteral("PRAGMA synchronous"));
    QVERIFY(sync.Step());
    QCOMPARE(sync.ColumnInt64(0), 3); // EXTRA
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitTestEnvironment(); }

    void schemaColumns_data();
    void schemaColumns();
    void emptyTablesOpen_data() { AddStores(); }
    void emptyTablesOpen();
    void openFailures_data();
    void openFailures();
    void unreadableFile();
    void unwritableFolderRefused();
    void missingColumnIsAnError();
    void newerSchemaRefused();
    void fileIsEncrypted();

    void appendEditDeleteRequery_data() { AddStores(); }
    void appendEditDeleteRequery();
    void recordNumbersFollowDeletes_data() { AddStores(); }
    void recordNumbersFollowDeletes();
    void valuesAreChecked_data();
    void valuesAreChecked();
    void newRowDefaults_data() { AddStores(); }
    void newRowDefaults();
    void postIsDurable_data() { AddStores(); }
    void postIsDurable();
    void postMeetsLock_data();
    void postMeetsLock();
    void masterDetail_data() { AddStores(); }
    void masterDetail();
    void queryBindsValues_data() { AddStores(); }
    void queryBindsValues();

    void toolKeepsExistingDatabase();
};

void TestDatabase::schemaColumns_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns"); // name:declared type, in order
    QTest::newRow("Users_") << "Users_"
                            << "ID:INTEGER UserName:VARCHAR(255) Step_:INTEGER";
    QTest::newRow("SpeedRecord")
        << "SpeedRecord"
        << "ID:INTEGER Key:INTEGER Date_:VARCHAR(255) Speed:INTEGER IsTestFlag:BOOLEAN";
    QTest::newRow("DarkText") << "DarkText"
                              << "ID:INTEGER Text_:TEXT";
    QTest::newRow("DarkQues") << "DarkQues"
                              << "ID:INTEGER IdxQues:INTEGER Ques:VARCHAR(255) "
                                 "Choice1:VARCHAR(255) Choice2:VARCHAR(255) Choice3:VARCHAR(255) "
                                 "Choice4:VARCHAR(255) Answer:INTEGER";
    QTest::newRow("DarkChart")
        << "DarkChart"
        << "ID:INTEGER Key:INTEGER Date_:VARCHAR(255) CorrectCount:INTEGER Speed:INTEGER";
    QTest::newRow("sodoko") << "sodoko"
                            << "ID:INTEGER Sodoko:VARCHAR(81) Solve:VARCHAR(81)";
    QTest::newRow("Emla") << "Emla"
                          << "ID:INTEGER Sahih:VARCHAR(255) Qalat:VARCHAR(255)";
    QTest::newRow("Leitner") << "Leitner"
                             << "ID:INTEGER Ques:VARCHAR(255) Answer:VARCHAR(255) "
                                "Level:SMALLINT RevNed:BOOLEAN";
    QTest::newRow("DOC") << "DOC"
                         << "ID:INTEGER Name:VARCHAR(100) File:BLOB";
    QTest::newRow("PracticeSession")
        << "PracticeSession"
        << "ID:INTEGER Key:INTEGER Date_:VARCHAR(255) Time_:VARCHAR(8) Kind:SMALLINT "
           "Item:SMALLINT Seconds:INTEGER ResultKey:INTEGER Questions:SMALLINT";
    QTest::newRow("UserGoal") << "UserGoal"
                              << "ID:INTEGER Key:INTEGER GoalSpeed:INTEGER "
                                 "GoalComprehension:SMALLINT";
}

void TestDatabase::schemaColumns() {
    QFETCH(QString, table);
    QFETCH(QString, columns);
    Fixture f;
    TDbStatement st(f.dm.ADOConnection1, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    QStringList got;
    while (st.Step())
        got << st.Column(1).toString() + u':' + st.Column(2).toString();
    QCOMPARE(got.join(u' '), columns);

    // Auto-increment keys are the row keys and are never reused.
    TDbStatement sql(f.dm.ADOConnection1,
                     QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"));
    sql.Bind(1, table);
    QVERIFY(sql.Step());
    const QString create = sql.Column(0).toString();
    if (table == "DarkQues")
        QVERIFY(!create.contains(QStringLiteral("AUTOINCREMENT")));
    else
        QVERIFY(create.contains(QStringLiteral("PRIMARY KEY AUTOINCREMENT")));
}

void TestDatabase::emptyTablesOpen() {
    QFETCH(bool, server);
    Fixture f(server);
    QCOMPARE(f.dm.Tables().size(), 12);
    for (TDbTable *t : f.dm.Tables()) {
        QVERIFY2(t->Active(), qPrintable(t->TableName()));
        if (ContentTables().contains(t->TableName())) {
            // Delivered content: the cursor stands on its first row.
            QCOMPARE(t->RecNo(), t->IsEmpty() ? 0 : 1);
            continue;
        }
        QCOMPARE(t->RecordCount(), 0);
        QCOMPARE(t->RecNo(), 0);
        QVERIFY(t->Eof());
    }
    QVERIFY(!f.dm.ADOQueryLeitner->Active());
    QVERIFY(!f.dm.ADOQueryLeitnerRev->Active());
    QCOMPARE(f.dm.ADOConnection1.UserVersion(), SchemaVersion());
}

void TestDatabase::openFailures_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing file") << "remove"
                                  << "پیدا نشد";
    QTest::newRow("wrong key") << "rekey"
                               << "کلید";
    QTest::newRow("not a database") << "garbage"
                                    << "خراب";
    QTest::newRow("plain sqlite file") << "plain"
                                       << "خراب";
}

void TestDatabase::openFailures() {
    QFETCH(QString, damage);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    const QString file = app + QStringLiteral("Media/Acc.bnk");
    if (damage == "remove") {
        QVERIFY(QFile::remove(file));
    } else if (damage == "rekey") {
        RawExec(file, QStringLiteral("PRAGMA rekey = 'another'"));
    } else {
        QVERIFY(QFile::remove(file));
        if (damage == "plain") {
            TDbConnection c;
            c.ConnectionString = QStringLiteral("Data Source=") + file;
            c.Open(true);
            c.Exec(QStringLiteral("CREATE TABLE Users_(ID INTEGER)"));
        } else {
            QFile g(file);
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(QByteArray(4096, 'x'));
        }
    }
    const QString err = ConnectError(app);
    QVERIFY2(err.contains(expected), qPrintable(err));
    // Paths and the engine's words keep their own direction in the message.
    QCOMPARE(LeftToRightOutsideIsolates(err), QString());
    if (damage == "remove")
        QVERIFY(err.contains(LtrIsolate(QDir::toNativeSeparators(file))));
}

void TestDatabase::unreadableFile() {
    if (geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    QFile::setPermissions(app + QStringLiteral("Media/Acc.bnk"), QFileDevice::WriteOwner);
    QVERIFY(ConnectError(app).contains(QStringLiteral("قابل خواندن نیست")));
}

void TestDatabase::unwritableFolderRefused() {
    // The file may be written, its folder may not: every journal, and so every
    // result and every new user, would fail later.
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    const QString media = app + QStringLiteral("Media");
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                     QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), all | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(media, all));
    QVERIFY(QFile::setPermissions(media + QStringLiteral("/Acc.bnk"),
                                  all | QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                      QFileDevice::WriteOther));
    QString err;
    {
        TOrdinaryUser user;
        if (!user.Ok())
            QSKIP("cannot check permissions as an ordinary user here");
        err = ConnectError(app);
    }
    QFile::setPermissions(media, all | QFileDevice::WriteOwner);
    QVERIFY2(err.startsWith(QStringLiteral("پوشهٔ داده‌ها نوشتنی نیست")),
             qPrintable(err));
    QVERIFY(err.contains(LtrIsolate(QDir::toNativeSeparators(media))));
    QCOMPARE(QDir(media).entryList(QDir::Files | QDir::Hidden), QStringList{"Acc.bnk"});
}

void TestDatabase::missingColumnIsAnError() {
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    RawExec(app + QStringLiteral("Media/Acc.bnk"),
            QStringLiteral("DROP TABLE Emla; CREATE TABLE Emla (ID INTEGER PRIMARY KEY, "
                           "Sahih VARCHAR(255))"));
    const QString err = ConnectError(app);
    QVERIFY2(err.contains(QStringLiteral("Qalat")) && err.contains(QStringLiteral("Emla")),
             qPrintable(err));
}

void TestDatabase::newerSchemaRefused() {
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    RawExec(app + QStringLiteral("Media/Acc.bnk"),
            QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion() + 1));
    QVERIFY(ConnectError(app).contains(QStringLiteral("تازه‌تر")));
}

void TestDatabase::fileIsEncrypted() {
    Fixture f;
    f.AddUser(QStringLiteral("سارا"));
    QFile file(f.DbFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains(QStringLiteral("سارا").toUtf8()));
    QVERIFY(!bytes.contains("UserName"));
    // The stock shell cannot read it, where it is installed.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!shell.isEmpty()) {
        QProcess p;
        p.start(shell, {f.DbFile(), QStringLiteral("SELECT count(*) FROM Users_;")});
        QVERIFY(p.waitForFinished());
        QVERIFY(p.exitCode() != 0);
    }
}

void TestDatabase::appendEditDeleteRequery() {
    QFETCH(bool, server);
    Fixture f(server);
    TDbTable *u = f.dm.ADOTableUsers_;
    const int a = f.AddUser(QStringLiteral("علی"));
    const int b = f.AddUser(QStringLiteral(" مریم "));
    QVERIFY(b > a);
    QCOMPARE(u->RecordCount(), 2);
    QCOMPARE(u->RecNo(), 2); // the appended row is current

    u->SetRecNo(1);
    u->Edit();
    u->FieldByName(QStringLiteral("Step_")).SetValue(7);
    u->Post();
    u->Requery();
    u->SetRecNo(1);
    QCOMPARE(u->FieldByName(QStringLiteral("Step_")).AsInteger(), 7);
    u->SetRecNo(2);
    QCOMPARE(u->FieldByName(QStringLiteral("UserName")).AsString(), QStringLiteral(" مریم "));

    // Cancel drops a pending edit.
    u->Edit();
    u->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("x"));
    u->Cancel();
    QCOMPARE(u->FieldByName(QStringLiteral("UserName")).AsString(), QStringLiteral(" مریم "));

    u->Delete();
    QCOMPARE(u->RecordCount(), 1);
    u->Requery();
    QCOMPARE(u->RecordCount(), 1);
    QCOMPARE(u->FieldByName(QStringLiteral("ID")).AsInteger(), a);

    // A key once used is not given again.
    const int c = f.AddUser(QStringLiteral("رضا"));
    QVERIFY(c > b);
}

void TestDatabase::recordNumbersFollowDeletes() {
    QFETCH(bool, server);
    Fixture f(server);
    TDbTable *u = f.dm.ADOTableUsers_;
    const int first = f.AddUser(QStringLiteral("یک"));
    f.AddUser(QStringLiteral("دو"));
    const int third = f.AddUser(QStringLiteral("سه"));
    u->SetRecNo(2);
    u->Delete();
    u->Requery();
    QCOMPARE(u->RecordCount(), 2);
    u->SetRecNo(2);
    QCOMPARE(u->FieldByName(QStringLiteral("ID")).AsInteger(), third);
    u->SetRecNo(1);
    QCOMPARE(u->FieldByName(QStringLiteral("ID")).AsInteger(), first);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, u->SetRecNo(3));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, u->SetRecNo(0));
    // Walking the rows.
    QStringList names;
    for (u->First(); !u->Eof(); u->Next())
        names << u->FieldByName(QStringLiteral("UserName")).AsString();
    QCOMPARE(names, QStringList({QStringLiteral("یک"), QStringLiteral("سه")}));
    u->Last();
    u->Prior();
    QCOMPARE(u->RecNo(), 1);
    u->Prior();
    QVERIFY(u->Bof());
}

void TestDatabase::valuesAreChecked_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("name at limit" " (file)") << false << "Users_"
        << "UserName" << QVariant(QString(255, u'ب')) << true;
    QTest::newRow("name too long" " (file)") << false << "Users_"
        << "UserName" << QVariant(QString(256, u'ب')) << false;
    QTest::newRow("doc name too long" " (file)") << false << "DOC"
        << "Name" << QVariant(QString(101, u'a')) << false;
    QTest::newRow("puzzle too long" " (file)") << false << "sodoko"
        << "Sodoko" << QVariant(QString(82, u'1')) << false;
    QTest::newRow("key is not written" " (file)") << false << "Users_"
        << "ID" << QVariant(5) << false;
    QTest::newRow("integer text" " (file)") << false << "Users_"
        << "Step_" << QVariant(QStringLiteral("۳x")) << false;
    QTest::newRow("small integer range" " (file)") << false << "Leitner"
        << "Level" << QVariant(40000) << false;
    QTest::newRow("small integer" " (file)") << false << "Leitner"
        << "Level" << QVariant(6) << true;
    QTest::newRow("name at limit" " (server)") << true << "Users_"
        << "UserName" << QVariant(QString(255, u'ب')) << true;
    QTest::newRow("name too long" " (server)") << true << "Users_"
        << "UserName" << QVariant(QString(256, u'ب')) << false;
    QTest::newRow("doc name too long" " (server)") << true << "DOC"
        << "Name" << QVariant(QString(101, u'a')) << false;
    QTest::newRow("puzzle too long" " (server)") << true << "sodoko"
        << "Sodoko" << QVariant(QString(82, u'1')) << false;
    QTest::newRow("key is not written" " (server)") << true << "Users_"
        << "ID" << QVariant(5) << false;
    QTest::newRow("integer text" " (server)") << true << "Users_"
        << "Step_" << QVariant(QStringLiteral("۳x")) << false;
    QTest::newRow("small integer range" " (server)") << true << "Leitner"
        << "Level" << QVariant(40000) << false;
    QTest::newRow("small integer" " (server)") << true << "Leitner"
        << "Level" << QVariant(6) << true;
}

void TestDatabase::valuesAreChecked() {
    QFETCH(bool, server);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    Fixture f(server);
    TDbTable *t = nullptr;
    for (TDbTable *x : f.dm.Tables())
        if (x->TableName() == table)
            t = x;
    QVERIFY(t);
    const int before = t->RecordCount(); // content tables come filled
    t->Append();
    bool ok = true;
    try {
        t->FieldByName(field).SetValue(value);
        t->Post();
    } catch (const EDatabaseError &) {
        ok = false;
        t->Cancel();
    }
    QCOMPARE(ok, accepted);
    t->Requery();
    QCOMPARE(t->RecordCount(), before + (accepted ? 1 : 0));
}

void TestDatabase::newRowDefaults() {
    QFETCH(bool, server);
    Fixture f(server);
    f.AddUser(QStringLiteral("نو"));
    TDbTable *u = f.dm.ADOTableUsers_;
    QVERIFY(u->FieldByName(QStringLiteral("Step_")).IsNull());
    QCOMPARE(u->FieldByName(QStringLiteral("Step_")).AsInteger(), 0);
    TDbTable *l = f.dm.ADOTableLeitner;
    l->Append();
    l->FieldByName(QStringLiteral("Ques")).SetValue(QStringLiteral("سؤال"));
    l->Post();
    l->Requery();
    QCOMPARE(l->FieldByName(QStringLiteral("RevNed")).AsBoolean(), false);
    QVERIFY(!l->FieldByName(QStringLiteral("RevNed")).IsNull());
}

void TestDatabase::postIsDurable() {
    QFETCH(bool, server);
    Fixture f(server);
    f.AddUser(QStringLiteral("ماندگار"));
    // Another connection sees the row at once, without closing ours.
    TDataModule1 other;
    f.Reconnect(other);
    QCOMPARE(other.ADOTableUsers_->RecordCount(), 1);
    // And rows written elsewhere appear here after a requery.
    other.ADOTableUsers_->Append();
    other.ADOTableUsers_->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("دیگر"));
    other.ADOTableUsers_->Post();
    QCOMPARE(f.dm.ADOTableUsers_->RecordCount(), 1);
    f.dm.ADOTableUsers_->Requery();
    QCOMPARE(f.dm.ADOTableUsers_->RecordCount(), 2);
    if (!server)
        VerifyDurable(f.dm.ADOConnection1);
}

void TestDatabase::postMeetsLock_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("lock goes while the post waits") << true;
    QTest::newRow("lock outlasts the wait") << false;
}

void TestDatabase::postMeetsLock() {
    QFETCH(bool, released);
    Fixture f;
    TLockHolder other(f.DbFile(), QStringLiteral("BEGIN IMMEDIATE"));
    bool waited = false;
    f.dm.ADOConnection1.OnLockWait = [&] {
        waited = true;
        if (released)
            other.Release();
    };
    QString error;
    try {
        f.AddUser(QStringLiteral("منتظر"));
    } catch (const EDatabaseError &e) {
        error = e.Message;
        f.dm.ADOTableUsers_->Cancel();
    }
    QVERIFY(waited);
    TDbTable *u = f.dm.ADOTableUsers_;
    if (released) {
        QCOMPARE(error, QString());
    } else {
        QVERIFY2(error.startsWith(DatabaseInUseMessage()), qPrintable(error));
        QCOMPARE(LeftToRightOutsideIsolates(error), QString());
        QCOMPARE(u->RecordCount(), 0);
        // Once the other program lets go, posting works again.
        other.Release();
        f.dm.ADOConnection1.OnLockWait = nullptr;
        f.AddUser(QStringLiteral("منتظر"));
    }
    u->Requery();
    QCOMPARE(u->RecordCount(), 1);
    QCOMPARE(u->FieldByName(QStringLiteral("UserName")).AsString(), QStringLiteral("منتظر"));
}

void TestDatabase::masterDetail() {
    QFETCH(bool, server);
    Fixture f(server);
    TDbTable *u = f.dm.ADOTableUsers_;
    TDbTable *s = f.dm.ADOTableSpeedRecord;
    const int ids[] = {f.AddUser(QStringLiteral("اول")), f.AddUser(QStringLiteral("دوم")),
                       f.AddUser(QStringLiteral("سوم"))};
    u->SetRecNo(2);
    f.AddSpeed(250);
    f.AddSpeed(300, true);
    QCOMPARE(s->FieldByName(QStringLiteral("ID")).AsInteger(), ids[1]);
    QCOMPARE(s->RecNo(), 2);
    u->SetRecNo(3);
    QCOMPARE(s->RecordCount(), 0);
    f.AddSpeed(180);
    QCOMPARE(s->FieldByName(QStringLiteral("ID")).AsInteger(), ids[2]);
    u->SetRecNo(1);
    QCOMPARE(s->RecordCount(), 0);
    u->SetRecNo(2);
    QCOMPARE(f.Speeds(), QList<int>({250, 300}));
    s->SetRecNo(1);
    QCOMPARE(s->FieldByName(QStringLiteral("IsTestFlag")).AsBoolean(), false);
    s->SetRecNo(2);
    QCOMPARE(s->FieldByName(QStringLiteral("IsTestFlag")).AsBoolean(), true);

    // Deleting a detail row leaves the other user's rows alone.
    s->SetRecNo(1);
    s->Delete();
    QCOMPARE(f.Speeds(), QList<int>({300}));
    u->SetRecNo(3);
    QCOMPARE(f.Speeds(), QList<int>({180}));

    // After a requery of the master the detail still follows it.
    u->Requery();
    u->SetRecNo(2);
    s->Requery();
    QCOMPARE(f.Speeds(), QList<int>({300}));

    // Questions follow their text the same way.
    TDbTable *t = f.dm.ADOTableDarkText;
    TDbTable *q = f.dm.ADOTableDarkQues;
    t->Append();
    t->FieldByName(QStringLiteral("Text_")).SetValue(QStringLiteral("متن"));
    t->Post();
    q->Append();
    q->FieldByName(QStringLiteral("Ques")).SetValue(QStringLiteral("چرا؟"));
    q->Post();
    QCOMPARE(q->FieldByName(QStringLiteral("ID")).AsInteger(),
             t->FieldByName(QStringLiteral("ID")).AsInteger());
}

void TestDatabase::queryBindsValues() {
    QFETCH(bool, server);
    Fixture f(server);
    f.AddUser(QStringLiteral("a'; DROP TABLE Users_; --"));
    f.AddUser(QStringLiteral("ب"));
    TDbQuery *q = f.dm.ADOQueryLeitner;
    q->SQL = QStringLiteral("SELECT ID, UserName FROM Users_ WHERE UserName = ?");
    q->Params = {QStringLiteral("a'; DROP TABLE Users_; --")};
    q->Open();
    QCOMPARE(q->RecordCount(), 1);
    QCOMPARE(q->FieldByName(QStringLiteral("UserName")).AsString(),
             QStringLiteral("a'; DROP TABLE Users_; --"));
    q->Close();
    q->SQL = QStringLiteral("UPDATE Users_ SET Step_ = ? WHERE UserName = ?");
    q->Params = {3, QStringLiteral("ب")};
    QCOMPARE(q->ExecSQL(), 1);
    f.dm.ADOTableUsers_->Requery();
    QCOMPARE(f.dm.ADOTableUsers_->RecordCount(), 2);
    if (!server)
        VerifyDurable(f.dm.ADOConnection1);
}

void TestDatabase::toolKeepsExistingDatabase() {
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    {
        TDataModule1 dm;
        dm.Connect(app);
        dm.ADOTableUsers_->Append();
        dm.ADOTableUsers_->FieldByName(QStringLiteral("UserName"))
            .SetValue(QStringLiteral("کاربر"));
        dm.ADOTableUsers_->Post();
    }
    auto users = [&] {
        TDataModule1 dm;
        dm.Connect(app);
        return dm.ADOTableUsers_->RecordCount();
    };
    QCOMPARE(
        RunMkData({QStringLiteral("--db-only"), QStringLiteral(TIZBIN_CONTENT_DIR), dir.path()}),
        0);
    QCOMPARE(users(), 1);
    QCOMPARE(RunMkData({QStringLiteral("--db-only"), QStringLiteral("--force"),
                        QStringLiteral(TIZBIN_CONTENT_DIR), dir.path()}),
             0);
    QCOMPARE(users(), 0);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
