// SPDX-License-Identifier: GPL-3.0-or-later
// The comprehension test through its windows, against a real database: the
// menu, the reading stage, the questions and the results chart.

#include "TestSupport.h"
#include "app/FMain_.h"
#include "common/DbText.h"
#include "common/Paths.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "comprehension/FDarkChart_.h"
#include "comprehension/FDarkMain_.h"
#include "comprehension/FDarkTestQues_.h"
#include "comprehension/FDarkTest_.h"
#include "data/Connection.h"
#include "data/ContentComprehension.h"
#include "data/DataModule1_.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace {

// The right choices of the questions of every test text, question by question.
const int kAnswers[10] = {2, 4, 1, 3, 3, 1, 4, 2, 1, 4};

// Replaces the stored texts: one per entry, with that many questions.
void SetTexts(const QList<QPair<QString, int>> &texts) {
    TDbConnection &c = DataModule1->ADOConnection1;
    c.Transaction([&] {
        c.Exec(QStringLiteral("DELETE FROM DarkQues"));
        c.Exec(QStringLiteral("DELETE FROM DarkText"));
        TDbStatement text(c, QStringLiteral("INSERT INTO DarkText (Text_) VALUES (?)"));
        TDbStatement ques(c, QStringLiteral("INSERT INTO DarkQues (ID, IdxQues, Ques, Choice1, "
                                            "Choice2, Choice3, Choice4, Answer) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int t = 0; t < texts.size(); ++t) {
            text.BindAll({texts[t].first});
            text.Step();
            text.Reset();
            const qint64 id = c.LastInsertRowId();
            for (int q = 1; q <= texts[t].second; ++q) {
                ques.BindAll({id, q, QStringLiteral("سؤال %1 از متن %2").arg(q).arg(t + 1),
                              QStringLiteral("گزینهٔ یکم"), QStringLiteral("گزینهٔ دوم"),
                              QStringLiteral("گزینهٔ سوم"), QStringLiteral("گزینهٔ چهارم"),
                              kAnswers[(q - 1) % 10]});
                ques.Step();
                ques.Reset();
            }
        }
    });
    // The questions first: requerying the texts moves their master.
    DataModule1->ADOTableDarkQues->Requery();
    DataModule1->ADOTableDarkText->Requery();
}

QString Words(int n) {
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("واژه%1").arg(i);
    return w.join(u' ');
}

struct Result {
    int Id, Correct, Speed;
    QString Date;
};

// Every stored result of every user, in stored order.
QList<Result> Results() {
    QList<Result> out;
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("SELECT ID, CorrectCount, Speed, Date_ FROM DarkChart "
                                   "ORDER BY Key"));
    while (st.Step())
        out << Result{int(st.ColumnInt64(0)), int(st.ColumnInt64(1)), int(st.ColumnInt64(2)),
                      st.Column(3).toString()};
    return out;
}

void AddResult(const QString &date, int correct, int speed) {
    TDbTable *c = DataModule1->ADOTableDarkChart;
    c->Append();
    c->FieldByName(QStringLiteral("Date_")).SetValue(date);
    c->FieldByName(QStringLiteral("CorrectCount")).SetValue(correct);
    c->FieldByName(QStringLiteral("Speed")).SetValue(speed);
    c->Post();
}

// A key as the keyboard sends it: to the focused control of the window.
void Key(QWidget *window, Qt::Key key) {
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key);
}

void Click(QAbstractButton *b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// What the reading stage showed on the way.
struct Reading {
    QString HiddenBefore; // the reading box before the first Space
    QString Clock;        // just before the second Space
    QString Prompt;       // once the questions are up
    bool GoneBeforeQuestions = false;
};

// Starts a test from the menu, reads for seconds, and runs answer on the
// questions window once it is up; answer must close it.
Reading ReadThenAnswer(int seconds, const std::function<void()> &answer) {
    Reading r;
    WhenModal([&](QWidget *) {
        r.HiddenBefore = FDarkTest->Memo1->toPlainText();
        Key(FDarkTest, Qt::Key_Space);
        for (int i = 0; i < seconds; ++i)
            FDarkTest->Timer1Timer();
        r.Clock = FDarkTest->LblTime->text();
        WhenModal([&](QWidget *) {
            r.GoneBeforeQuestions = !FDarkTest->isVisible();
            r.Prompt = FDarkTest->sLabelFX5->text();
            answer();
        });
        Key(FDarkTest, Qt::Key_Space);
    });
    Click(FDarkMain->sBitBtnExit);
    return r;
}

TFDarkTestQues *Q() {
    return FDarkTestQues;
}

// The radio button chosen on screen (0 for none).
int Chosen() {
    for (int i = 1; i <= 4; ++i)
        if (Q()->Radio(i)->isChecked())
            return i;
    return 0;
}

} // namespace

class TestComprehension : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void windows_data();
    void windows();
    void menu();
    void wordCount_data();
    void wordCount();
    void speed_data();
    void speed();
    void closeRefusedWhileReading_data();
    void closeRefusedWhileReading();
    void otherKeysIgnored();
    void everyTextDrawn();
    void questionButtons();
    void returningQuestionShowsItsChoice();
    void scoring_data();
    void scoring();
    void deliveredQuestionsFit();
    void refusedInsertIsTold();
    void noText();
    void textWithoutQuestions();
    void answerOutOfRangeRefused_data();
    void answerOutOfRangeRefused();
    void results();
    void deleteResult();

private:
    QTemporaryDir dir;
    int userId = 0;
};

void TestComprehension::initTestCase() {
    InitTestEnvironment();
    ApplyTheme(*qApp); // the fonts the user sees: what fits depends on them
    TTimer::ManualTicks = true;
    InitAppPath(MakeDataFolder(dir));
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
    TDbTable *u = DataModule1->ADOTableUsers_;
    for (const char *n : {"دیگری", "مینا"}) {
        u->Append();
        u->FieldByName(QStringLiteral("UserName")).SetValue(QString::fromUtf8(n));
        u->Post();
    }
    userId = u->FieldByName(QStringLiteral("ID")).AsInteger();
    FMain = new TFMain();
    FDarkMain = new TFDarkMain();
    FDarkTest = new TFDarkTest();
    FDarkTestQues = new TFDarkTestQues();
    FDarkChart = new TFDarkChart();
}

void TestComprehension::init() {
    CancelModalWatchers();
    DataModule1->ADOTableUsers_->Last();
    DataModule1->ADOConnection1.Exec(QStringLiteral("DELETE FROM DarkChart"));
    DataModule1->ADOTableDarkChart->Requery();
    SetTexts({{Words(300), 10}});
    FDarkMain->Show();
}

void TestComprehension::windows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::newRow("menu") << "FDarkMain" << QStringLiteral("تست درک مطلب") << QSize(433, 213);
    QTest::newRow("reading") << "FDarkTest" << QStringLiteral("درک مطلب") << QSize(688, 529);
    QTest::newRow("questions") << "FDarkTestQues" << QStringLiteral("سئوالات درک مطلب")
                               << QSize(508, 467);
    QTest::newRow("results") << "FDarkChart" << QStringLiteral("نتایج و نمودار تست درک مطلب")
                             << QSize(823, 436);
}

void TestComprehension::windows() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    TForm *forms[] = {FDarkMain, FDarkTest, FDarkTestQues, FDarkChart};
    TForm *form = nullptr;
    for (TForm *f : forms)
        if (f->objectName() == name)
            form = f;
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), caption);
    // A fixed border: the window keeps its size.
    QCOMPARE(form->minimumSize(), size);
    QCOMPARE(form->maximumSize(), size);
    QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
}

void TestComprehension::menu() {
    FDarkMain->Close();
    FMain->show();
    Click(FMain->Find<QPushButton>(QStringLiteral("sBitBtn3")));
    FMain->hide();
    QVERIFY(FDarkMain->isVisible());
    QCOMPARE(FDarkMain->sBitBtnExit->text(), QStringLiteral("تست درک مطلب"));
    QCOMPARE(FDarkMain->sBitBtn1->text(), QStringLiteral("مشاهده نمودار"));
    QCOMPARE(FDarkMain->sBitBtn6->text(), QStringLiteral("خروج"));

    // "مشاهده نمودار" opens the results modally.
    QWidget *opened = nullptr;
    WhenModal([&](QWidget *w) {
        opened = w;
        Click(FDarkChart->sBitBtn6);
    });
    Click(FDarkMain->sBitBtn1);
    QCOMPARE(opened, FDarkChart);

    Key(FDarkMain, Qt::Key_Escape);
    QVERIFY(!FDarkMain->isVisible());
    FDarkMain->Show();
    Click(FDarkMain->sBitBtn6);
    QVERIFY(!FDarkMain->isVisible());
}

void TestComprehension::wordCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    QTest::newRow("comma after a blank") << "alpha, beta,gamma" << 3;
    QTest::newRow("two commas") << "alpha,,beta" << 3;
    QTest::newRow("trailing comma") << "alpha beta," << 3;
    QTest::newRow("Persian comma and non-joiner")
        << QStringLiteral("کتاب‌ها، دفترها و قلم‌ها") << 4;
    QTest::newRow("paragraphs") << QStringLiteral("یک دو\r\n\r\nسه") << 3;
    QTest::newRow("quoted title") << QStringLiteral("\"بوف کور\" را خواند") << 3;
}

void TestComprehension::wordCount() {
    QFETCH(QString, text);
    QFETCH(int, words);
    SetTexts({{text, 1}});
    int counted = -1;
    QString hidden, memo;
    WhenModal([&](QWidget *) {
        counted = DarkReading.WordCount;
        hidden = FDarkTest->MemoTemp->toPlainText();
        memo = FDarkTest->Memo1->toPlainText();
        Click(FDarkTest->sBitBtn6); // before reading: leaves, storing nothing
    });
    Click(FDarkMain->sBitBtnExit);
    QCOMPARE(counted, words);
    QCOMPARE(memo, QString()); // nothing shown before the first Space
    QCOMPARE(hidden, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(!FDarkTest->isVisible());
    QVERIFY(Results().isEmpty());
}

void TestComprehension::speed_data() {
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("clock");
    QTest::newRow("300 in 150 s") << 300 << 150 << 120 << "00 : 02 : 30";
    QTest::newRow("301 in 200 s: 90.3") << 301 << 200 << 90 << "00 : 03 : 20";
    QTest::newRow("3 in 8 s: 22.5 to even") << 3 << 8 << 22 << "00 : 00 : 08";
    QTest::newRow("7 in 24 s: 17.5 to even") << 7 << 24 << 18 << "00 : 00 : 24";
    QTest::newRow("within the first second") << 300 << 0 << 0 << "00 : 00 : 00";
    QTest::newRow("over an hour") << 300 << 3725 << 5 << "01 : 02 : 05";
}

void TestComprehension::speed() {
    QFETCH(int, words);
    QFETCH(int, seconds);
    QFETCH(int, speed);
    QFETCH(QString, clock);
    SetTexts({{Words(words), 10}});
    DarkSpeed = -1;
    QString step, question;
    const Reading r = ReadThenAnswer(seconds, [&] {
        step = Q()->PanelStep->text();
        question = Q()->sDBTextFX1->text();
        Q()->close(); // the close box: nothing is stored
    });
    QCOMPARE(DarkSpeed, speed);
    QCOMPARE(r.HiddenBefore, QString());
    QCOMPARE(r.Clock, clock);
    QCOMPARE(r.Prompt, QStringLiteral("پایان مطالعه متن"));
    QVERIFY(r.GoneBeforeQuestions);
    QCOMPARE(step, QStringLiteral("سئوال 1/10"));
    QCOMPARE(question, QStringLiteral("سؤال 1 از متن 1"));
    QVERIFY(!FDarkTest->isVisible());
    QVERIFY(Results().isEmpty());
}

void TestComprehension::closeRefusedWhileReading_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("exit button") << false;
    QTest::newRow("close box") << true;
}

void TestComprehension::closeRefusedWhileReading() {
    QFETCH(bool, closeBox);
    ModalSeen seen;
    bool stayed = false, counting = false;
    QString prompt;
    WhenModal([&](QWidget *) {
        Key(FDarkTest, Qt::Key_Space);
        prompt = FDarkTest->sLabelFX5->text();
        AnswerModal(QStringLiteral("OK"), &seen);
        if (closeBox)
            FDarkTest->close();
        else
            Click(FDarkTest->sBitBtn6);
        QCoreApplication::processEvents();
        stayed = FDarkTest->isVisible();
        counting = FDarkTest->Timer1->Enabled();
        FDarkTest->Timer1Timer();
        WhenModal([](QWidget *) { Q()->close(); });
        Key(FDarkTest, Qt::Key_Space);
    });
    Click(FDarkMain->sBitBtnExit);
    QCOMPARE(prompt, QStringLiteral("پس از پایان کامل مطالعه متن، Spacebar را بفشارید."));
    QVERIFY(stayed);
    QVERIFY(counting);
    QCOMPARE(seen.Message, QStringLiteral("در هنگام انجام تست درک مطلب خروج ممکن نیست."));
    QCOMPARE(seen.Title, QStringLiteral("   اطلاع"));
    QCOMPARE(DarkSpeed, 300 * 60); // one second counted
    QVERIFY(!FDarkTest->isVisible());
}

void TestComprehension::otherKeysIgnored() {
    // Neither before nor during the reading does any other key do anything,
    // Esc included.
    const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_A, Qt::Key_Down};
    QList<bool> ready, reading;
    ModalSeen seen;
    WhenModal([&](QWidget *) {
        AnswerModal(QStringLiteral("OK"), &seen); // would catch a refused close
        for (Qt::Key k : keys) {
            Key(FDarkTest, k);
            QCoreApplication::processEvents();
            ready << (FDarkTest->isVisible() && !DarkReading.Started &&
                      FDarkTest->Memo1->toPlainText().isEmpty());
        }
        Key(FDarkTest, Qt::Key_Space);
        for (Qt::Key k : keys) {
            Key(FDarkTest, k);
            QCoreApplication::processEvents();
            reading << (FDarkTest->isVisible() && FDarkTest->Timer1->Enabled());
        }
        CancelModalWatchers();
        WhenModal([](QWidget *) { Q()->close(); });
        Key(FDarkTest, Qt::Key_Space);
    });
    Click(FDarkMain->sBitBtnExit);
    QCOMPARE(ready, (QList<bool>{true, true, true, true}));
    QCOMPARE(reading, (QList<bool>{true, true, true, true}));
    QVERIFY(!seen.Opened);
}

void TestComprehension::everyTextDrawn() {
    // Each showing draws anew, every text can come, and the questions are
    // those of the text drawn.
    SetTexts({{QStringLiteral("متن یکم"), 2},
              {QStringLiteral("متن دوم"), 2},
              {QStringLiteral("متن سوم"), 2}});
    QSet<QString> seen;
    for (int round = 0; round < 400 && seen.size() < 3; ++round) {
        QString text, question;
        WhenModal([&](QWidget *) {
            text = FDarkTest->MemoTemp->toPlainText();
            question =
                DataModule1->ADOTableDarkQues->FieldByName(QStringLiteral("Ques")).AsString();
            Click(FDarkTest->sBitBtn6);
        });
        Click(FDarkMain->sBitBtnExit);
        const int n = QStringList{QStringLiteral("متن یکم"), QStringLiteral("متن دوم"),
                                  QStringLiteral("متن سوم")}
                          .indexOf(text) +
                      1;
        QVERIFY2(n > 0, qPrintable(text));
        QCOMPARE(DarkTextNo, n);
        QCOMPARE(DarkTextCount, 3);
        QCOMPARE(question, QStringLiteral("سؤال 1 از متن %1").arg(n));
        seen << text;
    }
    QCOMPARE(seen.size(), 3);
}

void TestComprehension::questionButtons() {
    SetTexts({{Words(300), 3}});
    // After each press: the position shown, and whether "بعدی" and "قبلی"
    // can be pressed.
    struct Step {
        QPushButton *TFDarkTestQues::*Press;
        QString Shown;
        bool Next, Prior;
    };
    const QList<Step> steps = {
        {nullptr, QStringLiteral("سئوال 1/3"), true, false},
        {&TFDarkTestQues::BtnNext, QStringLiteral("سئوال 2/3"), true, true},
        {&TFDarkTestQues::BtnNext, QStringLiteral("سئوال 3/3"), true, true},
        // Next on the last question stays there and cannot be pressed again.
        {&TFDarkTestQues::BtnNext, QStringLiteral("سئوال 3/3"), false, true},
        {&TFDarkTestQues::BtnPiror, QStringLiteral("سئوال 2/3"), true, true},
        // Back on the first question "قبلی" still works once...
        {&TFDarkTestQues::BtnPiror, QStringLiteral("سئوال 1/3"), true, true},
        // ...and stays there.
        {&TFDarkTestQues::BtnPiror, QStringLiteral("سئوال 1/3"), true, false},
        {&TFDarkTestQues::BtnNext, QStringLiteral("سئوال 2/3"), true, true},
    };
    QStringList got, want;
    ReadThenAnswer(60, [&] {
        for (const Step &s : steps) {
            if (s.Press)
                Click(Q()->*s.Press);
            got << QStringLiteral("%1 %2 %3")
                       .arg(Q()->PanelStep->text())
                       .arg(Q()->BtnNext->isEnabled())
                       .arg(Q()->BtnPiror->isEnabled());
            want << QStringLiteral("%1 %2 %3").arg(s.Shown).arg(s.Next).arg(s.Prior);
        }
        Q()->close();
    });
    QCOMPARE(got, want);
}

void TestComprehension::returningQuestionShowsItsChoice() {
    QList<int> shown;
    QStringList choices;
    ReadThenAnswer(60, [&] {
        shown << Chosen(); // a fresh question: nothing chosen
        choices << Q()->sDBTextFX2->text() << Q()->sDBTextFX5->text();
        Click(Q()->Radio2);
        Click(Q()->BtnNext);
        shown << Chosen();
        // A click on a choice's text chooses it too.
        QTest::mouseClick(Q()->sDBTextFX5, Qt::LeftButton);
        shown << Chosen();
        Click(Q()->BtnPiror);
        shown << Chosen();
        Click(Q()->BtnNext);
        shown << Chosen();
        Click(Q()->BtnNext);
        shown << Chosen();
        Q()->close();
    });
    QCOMPARE(shown, (QList<int>{0, 0, 4, 2, 4, 0}));
    QCOMPARE(choices, (QStringList{QStringLiteral("گزینهٔ یکم"), QStringLiteral("گزینهٔ چهارم")}));
}

void TestComprehension::scoring_data() {
    QTest::addColumn<QList<int>>("choices"); // per question, 0 for none
    QTest::addColumn<int>("backTo");         // the question "پایان" is pressed on
    QTest::addColumn<int>("correct");
    // The right choices are 2 4 1 3 3 1 4 2 1 4.
    QTest::newRow("seven of ten") << QList<int>{2, 4, 1, 1, 3, 1, 1, 2, 2, 4} << 10 << 7;
    QTest::newRow("the last choice, never left, counts")
        << QList<int>{2, 4, 1, 3, 3, 1, 4, 2, 1, 4} << 10 << 10;
    QTest::newRow("finished on an earlier question")
        << QList<int>{2, 4, 1, 3, 3, 1, 4, 2, 1, 4} << 4 << 10;
    QTest::newRow("none chosen") << QList<int>(10, 0) << 10 << 0;
}

void TestComprehension::scoring() {
    QFETCH(QList<int>, choices);
    QFETCH(int, backTo);
    QFETCH(int, correct);
    bool closed = false;
    ReadThenAnswer(150, [&] {
        for (int q = 1; q <= 10; ++q) {
            if (choices[q - 1])
                Click(Q()->Radio(choices[q - 1]));
            if (q < 10)
                Click(Q()->BtnNext);
        }
        for (int q = 10; q > backTo; --q)
            Click(Q()->BtnPiror);
        Click(Q()->sBitBtn2);
        QCoreApplication::processEvents();
        closed = !Q()->isVisible();
    });
    QVERIFY(closed);
    QVERIFY(!FDarkTest->isVisible());
    QVERIFY(FDarkMain->isVisible());
    const QList<Result> rows = Results();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].Id, userId);
    QCOMPARE(rows[0].Correct, correct);
    QCOMPARE(rows[0].Speed, 120); // 300 words in 150 s
    QCOMPARE(rows[0].Date, GetPersianDate());
}

void TestComprehension::deliveredQuestionsFit() {
    // Every delivered question and choice is shown whole in its label: a long
    // one in a smaller letter, never cut off.
    TDbConnection &c = DataModule1->ADOConnection1;
    c.Transaction([&] {
        c.Exec(QStringLiteral("DELETE FROM DarkQues"));
        c.Exec(QStringLiteral("DELETE FROM DarkText"));
        LoadComprehension(c, QStringLiteral(TIZBIN_CONTENT_DIR));
    });
    TDbTable *texts = DataModule1->ADOTableDarkText;
    TDbTable *ques = DataModule1->ADOTableDarkQues;
    ques->Requery();
    texts->Requery();
    const QList<TDbText *> labels{Q()->sDBTextFX1, Q()->sDBTextFX2, Q()->sDBTextFX3,
                                  Q()->sDBTextFX4, Q()->sDBTextFX5};
    int shown = 0;
    for (int t = 1; t <= texts->RecordCount(); ++t) {
        texts->SetRecNo(t);
        for (ques->First(); !ques->Eof(); ques->Next()) {
            for (TDbText *l : labels) {
                const QRect need = QFontMetrics(l->font()).boundingRect(
                    l->contentsRect(), Qt::TextWordWrap | int(l->alignment()), l->text());
                QVERIFY2(!l->text().isEmpty() && need.height() <= l->height() &&
                             need.width() <= l->width(),
                         qPrintable(l->text()));
            }
            // The four choices in one size.
            for (int i = 2; i < labels.size(); ++i)
                QCOMPARE(labels[i]->font().pixelSize(), labels[1]->font().pixelSize());
            ++shown;
        }
    }
    QCOMPARE(shown, 10 * texts->RecordCount());
}

void TestComprehension::refusedInsertIsTold() {
    TDbConnection &c = DataModule1->ADOConnection1;
    c.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DarkChart BEGIN SELECT "
                          "RAISE(ABORT, 'full'); END"));
    ModalSeen seen;
    bool stayed = false;
    int shownAfter = 0;
    ReadThenAnswer(150, [&] {
        Click(Q()->Radio2); // right
        Click(Q()->BtnNext);
        Click(Q()->Radio1); // wrong
        AnswerModal(QStringLiteral("OK"), &seen);
        Click(Q()->sBitBtn2);
        QCoreApplication::processEvents();
        stayed = Q()->isVisible();
        shownAfter = Chosen();
        // Once the file takes it again, nothing the user did is lost.
        c.Exec(QStringLiteral("DROP TRIGGER refuse"));
        Click(Q()->sBitBtn2);
    });
    QVERIFY(stayed);
    QCOMPARE(shownAfter, 1);
    QCOMPARE(seen.Title, QStringLiteral("   خطا"));
    QVERIFY2(seen.Message.startsWith(QStringLiteral("نتیجهٔ تست درک مطلب ذخیره نشد.")),
             qPrintable(seen.Message));
    QCOMPARE(DataModule1->ADOTableDarkChart->State(), TDataSetState::Browse);
    const QList<Result> rows = Results();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].Correct, 1);
}

void TestComprehension::noText() {
    SetTexts({});
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    Click(FDarkMain->sBitBtnExit);
    QCOMPARE(seen.Message, QStringLiteral("هیچ متنی برای تست درک مطلب ثبت نشده است."));
    QVERIFY(!FDarkTest->isVisible());
    QVERIFY(FDarkMain->isVisible());
}

void TestComprehension::textWithoutQuestions() {
    SetTexts({{Words(300), 0}});
    // Read to the end: the user is told, and no score is stored.
    ModalSeen seen;
    WhenModal([&](QWidget *) {
        Key(FDarkTest, Qt::Key_Space);
        for (int i = 0; i < 150; ++i)
            FDarkTest->Timer1Timer();
        AnswerModal(QStringLiteral("OK"), &seen);
        Key(FDarkTest, Qt::Key_Space);
    });
    Click(FDarkMain->sBitBtnExit);
    QVERIFY(seen.Opened);
    const QStringList told{QStringLiteral("برای این متن سئوالی ثبت نشده است."),
                           QStringLiteral("سرعت خواندن شما ۱۲۰ کلمه در دقیقه بود."),
                           QStringLiteral("نتیجه‌ای ذخیره نشد.")};
    QCOMPARE(seen.Message, told.join(u'\n'));
    QVERIFY(!FDarkTest->isVisible());
    QVERIFY(!Q()->isVisible());

    // The questions window on its own: nowhere to go, nothing to choose, and
    // "پایان" stores nothing.
    QString step;
    bool anyEnabled = true;
    WhenModal([&](QWidget *) {
        step = Q()->PanelStep->text();
        anyEnabled =
            Q()->BtnNext->isEnabled() || Q()->BtnPiror->isEnabled() || Q()->Radio1->isEnabled();
        Click(Q()->BtnPiror);
        Click(Q()->BtnNext);
        Click(Q()->sBitBtn2);
    });
    Q()->ShowModal();
    QCOMPARE(step, QStringLiteral("سئوال 0/0"));
    QVERIFY(!anyEnabled);
    QVERIFY(Results().isEmpty());
}

void TestComprehension::answerOutOfRangeRefused_data() {
    QTest::addColumn<QVariant>("answer");
    QTest::newRow("0") << QVariant(0);
    QTest::newRow("5") << QVariant(5);
    QTest::newRow("-1") << QVariant(-1);
    QTest::newRow("empty") << QVariant(QMetaType::fromType<int>());
    QTest::newRow("not a number") << QVariant(QStringLiteral("ب"));
}

void TestComprehension::answerOutOfRangeRefused() {
    // A question that can never be scored right: the test is refused when it
    // is loaded, naming the text, and nothing is read or stored.
    QFETCH(QVariant, answer);
    SetTexts({{Words(300), 10}});
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("UPDATE DarkQues SET Answer = ? WHERE IdxQues = 7"));
    st.BindAll({answer});
    st.Step();
    DataModule1->ADOTableDarkQues->Requery();
    DataModule1->ADOTableDarkText->Requery();
    const QString id = DataModule1->ADOTableDarkText->FieldByName(QStringLiteral("ID")).AsString();
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    FDarkTest->ShowModal();
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Message,
             QStringLiteral("پاسخ ثبت‌شدهٔ سئوال ۷ از متن شمارهٔ %1 درک مطلب یکی از چهار "
                            "گزینهٔ آن نیست؛ این تست اجرا نمی‌شود.")
                 .arg(PersianDigits(id)));
    QVERIFY(!FDarkTest->isVisible());
    QVERIFY(!Q()->isVisible());
    QVERIFY(Results().isEmpty());
}

void TestComprehension::results() {
    DataModule1->ADOTableUsers_->First();
    AddResult(QStringLiteral("05/01/02"), 9, 999);
    DataModule1->ADOTableUsers_->Last();
    AddResult(QStringLiteral("05/09/18"), 6, 210);
    AddResult(QStringLiteral("05/09/18"), 7, 260);
    AddResult(QStringLiteral("05/09/20"), 8, 305);
    qreal lastLabelRight = -1;
    WhenModal([&](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Escape); // Esc does nothing here
        QVERIFY(w->isVisible());
        // The last date sits under the last point, whole.
        FDarkChart->DBChart1->grab();
        for (QGraphicsItem *item : FDarkChart->DBChart1->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item))
                if (text->toPlainText() == u"05/09/20")
                    lastLabelRight = text->sceneBoundingRect().right();
        Click(FDarkChart->sBitBtn6);
    });
    Click(FDarkMain->sBitBtn1);
    QVERIFY(lastLabelRight > 0);
    QVERIFY2(lastLabelRight <= FDarkChart->DBChart1->width(),
             qPrintable(QString::number(lastLabelRight)));
    QCOMPARE(FDarkChart->sDBTextFX1->text(), QStringLiteral("مینا"));
    QCOMPARE(FDarkChart->sLabelFX5->text(), QStringLiteral("نام کاربر : "));
    QCOMPARE(FDarkChart->DBChart1->chart()->title(), QStringLiteral("نمودار تست درک مطلب"));
    QAbstractItemModel *m = FDarkChart->sDBGrid1->model();
    const QStringList titles{QStringLiteral("تاریخ"), QStringLiteral("تعداد پاسخ صحیح"),
                             QStringLiteral("سرعت (کلمه در دقیقه)"), QStringLiteral("سرعت مؤثر")};
    const int widths[] = {58, 86, 120, 80};
    const QFontMetrics fm(FDarkChart->sDBGrid1->horizontalHeader()->font());
    QCOMPARE(m->columnCount(), 4);
    // Every column in sight, none cut off at the grid's edge.
    int all = 0;
    for (int i = 0; i < 4; ++i)
        all += FDarkChart->sDBGrid1->columnWidth(i);
    QVERIFY2(all <= FDarkChart->sDBGrid1->viewport()->width(), qPrintable(QString::number(all)));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m->headerData(i, Qt::Horizontal).toString(), titles[i]);
        // As designed, or wider where the title would not fit.
        const int width = FDarkChart->sDBGrid1->columnWidth(i);
        QVERIFY(width >= widths[i]);
        QVERIFY2(fm.horizontalAdvance(titles[i]) < width, qPrintable(titles[i]));
    }
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("05/09/18"));
    QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("7"));
    QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("260"));
    // Words per minute understood, of texts of ten questions: 260 x 7 / 10.
    QCOMPARE(m->index(1, 3).data().toString(), QStringLiteral("182"));
    // Right answers, not speeds, one point per result labelled by its date.
    QCOMPARE(FDarkChart->ChartPoints(),
             (QList<QPointF>{QPointF(0, 6), QPointF(1, 7), QPointF(2, 8)}));
    // The effective speeds as a second series, both named in the legend.
    QCOMPARE(FDarkChart->DBChart1->SecondPoints(),
             (QList<QPointF>{QPointF(0, 126), QPointF(1, 182), QPointF(2, 244)}));
    QVERIFY(FDarkChart->DBChart1->chart()->legend()->isVisible());
    QCOMPARE(FDarkChart->Series1->name(), QStringLiteral("تعداد پاسخ صحیح"));
    QCOMPARE(FDarkChart->DBChart1->SecondSeries()->name(),
             QStringLiteral("سرعت مؤثر (کلمه در دقیقه)"));
    QCOMPARE(FDarkChart->ChartLabels(), (QStringList{"05/09/18", "05/09/18", "05/09/20"}));
}

void TestComprehension::deleteResult() {
    DataModule1->ADOTableUsers_->First();
    AddResult(QStringLiteral("05/01/02"), 9, 999);
    DataModule1->ADOTableUsers_->Last();
    AddResult(QStringLiteral("05/09/18"), 6, 210);
    AddResult(QStringLiteral("05/09/19"), 7, 260);
    AddResult(QStringLiteral("05/09/20"), 8, 305);
    int rowsLeft = 0;
    WhenModal([&](QWidget *) {
        FDarkChart->sDBGrid1->setCurrentIndex(FDarkChart->sDBGrid1->model()->index(1, 0));
        Click(FDarkChart->sBitBtn1);
        rowsLeft = FDarkChart->sDBGrid1->model()->rowCount();
        Click(FDarkChart->sBitBtn6);
    });
    Click(FDarkMain->sBitBtn1);
    QCOMPARE(rowsLeft, 2);
    QCOMPARE(FDarkChart->ChartPoints(), (QList<QPointF>{QPointF(0, 6), QPointF(1, 8)}));
    QStringList stored;
    for (const Result &r : Results())
        stored << QString::number(r.Correct);
    QCOMPARE(stored.join(u' '), QStringLiteral("9 6 8")); // for good, and only that one

    // A user without results: nothing to show and nothing to delete.
    TDbTable *u = DataModule1->ADOTableUsers_;
    u->Append();
    u->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("تازه"));
    u->Post();
    WhenModal([&](QWidget *) {
        Click(FDarkChart->sBitBtn1);
        Click(FDarkChart->sBitBtn6);
    });
    Click(FDarkMain->sBitBtn1);
    QCOMPARE(FDarkChart->sDBGrid1->model()->rowCount(), 0);
    QVERIFY(FDarkChart->ChartPoints().isEmpty());
    QCOMPARE(Results().size(), 3);
    u->Delete();
}

QTEST_MAIN(TestComprehension)
#include "tst_comprehension.moc"
