// SPDX-License-Identifier: GPL-3.0-or-later
// The Leitner box through its real windows and a real encrypted database:
// the box and its gauges, making and releasing cards, review passes with
// their capacity stops, and the entry and review forms.

#include "LeitnerCards.h"
#include "MessageLog.h"
#include "TestSupport.h"
#include "aids/DbControls.h"
#include "aids/FAsk_.h"
#include "aids/FLeitner_AddEditFish_.h"
#include "aids/FLeitner_Main_.h"
#include "common/ErrorLog.h"
#include "common/Paths.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kReviewFirst =
    QStringLiteral("مرور کارت های تولید شده به اتمام نرسیده است ، لطفا ابتدا آنها را مرور کنید.");
const QString kBox1Full =
    QStringLiteral("ظرفیت خانه اول کامل می باشد ، لطفا به مرور کارت ها بپردازید!");
const QString kMakeFirst = QStringLiteral("ابتدا فیش تولید کنید!");
const QString kReleased = QStringLiteral("فیش های تولید شده در خانه یک آماده مرور کردن می باشند!");
const QString kNoCardsBox1 = QStringLiteral("هیچ فیشی جهت مرور وجود ندارد ، ابتدا فیش تولید کنید!");
const QString kReleaseFirst = QStringLiteral("ابتدا پایان تولید فیش را بزنید!");
const QString kBox2Full = QStringLiteral("با توجه به پر بودن خانه 2 ، امکان مرور خانه اول وجود "
                                         "ندارد ، لطفا خانه 2 را مرور کنید!");
const QString kAllReviewed = QStringLiteral("تمامی فیش های موجود در این خانه مرور شدند!");
const QString kNoCardsBox = QStringLiteral("در این خانه هیچ فیشی جهت مرور وجود ندارد ، از خانه "
                                           "های قبل مرور کنید یا فیش جدید بسازید!");
const QString kNextFull = QStringLiteral("با توجه به پر بودن خانه بعدی ، امکان مرور فیش های این "
                                         "خانه وجود ندارد ، از خانه بعد مرور کنید");
const QString kRight = QStringLiteral("پاسخ وارد شده صحیح می باشد.");
const QString kWrong = QStringLiteral("پاسخ وارد شده غلط می باشد.");
const QString kNoQuestion = QStringLiteral("سئوالی طرح نشده است!");
const QString kNoAnswer = QStringLiteral("جواب وارد نشده است!");
const QString kNothingTyped = QStringLiteral("پاسخی وارد نشده است!");
const QString kGoOn = QStringLiteral("شما پاسخی به این سئوال نداده اید ، آیا ادامه می دهید؟");

TBarGauge *Gauge(int i) {
    return FLeitner_Main->Find<TBarGauge>(QStringLiteral("Box%1").arg(i));
}
QString CountLabel(int i) {
    return FLeitner_Main->Find<QLabel>(QStringLiteral("C%1").arg(i))->text();
}
TClickArea *Area(int i) {
    return FLeitner_Main->Find<TClickArea>(QStringLiteral("Box_%1").arg(i));
}

void Type(QLineEdit *edit, const QString &text) {
    edit->clear();
    edit->setFocus();
    TypeText(edit, text);
}

// Fills and saves the entry form on screen.
void SaveCard(const QString &ques, const QString &answer) {
    Type(FLeitner_AddEditFish->DBEdit1, ques);
    Type(FLeitner_AddEditFish->DBEdit2, answer);
    QTest::mouseClick(FLeitner_AddEditFish->BitBtn1, Qt::LeftButton);
}

// Answers the card on screen by typing and Enter.
void Answer(const QString &typed) {
    Type(FAsk->EditAnswer, typed);
    QTest::keyClick(FAsk->EditAnswer, Qt::Key_Return);
}

void Next() {
    QTest::mouseClick(FAsk->BitBtn2, Qt::LeftButton);
}

int CountSum() {
    int sum = 0;
    for (int i = 1; i <= 5; ++i)
        sum += CountLabel(i).toInt();
    return sum;
}

} // namespace

class TestLeitner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void window_data();
    void window();
    void faces();
    void hoverFaces();
    void creationChain();
    void entryChecks_data();
    void entryChecks();
    void closeBoxDiscardsTheNewCard();
    void releaseWhenBox1IsFull_data();
    void releaseWhenBox1IsFull();
    void releaseWithoutNewCards();
    void refusedReviews_data();
    void refusedReviews();
    void wrongAnswerBlocksCreation();
    void passes_data();
    void passes();
    void judging_data();
    void judging();
    void emptyAnswer();
    void nextWithoutAnswer();
    void notSavedIsTold();

private:
    QTemporaryDir dir;
};

void TestLeitner::initTestCase() {
    InitTestEnvironment();
    InitAppPath(MakeDataFolder(dir));
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
    FLeitner_AddEditFish = new TFLeitner_AddEditFish();
    FLeitner_Main = new TFLeitner_Main();
    FAsk = new TFAsk();
}

void TestLeitner::init() {
    ClearCards();
    FLeitner_Main->Show();
}

void TestLeitner::window_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("label");
    QTest::newRow("box 1") << 1 << 331 << 25 << 100 << QStringLiteral("خانه اول");
    QTest::newRow("box 2") << 2 << 251 << 50 << 200 << QStringLiteral("خانه دوم");
    QTest::newRow("box 3") << 3 << 171 << 125 << 500 << QStringLiteral("خانه سوم");
    QTest::newRow("box 4") << 4 << 91 << 200 << 800 << QStringLiteral("خانه چهارم");
    QTest::newRow("box 5") << 5 << 11 << 350 << 1400 << QStringLiteral("خانه پنجم");
}

void TestLeitner::window() {
    QFETCH(int, box);
    QCOMPARE(FLeitner_Main->windowTitle(), QStringLiteral("جعبه یادگیری هوشمند (لایتنر)"));
    QCOMPARE(FLeitner_Main->size(), QSize(426, 492));
    QCOMPARE(FLeitner_Main->Label6->text(), QStringLiteral("جعبه یادگیری هوشمند لایتنر"));
    QCOMPARE(FLeitner_Main->BtnStartCreate->text(), QStringLiteral("آغاز تولید فیش"));
    QCOMPARE(FLeitner_Main->BtnFinishCreate->text(), QStringLiteral("پایان تولید فیش"));
    TBarGauge *g = Gauge(box);
    QTEST(g->x(), "left");
    QTEST(g->height(), "height");
    QCOMPARE(g->width(), 75);
    QCOMPARE(g->geometry().bottom() + 1, 385);
    QTEST(g->MaxValue(), "maximum");
    QCOMPARE(g->BackColor, QColor(0x00, 0xFF, 0xFF));
    QCOMPARE(g->ForeColor, QColor(0x00, 0x00, 0xFF));
    QCOMPARE(Area(box)->geometry(), g->geometry());
    QCOMPARE(Area(box)->Tag, box);
    QTEST(FLeitner_Main->Find<QLabel>(QStringLiteral("Label%1").arg(box))->text(), "label");
    QCOMPARE(FLeitner_Main->Find<QLabel>(QStringLiteral("C%1").arg(box))->width(), 75);
}

void TestLeitner::faces() {
    AddCards(1, false, 2);
    AddCards(1, true, 1);
    AddCards(2, false, 250); // more than the gauge shows
    AddCards(4, true, 7);
    AddCards(6, false, 9); // learned: counted nowhere
    FLeitner_Main->Close();
    FLeitner_Main->Show(); // every showing counts afresh
    const QStringList counts{CountLabel(1), CountLabel(2), CountLabel(3), CountLabel(4),
                             CountLabel(5)};
    QCOMPARE(counts, (QStringList{"3", "250", "0", "7", "0"}));
    QCOMPARE(Gauge(1)->Progress(), 3);
    QCOMPARE(Gauge(2)->Progress(), 200);
    QCOMPARE(Gauge(4)->Progress(), 7);
    QCOMPARE(BoxCardCount[2], 250);
}

void TestLeitner::hoverFaces() {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Area(3), &enter);
    QCOMPARE(Gauge(3)->BackColor, QColor(0x00, 0xFF, 0x00));
    QCOMPARE(Gauge(3)->ForeColor, QColor(0x00, 0x00, 0x80));
    QCOMPARE(Gauge(2)->BackColor, QColor(0x00, 0xFF, 0xFF));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Area(3), &leave);
    QCOMPARE(Gauge(3)->BackColor, QColor(0x00, 0xFF, 0xFF));
    QCOMPARE(Gauge(3)->ForeColor, QColor(0x00, 0x00, 0xFF));
}

void TestLeitner::creationChain() {
    TMessageLog log;
    QString countWhenFourth;
    bool focusOnQuestion = true;
    TShowWatcher entry(FLeitner_AddEditFish, [&](int n) {
        focusOnQuestion &= FLeitner_AddEditFish->focusWidget() == FLeitner_AddEditFish->DBEdit1;
        if (n <= 3) {
            QVERIFY(FLeitner_AddEditFish->DBEdit1->text().isEmpty());
            SaveCard(QStringLiteral("سئوال %1").arg(n), QStringLiteral("جواب %1").arg(n));
        } else {
            countWhenFourth = CountLabel(1);
            QTest::keyClick(FLeitner_AddEditFish->DBEdit1, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(FLeitner_Main->BtnStartCreate, Qt::LeftButton);
    QCOMPARE(entry.Showings, 4);
    QVERIFY(focusOnQuestion);
    QCOMPARE(countWhenFourth, QStringLiteral("3"));
    QCOMPARE(CountLabel(1), QStringLiteral("3"));
    QVERIFY(log.Messages.isEmpty());
    const QVector<TCard> cards = Cards();
    QCOMPARE(cards.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(cards[i].Ques, QStringLiteral("سئوال %1").arg(i + 1));
        QCOMPARE(cards[i].Answer, QStringLiteral("جواب %1").arg(i + 1));
        QCOMPARE(cards[i].Level, 1);
        QVERIFY(!cards[i].RevNed); // new: not released yet
    }
    QCOMPARE(DataModule1->ADOTableLeitner->State(), TDataSetState::Browse);
}

void TestLeitner::entryChecks_data() {
    QTest::addColumn<QString>("ques");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no question") << ""
                                 << "a" << kNoQuestion << "DBEdit1";
    QTest::newRow("blank question") << "   "
                                    << "a" << kNoQuestion << "DBEdit1";
    QTest::newRow("both empty: the question first") << ""
                                                    << "" << kNoQuestion << "DBEdit1";
    QTest::newRow("no answer") << "q"
                               << "" << kNoAnswer << "DBEdit2";
    QTest::newRow("blank answer") << "q"
                                  << " " << kNoAnswer << "DBEdit2";
    QTest::newRow("saved as typed") << " q "
                                    << "a  "
                                    << ""
                                    << "";
}

void TestLeitner::entryChecks() {
    QFETCH(QString, ques);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TMessageLog log;
    bool stayed = false;
    QString focused;
    TShowWatcher entry(FLeitner_AddEditFish, [&](int n) {
        if (n == 1) {
            SaveCard(ques, answer);
            QCoreApplication::processEvents();
            stayed = FLeitner_AddEditFish->isVisible();
            focused = FLeitner_AddEditFish->focusWidget()
                          ? FLeitner_AddEditFish->focusWidget()->objectName()
                          : QString();
        }
        if (FLeitner_AddEditFish->isVisible())
            QTest::mouseClick(FLeitner_AddEditFish->BitBtn2, Qt::LeftButton);
    });
    FLeitner_Main->BtnStartCreateClick();
    if (message.isEmpty()) {
        QVERIFY(log.Messages.isEmpty());
        QCOMPARE(entry.Showings, 2);
        QCOMPARE(Cards().size(), 1);
        QCOMPARE(Cards()[0].Ques, ques);
        QCOMPARE(Cards()[0].Answer, answer);
        return;
    }
    QCOMPARE(log.Messages, QStringList{message});
    QCOMPARE(log.Titles, QStringList{QStringLiteral("   خطا")});
    QVERIFY(stayed);
    QCOMPARE(focused, focus);
    QCOMPARE(entry.Showings, 1);
    QVERIFY(Cards().isEmpty());
}

void TestLeitner::closeBoxDiscardsTheNewCard() {
    TShowWatcher entry(FLeitner_AddEditFish, [&](int n) {
        if (n == 1) {
            Type(FLeitner_AddEditFish->DBEdit1, QStringLiteral("کنار گذاشته"));
            Type(FLeitner_AddEditFish->DBEdit2, QStringLiteral("x"));
            FLeitner_AddEditFish->close();
        } else if (n == 2) {
            SaveCard(QStringLiteral("نو"), QStringLiteral("y"));
        } else {
            FLeitner_AddEditFish->close();
        }
    });
    FLeitner_Main->BtnStartCreateClick();
    QCOMPARE(entry.Showings, 1);
    QVERIFY(Cards().isEmpty());
    // The next append must not store the card that was closed away.
    FLeitner_Main->BtnStartCreateClick();
    QCOMPARE(entry.Showings, 3);
    const QVector<TCard> cards = Cards();
    QCOMPARE(cards.size(), 1);
    QCOMPARE(cards[0].Ques, QStringLiteral("نو"));
}

void TestLeitner::releaseWhenBox1IsFull_data() {
    QTest::addColumn<int>("released");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("100 new cards") << 0 << QStringList{kBox1Full, kReleased};
    QTest::newRow("100 cards, one released: review them first") << 1 << QStringList{kReviewFirst};
}

void TestLeitner::releaseWhenBox1IsFull() {
    QFETCH(int, released);
    AddCards(1, false, 100 - released);
    AddCards(1, true, released, 500);
    TMessageLog log;
    TShowWatcher entry(FLeitner_AddEditFish, [](int) { FLeitner_AddEditFish->close(); });
    QTest::mouseClick(FLeitner_Main->BtnStartCreate, Qt::LeftButton);
    QTEST(log.Messages, "messages");
    QCOMPARE(entry.Showings, 0);
    int releasedAfter = 0;
    for (const TCard &c : Cards())
        releasedAfter += c.RevNed;
    QCOMPARE(releasedAfter, released ? 1 : 100);
    QCOMPARE(Cards().size(), 100);
}

void TestLeitner::releaseWithoutNewCards() {
    AddCards(1, true, 2);
    TMessageLog log;
    QTest::mouseClick(FLeitner_Main->BtnFinishCreate, Qt::LeftButton);
    QCOMPARE(log.Messages, QStringList{kMakeFirst});
    QCOMPARE(log.Titles, QStringList{QStringLiteral("   اطلاع")});
    ClearCards();
    AddCards(1, false, 2);
    QTest::mouseClick(FLeitner_Main->BtnFinishCreate, Qt::LeftButton);
    QCOMPARE(log.Messages.last(), kReleased);
    for (const TCard &c : Cards())
        QVERIFY(c.RevNed);
}

void TestLeitner::refusedReviews_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("newCards");
    QTest::addColumn<QString>("message");
    QTest::newRow("box 1 empty") << 1 << 0 << kNoCardsBox1;
    QTest::newRow("box 1 with new cards only") << 1 << 2 << kReleaseFirst;
    QTest::newRow("box 3 empty") << 3 << 2 << kNoCardsBox;
}

void TestLeitner::refusedReviews() {
    QFETCH(int, box);
    QFETCH(int, newCards);
    AddCards(1, false, newCards);
    FLeitner_Main->UpDateBoxFaces();
    QCOMPARE(CountLabel(1), QString::number(newCards)); // counted, though not due
    TMessageLog log;
    TShowWatcher ask(FAsk, [](int) { FAsk->close(); });
    QTest::mouseClick(Area(box), Qt::LeftButton);
    QFETCH(QString, message);
    QCOMPARE(log.Messages, QStringList{message});
}

void TestLeitner::wrongAnswerBlocksCreation() {
    const qint64 id = AddCard(QStringLiteral("پایتخت ایران"), QStringLiteral("تهران"), 1, true);
    TMessageLog log;
    QString answer = QStringLiteral("شیراز");
    TShowWatcher ask(FAsk, [&](int) {
        Answer(answer);
        Next();
    });
    QTest::mouseClick(Area(1), Qt::LeftButton);
    QCOMPARE(Card(id).Level, 1);
    QVERIFY(Card(id).RevNed); // due again at once
    TShowWatcher entry(FLeitner_AddEditFish, [](int) { FLeitner_AddEditFish->close(); });
    QTest::mouseClick(FLeitner_Main->BtnStartCreate, Qt::LeftButton);
    QCOMPARE(entry.Showings, 0);
    QCOMPARE(log.Messages, (QStringList{kWrong, kAllReviewed, kReviewFirst}));
    // Answered right in the next pass, it leaves box 1 and cards can be made.
    answer = QStringLiteral("تهران");
    QTest::mouseClick(Area(1), Qt::LeftButton);
    QCOMPARE(Card(id).Level, 2);
    QTest::mouseClick(FLeitner_Main->BtnStartCreate, Qt::LeftButton);
    QCOMPARE(entry.Showings, 1);
}

void TestLeitner::passes_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("nextBoxCards");  // already in the next box
    QTest::addColumn<QStringList>("typed"); // one per card of the box, in ID order
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("levels"); // of the box's cards afterwards
    QTest::newRow("box 1 in ID order; a wrong card is not asked again")
        << 1 << 0 << QStringList{"x", "a2", "x"} << QStringList{"q1", "q2", "q3"}
        << QStringList{kWrong, kRight, kWrong, kAllReviewed} << QList<int>{1, 2, 1};
    QTest::newRow("box 1 stops when box 2 holds 200")
        << 1 << 199 << QStringList{"a1", "a2", "a3"} << QStringList{"q1"}
        << QStringList{kRight, kBox2Full} << QList<int>{2, 1, 1};
    QTest::newRow("box 3 stops when box 4 holds 800")
        << 3 << 799 << QStringList{"a1", "a2"} << QStringList{"q1"}
        << QStringList{kRight, kNextFull} << QList<int>{4, 3};
    QTest::newRow("box 3 with room goes on")
        << 3 << 798 << QStringList{"a1", "a2"} << QStringList{"q1", "q2"}
        << QStringList{kRight, kRight, kAllReviewed} << QList<int>{4, 4};
    QTest::newRow("box 5 never stops; right answers are learned")
        << 5 << 0 << QStringList{"a1", "x"} << QStringList{"q1", "q2"}
        << QStringList{kRight, kWrong, kAllReviewed} << QList<int>{6, 1};
}

void TestLeitner::passes() {
    QFETCH(int, box);
    QFETCH(int, nextBoxCards);
    QFETCH(QStringList, typed);
    AddCards(box, true, int(typed.size()));
    if (nextBoxCards > 0)
        AddCards(box + 1, false, nextBoxCards, 1000);
    const QVector<TCard> before = Cards();
    TMessageLog log;
    QStringList asked;
    TShowWatcher ask(FAsk, [&](int n) {
        asked << FAsk->DBTextQues->text();
        Answer(typed.value(n - 1));
        Next();
    });
    QTest::mouseClick(Area(box), Qt::LeftButton);
    QTEST(asked, "asked");
    QTEST(log.Messages, "messages");
    QList<int> levels;
    for (int i = 0; i < typed.size(); ++i)
        levels << Card(before[i].Id).Level;
    QTEST(levels, "levels");
    // Learned cards are in no box: the counts leave them out.
    int learned = 0;
    for (const TCard &c : Cards())
        learned += c.Level == 6;
    QCOMPARE(CountSum() + learned, Cards().size());
    if (box == 5)
        QCOMPARE(CountLabel(5), QStringLiteral("0"));
}

void TestLeitner::judging_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("same") << "dog"
                          << "dog" << true;
    QTest::newRow("typed with blanks around") << "dog"
                                              << "  dog " << true;
    QTest::newRow("stored with a blank at its end") << "dog "
                                                    << "dog" << true;
    QTest::newRow("letter case differs") << "Dog"
                                         << "dog" << false;
    QTest::newRow("Persian, with a non-joiner")
        << QStringLiteral("کتاب‌ها") << QStringLiteral("کتاب‌ها") << true;
    QTest::newRow("Persian without the non-joiner")
        << QStringLiteral("کتاب‌ها") << QStringLiteral("کتابها") << false;
    QTest::newRow("markup shown as typed") << "<b>x</b>"
                                           << "<b>x</b>" << true;
}

void TestLeitner::judging() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    const qint64 id = AddCard(QStringLiteral("q"), stored, 4, false);
    TMessageLog log;
    bool hiddenBefore = false, shownAfter = false, disabledAfter = false;
    QString shownAnswer;
    TShowWatcher ask(FAsk, [&](int) {
        hiddenBefore = FAsk->DBTexAnswer->isHidden() && FAsk->BitBtn1->isEnabled();
        Answer(typed);
        shownAfter = !FAsk->DBTexAnswer->isHidden();
        shownAnswer = FAsk->DBTexAnswer->text();
        disabledAfter = !FAsk->BitBtn1->isEnabled();
        QTest::keyClick(FAsk->EditAnswer, Qt::Key_Return); // judged once only
        Next();
    });
    QTest::mouseClick(Area(4), Qt::LeftButton);
    QVERIFY(hiddenBefore);
    QVERIFY(shownAfter);
    QVERIFY(disabledAfter);
    QCOMPARE(shownAnswer, stored);
    QCOMPARE(log.Messages, (QStringList{right ? kRight : kWrong, kAllReviewed}));
    QCOMPARE(Card(id).Level, right ? 5 : 1);
    QCOMPARE(Card(id).RevNed, !right);
}

void TestLeitner::emptyAnswer() {
    const qint64 id = AddCard(QStringLiteral("q"), QStringLiteral("a"), 2, false);
    TMessageLog log;
    bool stillOpen = false;
    TShowWatcher ask(FAsk, [&](int) {
        Answer(QStringLiteral("   "));
        stillOpen = FAsk->isVisible() && FAsk->BitBtn1->isEnabled() && !Answered &&
                    FAsk->DBTexAnswer->isHidden();
        QTest::keyClick(FAsk->EditAnswer, Qt::Key_Escape); // ends the pass
    });
    QTest::mouseClick(Area(2), Qt::LeftButton);
    QVERIFY(stillOpen);
    QCOMPARE(log.Messages, QStringList{kNothingTyped}); // a pass ended by the user says nothing
    QCOMPARE(Card(id).Level, 2);
}

void TestLeitner::nextWithoutAnswer() {
    const qint64 first = AddCard(QStringLiteral("q1"), QStringLiteral("a"), 3, false);
    AddCard(QStringLiteral("q2"), QStringLiteral("a"), 3, false);
    TMessageLog log;
    log.Answers = QStringList{QStringLiteral("No"), QStringLiteral("Yes")};
    QStringList shown;
    TShowWatcher ask(FAsk, [&](int n) {
        if (n == 1) {
            Next(); // No: the same card stays
            QCoreApplication::processEvents();
            shown << FAsk->DBTextQues->text() + (FAsk->isVisible() ? "" : " closed");
            Next(); // Yes: on to the next card
        } else {
            shown << FAsk->DBTextQues->text();
            QTest::mouseClick(FAsk->BitBtn3, Qt::LeftButton);
        }
    });
    QTest::mouseClick(Area(3), Qt::LeftButton);
    QCOMPARE(shown, (QStringList{"q1", "q2"}));
    QCOMPARE(log.Messages, (QStringList{kGoOn, kGoOn}));
    QCOMPARE(log.Titles.value(0), QStringLiteral("   تایید"));
    QCOMPARE(Card(first).Level, 3); // skipped: unchanged
    QVERIFY(!Card(first).RevNed);
}

void TestLeitner::notSavedIsTold() {
    TDbConnection &db = DataModule1->ADOConnection1;
    db.Exec(QStringLiteral("CREATE TRIGGER refuse_new BEFORE INSERT ON Leitner BEGIN "
                           "SELECT RAISE(ABORT, 'disk full'); END"));
    TMessageLog log;
    bool stayed = false;
    TShowWatcher entry(FLeitner_AddEditFish, [&](int) {
        SaveCard(QStringLiteral("q"), QStringLiteral("a"));
        QCoreApplication::processEvents();
        stayed = FLeitner_AddEditFish->isVisible();
        QTest::mouseClick(FLeitner_AddEditFish->BitBtn2, Qt::LeftButton);
    });
    FLeitner_Main->BtnStartCreateClick();
    db.Exec(QStringLiteral("DROP TRIGGER refuse_new"));
    QVERIFY(stayed);
    QCOMPARE(log.Messages.size(), 1);
    QVERIFY(log.Messages[0].startsWith(QStringLiteral("فیش جدید ذخیره نشد.")));
    // The reason in Persian; the engine's own words only in the log.
    QVERIFY2(log.Messages[0].contains(QStringLiteral("(مقدار با قاعده‌های جدول نمی‌خواند)")),
             qPrintable(log.Messages[0]));
    QVERIFY(!log.Messages[0].contains(QStringLiteral("disk full")));
    QFile logFile(ErrorLogPath());
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    QVERIFY(logFile.readAll().contains("disk full"));
    QVERIFY(Cards().isEmpty());

    const qint64 id = AddCard(QStringLiteral("q"), QStringLiteral("a"), 2, false);
    db.Exec(QStringLiteral("CREATE TRIGGER refuse_change BEFORE UPDATE ON Leitner BEGIN "
                           "SELECT RAISE(ABORT, 'read only'); END"));
    log.Messages.clear();
    TShowWatcher ask(FAsk, [&](int) {
        Answer(QStringLiteral("a"));
        Next();
    });
    QTest::mouseClick(Area(2), Qt::LeftButton);
    db.Exec(QStringLiteral("DROP TRIGGER refuse_change"));
    QCOMPARE(log.Messages.size(), 3);
    QCOMPARE(log.Messages[0], kRight);
    QVERIFY(log.Messages[1].startsWith(QStringLiteral("نتیجهٔ پاسخ این فیش ذخیره نشد.")));
    QCOMPARE(Card(id).Level, 2);
}

QTEST_MAIN(TestLeitner)
#include "tst_leitner.moc"
