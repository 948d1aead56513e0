// SPDX-License-Identifier: GPL-3.0-or-later
// A class on a real PostgreSQL server: setting it up with the data tool,
// who may see and change what (checked with libpq directly, not through the
// program), seats that log in as students and a teacher, a student moving
// to another seat, and the messages of a refused login.

#include "PgServer.h"
#include "TestSupport.h"
#include "common/Paths.h"
#include "data/ClassServer.h"
#include "data/Connection.h"
#include "data/DataModule1_.h"
#include "data/Outbox.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <libpq-fe.h>

namespace {

const QString kTeacher = QStringLiteral("آموزگار");
const QString kSara = QStringLiteral("سارا");
const QString kReza = QStringLiteral("رضا");

TPgServer &Server() {
    static TPgServer server;
    if (!server.Ok())
        qFatal("no PostgreSQL server for the tests: %s", qPrintable(server.Why()));
    return server;
}

// Runs the data tool, giving it a password on its standard input.
int MkData(const QStringList &args, const QString &password = QString(), QString *out = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TIZBIN_MKDATA), args);
    p.write(password.toUtf8() + '\n');
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (out)
        *out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString Password(const QString &name) {
    return name + QStringLiteral("-گذر");
}

// What one statement gives when run through libpq as a user, without the
// program: the rows (first column of each), or the error's SQLSTATE.
struct TRaw {
    bool Ok = false;
    QString State;
    QStringList Rows;
    int Changed = 0;
};

TRaw Raw(const QString &user, const QString &sql) {
    TRaw r;
    const QByteArray uri = Server().Uri().toUtf8(), u = user.toUtf8(),
                     pw = Password(user).toUtf8();
    const char *keys[] = {"dbname", "user", "password", nullptr};
    const char *vals[] = {uri.constData(), u.constData(), pw.constData(), nullptr};
    PGconn *c = PQconnectdbParams(keys, vals, 1);
    if (PQstatus(c) != CONNECTION_OK) {
        r.State = QStringLiteral("login: ") + QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        return r;
    }
    PGresult *res = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(res);
    r.Ok = st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK;
    if (!r.Ok)
        r.State = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    for (int i = 0; r.Ok && st == PGRES_TUPLES_OK && i < PQntuples(res); ++i)
        r.Rows << QString::fromUtf8(PQgetvalue(res, i, 0));
    r.Changed = QByteArray(PQcmdTuples(res)).toInt();
    PQclear(res);
    PQfinish(c);
    return r;
}

// A seat logged in as user.
struct TSeat {
    TDataModule1 dm;
    explicit TSeat(const QString &user) {
        dm.ConnectServer(Server().Uri(), user, Password(user));
    }
    void AddSpeed(int speed) {
        TDbTable *s = dm.ADOTableSpeedRecord;
        s->Append();
        s->FieldByName(QStringLiteral("Date_")).SetValue(QStringLiteral("05/09/20"));
        s->FieldByName(QStringLiteral("Speed")).SetValue(speed);
        s->Post();
    }
    QStringList Users() {
        QStringList out;
        TDbTable *u = dm.ADOTableUsers_;
        for (u->First(); !u->Eof(); u->Next())
            out << u->FieldByName(QStringLiteral("UserName")).AsString();
        return out;
    }
};

QString ConnectError(const QString &user, const QString &password, TDbFailure *failure) {
    TDataModule1 dm;
    try {
        dm.ConnectServer(Server().Uri(), user, password);
    } catch (const EDatabaseError &e) {
        *failure = e.Failure;
        return e.Message;
    }
    return QString();
}

} // namespace

class TestClassroom : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void setUpTwiceChangesNothing();
    void studentSeesOnlyOwnRows();
    void studentCannotTouchOthers_data();
    void studentCannotTouchOthers();
    void teacherSeesTheClass();
    void studentMovesToAnotherSeat();
    void refusedLogins_data();
    void refusedLogins();
    void contentRefreshKeepsResults();
    void summaryCountsTheWeeksPractice();
    void ownTablesAreTheStudents_data();
    void ownTablesAreTheStudents();
    void teacherRemovesStudent();
    void outboxSendsEachResultOnce();
};

void TestClassroom::initTestCase() {
    InitTestEnvironment();
    const QString admin = Server().AdminUri();
    QString out;
    QCOMPARE(MkData({QStringLiteral("--server"), admin, QStringLiteral(TIZBIN_CONTENT_DIR)}, {},
                    &out),
             0);
    QCOMPARE(MkData({QStringLiteral("--server"), admin, QStringLiteral("--init-class")}, {}, &out),
             0);
    QCOMPARE(MkData({QStringLiteral("--server"), admin, QStringLiteral("--add-teacher"), kTeacher},
                    Password(kTeacher), &out),
             0);
    for (const QString &s : {kSara, kReza})
        QVERIFY2(MkData({QStringLiteral("--server"), admin, QStringLiteral("--add-student"), s},
                        Password(s), &out) == 0,
                 qPrintable(out));
}

void TestClassroom::setUpTwiceChangesNothing() {
    QString out;
    QCOMPARE(MkData({QStringLiteral("--server"), Server().AdminUri(),
                     QStringLiteral("--init-class")},
                    {}, &out),
             0);
    // The password was never written down: only a SCRAM verifier is stored.
    const QString stored =
        Server().Psql(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = '%1'")
                          .arg(kSara),
                      QStringLiteral("tizbin"));
    QVERIFY2(stored.startsWith(QStringLiteral("SCRAM-SHA-256$")), qPrintable(stored));
    QVERIFY(!stored.contains(Password(kSara)));
    // Adding the same student again is refused and changes nothing.
    QVERIFY(MkData({QStringLiteral("--server"), Server().AdminUri(),
                    QStringLiteral("--add-student"), kSara},
                   Password(kSara), &out) != 0);
    QCOMPARE(Server().Psql(QStringLiteral("SELECT count(*) FROM users_")), QStringLiteral("3"));
}

void TestClassroom::studentSeesOnlyOwnRows() {
    {
        TSeat sara(kSara);
        QCOMPARE(sara.Users(), QStringList{kSara});
        sara.AddSpeed(210);
        TSeat reza(kReza);
        QCOMPARE(reza.Users(), QStringList{kReza});
        reza.AddSpeed(330);
        QCOMPARE(reza.dm.ADOTableSpeedRecord->RecordCount(), 1);
    }
    // Straight through libpq, without the program: the server decides.
    const TRaw sara = Raw(kSara, QStringLiteral("SELECT speed FROM speedrecord"));
    QVERIFY(sara.Ok);
    QVERIFY(sara.Rows.contains(QStringLiteral("210")));
    QVERIFY(!sara.Rows.contains(QStringLiteral("330")));
    QCOMPARE(Raw(kSara, QStringLiteral("SELECT username FROM users_")).Rows, QStringList{kSara});
    // The content is there for everyone to read.
    QVERIFY(Raw(kSara, QStringLiteral("SELECT count(*) FROM darktext")).Rows.value(0).toInt() > 0);
}

void TestClassroom::studentCannotTouchOthers_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("state"); // empty: runs, changes nothing
    QTest::newRow("change another's speed")
        << QStringLiteral("UPDATE speedrecord SET speed = 1 WHERE owner_role = '%1'").arg(kReza)
        << QString();
    QTest::newRow("delete another's speed")
        << QStringLiteral("DELETE FROM speedrecord WHERE owner_role = '%1'").arg(kReza)
        << QString();
    QTest::newRow("write a row as another")
        << QStringLiteral("INSERT INTO speedrecord (id, speed, owner_role) VALUES (1, 999, '%1')")
               .arg(kReza)
        << QStringLiteral("42501");
    QTest::newRow("rename another")
        << QStringLiteral("UPDATE users_ SET username = 'x' WHERE owner_role = '%1'").arg(kReza)
        << QString();
    QTest::newRow("add a student")
        << QStringLiteral("SELECT tizbin_add_student('نفوذی', 'x')") << QStringLiteral("42501");
    QTest::newRow("remove a student")
        << QStringLiteral("SELECT tizbin_delete_student('%1')").arg(kReza)
        << QStringLiteral("42501");
    QTest::newRow("make a user row") << QStringLiteral("INSERT INTO users_ (username) VALUES ('y')")
                                     << QStringLiteral("42501");
    QTest::newRow("read the roles") << QStringLiteral("SELECT rolname FROM pg_roles")
                                    << QStringLiteral("42501");
    QTest::newRow("read the passwords") << QStringLiteral("SELECT rolpassword FROM pg_authid")
                                        << QStringLiteral("42501");
    QTest::newRow("change the content") << QStringLiteral("DELETE FROM darktext")
                                        << QStringLiteral("42501");
}

void TestClassroom::studentCannotTouchOthers() {
    QFETCH(QString, sql);
    QFETCH(QString, state);
    const QString before =
        Server().Psql(QStringLiteral("SELECT string_agg(speed::text || owner_role, ',' ORDER BY "
                                     "key) FROM speedrecord"));
    const QString usersBefore = Server().Psql(QStringLiteral("SELECT string_agg(username, ',' "
                                                             "ORDER BY id) FROM users_"));
    const TRaw r = Raw(kSara, sql);
    if (state.isEmpty()) {
        QVERIFY2(r.Ok, qPrintable(r.State));
        QCOMPARE(r.Changed, 0);
    } else {
        QCOMPARE(r.State, state);
    }
    QCOMPARE(Server().Psql(QStringLiteral("SELECT string_agg(speed::text || owner_role, ',' "
                                          "ORDER BY key) FROM speedrecord")),
             before);
    QCOMPARE(Server().Psql(QStringLiteral("SELECT string_agg(username, ',' ORDER BY id) FROM "
                                          "users_")),
             usersBefore);
}

void TestClassroom::teacherSeesTheClass() {
    TSeat teacher(kTeacher);
    QVERIFY(teacher.dm.Teacher());
    QCOMPARE(teacher.Users().size(), 3);
    TSeat sara(kSara);
    QVERIFY(!sara.dm.Teacher());
    // The teacher reads every student's results.
    const TRaw r = Raw(kTeacher, QStringLiteral("SELECT count(DISTINCT owner_role) FROM "
                                                "speedrecord"));
    QCOMPARE(r.Rows.value(0).toInt(), 2);
}

void TestClassroom::studentMovesToAnotherSeat() {
    {
        TSeat first(kSara);
        TDbTable *u = first.dm.ADOTableUsers_;
        u->Edit();
        u->FieldByName(QStringLiteral("Step_")).SetValue(4);
        u->Post();
    }
    TSeat other(kSara);
    QCOMPARE(other.dm.ADOTableUsers_->FieldByName(QStringLiteral("Step_")).AsInteger(), 4);
    QCOMPARE(other.dm.ADOTableSpeedRecord->RecordCount(), 1);
}

void TestClassroom::refusedLogins_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << kSara << QStringLiteral("غلط") << int(TDbFailure::Login)
                                    << QStringLiteral("گذرواژه را نپذیرفت");
    QTest::newRow("no such user") << QStringLiteral("ناشناس") << QStringLiteral("x")
                                  << int(TDbFailure::Login)
                                  << QStringLiteral("گذرواژه را نپذیرفت");
    QTest::newRow("a role without rights")
        << QStringLiteral("stranger") << Password(QStringLiteral("stranger"))
        << int(TDbFailure::NoRights) << QStringLiteral("اجازهٔ این کار را ندارید");
}

void TestClassroom::refusedLogins() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, failure);
    QFETCH(QString, message);
    Server().Psql(QStringLiteral("DO $$ BEGIN IF to_regrole('stranger') IS NULL THEN "
                                 "CREATE ROLE stranger LOGIN PASSWORD 'stranger-گذر'; END IF; "
                                 "END $$"));
    TDbFailure got = TDbFailure::Other;
    const QString error = ConnectError(user, password, &got);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(int(got), failure);
    QCOMPARE(LeftToRightOutsideIsolates(error), QString());
}

void TestClassroom::contentRefreshKeepsResults() {
    const QString before = Server().Psql(QStringLiteral("SELECT count(*) FROM speedrecord"));
    QCOMPARE(MkData({QStringLiteral("--server"), Server().AdminUri(),
                     QStringLiteral(TIZBIN_CONTENT_DIR)}),
             0);
    QCOMPARE(Server().Psql(QStringLiteral("SELECT count(*) FROM speedrecord")), before);
    QCOMPARE(Server().Psql(QStringLiteral("SELECT count(*) FROM users_")), QStringLiteral("3"));
    // A newer server schema is refused by an older seat, by name.
    Server().Psql(QStringLiteral("UPDATE tizbin_version SET version = %1").arg(SchemaVersion() + 1));
    TDbFailure failure = TDbFailure::Other;
    const QString error = ConnectError(kSara, Password(kSara), &failure);
    Server().Psql(QStringLiteral("UPDATE tizbin_version SET version = %1").arg(SchemaVersion()));
    QCOMPARE(int(failure), int(TDbFailure::NewerSchema));
    QVERIFY2(error.contains(QStringLiteral("تازه‌تر")), qPrintable(error));
}

// The teacher's list: sessions of the last seven days are the practice a
// student recorded then, and the last activity the latest of everything.
void TestClassroom::summaryCountsTheWeeksPractice() {
    {
        TSeat sara(kSara);
        TDbTable *p = sara.dm.ADOTablePracticeSession;
        for (const QString &date : {QStringLiteral("05/09/01"), QStringLiteral("05/09/15"),
                                    QStringLiteral("05/09/16"), QStringLiteral("05/09/20")}) {
            p->Append();
            p->FieldByName(QStringLiteral("Date_")).SetValue(date);
            p->FieldByName(QStringLiteral("Kind")).SetValue(1);
            p->FieldByName(QStringLiteral("Seconds")).SetValue(90);
            p->Post();
        }
    }
    TSeat teacher(kTeacher);
    const QVector<TStudentSummary> rows =
        ClassSummary(teacher.dm.ADOConnection1, QStringLiteral("05/09/14"));
    const auto sara = std::find_if(rows.cbegin(), rows.cend(),
                                   [](const TStudentSummary &s) { return s.Name == kSara; });
    QVERIFY(sara != rows.cend());
    QCOMPARE(sara->Recent, 3);
    QCOMPARE(sara->LastActivity, QStringLiteral("05/09/20"));
}

void TestClassroom::ownTablesAreTheStudents_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("insert");
    const QString id = QStringLiteral("(SELECT id FROM users_)");
    QTest::newRow("comprehension") << QStringLiteral("darkchart")
                                   << QStringLiteral("INSERT INTO darkchart (id, correctcount, "
                                                     "speed) VALUES (%1, 7, 250)")
                                          .arg(id);
    QTest::newRow("Leitner") << QStringLiteral("leitner")
                             << QStringLiteral("INSERT INTO leitner (ques, answer, level) "
                                               "VALUES ('پرسش', 'پاسخ', 1)");
    QTest::newRow("practice") << QStringLiteral("practicesession")
                              << QStringLiteral("INSERT INTO practicesession (id, date_, kind, "
                                                "item, seconds) VALUES (%1, '05/09/20', 1, 2, 60)")
                                     .arg(id);
    QTest::newRow("goals") << QStringLiteral("usergoal")
                           << QStringLiteral("INSERT INTO usergoal (id, goalspeed) VALUES (%1, 400)")
                                  .arg(id);
    QTest::newRow("library") << QStringLiteral("library")
                             << QStringLiteral("INSERT INTO library (id, title, filename) VALUES "
                                               "(%1, 'کتاب', 'a.txt')")
                                    .arg(id);
}

// Every table of a student's own rows, the later ones as well: written by
// the student, unseen by another, seen by the teacher.
void TestClassroom::ownTablesAreTheStudents() {
    QFETCH(QString, table);
    QFETCH(QString, insert);
    const TRaw wrote = Raw(kReza, insert);
    QVERIFY2(wrote.Ok, qPrintable(wrote.State));
    QCOMPARE(Raw(kSara, QStringLiteral("SELECT count(*) FROM %1 WHERE owner_role <> current_user")
                            .arg(table))
                 .Rows,
             QStringList{QStringLiteral("0")});
    QVERIFY(Raw(kTeacher, QStringLiteral("SELECT count(*) FROM %1 WHERE owner_role = '%2'")
                              .arg(table, kReza))
                .Rows.value(0)
                .toInt() >= 1);
}

void TestClassroom::teacherRemovesStudent() {
    TSeat teacher(kTeacher);
    DeleteStudent(teacher.dm.ADOConnection1, kReza);
    for (const QString &table : UserTables())
        QVERIFY2(Server().Psql(QStringLiteral("SELECT count(*) FROM %1 WHERE owner_role = '%2'")
                                   .arg(table.toLower(), kReza)) == QStringLiteral("0"),
                 qPrintable(table));
    QCOMPARE(Server().Psql(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'")
                               .arg(kReza)),
             QStringLiteral("0"));
    TDbFailure failure = TDbFailure::Other;
    ConnectError(kReza, Password(kReza), &failure);
    QCOMPARE(int(failure), int(TDbFailure::Login));
    // A teacher is no student to remove.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, DeleteStudent(teacher.dm.ADOConnection1, kTeacher));
}

void TestClassroom::outboxSendsEachResultOnce() {
    // A seat keeps working when the server goes: the results wait in the
    // user's data folder and reach the server once it is back, each once,
    // however often sending them is tried.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Media")));
    InitAppPath(dir.path() + u'/');
    const QString outbox = dir.path() + QStringLiteral("/Media/outbox.bnk");
    // Every result of hers on the server, and how many ids they carry:
    // "rows/ids/distinct ids".
    const auto onServer = [] {
        return Server().Psql(QStringLiteral("SELECT count(*) || '/' || count(uid) || '/' || "
                                            "count(DISTINCT uid) FROM speedrecord "
                                            "WHERE owner_role = '%1'")
                                 .arg(kSara));
    };
    const QStringList before = onServer().split(u'/');
    const auto after = [&](int more) {
        return QStringLiteral("%1/%2/%2")
            .arg(before[0].toInt() + more)
            .arg(before[1].toInt() + more);
    };
    int told = 0;
    {
        TSeat sara(kSara);
        sara.dm.ADOConnection1.OnQueued = [&](const QString &) { ++told; };
        const int shown = sara.dm.ADOTableSpeedRecord->RecordCount();
        QVERIFY(Server().Stop());
        for (int i = 0; i < 20; ++i)
            sara.AddSpeed(400 + i);
        QCOMPARE(told, 20);
        // The seat shows them as stored; the user was told each time.
        QCOMPARE(sara.dm.ADOTableSpeedRecord->RecordCount(), shown + 20);
        QCOMPARE(TDbOutbox(outbox).Count(kSara), 20);
        QVERIFY(Server().Start());
        // What waited goes with the next result, first.
        QVERIFY(QFile::copy(outbox, outbox + QStringLiteral(".before")));
        sara.AddSpeed(500);
        QCOMPARE(TDbOutbox(outbox).Count(kSara), 0);
        QCOMPARE(sara.dm.ADOTableSpeedRecord->RecordCount(), shown + 21);
    }
    QCOMPARE(onServer(), after(21));
    // Sending cut short after the server took the rows, before the seat
    // forgot them: they are sent again at the next login, and kept once.
    QVERIFY(QFile::remove(outbox));
    QVERIFY(QFile::rename(outbox + QStringLiteral(".before"), outbox));
    {
        TSeat again(kSara);
        QCOMPARE(TDbOutbox(outbox).Count(kSara), 0);
    }
    QCOMPARE(onServer(), after(21));
    const QStringList speeds =
        Server()
            .Psql(QStringLiteral("SELECT string_agg(speed::text, ',' ORDER BY key) FROM "
                                 "speedrecord WHERE owner_role = '%1' AND speed >= 400")
                      .arg(kSara))
            .split(u',');
    QCOMPARE(speeds.size(), 21);
    QCOMPARE(speeds.first(), QStringLiteral("400"));
    QCOMPARE(speeds.last(), QStringLiteral("500"));
    AppPath.clear();
}

QTEST_GUILESS_MAIN(TestClassroom)
#include "tst_classroom.moc"
