// SPDX-License-Identifier: GPL-3.0-or-later
// A learner's progress: the practice sessions every exercise, lesson, test
// and game records, the upgrade of a file of the previous version, the
// effective speed of the text read, the progress window with its goals,
// and the CSV file and the PDF report taken away.

#include "TestSupport.h"
#include "app/Application.h"
#include "app/FMain_.h"
#include "app/Forms.h"
#include "common/Paths.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "comprehension/FDarkChart_.h"
#include "comprehension/FDarkTestQues_.h"
#include "comprehension/FDarkTest_.h"
#include "course/FKaheshMaksCheshmiMain_.h"
#include "course/FSteps_.h"
#include "course/FTaghviatDid_.h"
#include "data/Connection.h"
#include "data/Content.h"
#include "data/DataModule1_.h"
#include "data/Schema.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"
#include "games/FBaziSoratCheshm_.h"
#include "games/FDiffTimes_.h"
#include "games/FJadvalMphasebatAdad_.h"
#include "games/FSodokoMain_.h"
#include "games/FTestQalat_.h"
#include "progress/FProgress_.h"
#include "progress/Practice.h"
#include "progress/ProgressReport.h"
#include "speed/FSpeedTest_.h"
#include "speed/FTamrinTondKhani_.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

namespace {

TDbTable *Sessions() {
    return DataModule1->ADOTablePracticeSession;
}

int LastSessionKey() {
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("SELECT COALESCE(MAX(Key), 0) FROM PracticeSession"));
    return st.Step() ? int(st.ColumnInt64(0)) : 0;
}

// The sessions stored since the one with Key after, as "kind:item:seconds".
QStringList SessionsAfter(int after) {
    QStringList out;
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("SELECT Kind, Item, Seconds FROM PracticeSession "
                                   "WHERE Key > ? ORDER BY Key"));
    st.Bind(1, after);
    while (st.Step())
        out << QStringLiteral("%1:%2:%3")
                   .arg(st.ColumnInt64(0))
                   .arg(st.ColumnInt64(1))
                   .arg(st.ColumnInt64(2));
    return out;
}

// Answers instruction screens and reading tests; runs the exercises, each
// to its end, or for the seconds EscAfter gives it and then leaves with Esc.
class Pilot : public QObject {
public:
    QVector<int> EscAfter; // by exercise: -1 to its end
    int ReadSeconds = 7;
    Pilot() {
        connect(&timer, &QTimer::timeout, this, &Pilot::Poll);
        timer.start(1);
    }

private:
    void Poll() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == FWait && FWait->isVisible()) {
            driven = false;
            QTest::keyClick(FWait, Qt::Key_Space);
        } else if (modal == FSpeedTest && FSpeedTest->isVisible()) {
            FSpeedTest->Space();
            for (int i = 0; i < ReadSeconds; ++i)
                FSpeedTest->Timer1Timer();
            FSpeedTest->Space();
            FSpeedTest->Close();
        } else if (FDisplay->Waiting() && !driven) {
            driven = true;
            const int esc = exercise < EscAfter.size() ? EscAfter[exercise] : -1;
            ++exercise;
            if (esc >= 0) {
                for (int i = 0; i < esc; ++i)
                    FDisplay->TimerZamanTimer();
                QTest::keyClick(FDisplay, Qt::Key_Escape);
                return;
            }
            while (FDisplay->Waiting() && FDisplay->SecTimer() < FDisplay->FinishTime())
                FDisplay->TimerZamanTimer();
        }
    }
    QTimer timer;
    bool driven = false;
    int exercise = 0;
};

void Seconds(int s) {
    AdvancePracticeClock(qint64(s) * 1000);
}

// Each way practice can end, as a user ends it.
const QMap<QString, std::function<void()>> &Ways() {
    static const QMap<QString, std::function<void()>> ways{
        {"exercise to its end",
         [] {
             Pilot pilot;
             PracticeKind = 7;
             FKaheshMaksCheshmiMain->Show();
             FKaheshMaksCheshmiMain->sSpinEditTime->setValue(30);
             FKaheshMaksCheshmiMain->sBitBtn1Click();
             FKaheshMaksCheshmiMain->Close();
         }},
        {"exercise left early",
         [] {
             Pilot pilot;
             pilot.EscAfter = {12};
             PracticeKind = 6;
             FKaheshMaksCheshmiMain->Show();
             FKaheshMaksCheshmiMain->sSpinEditTime->setValue(60);
             FKaheshMaksCheshmiMain->sBitBtn1Click();
             FKaheshMaksCheshmiMain->Close();
         }},
        {"a level left in its third exercise",
         [] {
             Pilot pilot;
             pilot.EscAfter = {-1, -1, 5};
             FTaghviatDid->Show();
             FTaghviatDid->sBitBtnExitClick();
             FTaghviatDid->Close();
         }},
        {"a lesson to its end",
         [] {
             Pilot pilot;
             FSteps->Show();
             FSteps->RunLesson(2);
             FSteps->Close();
         }},
        {"a lesson left early",
         [] {
             Pilot pilot;
             pilot.EscAfter = {-1, -1, 10};
             FSteps->Show();
             FSteps->RunLesson(3);
             FSteps->Close();
         }},
        {"timed reading",
         [] {
             WhenModal([](QWidget *) {
                 FTamrinTondKhani->Space();
                 for (int i = 0; i < 40; ++i)
                     FTamrinTondKhani->Timer1Timer();
                 FTamrinTondKhani->Space();
                 Seconds(20); // looking at the speed is not practice
                 FTamrinTondKhani->Close();
             });
             FTamrinTondKhani->ShowModal();
         }},
        {"comprehension answered",
         [] {
             WhenModal([](QWidget *) {
                 FDarkTest->Space();
                 for (int i = 0; i < 30; ++i)
                     FDarkTest->Timer1Timer();
                 WhenModal([](QWidget *) {
                     Seconds(45);
                     QTest::mouseClick(FDarkTestQues->sBitBtn2, Qt::LeftButton);
                 });
                 FDarkTest->Space();
             });
             FDarkTest->ShowModal();
         }},
        {"comprehension questions left",
         [] {
             WhenModal([](QWidget *) {
                 FDarkTest->Space();
                 for (int i = 0; i < 30; ++i)
                     FDarkTest->Timer1Timer();
                 WhenModal([](QWidget *) {
                     Seconds(20);
                     FDarkTestQues->close();
                 });
                 FDarkTest->Space();
             });
             FDarkTest->ShowModal();
         }},
        {"sudoku closed",
         [] {
             FSodokoMain->Show();
             Seconds(90);
             FSodokoMain->Close();
         }},
        {"calculation table to its time",
         [] {
             FJadvalMphasebatAdad->Show();
             FJadvalMphasebatAdad->BtnNewClick();
             Seconds(60);
             AnswerModal(QStringLiteral("OK"));
             for (int i = 0; i < 60; ++i)
                 FJadvalMphasebatAdad->Timer1Timer();
             CancelModalWatchers();
             Seconds(30); // looking at the verdict
             FJadvalMphasebatAdad->Close();
         }},
        {"eye speed lost",
         [] {
             FBaziSoratCheshm->Show();
             FBaziSoratCheshm->BtnNewClick();
             Seconds(20);
             AnswerModal(QStringLiteral("OK"));
             QTest::mouseClick(FBaziSoratCheshm->NumberButton(2), Qt::LeftButton);
             CancelModalWatchers();
             FBaziSoratCheshm->Close(); // the next round had not begun
         }},
        {"clock game closed",
         [] {
             FDiffTimes->Show();
             Seconds(100);
             FDiffTimes->Close();
         }},
        {"misspelled words closed",
         [] {
             FTestQalat->Show();
             FTestQalat->BtnNextClick();
             Seconds(30);
             FTestQalat->Close();
         }},
        {"the program ends in a game",
         [] {
             FSodokoMain->Show();
             Seconds(15);
             TPracticeRun::EndAll();
             FSodokoMain->Close();
         }},
        {"a game opened and closed at once",
         [] {
             FSodokoMain->Show();
             FSodokoMain->Close();
         }},
    };
    return ways;
}

// The version-1 schema as the program before practice sessions made it.
const char *const kVersion1[] = {
    "CREATE TABLE \"Users_\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"UserName\" "
    "VARCHAR(255), \"Step_\" INTEGER)",
    "CREATE TABLE \"SpeedRecord\" (\"ID\" INTEGER, \"Key\" INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\"Date_\" VARCHAR(255), \"Speed\" INTEGER, \"IsTestFlag\" BOOLEAN NOT NULL DEFAULT 0)",
    "CREATE TABLE \"DarkText\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Text_\" TEXT)",
    "CREATE TABLE \"DarkQues\" (\"ID\" INTEGER, \"IdxQues\" INTEGER, \"Ques\" VARCHAR(255), "
    "\"Choice1\" VARCHAR(255), \"Choice2\" VARCHAR(255), \"Choice3\" VARCHAR(255), \"Choice4\" "
    "VARCHAR(255), \"Answer\" INTEGER)",
    "CREATE TABLE \"DarkChart\" (\"ID\" INTEGER, \"Key\" INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\"Date_\" VARCHAR(255), \"CorrectCount\" INTEGER, \"Speed\" INTEGER)",
    "CREATE TABLE \"sodoko\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Sodoko\" VARCHAR(81), "
    "\"Solve\" VARCHAR(81))",
    "CREATE TABLE \"Emla\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Sahih\" VARCHAR(255), "
    "\"Qalat\" VARCHAR(255))",
    "CREATE TABLE \"Leitner\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Ques\" VARCHAR(255), "
    "\"Answer\" VARCHAR(255), \"Level\" SMALLINT, \"RevNed\" BOOLEAN NOT NULL DEFAULT 0)",
    "CREATE TABLE \"DOC\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" VARCHAR(100), "
    "\"File\" BLOB)",
    "CREATE INDEX SpeedRecord_ID ON SpeedRecord(ID)",
    "CREATE INDEX DarkQues_ID ON DarkQues(ID)",
    "CREATE INDEX DarkChart_ID ON DarkChart(ID)",
};

// Every row of every table of the file, as text, table by table.
QStringList Dump(TDbConnection &c, const QStringList &tables) {
    QStringList out;
    for (const QString &t : tables) {
        TDbStatement st(c, QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2").arg(t));
        while (st.Step()) {
            QStringList row{t};
            for (int i = 0; i < st.ColumnCount(); ++i) {
                const QVariant v = st.Column(i);
                row << (v.userType() == QMetaType::QByteArray
                            ? QString::fromLatin1(v.toByteArray().toHex())
                            : v.toString());
            }
            out << row.join(u'|');
        }
    }
    return out;
}

// name:type of every column of a table, in order.
QString Columns(TDbConnection &c, const QString &table) {
    TDbStatement st(c, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    QStringList got;
    while (st.Step())
        got << st.Column(1).toString() + u':' + st.Column(2).toString();
    return got.join(u' ');
}

QStringList Indexes(TDbConnection &c) {
    TDbStatement st(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                      "name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList out;
    while (st.Step())
        out << st.Column(0).toString();
    return out;
}

// One CSV file read back: its records, each a list of fields.
QVector<QStringList> ReadCsv(const QByteArray &bytes) {
    QString text = QString::fromUtf8(bytes);
    QVector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// Makes a user of name current, with nothing stored under them yet.
void NewUser(const QString &name) {
    TDbTable *u = DataModule1->ADOTableUsers_;
    u->Append();
    u->FieldByName(QStringLiteral("UserName")).SetValue(name);
    u->Post();
}

void AddSession(const QString &date, TPracticeKind kind, int item, int seconds) {
    TDbTable *t = Sessions();
    t->Append();
    t->FieldByName(QStringLiteral("Date_")).SetValue(date);
    t->FieldByName(QStringLiteral("Time_")).SetValue(QStringLiteral("18:30:00"));
    t->FieldByName(QStringLiteral("Kind")).SetValue(int(kind));
    t->FieldByName(QStringLiteral("Item")).SetValue(item);
    t->FieldByName(QStringLiteral("Seconds")).SetValue(seconds);
    t->FieldByName(QStringLiteral("ResultKey")).SetValue(0);
    t->FieldByName(QStringLiteral("Questions")).SetValue(0);
    t->Post();
}

void AddSpeed(const QString &date, int speed, bool test) {
    TDbTable *t = DataModule1->ADOTableSpeedRecord;
    t->Append();
    t->FieldByName(QStringLiteral("Date_")).SetValue(date);
    t->FieldByName(QStringLiteral("Speed")).SetValue(speed);
    t->FieldByName(QStringLiteral("IsTestFlag")).SetValue(test);
    t->Post();
}

int AddResult(const QString &date, int correct, int speed) {
    TDbTable *t = DataModule1->ADOTableDarkChart;
    t->Append();
    t->FieldByName(QStringLiteral("Date_")).SetValue(date);
    t->FieldByName(QStringLiteral("CorrectCount")).SetValue(correct);
    t->FieldByName(QStringLiteral("Speed")).SetValue(speed);
    t->Post();
    return t->FieldByName(QStringLiteral("Key")).AsInteger();
}

QString DaysAgo(int n) {
    return GetPersianDate(QDate::currentDate().addDays(-n));
}

// A learner of a few weeks: readings and tests before and within the last
// 30 days, and practice on the last four days and on two days long ago.
void FillLearner() {
    NewUser(QStringLiteral("یگانه"));
    AddSpeed(DaysAgo(60), 200, true);
    AddSpeed(DaysAgo(45), 260, false);
    AddSpeed(DaysAgo(40), 250, true);
    AddSpeed(DaysAgo(3), 310, false);
    AddSpeed(DaysAgo(0), 300, true);
    // Speeds 250, 300, 320, 280, 350, 400 with 6, 7, 8, 5, 9, 8 of 10 right.
    const int correct[] = {6, 7, 8, 5, 9, 8}, speed[] = {250, 300, 320, 280, 350, 400},
              ago[] = {50, 44, 41, 10, 5, 1};
    for (int i = 0; i < 6; ++i)
        AddResult(DaysAgo(ago[i]), correct[i], speed[i]);
    for (int d : {0, 1, 2, 3, 20, 21})
        AddSession(DaysAgo(d), TPracticeKind::Exercise, 7, 300 + d);
    AddSession(DaysAgo(0), TPracticeKind::Game, kSudokuGame, 240);
}

bool Contains(const QByteArray &pdf, const QByteArray &what) {
    return pdf.contains(what);
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void upgradeFromVersion1KeepsEveryRow();
    void newAndUpgradedFilesAgree();
    void sessionsRecorded_data();
    void sessionsRecorded();
    void sessionCarriesWhenAndWho();
    void effectiveSpeedOfTheTextRead_data();
    void effectiveSpeedOfTheTextRead();
    void openedFromTheMainMenu();
    void figuresAndCalendar();
    void goals();
    void followsPracticeWhileOpen();
    void csvReadsBackAsStored();
    void pdfReport();
    void fileThatCannotBeWritten_data();
    void fileThatCannotBeWritten();
    void deletingTheUserTakesEverything();

private:
    QTemporaryDir dir;
};

void TestProgress::initTestCase() {
    InitTestEnvironment();
    TTimer::ManualTicks = true;
    InitAppPath(MakeDataFolder(dir, true));
    ApplyTheme(*qApp); // the Persian fonts, which the report embeds
    DataModule1 = new TDataModule1();
    CreateForms();
    DataModule1->Connect(AppPath);
    NewUser(QStringLiteral("نگار"));
}

void TestProgress::init() {
    CancelModalWatchers();
}

void TestProgress::upgradeFromVersion1KeepsEveryRow() {
    // A file as the previous version left it, with users, their results,
    // cards and content.
    QTemporaryDir old;
    QDir().mkpath(old.path() + QStringLiteral("/Media"));
    const QString file = old.path() + QStringLiteral("/Media/Acc.bnk");
    const QStringList tables{"Users_", "SpeedRecord", "DarkText", "DarkQues", "DarkChart",
                             "sodoko", "Emla",        "Leitner",  "DOC"};
    QStringList before;
    {
        TDbConnection c;
        c.ConnectionString = DatabaseConnectionString(file);
        c.Open(true);
        c.Transaction([&] {
            for (const char *sql : kVersion1)
                c.Exec(QString::fromLatin1(sql));
            c.Exec(QStringLiteral("PRAGMA user_version = 1"));
            const QStringList rows{
                "INSERT INTO Users_ (UserName, Step_) VALUES ('مینا', 4)",
                "INSERT INTO Users_ (UserName, Step_) VALUES (' رضا ', NULL)",
                "INSERT INTO SpeedRecord (ID, Date_, Speed, IsTestFlag) VALUES (1, '04/01/05', "
                "230, 1)",
                "INSERT INTO SpeedRecord (ID, Date_, Speed, IsTestFlag) VALUES (2, '04/02/07', "
                "310, 0)",
                "INSERT INTO DarkText (Text_) VALUES ('متن')",
                "INSERT INTO DarkQues (ID, IdxQues, Ques, Choice1, Choice2, Choice3, Choice4, "
                "Answer) VALUES (1, 1, 'پرسش', 'الف', 'ب', 'ج', 'د', 3)",
                "INSERT INTO DarkChart (ID, Date_, CorrectCount, Speed) VALUES (1, '04/01/09', 7, "
                "250)",
                "INSERT INTO sodoko (Sodoko, Solve) VALUES ('1', '2')",
                "INSERT INTO Emla (Sahih, Qalat) VALUES ('درست', 'نادرست')",
                "INSERT INTO Leitner (Ques, Answer, Level, RevNed) VALUES ('س', 'ج', 3, 1)",
                "INSERT INTO DOC (Name, File) VALUES ('Help', X'7B5C727466')",
                "DELETE FROM SpeedRecord WHERE Speed = 230", // a key left unused
                "INSERT INTO SpeedRecord (ID, Date_, Speed, IsTestFlag) VALUES (1, '04/03/01', "
                "290, 1)"};
            for (const QString &sql : rows)
                c.Exec(sql);
        });
        before = Dump(c, tables);
    }
    QCOMPARE(before.size(), 11);

    TDataModule1 dm;
    dm.Connect(old.path() + u'/');
    QCOMPARE(dm.ADOConnection1.UserVersion(), SchemaVersion());
    QCOMPARE(Dump(dm.ADOConnection1, tables), before);
    for (const QString &t : {QStringLiteral("PracticeSession"), QStringLiteral("UserGoal")}) {
        TDbStatement count(dm.ADOConnection1, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t));
        QVERIFY(count.Step());
        QCOMPARE(count.ColumnInt64(0), 0);
    }
    QVERIFY(Indexes(dm.ADOConnection1).contains(QStringLiteral("PracticeSession_ID")));
    QVERIFY(Indexes(dm.ADOConnection1).contains(QStringLiteral("UserGoal_ID")));

    // The upgraded file takes new rows, and a key deleted before is not reused.
    dm.ADOTableUsers_->First();
    dm.ADOTablePracticeSession->Append();
    dm.ADOTablePracticeSession->FieldByName(QStringLiteral("Seconds")).SetValue(60);
    dm.ADOTablePracticeSession->Post();
    QCOMPARE(dm.ADOTablePracticeSession->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    dm.ADOTableSpeedRecord->Append();
    dm.ADOTableSpeedRecord->FieldByName(QStringLiteral("Speed")).SetValue(300);
    dm.ADOTableSpeedRecord->Post();
    QCOMPARE(dm.ADOTableSpeedRecord->FieldByName(QStringLiteral("Key")).AsInteger(), 4);

    // Opening it again finds nothing to do.
    dm.Disconnect();
    dm.Connect(old.path() + u'/');
    QCOMPARE(dm.ADOConnection1.UserVersion(), SchemaVersion());
    QCOMPARE(dm.ADOTablePracticeSession->RecordCount(), 1);
}

void TestProgress::newAndUpgradedFilesAgree() {
    // A file made new and one upgraded from version 1 have the same tables,
    // columns and indexes.
    QTemporaryDir fresh, old;
    TDbConnection made;
    made.ConnectionString = DatabaseConnectionString(fresh.path() + QStringLiteral("/a.bnk"));
    made.Open(true);
    UpgradeSchema(made);
    TDbConnection upgraded;
    upgraded.ConnectionString = DatabaseConnectionString(old.path() + QStringLiteral("/b.bnk"));
    upgraded.Open(true);
    for (const char *sql : kVersion1)
        upgraded.Exec(QString::fromLatin1(sql));
    upgraded.Exec(QStringLiteral("PRAGMA user_version = 1"));
    UpgradeSchema(upgraded);
    for (const TTableDef &t : SchemaTables())
        QCOMPARE(Columns(upgraded, t.Name), Columns(made, t.Name));
    QCOMPARE(Indexes(upgraded), Indexes(made));
}

void TestProgress::sessionsRecorded_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("sessions"); // kind:item:seconds
    QTest::newRow("exercise to its end") << "exercise to its end" << QStringList{"1:7:30"};
    QTest::newRow("exercise left early") << "exercise left early" << QStringList{"1:6:12"};
    QTest::newRow("a level, each exercise")
        << "a level left in its third exercise" << QStringList{"1:0:50", "1:1:50", "1:2:5"};
    // Lesson 2: ten exercises of 650 seconds and a reading of 7, as one.
    QTest::newRow("a lesson to its end") << "a lesson to its end" << QStringList{"2:2:657"};
    QTest::newRow("a lesson left early") << "a lesson left early" << QStringList{"2:3:110"};
    QTest::newRow("timed reading") << "timed reading" << QStringList{"3:2:40"};
    QTest::newRow("comprehension answered") << "comprehension answered" << QStringList{"3:3:75"};
    QTest::newRow("comprehension questions left")
        << "comprehension questions left" << QStringList{"3:3:50"};
    QTest::newRow("sudoku closed") << "sudoku closed" << QStringList{"4:4:90"};
    QTest::newRow("calculation table") << "calculation table to its time" << QStringList{"4:3:60"};
    QTest::newRow("eye speed lost") << "eye speed lost" << QStringList{"4:1:20"};
    QTest::newRow("clock game closed") << "clock game closed" << QStringList{"4:2:100"};
    QTest::newRow("misspelled words closed") << "misspelled words closed" << QStringList{"4:5:30"};
    QTest::newRow("the program ends in a game")
        << "the program ends in a game" << QStringList{"4:4:15"};
    QTest::newRow("a game opened and closed at once")
        << "a game opened and closed at once" << QStringList{};
}

void TestProgress::sessionsRecorded() {
    QFETCH(QString, way);
    QFETCH(QStringList, sessions);
    QVERIFY(Ways().contains(way));
    const int before = LastSessionKey();
    Ways()[way]();
    QCOMPARE(SessionsAfter(before), sessions);
    QVERIFY(!TPracticeLesson::Current());
}

void TestProgress::sessionCarriesWhenAndWho() {
    const int user = DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("ID")).AsInteger();
    const int before = LastSessionKey();
    Ways()["timed reading"]();
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("SELECT ID, Date_, Time_, ResultKey FROM PracticeSession "
                                   "WHERE Key > ?"));
    st.Bind(1, before);
    QVERIFY(st.Step());
    QCOMPARE(st.ColumnInt64(0), user);
    QCOMPARE(st.Column(1).toString(), GetPersianDate());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                .match(st.Column(2).toString())
                .hasMatch());
    // The reading it stored.
    TDbTable *speeds = DataModule1->ADOTableSpeedRecord;
    speeds->Last();
    QCOMPARE(st.ColumnInt64(3), speeds->FieldByName(QStringLiteral("Key")).AsInteger());
    QVERIFY(!st.Step());
}

void TestProgress::effectiveSpeedOfTheTextRead_data() {
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("right");
    QTest::newRow("a text of 4 questions, 3 right") << 4 << 3;
    QTest::newRow("a text of 12 questions, 9 right") << 12 << 9;
}

void TestProgress::effectiveSpeedOfTheTextRead() {
    // One text of its own number of questions, all answered 1; the first
    // `right` questions have answer 1.
    QFETCH(int, questions);
    QFETCH(int, right);
    TDbConnection &c = DataModule1->ADOConnection1;
    c.Transaction([&] {
        c.Exec(QStringLiteral("DELETE FROM DarkQues"));
        c.Exec(QStringLiteral("DELETE FROM DarkText"));
        QStringList words;
        for (int i = 0; i < 300; ++i)
            words << QStringLiteral("واژه");
        TDbQuery q(&c);
        q.SQL = QStringLiteral("INSERT INTO DarkText (Text_) VALUES (?)");
        q.Params = {words.join(u' ')};
        q.ExecSQL();
        TDbQuery last(&c);
        last.SQL = QStringLiteral("SELECT MAX(ID) FROM DarkText");
        last.Open();
        const int text = last.ValueAt(0, 0).toInt();
        for (int i = 1; i <= questions; ++i) {
            q.SQL = QStringLiteral("INSERT INTO DarkQues (ID, IdxQues, Ques, Choice1, Choice2, "
                                   "Choice3, Choice4, Answer) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            q.Params = {text,
                        i,
                        QStringLiteral("پرسش"),
                        QStringLiteral("یک"),
                        QStringLiteral("دو"),
                        QStringLiteral("سه"),
                        QStringLiteral("چهار"),
                        i <= right ? 1 : 2};
            q.ExecSQL();
        }
    });
    DataModule1->ADOTableDarkQues->Requery();
    DataModule1->ADOTableDarkText->Requery();

    // 300 words in 60 seconds: 300 words a minute.
    const int before = LastSessionKey();
    WhenModal([&](QWidget *) {
        FDarkTest->Space();
        for (int i = 0; i < 60; ++i)
            FDarkTest->Timer1Timer();
        WhenModal([&](QWidget *) {
            for (int i = 0; i < questions; ++i) {
                FDarkTestQues->Radio1->setChecked(true);
                FDarkTestQues->BtnNextClick();
            }
            QTest::mouseClick(FDarkTestQues->sBitBtn2, Qt::LeftButton);
        });
        FDarkTest->Space();
    });
    FDarkTest->ShowModal();
    RefreshContent(c, QStringLiteral(TIZBIN_CONTENT_DIR));
    DataModule1->ADOTableDarkQues->Requery();
    DataModule1->ADOTableDarkText->Requery();

    TDbTable *results = DataModule1->ADOTableDarkChart;
    results->Last();
    QCOMPARE(results->FieldByName(QStringLiteral("CorrectCount")).AsInteger(), right);
    QCOMPARE(results->FieldByName(QStringLiteral("Speed")).AsInteger(), 300);
    const int key = results->FieldByName(QStringLiteral("Key")).AsInteger();
    TDbStatement st(c, QStringLiteral("SELECT ResultKey, Questions FROM PracticeSession "
                                      "WHERE Key > ?"));
    st.Bind(1, before);
    QVERIFY(st.Step());
    QCOMPARE(st.ColumnInt64(0), key);
    QCOMPARE(st.ColumnInt64(1), questions);

    // In the results, with the texts of ten questions back: 300 x 3 / 4, not
    // 300 x 3 / 10.
    const int effective = 300 * right / questions;
    const TProgressData data = ReadProgress(*DataModule1);
    QCOMPARE(data.Comprehension.last().Effective, effective);
    WhenModal([&](QWidget *) {
        const QAbstractItemModel *m = FDarkChart->sDBGrid1->model();
        QCOMPARE(m->index(m->rowCount() - 1, 3).data().toInt(), effective);
        QCOMPARE(FDarkChart->DBChart1->SecondPoints().last().y(), double(effective));
        FDarkChart->Close();
    });
    FDarkChart->ShowModal();
}

void TestProgress::openedFromTheMainMenu() {
    auto *icon = FMain->Find<QPushButton>(QStringLiteral("sSpeedButton5"));
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), QStringLiteral("پیشرفت من"));
    QCOMPARE(icon->size(), QSize(57, 49));
    QVERIFY(icon->isFlat());
    QVERIFY(!icon->icon().isNull());
    // At the left edge, below the other three.
    for (const char *other : {"sSpeedButton2", "sSpeedButton1", "sSpeedButton4"}) {
        auto *b = FMain->Find<QPushButton>(QString::fromLatin1(other));
        QCOMPARE(b->x(), icon->x());
        QVERIFY(b->geometry().bottom() < icon->y());
    }
    QVERIFY(icon->x() < 20);
    FMain->Show();
    QTest::mouseClick(icon, Qt::LeftButton);
    QVERIFY(FProgress->isVisible());
    QCOMPARE(FProgress->windowTitle(), QStringLiteral("پیشرفت من"));
    QCOMPARE(FProgress->layoutDirection(), Qt::RightToLeft);
    // Every control inside the window, none over another of its level.
    const QList<QWidget *> controls =
        FProgress->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : controls) {
        if (w->isWindow() || !w->isVisible())
            continue;
        QVERIFY2(FProgress->rect().contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget *other : controls)
            if (other != w && !other->isWindow() && other->isVisible())
                QVERIFY2(!other->geometry().intersects(w->geometry()),
                         qPrintable(w->objectName() + u' ' + other->objectName()));
    }
    QTest::keyClick(FProgress, Qt::Key_Escape);
    QVERIFY(!FProgress->isVisible());
}

void TestProgress::figuresAndCalendar() {
    FillLearner();
    FProgress->Show();
    QCOMPARE(FProgress->sDBTextFX1->text(), QStringLiteral("یگانه"));

    // Reading speed: the last 300, best 310, 50 more than the last before
    // the 30 days (250).
    const TCardText speed = FProgress->CardSpeed->Card();
    QCOMPARE(speed.Value, QStringLiteral("۳۰۰"));
    QCOMPARE(speed.Line, QStringLiteral("بهترین: ۳۱۰"));
    QCOMPARE(speed.Change, QStringLiteral("▲ ۵۰ نسبت به ۳۰ روز پیش"));
    QCOMPARE(speed.Trend, 1);
    // Comprehension: the last 80%, the last five 70, 80, 50, 90, 80 make 74,
    // the three before the 30 days 60, 70, 80 made 70.
    const TCardText comprehension = FProgress->CardComprehension->Card();
    QCOMPARE(comprehension.Value, QStringLiteral("۸۰٪"));
    QCOMPARE(comprehension.Line, QStringLiteral("میانگین پنج تست آخر: ۷۴٪"));
    QCOMPARE(comprehension.Change, QStringLiteral("▲ ۴ درصد نسبت به ۳۰ روز پیش"));
    // Effective: 150, 210, 256, 140, 315, 320; the last five average 248,
    // the first three 205.
    const TCardText effective = FProgress->CardEffective->Card();
    QCOMPARE(effective.Value, QStringLiteral("۳۲۰"));
    QCOMPARE(effective.Line, QStringLiteral("میانگین پنج تست آخر: ۲۴۸"));
    QCOMPARE(effective.Change, QStringLiteral("▲ ۴۳ نسبت به ۳۰ روز پیش"));

    // The calendar: today and the three days before, and two days in a row
    // three weeks ago.
    const TPracticeCalendar &cal = FProgress->Calendar->Calendar();
    QCOMPARE(cal.Streaks.Current, 4);
    QCOMPARE(cal.Streaks.Longest, 4);
    QCOMPARE(cal.DaysPractised, 6);
    QCOMPARE(cal.Months.size(), 12);
    const QRectF today = FProgress->Calendar->DayRect(QDate::currentDate());
    QVERIFY(FProgress->Calendar->rect().contains(today.toRect()));
    const TCalendarDay *day = FProgress->Calendar->DayAt(today.center());
    QVERIFY(day);
    QCOMPARE(day->Seconds, 540);
    QCOMPARE(DayToolTip(*day), PersianDateWords(PersianDay(QDate::currentDate())) +
                                   QStringLiteral("\nتمرین: ۹ دقیقه\nحروف در حرکت: ۵ دقیقه\n"
                                                  "جدول سودوکو: ۴ دقیقه"));
    // Hovering the day shows that text.
    QHelpEvent help(QEvent::ToolTip, today.center().toPoint(),
                    FProgress->Calendar->mapToGlobal(today.center().toPoint()));
    QCoreApplication::sendEvent(FProgress->Calendar, &help);
    QCOMPARE(QToolTip::text(), DayToolTip(*day));
    QToolTip::hideText();

    // The charts: the speeds, and the effective speeds.
    QCOMPARE(FProgress->ChartSpeed->Points().size(), 5);
    QCOMPARE(FProgress->ChartEffective->Points().last().y(), 320.0);
    FProgress->Close();
}

void TestProgress::goals() {
    NewUser(QStringLiteral("هدف‌دار"));
    AddSpeed(DaysAgo(1), 360, true);
    AddResult(DaysAgo(1), 7, 360);
    FProgress->Show();
    // None yet: nothing to measure against, no goal line.
    QVERIFY(FProgress->Goals->Lines().isEmpty());
    QVERIFY(!FProgress->ChartEffective->GoalSeries() ||
            !FProgress->ChartEffective->GoalSeries()->isVisible());

    FProgress->SpinGoalSpeed->setValue(450);
    FProgress->SpinGoalComprehension->setValue(80);
    QTest::mouseClick(FProgress->BtnGoal, Qt::LeftButton);
    TDbTable *goals = DataModule1->ADOTableUserGoal;
    QCOMPARE(goals->RecordCount(), 1);
    QCOMPARE(goals->FieldByName(QStringLiteral("GoalSpeed")).AsInteger(), 450);
    QCOMPARE(goals->FieldByName(QStringLiteral("GoalComprehension")).AsInteger(), 80);
    const QVector<TGoalLine> lines = FProgress->Goals->Lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].Text, QStringLiteral("سرعت خواندن: ۳۶۰ از ۴۵۰؛ ۹۰ کلمه مانده"));
    QCOMPARE(lines[0].Share, 0.8);
    QCOMPARE(lines[1].Text, QStringLiteral("درک مطلب: ۷۰٪ از ۸۰٪؛ ۱۰ درصد مانده"));
    // 450 x 80% = 360; 360 x 7/10 = 252.
    QCOMPARE(lines[2].Text, QStringLiteral("سرعت مؤثر: ۲۵۲ از ۳۶۰؛ ۱۰۸ کلمه مانده"));
    QLineSeries *goal = FProgress->ChartEffective->GoalSeries();
    QVERIFY(goal && goal->isVisible());
    QCOMPARE(goal->points().first().y(), 360.0);
    QCOMPARE(FProgress->ChartSpeed->GoalSeries()->points().first().y(), 450.0);

    // Changed, in the same row; and read back when the window is shown again.
    FProgress->SpinGoalSpeed->setValue(350);
    QTest::mouseClick(FProgress->BtnGoal, Qt::LeftButton);
    QCOMPARE(goals->RecordCount(), 1);
    FProgress->Close();
    FProgress->SpinGoalSpeed->setValue(1000);
    FProgress->Show();
    QCOMPARE(FProgress->SpinGoalSpeed->value(), 350);
    QVERIFY(FProgress->Goals->Lines()[0].Reached);
    QCOMPARE(FProgress->Goals->Lines()[0].Text,
             QStringLiteral(
                 "سرعت خواندن: ۳۶۰ از ۳۵۰؛ به هدف رسیده‌اید"));
    FProgress->Close();
}

void TestProgress::followsPracticeWhileOpen() {
    NewUser(QStringLiteral("تازه"));
    FProgress->Show();
    QCOMPARE(FProgress->Calendar->Calendar().DaysPractised, 0);
    Ways()["sudoku closed"]();
    // Drawn again once the handler that stored it has returned.
    QCOMPARE(FProgress->Calendar->Calendar().DaysPractised, 0);
    QCoreApplication::processEvents();
    QCOMPARE(FProgress->Calendar->Calendar().DaysPractised, 1);
    QCOMPARE(FProgress->Calendar->Calendar().Streaks.Current, 1);
    FProgress->Close();
}

void TestProgress::csvReadsBackAsStored() {
    FillLearner();
    AddSpeed(DaysAgo(2), 333, false);
    const QString path = dir.path() + QStringLiteral("/پیشرفت.csv");
    QVERIFY(FProgress->ExportCsv(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("\r\n"));
    const QVector<QStringList> records = ReadCsv(bytes.mid(3));
    QCOMPARE(records.first(), CsvTitles());

    // Each table's rows of this user, in stored order, as the file has them.
    TPersianDateIndex index(QDate::currentDate());
    auto date = [&](const QString &stored) {
        return PersianDateFull(PersianDay(index.Find(stored)));
    };
    QVector<QStringList> expected{CsvTitles()};
    TDbTable *speeds = DataModule1->ADOTableSpeedRecord;
    for (speeds->First(); !speeds->Eof(); speeds->Next())
        expected.append({QStringLiteral("سرعت خواندن"),
                         date(speeds->FieldByName(QStringLiteral("Date_")).AsString()), QString(),
                         speeds->FieldByName(QStringLiteral("Speed")).AsString(),
                         speeds->FieldByName(QStringLiteral("IsTestFlag")).AsBoolean()
                             ? QStringLiteral("بله")
                             : QStringLiteral("خیر"),
                         QString(), QString(), QString(), QString(), QString(), QString()});
    TDbTable *results = DataModule1->ADOTableDarkChart;
    for (results->First(); !results->Eof(); results->Next()) {
        const int correct = results->FieldByName(QStringLiteral("CorrectCount")).AsInteger();
        const int speed = results->FieldByName(QStringLiteral("Speed")).AsInteger();
        expected.append({QStringLiteral("درک مطلب"),
                         date(results->FieldByName(QStringLiteral("Date_")).AsString()), QString(),
                         QString::number(speed), QString(), QString::number(correct),
                         QStringLiteral("10"), QString::number(correct * 10),
                         QString::number(EffectiveSpeed(speed, correct, 10)), QString(),
                         QString()});
    }
    TDbTable *sessions = Sessions();
    for (sessions->First(); !sessions->Eof(); sessions->Next())
        expected.append({QStringLiteral("تمرین"),
                         date(sessions->FieldByName(QStringLiteral("Date_")).AsString()),
                         sessions->FieldByName(QStringLiteral("Time_")).AsString(), QString(),
                         QString(), QString(), QString(), QString(), QString(),
                         PracticeName(sessions->FieldByName(QStringLiteral("Kind")).AsInteger(),
                                      sessions->FieldByName(QStringLiteral("Item")).AsInteger()),
                         sessions->FieldByName(QStringLiteral("Seconds")).AsString()});
    QCOMPARE(records.size(), 1 + 6 + 6 + 7);
    QCOMPARE(records, expected);
    // Today's date in full, as a spreadsheet sorts it.
    QCOMPARE(records.last()[1], PersianDateFull(PersianDay(QDate::currentDate())));
}

void TestProgress::pdfReport() {
    FillLearner();
    const QString path = dir.path() + QStringLiteral("/گزارش.pdf");
    QVERIFY(FProgress->ExportPdf(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // Two pages.
    const QString text = QString::fromLatin1(pdf);
    int pages = 0;
    for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")).globalMatch(text);
         it.hasNext(); it.next())
        ++pages;
    QCOMPARE(pages, 2);
    QVERIFY(QRegularExpression(QStringLiteral("/Count 2\\b")).match(text).hasMatch());
    // The Persian fonts are in the file, not only named.
    QVERIFY(Contains(pdf, "/FontFile2"));
    QVERIFY2(Contains(pdf, "Nazli"), "the Persian text font");
    QVERIFY2(Contains(pdf, "Titr"), "the Persian heading font");
    // A reader finds the text: every font maps its glyphs back to Unicode.
    QCOMPARE(pdf.count("/ToUnicode"), pdf.count("/FontFile2"));
}

void TestProgress::fileThatCannotBeWritten_data() {
    QTest::addColumn<bool>("pdf");
    QTest::newRow("CSV") << false;
    QTest::newRow("PDF") << true;
}

void TestProgress::fileThatCannotBeWritten() {
    QFETCH(bool, pdf);
    const QString path = dir.path() + QStringLiteral("/no such folder/out.") +
                         (pdf ? QStringLiteral("pdf") : QStringLiteral("csv"));
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    QVERIFY(!(pdf ? FProgress->ExportPdf(path) : FProgress->ExportCsv(path)));
    QVERIFY(seen.Opened);
    QVERIFY2(seen.Message.startsWith(pdf ? QStringLiteral("گزارش PDF نوشته نشد:")
                                         : QStringLiteral("فایل CSV نوشته نشد:")),
             qPrintable(seen.Message));
    QVERIFY(seen.Message.contains(QStringLiteral("no such folder")));
    QVERIFY(!QFile::exists(path));
}

void TestProgress::deletingTheUserTakesEverything() {
    FillLearner();
    FProgress->SpinGoalSpeed->setValue(500);
    FProgress->BtnGoalClick();
    const int user = DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("ID")).AsInteger();
    auto left = [&] {
        int n = 0;
        for (const char *t : {"SpeedRecord", "DarkChart", "PracticeSession", "UserGoal"}) {
            TDbStatement st(
                DataModule1->ADOConnection1,
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(QString::fromLatin1(t)));
            st.Bind(1, user);
            st.Step();
            n += int(st.ColumnInt64(0));
        }
        return n;
    };
    QCOMPARE(left(), 5 + 6 + 7 + 1);
    DataModule1->DeleteCurrentUser();
    QCOMPARE(left(), 0);
}

int main(int argc, char **argv) {
    TApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    TestProgress t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_progress.moc"
