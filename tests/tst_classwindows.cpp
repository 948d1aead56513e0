// SPDX-License-Identifier: GPL-3.0-or-later
// A seat of a class through its windows, against a real PostgreSQL server:
// the login with a password and the server named, the main menu's icon of
// the teacher's window, and that window: the class list sorted by any
// column, a student's charts, the list saved for a spreadsheet, students
// added and removed.

#include "PgServer.h"
#include "TestSupport.h"
#include "app/FLogin_.h"
#include "app/FMain_.h"
#include "app/Forms.h"
#include "classroom/FClass_.h"
#include "common/Paths.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/ClassServer.h"
#include "data/DataFolder.h"
#include "data/DataModule1_.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kTeacher = QStringLiteral("آموزگار");
const QStringList kStudents{QStringLiteral("آرش"), QStringLiteral("بهار"), QStringLiteral("پویا")};

TPgServer &Server() {
    static TPgServer server;
    if (!server.Ok())
        qFatal("no PostgreSQL server for the tests: %s", qPrintable(server.Why()));
    return server;
}

QString Password(const QString &name) {
    return name + QStringLiteral("-1234");
}

// Logs in through the login window as name with password; the messages it
// shows on the way.
QStringList LogIn(const QString &name, const QString &password, int *result) {
    QStringList told;
    FLogin->sComboBox1->SetText(name);
    FLogin->sEditPassword->setText(password);
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    FLogin->sBitBtnExitClick();
    CancelModalWatchers();
    if (seen.Opened)
        told << seen.Message;
    *result = FLogin->ModalResult();
    return told;
}

} // namespace

class TestClassWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { CancelModalWatchers(); }
    void loginWindowNamesTheServer();
    void login_data();
    void login();
    void deleteUserIsTheTeachers();
    void teacherWindow();
    void addAndRemoveStudent();
};

void TestClassWindows::initTestCase() {
    InitTestEnvironment();
    ApplyTheme(*qApp);
    const QString admin = Server().AdminUri();
    UpdateServerDatabase(admin, QStringLiteral(TIZBIN_CONTENT_DIR));
    TDbConnection owner;
    owner.ConnectionString = ServerConnectionString(admin, QString(), QString());
    owner.Open();
    InitClass(owner);
    AddTeacher(owner, kTeacher, Password(kTeacher));
    for (const QString &s : kStudents)
        AddStudent(owner, s, Password(s));
    // Results of each student: speeds and comprehension, dated.
    for (int i = 0; i < kStudents.size(); ++i) {
        TDataModule1 seat;
        seat.ConnectServer(Server().Uri(), kStudents[i], Password(kStudents[i]));
        for (int k = 0; k <= i; ++k) {
            TDbTable *s = seat.ADOTableSpeedRecord;
            s->Append();
            s->FieldByName(QStringLiteral("Date_")).SetValue(QStringLiteral("05/0%1/1%2").arg(k + 1).arg(i));
            s->FieldByName(QStringLiteral("Speed")).SetValue(300 - 50 * i + 10 * k);
            s->Post();
        }
        TDbTable *d = seat.ADOTableDarkChart;
        d->Append();
        d->FieldByName(QStringLiteral("Date_")).SetValue(QStringLiteral("05/04/01"));
        d->FieldByName(QStringLiteral("CorrectCount")).SetValue(5 + i);
        d->FieldByName(QStringLiteral("Speed")).SetValue(200);
        d->Post();
        TDbTable *u = seat.ADOTableUsers_;
        u->Edit();
        u->FieldByName(QStringLiteral("Step_")).SetValue(i + 2);
        u->Post();
    }
    QTemporaryDir *media = new QTemporaryDir;
    InitAppPath(MakeDataFolder(*media, true));
    DataModule1 = new TDataModule1();
    DataModule1->ServerUri = Server().Uri();
    CreateForms();
    FLogin = new TFLogin();
}

void TestClassWindows::loginWindowNamesTheServer() {
    QVERIFY(!FLogin->sEditPassword->isHidden());
    QCOMPARE(FLogin->sEditPassword->echoMode(), QLineEdit::Password);
    QVERIFY(!FLogin->sLabelServer->isHidden());
    QCOMPARE(FLogin->sLabelServer->text(),
             QStringLiteral("سرور کلاس: ") +
                 LtrIsolate(QStringLiteral("127.0.0.1:%1/tizbin").arg(Server().Port())));
    QCOMPARE(LeftToRightOutsideIsolates(FLogin->sLabelServer->text()), QString());
}

void TestClassWindows::login_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("told"); // empty: logged in
    QTest::newRow("wrong password") << kStudents[0] << QStringLiteral("نه")
                                    << QStringLiteral("نام کاربری یا گذرواژه درست نیست.");
    QTest::newRow("not in the class") << QStringLiteral("غریبه") << QStringLiteral("x")
                                      << QStringLiteral("نام کاربری یا گذرواژه درست نیست.");
    QTest::newRow("student") << kStudents[1] << Password(kStudents[1]) << QString();
    QTest::newRow("teacher") << kTeacher << Password(kTeacher) << QString();
}

void TestClassWindows::login() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, told);
    int result = 0;
    const QStringList seen = LogIn(name, password, &result);
    if (!told.isEmpty()) {
        QCOMPARE(seen, QStringList{told});
        QCOMPARE(result, int(mrNone));
        QVERIFY(FLogin->sEditPassword->text().isEmpty()); // a password is never kept
        return;
    }
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(u'\n')));
    QCOMPARE(result, int(mrOk));
    TDbTable *users = DataModule1->ADOTableUsers_;
    QCOMPARE(users->FieldByName(QStringLiteral("UserName")).AsString(), name);
    // Only a teacher sees the class, and the icon of its window.
    QCOMPARE(users->RecordCount(), name == kTeacher ? 1 + int(kStudents.size()) : 1);
    FMain->Show();
    QCOMPARE(FMain->BtnClass->isVisible(), name == kTeacher);
    QCOMPARE(FMain->BtnClass->toolTip(), QStringLiteral("کلاس من"));
    FMain->hide();
}

void TestClassWindows::deleteUserIsTheTeachers() {
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    FLogin->sBitBtn1Click();
    QVERIFY(seen.Message.startsWith(QStringLiteral("در کلاس، حذف شاگرد کار معلم است")));
}

void TestClassWindows::teacherWindow() {
    int result = 0;
    QVERIFY(LogIn(kTeacher, Password(kTeacher), &result).isEmpty());
    FClass->Show();
    QCOMPARE(FClass->windowTitle(), QStringLiteral("کلاس من"));
    QTableWidget *grid = FClass->GridClass;
    QCOMPARE(grid->rowCount(), int(kStudents.size())); // the teacher is no student
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("آخرین سرعت"));
    // Numbers in Persian digits, sorted as numbers.
    grid->sortItems(2, Qt::AscendingOrder);
    QStringList bySpeed;
    for (int r = 0; r < grid->rowCount(); ++r)
        bySpeed << grid->item(r, 0)->text();
    QCOMPARE(bySpeed, (QStringList{kStudents[2], kStudents[1], kStudents[0]}));
    QCOMPARE(grid->item(0, 2)->text(), PersianDigits(QStringLiteral("220"))); // 200 + 2 * 10
    grid->sortItems(1, Qt::DescendingOrder);
    QCOMPARE(grid->item(0, 0)->text(), kStudents[2]);
    QCOMPARE(grid->item(0, 1)->text(), PersianDigits(QStringLiteral("4")));
    // Choosing a student shows their results.
    grid->setCurrentCell(0, 0);
    QCOMPARE(FClass->ChartSpeed->Labels().size(), 3);
    QCOMPARE(FClass->ChartDark->Labels().size(), 1);

    // Saved for a spreadsheet: UTF-8 with its mark, Persian titles, the rows.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("class.csv"));
    QVERIFY(FClass->BtnCsvClick(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + int(kStudents.size()));
    QVERIFY(lines[0].startsWith(QStringLiteral("نام,درس دوره,آخرین سرعت")));
    QStringList rows;
    for (const TStudentSummary &s : FClass->Rows())
        rows << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                    .arg(s.Name)
                    .arg(s.Step)
                    .arg(s.LastSpeed)
                    .arg(s.BestSpeed)
                    .arg(s.LastCorrect)
                    .arg(s.Recent)
                    .arg(s.LastActivity);
    QCOMPARE(lines.mid(1), rows);
    QCOMPARE(lines[1], QStringLiteral("%1,2,300,300,5,0,05/04/01").arg(kStudents[0]));
    FClass->Close();
}

void TestClassWindows::addAndRemoveStudent() {
    int result = 0;
    QVERIFY(LogIn(kTeacher, Password(kTeacher), &result).isEmpty());
    FClass->Show();
    const QString newcomer = QStringLiteral("نوآموز");
    WhenModal([&](QWidget *dlg) {
        dlg->findChild<QLineEdit *>(QStringLiteral("EditName"))->setText(newcomer);
        dlg->findChild<QLineEdit *>(QStringLiteral("EditPassword"))->setText(Password(newcomer));
        dlg->findChild<QLineEdit *>(QStringLiteral("EditRepeat"))->setText(Password(newcomer));
        dlg->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    FClass->BtnAddClick();
    QCOMPARE(FClass->GridClass->rowCount(), int(kStudents.size()) + 1);
    {
        // The newcomer logs in on a seat of their own.
        TDataModule1 seat;
        seat.ConnectServer(Server().Uri(), newcomer, Password(newcomer));
        QCOMPARE(seat.ADOTableUsers_->RecordCount(), 1);
    }
    for (int r = 0; r < FClass->GridClass->rowCount(); ++r)
        if (FClass->GridClass->item(r, 0)->text() == newcomer)
            FClass->GridClass->setCurrentCell(r, 0);
    AnswerModal(QStringLiteral("Yes"));
    FClass->BtnRemoveClick();
    QCOMPARE(FClass->GridClass->rowCount(), int(kStudents.size()));
    FClass->Close();
}

QTEST_MAIN(TestClassWindows)
#include "tst_classwindows.moc"
