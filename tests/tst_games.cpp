// SPDX-License-Identifier: GPL-3.0-or-later
// The five game windows, driven as a user drives them, against a real
// database; their timers are driven by calling the handlers.

#include "TestSupport.h"
#include "app/Application.h"
#include "app/FMain_.h"
#include "app/Forms.h"
#include "common/Paths.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "course/FTaghviatDidMain_.h"
#include "data/Connection.h"
#include "data/Content.h"
#include "data/DataModule1_.h"
#include "games/FBaziSoratCheshm_.h"
#include "games/FDiffTimes_.h"
#include "games/FJadvalMphasebatAdad_.h"
#include "games/FSodokoMain_.h"
#include "games/FTestQalat_.h"
#include "games/GameRules.h"
#include "games/GameWidgets.h"
#include "games/Sudoku.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// Runs action, pressing OK on a message box should one open; tells what it
// showed (Opened stays false when none did).
template <class F> ModalSeen WithMessage(F action) {
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    action();
    CancelModalWatchers();
    return seen;
}

// Runs SQL on the test's database and lets the tables read it again.
void ChangeContent(const QString &sql, const QVariantList &values = {}) {
    TDbStatement st(DataModule1->ADOConnection1, sql);
    st.BindAll(values);
    st.Step();
    DataModule1->ADOTableSodoko->Requery();
    DataModule1->ADOTableEmla->Requery();
}

void RestoreContent() {
    RefreshContent(DataModule1->ADOConnection1, QStringLiteral(TIZBIN_CONTENT_DIR));
    DataModule1->ADOTableSodoko->Requery();
    DataModule1->ADOTableEmla->Requery();
}

// Every column of a table as a set.
QSet<QString> Column(TDbTable *t, const QString &field) {
    QSet<QString> out;
    for (t->First(); !t->Eof(); t->Next())
        out << t->FieldByName(field).AsString();
    return out;
}

} // namespace

class TestGames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openedFromTheMenus_data();
    void openedFromTheMenus();

    void eyeSpeedShow();
    void eyeSpeedTenLevels();
    void eyeSpeedClicks_data();
    void eyeSpeedClicks();
    void eyeSpeedNumbersShownForOneSecond();

    void clocksWindow();
    void clocksDrawnTimes();
    void clocksJudging_data();
    void clocksJudging();
    void clocksRedrawOnActivation();
    void clocksResults();

    void calcWindow();
    void calcOperands();
    void calcTimeOut();
    void calcFinishEarly();
    void calcRestartWhileRunning();
    void calcBlankAndHundred_data();
    void calcBlankAndHundred();
    void answerBoxDigits_data();
    void answerBoxDigits();

    void sudokuBoard();
    void sudokuWin();
    void sudokuShowSolution();
    void sudokuBadStoredPuzzle_data();
    void sudokuBadStoredPuzzle();

    void qalatShow();
    void qalatNoClicks();
    void qalatJudging();
    void qalatHighest();
    void qalatRestart();
    void qalatEmptyTable();

private:
    QTemporaryDir dir;
};

void TestGames::initTestCase() {
    InitTestEnvironment();
    TTimer::ManualTicks = true;
    InitAppPath(MakeDataFolder(dir, true));
    ApplyTheme(*qApp);
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
    CreateForms();
}

void TestGames::init() {
    CancelModalWatchers();
}

void TestGames::cleanup() {
    CancelModalWatchers();
    for (TForm *f :
         std::initializer_list<TForm *>{FBaziSoratCheshm, FDiffTimes, FJadvalMphasebatAdad,
                                        FSodokoMain, FTestQalat, FTaghviatDidMain})
        if (f->isVisible())
            f->Close();
}

// ---- Opening and closing ---------------------------------------------------

void TestGames::openedFromTheMenus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::newRow("eye speed") << "FTaghviatDidMain"
                               << "sBitBtn1"
                               << "FBaziSoratCheshm" << QStringLiteral("بازی سرعت چشم")
                               << QSize(994, 600);
    QTest::newRow("clocks") << "FMain"
                            << "sBitBtn12"
                            << "FDiffTimes" << QStringLiteral("تفاوت زمانی ساعت ها")
                            << QSize(559, 487);
    QTest::newRow("calculation table")
        << "FMain"
        << "sBitBtn10"
        << "FJadvalMphasebatAdad" << QStringLiteral("جدول محاسبات اعداد") << QSize(964, 622);
    QTest::newRow("sudoku") << "FMain"
                            << "sBitBtn9"
                            << "FSodokoMain" << QStringLiteral("سودوکو") << QSize(506, 424);
    QTest::newRow("misspelled words")
        << "FMain"
        << "sBitBtn8"
        << "FTestQalat" << QStringLiteral("تست غلط یابی") << QSize(592, 363);
}

void TestGames::openedFromTheMenus() {
    QFETCH(QString, menu);
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    TForm *from = menu == "FMain" ? static_cast<TForm *>(FMain) : FTaghviatDidMain;
    from->Show();
    QTest::mouseClick(from->Find<QPushButton>(button), Qt::LeftButton);
    TForm *form = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == window)
            form = qobject_cast<TForm *>(w);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QVERIFY(!form->IsModalShowing());
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->size(), size);
    QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Esc closes the window only; the menu stays.
    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QVERIFY(from->isVisible());
    from->Close();
}

// ---- Eye-speed game --------------------------------------------------------

namespace {

// The number buttons on show, in the order of their numbers.
QList<QPushButton *> ShownButtons() {
    QList<QPushButton *> out;
    for (int n = 1; n <= 12; ++n)
        if (FBaziSoratCheshm->NumberButton(n)->isVisible())
            out << FBaziSoratCheshm->NumberButton(n);
    return out;
}

void Click(int n) {
    QTest::mouseClick(FBaziSoratCheshm->NumberButton(n), Qt::LeftButton);
}

} // namespace

void TestGames::eyeSpeedShow() {
    TFBaziSoratCheshm *f = FBaziSoratCheshm;
    f->Show();
    f->BtnNewClick();
    f->Close();
    f->Show();
    // A new showing lays nothing out until "جدید".
    QCOMPARE(BaziSoratCheshmState.GameLevel, 0);
    QCOMPARE(f->PanelStep->text(), QString());
    QVERIFY(ShownButtons().isEmpty());
    QVERIFY(!f->Timer1->Enabled());
    QCOMPARE(f->PanelStep->height(), 66);
    QCOMPARE(f->sPanelArea->geometry(), QRect(0, 66, 994, 463));
    QCOMPARE(f->sLabelFX9->geometry(), QRect(56, 544, 584, 45));
    QCOMPARE(
        f->sLabelFX9->text(),
        QStringLiteral(
            "یک ثانیه فرصت دارید تا ترتیب اعداد را حفظ کنید. سپس آنها را به ترتیب کلیک کنید."));
    QCOMPARE(f->BtnNew->text(), QStringLiteral("جدید"));
    QCOMPARE(f->sBitBtn6->text(), QStringLiteral("خروج"));
    for (int n = 1; n <= 12; ++n) {
        QCOMPARE(f->NumberButton(n)->size(), QSize(81, 72));
        QCOMPARE(f->NumberButton(n)->parentWidget(), f->sPanelArea);
        QCOMPARE(f->NumberButton(n)->font().family(), QStringLiteral("B Titr"));
    }
    QTest::mouseClick(f->sBitBtn6, Qt::LeftButton);
    QVERIFY(!f->isVisible());
}

void TestGames::eyeSpeedTenLevels() {
    TFBaziSoratCheshm *f = FBaziSoratCheshm;
    f->Show();
    const QRect area(QPoint(0, 0), f->sPanelArea->size());
    // Five whole games: fifty layouts, each checked.
    for (int game = 0; game < 5; ++game) {
        QTest::mouseClick(f->BtnNew, Qt::LeftButton);
        for (int level = 1; level <= 10; ++level) {
            QCOMPARE(BaziSoratCheshmState.GameLevel, level);
            QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله %1/10").arg(level));
            const QList<QPushButton *> shown = ShownButtons();
            QCOMPARE(shown.size(), level + 2);
            for (int i = 0; i < shown.size(); ++i) {
                QCOMPARE(shown[i], f->NumberButton(i + 1)); // buttons 1 .. L + 2
                QCOMPARE(shown[i]->text(), QString::number(i + 1));
                QVERIFY(area.contains(shown[i]->geometry()));
                // Neither overlapping nor touching: a pixel's gap at least.
                for (int j = 0; j < i; ++j)
                    QVERIFY(!shown[i]
                                 ->geometry()
                                 .adjusted(-1, -1, 1, 1)
                                 .intersects(shown[j]->geometry()));
            }
            QVERIFY(f->Timer1->Enabled());
            f->Timer1Timer();
            QVERIFY(!f->Timer1->Enabled());
            for (QPushButton *b : shown)
                QCOMPARE(b->text(), QString());
            ModalSeen seen = WithMessage([&] {
                for (int n = 1; n <= level + 2; ++n)
                    Click(n);
            });
            QCOMPARE(seen.Opened, level == 10);
            if (level == 10) {
                QCOMPARE(seen.Message, QStringLiteral("شما برنده بازی شدید!"));
                QCOMPARE(seen.Title, QStringLiteral("   اطلاع"));
            }
        }
        // After the win the game starts again at level 1 with three buttons.
        QCOMPARE(BaziSoratCheshmState.GameLevel, 1);
        QCOMPARE(ShownButtons().size(), 3);
        QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله 1/10"));
    }
}

void TestGames::eyeSpeedClicks_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("wrong");
    QTest::addColumn<int>("levelAfter");
    QTest::newRow("1 twice") << 1 << QList<int>{1, 1} << false << 1;
    QTest::newRow("1 twice, then the rest") << 1 << QList<int>{1, 1, 2, 3} << false << 2;
    QTest::newRow("1, 2, then 1 again") << 3 << QList<int>{1, 2, 1} << true << 1;
    QTest::newRow("2 first") << 2 << QList<int>{2} << true << 1;
    QTest::newRow("the last first at level 4") << 4 << QList<int>{6} << true << 1;
}

void TestGames::eyeSpeedClicks() {
    QFETCH(int, level);
    QFETCH(QList<int>, clicks);
    QFETCH(bool, wrong);
    QFETCH(int, levelAfter);
    TFBaziSoratCheshm *f = FBaziSoratCheshm;
    f->Show();
    f->BtnNewClick();
    for (int l = 1; l < level; ++l)
        for (int n = 1; n <= l + 2; ++n)
            Click(n);
    QCOMPARE(BaziSoratCheshmState.GameLevel, level);
    f->Timer1Timer();
    const ModalSeen seen = WithMessage([&] {
        for (int n : clicks)
            Click(n);
    });
    QCOMPARE(seen.Opened, wrong);
    if (wrong) {
        QCOMPARE(seen.Message, QStringLiteral("انتخاب غلط!"));
        QCOMPARE(seen.Title, QStringLiteral("   اطلاع"));
    }
    QCOMPARE(BaziSoratCheshmState.GameLevel, levelAfter);
    QCOMPARE(ShownButtons().size(), levelAfter + 2);
    QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله %1/10").arg(levelAfter));
}

void TestGames::eyeSpeedNumbersShownForOneSecond() {
    TFBaziSoratCheshm *f = FBaziSoratCheshm;
    f->Show();
    f->BtnNewClick();
    // A click in the first second counts; its number goes with the others.
    Click(1);
    QCOMPARE(f->NumberButton(1)->text(), QStringLiteral("1"));
    QCOMPARE(f->NumberButton(2)->text(), QStringLiteral("2"));
    f->Timer1Timer();
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(f->NumberButton(n)->text(), QString());
    Click(2);
    QCOMPARE(f->NumberButton(2)->text(), QStringLiteral("2"));
    Click(3);
    QCOMPARE(BaziSoratCheshmState.GameLevel, 2);
    // The next level has its own full second.
    QVERIFY(f->Timer1->Enabled());
    QCOMPARE(f->NumberButton(4)->text(), QStringLiteral("4"));
}

// ---- Clock game --------------------------------------------------------------

namespace {

void ShowClocks() {
    FDiffTimes->Show();
    // The window's first activation draws the step once more; let it.
    QCoreApplication::processEvents();
}

void Answer(const QString &hours, const QString &mins) {
    FDiffTimes->EditHour->clear();
    FDiffTimes->EditMin->clear();
    TypeText(FDiffTimes->EditHour, hours);
    TypeText(FDiffTimes->EditMin, mins);
    QTest::mouseClick(FDiffTimes->BtnNext, Qt::LeftButton);
}

// The darkest pixel of the hand picture near the point at distance along a
// hand of the given angle.
int Along(THandImage *img, float angle, int distance) {
    const QPoint p = HandTip(QPoint(90, 90), angle, distance);
    int darkest = 255;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            darkest = qMin(darkest, QColor(img->Bitmap.pixel(p + QPoint(dx, dy))).lightness());
    return darkest;
}

} // namespace

void TestGames::clocksWindow() {
    ShowClocks();
    TFDiffTimes *f = FDiffTimes;
    QCOMPARE(f->sPageControl1->currentWidget(), f->sTabSheet1);
    QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله 1/15"));
    QCOMPARE(f->ClockFace1->geometry(), QRect(322, 72, 200, 200));
    QCOMPARE(f->ClockFace2->geometry(), QRect(26, 72, 200, 200));
    QCOMPARE(f->ClockFace1->pixmap().size(), QSize(200, 200));
    QCOMPARE(f->Hand1->geometry(), QRect(332, 81, 180, 180));
    QCOMPARE(f->Hand2->geometry(), QRect(36, 81, 180, 180));
    QCOMPARE(f->sLabelFX1->text(), QStringLiteral("ساعت اوّل"));
    QCOMPARE(f->sLabelFX2->text(), QStringLiteral("ساعت دوّم"));
    QCOMPARE(f->sLabelFX3->text(), QStringLiteral("تفاوت ساعت ها :"));
    QCOMPARE(f->sLabelFX4->text(), QStringLiteral("ساعت و "));
    QCOMPARE(f->sLabelFX5->text(), QStringLiteral("دقیقه"));
    QCOMPARE(f->BtnNext->text(), QStringLiteral("ادامه "));
    QCOMPARE(f->DefaultButton.data(), f->BtnNext);
    for (QLineEdit *e : {f->EditHour, f->EditMin}) {
        QCOMPARE(e->maxLength(), 2);
        QCOMPARE(e->text(), QString());
    }
    // The results grid, empty, with its header.
    const QStringList header{QStringLiteral("مرحله"), QStringLiteral("پاسخ شما"),
                             QStringLiteral("پاسخ"), QStringLiteral("نتیجه")};
    const int widths[] = {60, 100, 100, 80};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(f->Cells(c, 0), header[c]);
        QCOMPARE(f->StringGridResult->columnWidth(c), widths[c]);
    }
    QCOMPARE(f->StringGridResult->rowCount() + 1, 16);
    QCOMPARE(f->StringGridResult->rowHeight(3), 25);
    for (int r = 1; r <= 15; ++r) {
        QCOMPARE(f->Cells(0, r), QString::number(r));
        for (int c = 1; c < 4; ++c)
            QCOMPARE(f->Cells(c, r), QString());
    }
    // Digits typed on a Persian keyboard are digits; nothing else goes in.
    TypeText(f->EditHour, QStringLiteral("۱a۲۳"));
    QCOMPARE(f->EditHour->Digits(), QStringLiteral("12"));
}

void TestGames::clocksDrawnTimes() {
    ShowClocks();
    TFDiffTimes *f = FDiffTimes;
    for (int step = 1; step <= 6; ++step) {
        const TDiffTimesState &s = DiffTimesState;
        QCOMPARE(s.DiffStep, step);
        int h = -1, m = -1;
        TimeDifference(s.Hour1, s.Min1, s.Hour2, s.Min2, h, m);
        QCOMPARE(s.AnswerTimes[size_t(step)].Hour, QString::number(h));
        QCOMPARE(s.AnswerTimes[size_t(step)].Min, QString::number(m));
        QCOMPARE(s.Min1 % 5, 0);
        QCOMPARE(s.Min2 % 5, 0);
        // Each clock shows its own time: dark along its minute and hour
        // hands, white in the corners.
        const struct {
            THandImage *Img;
            int Hour, Min;
        } clocks[] = {{f->Hand1, s.Hour1, s.Min1}, {f->Hand2, s.Hour2, s.Min2}};
        for (const auto &c : clocks) {
            const THandAngles a = HandAngles(c.Hour, c.Min, 0);
            QVERIFY(Along(c.Img, a.Minute, 60) < 160);
            QVERIFY(Along(c.Img, a.Hour, 40) < 160);
            QCOMPARE(QColor(c.Img->Bitmap.pixel(2, 2)), QColor(Qt::white));
            QCOMPARE(QColor(c.Img->Bitmap.pixel(177, 177)), QColor(Qt::white));
        }
        Answer(QString(), QString());
    }
}

void TestGames::clocksJudging_data() {
    QTest::addColumn<QString>("answerHour");
    QTest::addColumn<QString>("answerMin");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("mins");
    QTest::addColumn<QString>("yours");
    QTest::addColumn<QString>("result");
    QTest::newRow("equal times, both boxes empty") << "0"
                                                   << "0"
                                                   << ""
                                                   << ""
                                                   << "0:0" << QStringLiteral("صحیح");
    QTest::newRow("00 is not 0") << "0"
                                 << "0"
                                 << "00"
                                 << "0"
                                 << "00:0" << QStringLiteral("غلط");
    QTest::newRow("05 is not 5") << "0"
                                 << "5"
                                 << "0"
                                 << "05"
                                 << "0:05" << QStringLiteral("غلط");
    QTest::newRow("empty hours are 0") << "0"
                                       << "5"
                                       << ""
                                       << "5"
                                       << "0:5" << QStringLiteral("صحیح");
    QTest::newRow("typed in Persian digits") << "11"
                                             << "40" << QStringLiteral("۱۱") << QStringLiteral("۴۰")
                                             << "11:40" << QStringLiteral("صحیح");
    QTest::newRow("five minutes off") << "1"
                                      << "55"
                                      << "1"
                                      << "50"
                                      << "1:50" << QStringLiteral("غلط");
}

void TestGames::clocksJudging() {
    QFETCH(QString, answerHour);
    QFETCH(QString, answerMin);
    QFETCH(QString, hours);
    QFETCH(QString, mins);
    QFETCH(QString, yours);
    QFETCH(QString, result);
    ShowClocks();
    TFDiffTimes *f = FDiffTimes;
    Answer(QStringLiteral("1"), QStringLiteral("0")); // step 1, whatever it was
    // Step 2 as if its clocks had been drawn for this answer.
    DiffTimesState.AnswerTimes[2] = {answerHour, answerMin};
    TypeText(f->EditHour, hours);
    TypeText(f->EditMin, mins);
    // Enter presses "ادامه ".
    QTest::keyClick(f->EditMin, Qt::Key_Return);
    QCOMPARE(f->Cells(1, 2), yours);
    QCOMPARE(f->Cells(2, 2), answerHour + u':' + answerMin);
    QCOMPARE(f->Cells(3, 2), result);
    QCOMPARE(DiffTimesState.UserTimes[2].Hour, yours.section(u':', 0, 0));
    QCOMPARE(DiffTimesState.UserTimes[2].Min, yours.section(u':', 1, 1));
    // On to step 3 with empty boxes and the cursor in the hours box.
    QCOMPARE(DiffTimesState.DiffStep, 3);
    QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله 3/15"));
    QCOMPARE(f->EditHour->text(), QString());
    QCOMPARE(f->EditMin->text(), QString());
    QCOMPARE(f->focusWidget(), f->EditHour);
}

void TestGames::clocksRedrawOnActivation() {
    ShowClocks();
    TFDiffTimes *f = FDiffTimes;
    Answer(QString(), QString());
    Answer(QString(), QString());
    DiffTimesState.AnswerTimes[3] = {QStringLiteral("x"), QStringLiteral("y")};
    f->Hand1->Bitmap.fill(Qt::black);
    f->Hand2->Bitmap.fill(Qt::black);
    // Back from another window: the step is drawn anew.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f, &activate);
    const TDiffTimesState &s = DiffTimesState;
    QCOMPARE(s.DiffStep, 3);
    QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله 3/15"));
    int h = -1, m = -1;
    TimeDifference(s.Hour1, s.Min1, s.Hour2, s.Min2, h, m);
    QCOMPARE(s.AnswerTimes[3].Hour, QString::number(h));
    QCOMPARE(s.AnswerTimes[3].Min, QString::number(m));
    QCOMPARE(QColor(f->Hand1->Bitmap.pixel(2, 2)), QColor(Qt::white));
    QCOMPARE(QColor(f->Hand2->Bitmap.pixel(2, 2)), QColor(Qt::white));
    // And the answer is judged against the new clocks.
    Answer(QString::number(h), QString::number(m));
    QCOMPARE(f->Cells(3, 3), QStringLiteral("صحیح"));
}

void TestGames::clocksResults() {
    ShowClocks();
    TFDiffTimes *f = FDiffTimes;
    for (int step = 1; step <= 15; ++step) {
        QCOMPARE(f->sPageControl1->currentWidget(), f->sTabSheet1);
        const typeTime answer = DiffTimesState.AnswerTimes[size_t(step)];
        if (step % 2)
            Answer(answer.Hour, answer.Min);
        else
            Answer(answer.Hour, QString::number((answer.Min.toInt() + 5) % 60));
    }
    // After the fifteenth step the results page stays.
    QCOMPARE(f->sPageControl1->currentWidget(), f->sTabSheet2);
    QCOMPARE(DiffTimesState.DiffStep, 15);
    for (int r = 1; r <= 15; ++r)
        QCOMPARE(f->Cells(3, r), r % 2 ? QStringLiteral("صحیح") : QStringLiteral("غلط"));
    QCOMPARE(f->sBitBtn1->text(), QStringLiteral("بازگشت "));
    QCOMPARE(f->DefaultButton.data(), f->sBitBtn1);
    // "بازگشت " starts a new game with an empty table.
    QTest::mouseClick(f->sBitBtn1, Qt::LeftButton);
    QCOMPARE(f->sPageControl1->currentWidget(), f->sTabSheet1);
    QCOMPARE(DiffTimesState.DiffStep, 1);
    QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله 1/15"));
    for (int r = 1; r <= 15; ++r) {
        QCOMPARE(f->Cells(0, r), QString::number(r));
        QCOMPARE(f->Cells(1, r), QString());
        QCOMPARE(f->Cells(3, r), QString());
    }
}

// ---- Calculation table ---------------------------------------------------------

namespace {

TFJadvalMphasebatAdad *Calc() {
    return FJadvalMphasebatAdad;
}

} // namespace

void TestGames::calcWindow() {
    TFJadvalMphasebatAdad *f = Calc();
    f->Show();
    QCOMPARE(f->LblTime->text(), QStringLiteral("00 : 00 : 00"));
    QCOMPARE(f->LblTime->layoutDirection(), Qt::LeftToRight);
    QVERIFY(!f->BtnFinish->isEnabled());
    QCOMPARE(f->BtnNew->geometry().size(), QSize(170, 64));
    // Columns from the left: rows 1-12, 13-24, ... 49-60.
    const char *const columns[] = {"Panel1", "sPanel5", "sPanel4", "sPanel3", "sPanel2"};
    int previousX = -1;
    for (int c = 0; c < 5; ++c) {
        auto *panel = f->Find<QFrame>(QString::fromLatin1(columns[c]));
        QVERIFY(panel);
        QCOMPARE(panel->size(), QSize(192, 551));
        QVERIFY(panel->x() > previousX);
        previousX = panel->x();
        for (int r = 1; r <= 12; ++r) {
            const int n = c * 12 + r;
            QCOMPARE(f->E(n)->parentWidget(), panel);
            QCOMPARE(f->E(n)->size(), QSize(55, 41));
            QCOMPARE(f->E(n)->x(), 133);
            QCOMPARE(f->F(n)->x(), 5);
            QCOMPARE(f->O(n)->x(), 43);
            QCOMPARE(f->S(n)->x(), 73);
            QCOMPARE(f->E(n)->y(), f->F(n)->y() + 3);
        }
    }
    for (int n = 1; n <= 60; ++n) {
        QVERIFY(!f->E(n)->isEnabled());
        QCOMPARE(f->E(n)->text(), QString());
        QCOMPARE(f->E(n)->Color(), QColor(Qt::white));
        QCOMPARE(f->E(n)->maxLength(), 3);
        QCOMPARE(f->F(n)->text(), QString());
        QCOMPARE(f->O(n)->text(), QString());
        // Tab walks the boxes in number order.
        if (n < 60) {
            QWidget *next = f->E(n)->nextInFocusChain();
            while (!qobject_cast<TDigitEdit *>(next))
                next = next->nextInFocusChain();
            QCOMPARE(next, f->E(n + 1));
        }
    }
}

void TestGames::calcOperands() {
    TFJadvalMphasebatAdad *f = Calc();
    f->Show();
    RandSeed(11);
    for (int round = 0; round < 40; ++round) {
        QTest::mouseClick(f->BtnNew, Qt::LeftButton);
        for (int n = 1; n <= 60; ++n) {
            const int a = JadvalMphasebatAdadState.FirstNum[size_t(n)];
            const int b = JadvalMphasebatAdadState.SecondNum[size_t(n)];
            const int r = JadvalMphasebatAdadState.ResultNum[size_t(n)];
            QCOMPARE(f->F(n)->text(), QString::number(a));
            QCOMPARE(f->S(n)->text(), QString::number(b));
            const QString op = f->O(n)->text();
            if (op == QStringLiteral("+")) {
                QVERIFY(a >= 0 && a <= 15 && b >= 0 && b <= 15);
                QCOMPARE(r, a + b);
            } else if (op == QStringLiteral("-")) {
                QVERIFY(a >= 5 && a <= 20 && b >= 0 && b < a);
                QCOMPARE(r, a - b);
                QVERIFY(r > 0);
            } else {
                QCOMPARE(op, QStringLiteral("×"));
                QVERIFY(a >= 1 && a <= 15 && b >= 1 && b <= (a > 10 ? 5 : 10));
                QCOMPARE(r, a * b);
            }
            QVERIFY(f->E(n)->isEnabled());
        }
    }
    QCOMPARE(JadvalMphasebatAdadState.RemainSec, 60);
    QVERIFY(f->Timer1->Enabled());
    QVERIFY(f->BtnFinish->isEnabled());
    QCOMPARE(f->focusWidget(), f->E(1));
    f->Close();
    QVERIFY(!f->Timer1->Enabled()); // closing stops the countdown
}

void TestGames::calcTimeOut() {
    TFJadvalMphasebatAdad *f = Calc();
    f->Show();
    f->BtnNewClick();
    const auto &s = JadvalMphasebatAdadState;
    TypeText(f->E(1), QString::number(s.ResultNum[1]));
    TypeText(f->E(2), QString::number(s.ResultNum[2] + 1));
    f->E(3)->setText(QStringLiteral(" ") + QString::number(s.ResultNum[3]) + u' ');
    f->Timer1Timer();
    QCOMPARE(f->LblTime->text(), QStringLiteral("00 : 00 : 59"));
    for (int i = 2; i <= 59; ++i)
        f->Timer1Timer();
    QCOMPARE(f->LblTime->text(), QStringLiteral("00 : 00 : 01"));
    QCOMPARE(f->E(1)->Color(), QColor(Qt::white)); // nothing judged yet
    // At zero: the boxes are coloured first, then the message.
    QColor first, second, third;
    ModalSeen seen;
    WhenModal([&](QWidget *w) {
        first = f->E(1)->Color();
        second = f->E(2)->Color();
        third = f->E(3)->Color();
        seen.Opened = true;
        seen.Title = w->windowTitle();
        seen.Message = w->findChild<QLabel *>(QStringLiteral("Message"))->text();
        QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("OK")), Qt::LeftButton);
    });
    f->Timer1Timer();
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Message, QStringLiteral("زمان به پایان رسید."));
    QCOMPARE(seen.Title, QStringLiteral("   اطلاع"));
    QCOMPARE(first, kGreen);
    QCOMPARE(second, kRed);
    QCOMPARE(third, kGreen); // blanks around a number are trimmed
    QCOMPARE(f->LblTime->text(), QStringLiteral("00 : 00 : 00"));
    QVERIFY(!f->Timer1->Enabled());
    QVERIFY(!f->BtnFinish->isEnabled());
    QVERIFY(f->E(1)->isEnabled()); // the boxes stay open after judging
}

void TestGames::calcFinishEarly() {
    TFJadvalMphasebatAdad *f = Calc();
    f->Show();
    f->BtnNewClick();
    for (int i = 0; i < 12; ++i)
        f->Timer1Timer();
    TypeText(f->E(60), QString::number(JadvalMphasebatAdadState.ResultNum[60]));
    const ModalSeen seen = WithMessage([&] { QTest::mouseClick(f->BtnFinish, Qt::LeftButton); });
    QVERIFY(!seen.Opened);
    QVERIFY(!f->Timer1->Enabled());
    QVERIFY(!f->BtnFinish->isEnabled());
    QCOMPARE(f->E(60)->Color(), kGreen);
    QCOMPARE(f->LblTime->text(), QStringLiteral("00 : 00 : 48"));
    // The colours stay until the next table.
    f->BtnNewClick();
    QCOMPARE(f->E(60)->Color(), QColor(Qt::white));
    QCOMPARE(f->E(60)->text(), QString());
}

void TestGames::calcRestartWhileRunning() {
    TFJadvalMphasebatAdad *f = Calc();
    f->Show();
    f->BtnNewClick();
    for (int i = 0; i < 25; ++i)
        f->Timer1Timer();
    TypeText(f->E(5), QStringLiteral("7"));
    QTest::mouseClick(f->BtnNew, Qt::LeftButton);
    QCOMPARE(JadvalMphasebatAdadState.RemainSec, 60);
    QVERIFY(f->Timer1->Enabled());
    QCOMPARE(f->E(5)->text(), QString());
    f->Timer1Timer();
    QCOMPARE(f->LblTime->text(), QStringLiteral("00 : 00 : 59"));
}

void TestGames::calcBlankAndHundred_data() {
    QTest::addColumn<int>("result"); // a row with this result is looked for
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("blank for 0 + 0") << 0 << "" << true;
    QTest::newRow("0 typed for 0 + 0") << 0 << "0" << true;
    QTest::newRow("blank elsewhere") << -1 << "" << false;
    QTest::newRow("10 x 10 typed in full") << 100 << "100" << true;
    QTest::newRow("10 x 10, only two digits") << 100 << "10" << false;
}

void TestGames::calcBlankAndHundred() {
    QFETCH(int, result);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    TFJadvalMphasebatAdad *f = Calc();
    f->Show();
    // Tables from fixed seeds until one holds such a row.
    int row = 0;
    for (quint32 seed = 1; seed < 5000 && !row; ++seed) {
        RandSeed(seed);
        f->BtnNewClick();
        for (int n = 1; n <= 60 && !row; ++n) {
            const int r = JadvalMphasebatAdadState.ResultNum[size_t(n)];
            if (result < 0 ? r != 0 : r == result)
                row = n;
        }
    }
    QVERIFY(row > 0);
    TypeText(f->E(row), typed);
    QCOMPARE(f->E(row)->Digits(), typed);
    f->BtnFinishClick();
    QCOMPARE(f->E(row)->Color(), right ? kGreen : kRed);
}

void TestGames::answerBoxDigits_data() {
    QTest::addColumn<QString>("box"); // EditHour, EditMin of the clocks; E7 of the table
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byProgram"); // set as text rather than typed key by key
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("digits");
    QTest::newRow("clock hours, Latin digits") << "EditHour"
                                               << "11" << false << "۱۱"
                                               << "11";
    QTest::newRow("clock minutes, a leading zero kept") << "EditMin"
                                                        << "05" << false << "۰۵"
                                                        << "05";
    QTest::newRow("clock hours, Persian keyboard") << "EditHour"
                                                   << "۱۰" << false << "۱۰"
                                                   << "10";
    QTest::newRow("clock minutes, letters refused") << "EditMin"
                                                    << "a5b" << false << "۵"
                                                    << "5";
    QTest::newRow("table, Arabic-Indic digits") << "E7"
                                                << "٣٠" << false << "۳۰"
                                                << "30";
    QTest::newRow("table, three digits") << "E7"
                                         << "100" << false << "۱۰۰"
                                         << "100";
    QTest::newRow("table, set by the program") << "E7"
                                               << "42" << true << "۴۲"
                                               << "42";
}

void TestGames::answerBoxDigits() {
    // Every other control of the two games shows Persian digits; so do the
    // boxes the answers are typed into, while the answer stays as typed.
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, byProgram);
    QFETCH(QString, shown);
    QFETCH(QString, digits);
    const bool table = !box.startsWith(QLatin1String("Edit"));
    TForm *form = table ? static_cast<TForm *>(Calc()) : static_cast<TForm *>(FDiffTimes);
    if (table) {
        Calc()->Show();
        Calc()->BtnNewClick();
    } else {
        ShowClocks();
    }
    auto *edit = form->Find<TDigitEdit>(box);
    QVERIFY(edit);
    edit->clear();
    if (byProgram)
        edit->setText(typed);
    else
        TypeText(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->displayText(), shown);
    QCOMPARE(edit->Digits(), digits);
    // What is judged is the answer as typed.
    if (table) {
        const int n = box.mid(1).toInt();
        JadvalMphasebatAdadState.ResultNum[size_t(n)] = digits.toInt();
        Calc()->BtnFinishClick();
        QCOMPARE(edit->Color(), kGreen);
    } else {
        FDiffTimes->BtnNextClick();
        const int step = DiffTimesState.DiffStep - 1;
        const typeTime &answer = DiffTimesState.UserTimes[size_t(step)];
        QCOMPARE(box == QLatin1String("EditHour") ? answer.Hour : answer.Min, digits);
    }
    form->Close();
}

// ---- Sudoku ---------------------------------------------------------------------

namespace {

TFSodokoMain *Sudoku() {
    return FSodokoMain;
}

// The board as the cells show it, "." for an empty cell, in the stored order.
QString Board() {
    QString s;
    for (int k = 1; k <= 81; ++k) {
        const QString t = Sudoku()->Cell(k)->text();
        s += t.isEmpty() ? QStringLiteral(".") : t;
    }
    return s;
}

QString Solution() {
    QString s;
    for (const QString &c : SodokoMainState.SolveArr)
        s += c;
    return s;
}

QList<int> EmptyCells() {
    QList<int> out;
    for (int k = 1; k <= 81; ++k)
        if (Sudoku()->Cell(k)->isEnabled() && Sudoku()->Cell(k)->text().isEmpty())
            out << k;
    return out;
}

// Types the solution's digit into cell k as the keyboard does.
void TypeRight(int k) {
    QTest::keyClick(Sudoku()->Cell(k), SodokoMainState.SolveArr[size_t(k - 1)].at(0).toLatin1());
}

} // namespace

void TestGames::sudokuBoard() {
    TFSodokoMain *f = Sudoku();
    f->Show();
    QCOMPARE(f->sPanel1->geometry(), QRect(5, 4, 321, 417));
    QCOMPARE(f->BtnNew->geometry(), QRect(332, 198, 170, 70));
    QCOMPARE(f->sBitBtn1->geometry(), QRect(332, 274, 170, 70));
    QCOMPARE(f->sBitBtn6->geometry(), QRect(332, 350, 170, 70));
    QCOMPARE(f->sBitBtn1->text(), QStringLiteral("مشاهده نتیجه"));
    // Column by column from the top left, with wider gaps between boxes.
    const int xs[] = {8, 40, 72, 112, 144, 176, 216, 248, 280};
    const int ys[] = {8, 51, 94, 144, 187, 230, 280, 323, 366};
    for (int k = 1; k <= 81; ++k) {
        TSudokuCell *cell = f->Cell(k);
        QCOMPARE(cell->geometry(), QRect(xs[(k - 1) / 9], ys[(k - 1) % 9], 33, 44));
        if (k < 81)
            QCOMPARE(cell->nextInFocusChain(), static_cast<QWidget *>(f->Cell(k + 1)));
    }
    // A stored puzzle: its given digits fixed, the rest empty and open.
    const QString board = Board();
    TDbTable *t = DataModule1->ADOTableSodoko;
    QVERIFY(Column(t, QStringLiteral("Sodoko")).contains(board));
    QCOMPARE(CountSudokuSolutions(board), 1);
    QString solution;
    CountSudokuSolutions(board, 2, &solution);
    QCOMPARE(Solution(), solution);
    for (int k = 1; k <= 81; ++k) {
        const bool given = board[k - 1] != u'.';
        QCOMPARE(f->Cell(k)->isEnabled(), !given);
        // An empty cell is "." as loaded, or nothing once its text was cleared.
        const QString entry = SodokoMainState.SodokoArr[size_t(k - 1)];
        QVERIFY(given ? entry == QString(board[k - 1])
                      : entry.isEmpty() || entry == QStringLiteral("."));
    }
    // A given cell keeps its digit.
    const int given = board.indexOf(QRegularExpression(QStringLiteral("[1-9]"))) + 1;
    const QString digit = f->Cell(given)->text();
    QTest::keyClick(f->Cell(given), Qt::Key_Backspace);
    QTest::keyClick(f->Cell(given), '7');
    QCOMPARE(f->Cell(given)->text(), digit);
    // Persian digits and 0 as the keyboard sends them.
    const int open = EmptyCells().first();
    QKeyEvent persian(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("۴"));
    QApplication::sendEvent(f->Cell(open), &persian);
    QCOMPARE(f->Cell(open)->text(), QStringLiteral("4"));
    QCOMPARE(SodokoMainState.SodokoArr[size_t(open - 1)], QStringLiteral("4"));
    QTest::keyClick(f->Cell(open), '0');
    QCOMPARE(f->Cell(open)->text(), QString());
    QCOMPARE(SodokoMainState.SodokoArr[size_t(open - 1)], QString());
}

void TestGames::sudokuWin() {
    TFSodokoMain *f = Sudoku();
    f->Show();
    QList<int> open = EmptyCells();
    const int last = open.takeLast();
    ModalSeen seen = WithMessage([&] {
        for (int k : open)
            TypeRight(k);
        // A wrong digit in the last cell is no win.
        const QString right = SodokoMainState.SolveArr[size_t(last - 1)];
        QTest::keyClick(f->Cell(last), right == QStringLiteral("9") ? '1' : '9');
    });
    QVERIFY(!seen.Opened);
    QVERIFY(!f->CheckWin());
    seen = WithMessage([&] { TypeRight(last); });
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Message, QStringLiteral("شما برنده شدید!"));
    QCOMPARE(seen.Title, QStringLiteral("   اطلاع"));
    QCOMPARE(Board(), Solution());
    // Clearing a cell stores an empty entry; typing it again wins again.
    seen = WithMessage([&] { QTest::keyClick(f->Cell(open.first()), Qt::Key_Delete); });
    QVERIFY(!seen.Opened);
    QCOMPARE(SodokoMainState.SodokoArr[size_t(open.first() - 1)], QString());
    QVERIFY(!f->CheckWin());
    seen = WithMessage([&] { TypeRight(open.first()); });
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Message, QStringLiteral("شما برنده شدید!"));
}

void TestGames::sudokuShowSolution() {
    TFSodokoMain *f = Sudoku();
    f->Show();
    const QList<int> open = EmptyCells();
    for (int i = 0; i < open.size() / 2; ++i)
        TypeRight(open[i]);
    const int wrong = open[open.size() / 2];
    const QString right = SodokoMainState.SolveArr[size_t(wrong - 1)];
    QTest::keyClick(f->Cell(wrong), right == QStringLiteral("9") ? '1' : '9');
    ModalSeen seen = WithMessage([&] { QTest::mouseClick(f->sBitBtn1, Qt::LeftButton); });
    QVERIFY(!seen.Opened);
    QCOMPARE(Board(), Solution());
    QCOMPARE(f->Cell(wrong)->text(), right);
    QVERIFY(f->CheckWin());
    // No win is told on this board, however it is changed.
    seen = WithMessage([&] {
        QTest::keyClick(f->Cell(wrong), Qt::Key_Backspace);
        TypeRight(wrong);
    });
    QVERIFY(!seen.Opened);
    // A new game may be won again.
    QTest::mouseClick(f->BtnNew, Qt::LeftButton);
    QVERIFY(SodokoMainState.WinMsgOn);
    QVERIFY(!EmptyCells().isEmpty());
}

void TestGames::sudokuBadStoredPuzzle_data() {
    QTest::addColumn<QString>("puzzle"); // "" for an empty table
    QTest::addColumn<QString>("solve");
    QTest::addColumn<QString>("message");
    TDbTable *t = DataModule1->ADOTableSodoko;
    t->First();
    const QString puzzle = t->FieldByName(QStringLiteral("Sodoko")).AsString();
    const QString solve = t->FieldByName(QStringLiteral("Solve")).AsString();
    QTest::newRow("empty table") << QString() << QString()
                                 << QStringLiteral("هیچ جدول سودوکویی در بانک اطلاعاتی نیست.");
    QTest::newRow("puzzle of 80 cells")
        << puzzle.left(80) << solve << QStringLiteral("درست ذخیره نشده");
    QTest::newRow("solution of 80 cells")
        << puzzle << solve.left(80) << QStringLiteral("درست ذخیره نشده");
    // A given digit that the solution does not have there.
    QString wrongGiven = puzzle;
    const int given = wrongGiven.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    wrongGiven[given] = wrongGiven[given] == u'1' ? u'2' : u'1';
    QTest::newRow("solution against the puzzle")
        << wrongGiven << solve << QStringLiteral("درست ذخیره نشده");
    QTest::newRow("a letter among the cells")
        << QString(puzzle).replace(u'.', u'x') << solve << QStringLiteral("درست ذخیره نشده");
}

void TestGames::sudokuBadStoredPuzzle() {
    QFETCH(QString, puzzle);
    QFETCH(QString, solve);
    QFETCH(QString, message);
    TFSodokoMain *f = Sudoku();
    ChangeContent(QStringLiteral("DELETE FROM sodoko"));
    if (!puzzle.isEmpty())
        ChangeContent(QStringLiteral("INSERT INTO sodoko (Sodoko, Solve) VALUES (?, ?)"),
                      {puzzle, solve});
    // The window comes up first, then the warning over it.
    ModalSeen seen;
    bool windowUp = false;
    QWidget *over = nullptr;
    WhenModal([&](QWidget *w) {
        seen.Opened = true;
        seen.Message = w->findChild<QLabel *>(QStringLiteral("Message"))->text();
        windowUp = f->windowHandle() && f->windowHandle()->isVisible();
        over = w->parentWidget();
        QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("OK")), Qt::LeftButton);
    });
    f->Show();
    QTRY_VERIFY(seen.Opened);
    QVERIFY(f->isVisible());
    QVERIFY(windowUp);
    QCOMPARE(over, f);
    QVERIFY2(seen.Message.contains(message), qPrintable(seen.Message));
    for (int k = 1; k <= 81; ++k) {
        QCOMPARE(f->Cell(k)->text(), QString());
        QVERIFY(!f->Cell(k)->isEnabled());
    }
    // Nothing to solve and nothing to win.
    seen = WithMessage([&] { QTest::mouseClick(f->sBitBtn1, Qt::LeftButton); });
    QVERIFY(!seen.Opened);
    // A new game on the open window tells at once.
    seen = WithMessage([&] { QTest::mouseClick(f->BtnNew, Qt::LeftButton); });
    QVERIFY(seen.Opened);
    QVERIFY2(seen.Message.contains(message), qPrintable(seen.Message));
    QCOMPARE(Board(), QString(81, u'.'));
    QVERIFY(!f->CheckWin());
    f->Close();
    RestoreContent();
}

// ---- Misspelled-word test ----------------------------------------------------------

namespace {

TFTestQalat *Qalat() {
    return FTestQalat;
}

// One step left to run out: three seconds of words, one of pause.
void RunOutStep() {
    for (int i = 0; i < 3; ++i)
        Qalat()->Timer1Timer();
    Qalat()->Timer2Timer();
}

void ClickOption(int i) {
    QTest::mouseClick(Qalat()->W(i), Qt::LeftButton);
}

int WrongOptionNot(int i) {
    return i % 4 + 1;
}

} // namespace

void TestGames::qalatShow() {
    TFTestQalat *f = Qalat();
    f->Show();
    f->BtnNextClick();
    f->Close();
    QVERIFY(!f->Timer1->Enabled() && !f->Timer2->Enabled());
    f->Show();
    QCOMPARE(TestQalatState.TestStep, 0);
    QCOMPARE(f->PanelStep->text(), QString());
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!f->W(i)->isVisible());
    QCOMPARE(f->sLabelFX9->text(), QStringLiteral(" در هر مرحله بر روی گزینه ای که املای "
                                                  "نوشتاری آن غلط می باشد کلیک کنید."));
    QCOMPARE(f->sLabelFX9->geometry(), QRect(115, 68, 376, 101));
    QCOMPARE(f->sPanel1->geometry(), QRect(27, 157, 537, 136));
    QCOMPARE(f->sLabelFX5->text(),
             QStringLiteral("رنگ سبز : گزینه درست     رنگ قرمز : گزینه نادرست\nزمان پاسخگویی "
                            "برای هر مرحله 3 ثانیه می باشد."));
    const QString letters[] = {QStringLiteral("الف)"), QStringLiteral("ب)"), QStringLiteral("ج)"),
                               QStringLiteral("د)")};
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(f->Find<TGlowLabel>(QStringLiteral("sLabelFX%1").arg(i))->text(), letters[i - 1]);
        QCOMPARE(f->W(i)->size(), QSize(i % 2 ? 199 : 197, 51));
        QCOMPARE(f->W(i)->property("Tag").toInt(), i);
    }
    // الف) and ج) on the right, ب) and د) on the left; الف) and ب) on top.
    QVERIFY(f->W(1)->x() > f->W(2)->x() && f->W(3)->x() > f->W(4)->x());
    QVERIFY(f->W(1)->y() < f->W(3)->y() && f->W(2)->y() < f->W(4)->y());
    QCOMPARE(f->BtnNext->pos(), QPoint(455, 296));
    QCOMPARE(f->sBitBtn6->pos(), QPoint(10, 296));
}

void TestGames::qalatNoClicks() {
    TFTestQalat *f = Qalat();
    f->Show();
    const QSet<QString> sahih = Column(DataModule1->ADOTableEmla, QStringLiteral("Sahih"));
    const QSet<QString> qalat = Column(DataModule1->ADOTableEmla, QStringLiteral("Qalat"));
    QTest::mouseClick(f->BtnNext, Qt::LeftButton);
    int seconds = 0;
    ModalSeen seen;
    for (int step = 1; step <= 15; ++step) {
        QCOMPARE(TestQalatState.TestStep, step);
        QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله %1/15").arg(step));
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(f->W(i)->isVisible());
            QCOMPARE(f->W(i)->GlowColor(), QColor(64, 64, 255));
            // The wrong form at its place, correct forms elsewhere.
            QVERIFY((i == TestQalatState.QalatPos ? qalat : sahih).contains(f->W(i)->text()));
        }
        for (int i = 0; i < 3; ++i, ++seconds) {
            QVERIFY(f->W(1)->isVisible());
            f->Timer1Timer();
        }
        // A second's pause without the words.
        QVERIFY(!f->Timer1->Enabled() && f->Timer2->Enabled());
        for (int i = 1; i <= 4; ++i)
            QVERIFY(!f->W(i)->isVisible());
        ++seconds;
        if (step < 15)
            f->Timer2Timer();
        else
            seen = WithMessage([&] { f->Timer2Timer(); });
    }
    QCOMPARE(seconds, 60);
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Message, QStringLiteral("تعداد پاسخ های صحیح شما 0 می باشد"));
    QCOMPARE(seen.Title, QStringLiteral("   اطلاع"));
    QVERIFY(!f->Timer1->Enabled() && !f->Timer2->Enabled());
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!f->W(i)->isVisible());
}

void TestGames::qalatJudging() {
    TFTestQalat *f = Qalat();
    f->Show();
    f->BtnNextClick();
    // Found: green; a second click of the step, on any option, changes nothing.
    int pos = TestQalatState.QalatPos;
    ClickOption(pos);
    QCOMPARE(f->W(pos)->GlowColor(), kGreen);
    QCOMPARE(TestQalatState.RightAnswers, 1);
    ClickOption(WrongOptionNot(pos));
    ClickOption(pos);
    QCOMPARE(f->W(WrongOptionNot(pos))->GlowColor(), QColor(64, 64, 255));
    QCOMPARE(TestQalatState.RightAnswers, 1);
    RunOutStep();
    // Missed: only the clicked option turns red; the wrong word is not shown.
    pos = TestQalatState.QalatPos;
    const int clicked = WrongOptionNot(pos);
    ClickOption(clicked);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(f->W(i)->GlowColor(), i == clicked ? kRed : QColor(64, 64, 255));
    ClickOption(pos);
    QCOMPARE(f->W(pos)->GlowColor(), QColor(64, 64, 255));
    QCOMPARE(TestQalatState.RightAnswers, 1);
    // The step runs its three seconds all the same.
    f->Timer1Timer();
    f->Timer1Timer();
    QVERIFY(f->W(1)->isVisible());
    f->Timer1Timer();
    QVERIFY(!f->W(1)->isVisible());
}

void TestGames::qalatHighest() {
    TFTestQalat *f = Qalat();
    f->Show();
    f->BtnNextClick();
    ModalSeen seen;
    for (int step = 1; step <= 15; ++step) {
        ClickOption(TestQalatState.QalatPos);
        ClickOption(TestQalatState.QalatPos);
        if (step < 15)
            RunOutStep();
        else
            seen = WithMessage([] { RunOutStep(); });
    }
    QCOMPARE(seen.Message, QStringLiteral("تعداد پاسخ های صحیح شما 15 می باشد"));
    // "شروع" starts again from step 1.
    f->BtnNextClick();
    QCOMPARE(TestQalatState.TestStep, 1);
    QCOMPARE(TestQalatState.RightAnswers, 0);
}

void TestGames::qalatRestart() {
    TFTestQalat *f = Qalat();
    f->Show();
    f->BtnNextClick();
    ClickOption(TestQalatState.QalatPos);
    RunOutStep();
    f->Timer1Timer();
    QTest::mouseClick(f->BtnNext, Qt::LeftButton);
    QCOMPARE(TestQalatState.TestStep, 1);
    QCOMPARE(TestQalatState.RightAnswers, 0);
    QCOMPARE(TestQalatState.SecLeft, 3);
    QVERIFY(f->Timer1->Enabled() && !f->Timer2->Enabled());
    QCOMPARE(f->PanelStep->text(), QStringLiteral("مرحله 1/15"));
    QTest::mouseClick(f->sBitBtn6, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    QVERIFY(!f->Timer1->Enabled() && !f->Timer2->Enabled());
}

void TestGames::qalatEmptyTable() {
    TFTestQalat *f = Qalat();
    ChangeContent(QStringLiteral("DELETE FROM Emla"));
    f->Show();
    const ModalSeen seen = WithMessage([&] { QTest::mouseClick(f->BtnNext, Qt::LeftButton); });
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Message, QStringLiteral("برای آزمون غلط‌یابی "
                                          "هیچ واژه‌ای "
                                          "در بانک اطلاعاتی نیست."));
    QCOMPARE(TestQalatState.TestStep, 0);
    QVERIFY(!f->Timer1->Enabled() && !f->Timer2->Enabled());
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!f->W(i)->isVisible());
    f->Close();
    RestoreContent();
    QVERIFY(DataModule1->ADOTableEmla->RecordCount() >= 300);
}

int main(int argc, char **argv) {
    TApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    TestGames t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_games.moc"
