// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise surface and its exercises, driven by calling the timer
// handlers; the instruction screen and the levels window are the real ones.

#include "TestSupport.h"
#include "common/ErrorLog.h"
#include "common/Paths.h"
#include "common/TextFiles.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "course/FTaghviatDidMain_.h"
#include "course/FTaghviatDid_.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"
#include "display/SurfaceWidgets.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Answers every instruction screen with a key and runs drive once inside
// every exercise's wait, until stopped.
class Autopilot : public QObject {
public:
    std::function<void(int index)> Drive;
    int Instructions = 0;
    int Exercises = 0;
    explicit Autopilot(std::function<void(int)> drive) : Drive(std::move(drive)) {
        connect(&timer, &QTimer::timeout, this, &Autopilot::Poll);
        timer.start(1);
    }

private:
    void Poll() {
        if (FWait->isVisible() && QApplication::activeModalWidget() == FWait) {
            ++Instructions;
            driven = false; // a new exercise is about to start
            QTest::keyClick(FWait, Qt::Key_Space);
            return;
        }
        if (FDisplay->Waiting() && !driven) {
            driven = true;
            Drive(Exercises++);
        } else if (!FDisplay->Waiting()) {
            driven = false;
        }
    }
    QTimer timer;
    bool driven = false;
};

void Clock(int seconds) {
    for (int i = 0; i < seconds; ++i)
        FDisplay->TimerZamanTimer();
}

void Ticks(int n) {
    for (int i = 0; i < n; ++i)
        FDisplay->TimerBallTimer();
}

// Ends the running exercise through its clock.
void FinishByClock() {
    Clock(FDisplay->FinishTime() - FDisplay->SecTimer());
}

// The pictures on show. Every place keeps its picture label once it has
// one; an empty place's label is hidden.
QList<QLabel *> Pictures() {
    QList<QLabel *> out;
    for (QLabel *l : FDisplay->findChildren<QLabel *>())
        if (l->objectName().startsWith(QStringLiteral("Img")) && l->objectName().contains(u'_') &&
            !l->isHidden())
            out << l;
    return out;
}

// The field's colour, where nothing is drawn on it.
const QRgb kField = qRgb(223, 223, 223);

// The smallest rectangle holding every pixel of image inside within for
// which is true.
template <class F> QRect PixelBounds(const QImage &image, const QRect &within, F is) {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    const QRect r = within & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (is(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The smallest rectangle holding every pixel in which two pictures of one
// size differ by more than tolerance in a colour.
QRect Differing(const QImage &a, const QImage &b, int tolerance) {
    QRect out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                out |= QRect(x, y, 1, 1);
        }
    return out;
}

QString Rect(const QRectF &r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRectF ParseRect(const QString &s) {
    const QStringList p = s.split(u',');
    return p.size() == 4
               ? QRectF(p[0].toDouble(), p[1].toDouble(), p[2].toDouble(), p[3].toDouble())
               : QRectF();
}

// The child that scaledScreen starts, on a screen of W x H device pixels
// with the scale factor its parent set: shows the surface, moves the ball of
// the first star path round its nodes, and prints where the area and the
// ball lie on the screen, both as the surface says and as the pixels show,
// whether the window holds what a whole repaint would draw, and whether a
// click on the pause button and Esc still reach the surface.
//   tst_surface --scaled-probe W H APP_PATH
int ScaledProbe(int argc, char **argv) {
    UseOffscreenScreen(QSize(atoi(argv[2]), atoi(argv[3])));
    QApplication app(argc, argv);
    InitTestEnvironment();
    TTimer::ManualTicks = true;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ApplyTheme(app);
    InitAppPath(QString::fromLocal8Bit(argv[4]));
    FDisplay = new TFDisplay();
    FWait = new TFWait();
    FDisplay->Show();
    ActiveStar1 = new TStar1Class();
    ActiveStar1->DoAct(1000, 600, 50);
    QWidget *window = FDisplay->ScreenWindow();
    // Round the star and on, a second of the clock on the way: every tick
    // repaints only what changed, so what the window holds must then be what
    // a whole repaint draws.
    for (int i = 0; i < 7; ++i) {
        FDisplay->TimerBallTimer();
        if (i == 3)
            FDisplay->TimerZamanTimer();
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
    }
    const QImage held = QGuiApplication::primaryScreen()
                            ->grabWindow(window->winId(), 0, 0, window->width(), window->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);

    // As the window draws itself, in device pixels (the offscreen platform's
    // own grab cuts a scaled window to its logical size).
    const QImage screen = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // (That grab holds the whole window only where logical and device
    // pixels are the same.)
    const bool whole = held.size() == screen.size();
    // A scaled repaint of part of a gradient may come out a shade apart from
    // the whole one; a pixel left from an earlier tick is far apart.
    const QRect off = whole ? Differing(held, screen, 8) : QRect();
    const bool stale = !off.isEmpty();
    const QRect field = PixelBounds(screen, screen.rect(), [](QRgb c) { return c == kField; });
    const QRect ball = PixelBounds(screen, field.adjusted(2, 2, -2, -2), [](QRgb c) {
        return std::abs(qRed(c) - 223) + std::abs(qGreen(c) - 223) + std::abs(qBlue(c) - 223) > 60;
    });
    // Black all round the area.
    const bool blackCorners =
        screen.pixel(0, 0) == qRgb(0, 0, 0) &&
        screen.pixel(screen.width() - 1, screen.height() - 1) == qRgb(0, 0, 0);

    // The pause button where the user sees it.
    const QRectF button = FDisplay->OnScreen(
        QRectF(FDisplay->sBitBtn5->mapTo(FDisplay, QPoint(0, 0)), FDisplay->sBitBtn5->size()));
    const QPoint at = window->mapFromGlobal(button.center().toPoint());
    QWidget *target = window->childAt(at) ? window->childAt(at) : window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    const bool paused = !FDisplay->TimerBall->Enabled();
    const int node = ActiveStar1->NodeIndex();
    // A window opened over the surface is a window of its own.
    QDialog over(FDisplay);
    over.show();
    const bool ownWindow =
        !over.graphicsProxyWidget() && over.windowHandle() && over.windowHandle()->isVisible();
    over.hide();
    QTest::keyClick(window, Qt::Key_Escape);
    const bool closed = !FDisplay->isVisible() && !window->isVisible();

    std::printf("area=%s ball=%s origin=%d,%d ballpos=%d,%d field_px=%s ball_px=%s "
                "black=%d paused=%d closed=%d compared=%d stale=%d node=%d own=%d\n",
                qPrintable(Rect(FDisplay->AreaOnScreen())),
                qPrintable(Rect(FDisplay->OnScreen(QRectF(FDisplay->ImageBall->geometry())))),
                FDisplay->Area().x(), FDisplay->Area().y(), FDisplay->ImageBall->x(),
                FDisplay->ImageBall->y(), qPrintable(Rect(field)), qPrintable(Rect(ball)),
                int(blackCorners), int(paused), int(closed), int(whole), int(stale), node,
                int(ownWindow));
    return 0;
}

} // namespace

class TestSurface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void starPath();
    void pauseKeepsPosition();
    void clockText();
    void shortestExercise();
    void centralPoint_data();
    void centralPoint();
    void centralPointLapPause();
    void movingObjects();
    void movingObjectsEndByLaps();
    void picturesKeepTheirControls();
    void lateTickMakesUpSteps();
    void lateTickStopsAtTheEnd();
    void missingPicture();
    void wordGroups();
    void movingLetters();
    void movingLettersRealTexts_data();
    void movingLettersRealTexts();
    void rows();
    void textOnScreen_data();
    void textOnScreen();
    void emptyText();
    void windows1256Text();
    void missingText();
    void instructionTexts_data();
    void instructionTexts();
    void countdown();
    void escOnInstructionOnlyEndsCountdown();
    void levelRunsEightExercises();
    void escLeavesLevel();
    void noSecondSequence();
    void scaledScreen_data();
    void scaledScreen();

private:
    QTemporaryDir dir;
    QPoint area;
};

void TestSurface::initTestCase() {
    InitTestEnvironment();
    TTimer::ManualTicks = true;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    InitAppPath(MakeDataFolder(dir, true));
    FDisplay = new TFDisplay();
    FWait = new TFWait();
    FTaghviatDidMain = new TFTaghviatDidMain();
    FTaghviatDid = new TFTaghviatDid();
    area = FDisplay->Area();
}

void TestSurface::init() {
    FDisplay->SenderForm = FTaghviatDid;
    FDisplay->Show();
}

void TestSurface::cleanup() {
    CancelModalWatchers();
    if (FDisplay->isVisible())
        FDisplay->Close();
}

void TestSurface::starPath() {
    QList<QPoint> seen;
    QString buttonBefore, buttonAfter, clockAtEnd;
    bool ballShownFirst = false;
    Autopilot pilot([&](int) {
        buttonBefore = FDisplay->sBitBtn5->text();
        QCOMPARE(FDisplay->TimerBall->Interval(), 600);
        for (int i = 0; i < 7; ++i) {
            FDisplay->TimerBallTimer();
            if (i == 0) {
                ballShownFirst = FDisplay->ImageBall->isVisible();
                buttonAfter = FDisplay->sBitBtn5->text();
            }
            seen << FDisplay->ImageBall->pos();
        }
        Clock(49);
        QVERIFY(!ActiveStar1->Finished);
        Clock(1);
        clockAtEnd = FDisplay->LblTime->text();
    });
    QVERIFY(FDisplay->ShowStar1(1000, 600, 50));
    QCOMPARE(pilot.Instructions, 1);
    QCOMPARE(buttonBefore, QStringLiteral("ادامه"));
    QCOMPARE(buttonAfter, QStringLiteral("توقف"));
    QVERIFY(ballShownFirst);
    const auto nodes = StarNodePositions(0, area, QSize(64, 64), 57);
    QCOMPARE(seen,
             (QList<QPoint>{nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[0], nodes[4]}));
    QCOMPARE(clockAtEnd, QStringLiteral("00:00:50"));
    // Released: the ball is gone and a late tick touches nothing.
    QVERIFY(!ActiveStar1);
    QVERIFY(!FDisplay->ImageBall->isVisible());
    QVERIFY(!FDisplay->TimerBall->Enabled());
    FDisplay->TimerBallTimer();
    FDisplay->TimerZamanTimer();
    // Closing after the sequence resets the clock and shows the sender again.
    FDisplay->Close();
    QCOMPARE(FDisplay->LblTime->text(), QStringLiteral("00:00:00"));
    QVERIFY(FTaghviatDid->isVisible());
    FTaghviatDid->Close();
}

void TestSurface::pauseKeepsPosition() {
    QList<int> order;
    QString pausedCaption;
    int secondsWhilePaused = -1;
    Autopilot pilot([&](int) {
        for (int i = 0; i < 3; ++i) {
            FDisplay->TimerBallTimer();
            order << ActiveStar2->NodeIndex();
        }
        Clock(2);
        FDisplay->sBitBtn5Click();
        pausedCaption = FDisplay->sBitBtn5->text();
        QVERIFY(!FDisplay->TimerBall->Enabled());
        QVERIFY(!FDisplay->TimerZaman->Enabled());
        secondsWhilePaused = FDisplay->SecTimer();
        const QPoint held = FDisplay->ImageBall->pos();
        FDisplay->sBitBtn5Click();
        QCOMPARE(FDisplay->ImageBall->pos(), held);
        QCOMPARE(FDisplay->sBitBtn5->text(), QStringLiteral("توقف"));
        for (int i = 0; i < 3; ++i) {
            FDisplay->TimerBallTimer();
            order << ActiveStar2->NodeIndex();
        }
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowStar2(1000, 500, 50));
    QCOMPARE(pausedCaption, QStringLiteral("ادامه"));
    QCOMPARE(secondsWhilePaused, 2);
    QCOMPARE(order, (QList<int>{1, 2, 3, 4, 1, 4}));
}

void TestSurface::clockText() {
    QString at65;
    Autopilot pilot([&](int) {
        Clock(65);
        at65 = FDisplay->LblTime->text();
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowStar3(1000, 300, 100));
    QCOMPARE(at65, QStringLiteral("00:01:05"));
    QCOMPARE(FDisplay->LblTime->text(), QStringLiteral("00:01:40"));
}

void TestSurface::shortestExercise() {
    Autopilot pilot([&](int) { Clock(1); });
    QVERIFY(FDisplay->ShowStar4(1000, 300, 0));
    QCOMPARE(FDisplay->LblTime->text(), QStringLiteral("00:00:01"));
    QCOMPARE(pilot.Exercises, 1);
}

void TestSurface::centralPoint_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("horizontal then vertical") << 1;
    QTest::newRow("diagonals") << 2;
}

void TestSurface::centralPoint() {
    QFETCH(int, kind);
    bool markOnly = false;
    QList<QPoint> first, second;
    QVector<TCentralEntry> table;
    bool threeDigits = true;
    Autopilot pilot([&](int) {
        markOnly =
            FDisplay->ImgNoghteMarkazi->isVisible() && !FDisplay->LblNoghteMarkazi1->isVisible();
        table = ActiveNoghteMarkazi->NodePos;
        for (int i = 0; i < 15; ++i) {
            FDisplay->TimerBallTimer();
            first << FDisplay->LblNoghteMarkazi1->pos();
            second << FDisplay->LblNoghteMarkazi2->pos();
            for (QLabel *l : {FDisplay->LblNoghteMarkazi1, FDisplay->LblNoghteMarkazi2}) {
                const int v = l->text().toInt();
                threeDigits = threeDigits && v >= 100 && v <= 999 && l->isVisible();
            }
        }
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowNoghteMarkazi(kind, 1000, 500, 50));
    QVERIFY(markOnly);
    QVERIFY(threeDigits);
    const QPoint mark(area.x() + 512 - 24, area.y() + 384 - 24);
    QCOMPARE(FDisplay->ImgNoghteMarkazi->pos(), mark);
    QCOMPARE(table, CentralPointPositions(kind, area, FDisplay->LblNoghteMarkazi1->sizeHint(),
                                          FDisplay->LblNoghteMarkazi2->sizeHint()));
    for (int i = 0; i < 15; ++i) {
        const TCentralEntry &e = table[i % 14];
        QCOMPARE(first[i], QPoint(e[0], e[1]));
        QCOMPARE(second[i], QPoint(e[2], e[3]));
    }
    QVERIFY(!FDisplay->ImgNoghteMarkazi->isVisible());
    QVERIFY(!FDisplay->LblNoghteMarkazi1->isVisible());
}

void TestSurface::centralPointLapPause() {
    QString held, after;
    QString renewed;
    Autopilot pilot([&](int) {
        Ticks(14);
        const QString last =
            FDisplay->LblNoghteMarkazi1->text() + u'/' + FDisplay->LblNoghteMarkazi2->text();
        Ticks(1); // the 15th tick uses up the one lap: nothing moves
        held = FDisplay->LblNoghteMarkazi1->text() + u'/' + FDisplay->LblNoghteMarkazi2->text();
        QCOMPARE(held, last);
        QCOMPARE(ActiveNoghteMarkazi->LapCounter, 0);
        Ticks(14);
        QCOMPARE(ActiveNoghteMarkazi->LapCounter, -1);
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowNoghteMarkazi(1, 1, 1000, 50));
}

void TestSurface::movingObjects() {
    QString firstName, sixteenthName, seventeenthName;
    QPoint firstPos, sixteenthPos, seventeenthPos, thirtyThirdPos;
    int before48 = 0, after48 = 0;
    int interval = 0;
    Autopilot pilot([&](int) {
        interval = FDisplay->TimerBall->Interval();
        Ticks(1);
        firstName = ActiveHarkatAshia->Img->objectName();
        firstPos = ActiveHarkatAshia->Img->pos();
        Ticks(15);
        sixteenthName = ActiveHarkatAshia->Img->objectName();
        sixteenthPos = ActiveHarkatAshia->Img->pos();
        Ticks(1);
        seventeenthName = ActiveHarkatAshia->Img->objectName();
        seventeenthPos = ActiveHarkatAshia->Img->pos();
        Ticks(16);
        thirtyThirdPos = ActiveHarkatAshia->Img->pos();
        Ticks(14);
        before48 = int(Pictures().size());
        Ticks(1); // the 48th picture fills the area, and all vanish together
        after48 = int(Pictures().size());
        QCOMPARE(ActiveHarkatAshia->LapCounter, 1);
        Ticks(1);
        QCOMPARE(Pictures().size(), 1);
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowHarkatAshia(3, 2, 30, 60));
    QCOMPARE(interval, 33);
    QCOMPARE(firstName, QStringLiteral("Img1_1"));
    QCOMPARE(firstPos, QPoint(area.x() + 960, area.y() + 64));
    QCOMPARE(sixteenthName, QStringLiteral("Img16_1"));
    QCOMPARE(sixteenthPos, QPoint(area.x(), area.y() + 64));
    QCOMPARE(seventeenthName, QStringLiteral("Img1_2"));
    QCOMPARE(seventeenthPos, QPoint(area.x() + 960, area.y() + 323));
    QCOMPARE(thirtyThirdPos, QPoint(area.x() + 960, area.y() + 583));
    QCOMPARE(before48, 47);
    QCOMPARE(after48, 0);
    QCOMPARE(Pictures().size(), 0); // released with the exercise
}

void TestSurface::movingObjectsEndByLaps() {
    int clockTicks = -1;
    Autopilot pilot([&](int) {
        Ticks(15);
        QVERIFY(!ActiveHarkatAshia->Finished);
        Ticks(1);
        clockTicks = FDisplay->SecTimer();
    });
    // One row, one filling: the exercise ends after sixteen pictures, before its time.
    QVERIFY(FDisplay->ShowHarkatAshia(1, 1, 10, 60));
    QCOMPARE(clockTicks, 0);
    QVERIFY(!FDisplay->TimerZaman->Enabled());
    QCOMPARE(Pictures().size(), 0);
}

// Every place has its picture label from the exercise's start on; the ticks
// show, move and hide them, and make none.
void TestSurface::picturesKeepTheirControls() {
    int before = -1, after = -1;
    QPoint place;
    bool shown = false;
    Autopilot pilot([&](int) {
        before = int(FDisplay->findChildren<QObject *>().size());
        Ticks(19);
        auto *third = FDisplay->findChild<QLabel *>(QStringLiteral("Img3_2"));
        QVERIFY(third);
        shown = !third->isHidden() && !third->pixmap().isNull();
        place = third->pos();
        Ticks(100);
        after = int(FDisplay->findChildren<QObject *>().size());
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowHarkatAshia(3, 1000, 30, 60));
    QCOMPARE(after, before);
    QVERIFY(shown);
    QCOMPARE(place, QPoint(area.x() + 1024 - 3 * 64, area.y() + 323));
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 16; ++i)
            QVERIFY(FDisplay->findChild<QLabel *>(QStringLiteral("Img%1_%2").arg(i).arg(j)));
}

// A tick that comes late delivers the pictures that fell due meanwhile; a
// machine that slept does not race through the row.
void TestSurface::lateTickMakesUpSteps() {
    qint64 now = 0;
    QList<int> shown;
    QString last;
    Autopilot pilot([&](int) {
        FDisplay->TimerBall->SetClock([&] { return now; });
        now += 33 * 1000000LL;
        FDisplay->TimerBall->Elapsed();
        shown << int(Pictures().size());
        now += 100 * 1000000LL; // three more fell due
        FDisplay->TimerBall->Elapsed();
        shown << int(Pictures().size());
        last = ActiveHarkatAshia->Img->objectName();
        // Paused and resumed: the pace starts afresh.
        FDisplay->sBitBtn5Click();
        now += 3600 * 1000000000LL;
        FDisplay->sBitBtn5Click();
        now += 10 * 1000000LL;
        FDisplay->TimerBall->Elapsed();
        shown << int(Pictures().size());
        // Ten seconds without a tick: a second's worth at most.
        now += 10000 * 1000000LL;
        FDisplay->TimerBall->Elapsed();
        shown << int(Pictures().size());
        FDisplay->TimerBall->SetClock({});
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowHarkatAshia(3, 1000, 30, 60));
    QCOMPARE(shown, (QList<int>{1, 4, 4, 34}));
    QCOMPARE(last, QStringLiteral("Img4_1"));
}

// The steps a late tick makes up stop where the exercise ends.
void TestSurface::lateTickStopsAtTheEnd() {
    qint64 now = 0;
    int ticks = 0;
    bool finished = false, running = true;
    QMetaObject::Connection count;
    Autopilot pilot([&](int) {
        count = connect(FDisplay->TimerBall, &TPacedTimer::Timer, [&] { ++ticks; });
        FDisplay->TimerBall->SetClock([&] { return now; });
        now += 1500 * 1000000LL; // 15 pictures due, 10 made up at most
        FDisplay->TimerBall->Elapsed();
        now += 900 * 1000000LL; // 9 more due; the 16th picture ends the exercise
        FDisplay->TimerBall->Elapsed();
        finished = ActiveHarkatAshia->Finished;
        running = FDisplay->TimerBall->Enabled();
        FDisplay->TimerBall->SetClock({});
    });
    QVERIFY(FDisplay->ShowHarkatAshia(1, 1, 10, 60));
    disconnect(count);
    QVERIFY(finished);
    QVERIFY(!running);
    QCOMPARE(ticks, 16);
}

void TestSurface::missingPicture() {
    const QString pics = MediaPath(QStringLiteral("media\\pic64"));
    QVERIFY(QDir().rename(pics, pics + QStringLiteral(".away")));
    FDisplay->ClearPictures();
    QFile::remove(ErrorLogPath());
    int shown = -1;
    Autopilot pilot([&](int) {
        Ticks(40);
        shown = int(Pictures().size());
        FinishByClock();
    });
    const bool ran = FDisplay->ShowHarkatAshia(3, 1000, 30, 60);
    QVERIFY(QDir().rename(pics + QStringLiteral(".away"), pics));
    FDisplay->ClearPictures();
    QVERIFY(ran);
    QCOMPARE(shown, 0);
    QFile log(ErrorLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QStringList files;
    for (const QString &l : lines)
        files << l.section(QStringLiteral("cannot load "), 1);
    // Once per picture and run, however often it was drawn.
    QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), files.size());
    QVERIFY(files.size() <= 26);
}

void TestSurface::wordGroups() {
    WriteAllTexts(QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("یک دو سه چهار پنج شش هفت هشت").toUtf8());
    QStringList groups;
    QString speed;
    int interval = 0;
    QRect geometry;
    Autopilot pilot([&](int) {
        interval = FDisplay->TimerBall->Interval();
        speed = FDisplay->LblWPN->text();
        QVERIFY(!FDisplay->LabelText->isVisible());
        for (int i = 0; i < 3; ++i) {
            FDisplay->TimerBallTimer();
            groups << FDisplay->LabelText->text();
        }
        geometry = FDisplay->LabelText->geometry();
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowMaksCheshmi(300, 3, 60));
    QCOMPARE(interval, 600);
    QCOMPARE(speed, QStringLiteral("300 WPM"));
    // Words of two letters (یک، دو، سه، شش) ride along uncounted; groups wrap.
    QCOMPARE(groups, (QStringList{QStringLiteral(" یک دو سه چهار پنج شش هفت"),
                                  QStringLiteral(" هشت یک دو سه چهار پنج"),
                                  QStringLiteral(" شش هفت هشت یک دو سه چهار")}));
    QCOMPARE(geometry, QRect(area.x() + 10, area.y() + 361, 1004, 46));
    QVERIFY(!FDisplay->LabelText->isVisible());
    // The speed stays shown until the next exercise or the close.
    QCOMPARE(FDisplay->LblWPN->text(), QStringLiteral("300 WPM"));
}

void TestSurface::movingLetters() {
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("واژه%1").arg(i);
    WriteAllTexts(words.join(u' ').toUtf8());
    QString firstLine, restarted, before;
    int interval = 0, overflowAt = -1;
    Autopilot pilot([&](int) {
        interval = FDisplay->TimerBall->Interval();
        FDisplay->TimerBallTimer();
        firstLine = FDisplay->LabelText->text();
        for (int i = 1; i < 60 && overflowAt < 0; ++i) {
            before = ActiveHoroofDarHarkat->LineString;
            FDisplay->TimerBallTimer();
            if (!ActiveHoroofDarHarkat->LineString.startsWith(u' ')) {
                overflowAt = i;
                restarted = FDisplay->LabelText->text();
            }
        }
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowHoroofDarHarkat(700, 60));
    QCOMPARE(interval, 85);
    QCOMPARE(firstLine, QStringLiteral(" واژه0"));
    QVERIFY(overflowAt > 0);
    // The word that did not fit starts the new line.
    QCOMPARE(restarted, words[overflowAt]);
    const QFontMetrics fm(FDisplay->LabelText->font());
    QVERIFY(fm.horizontalAdvance(before) < 1004);
    QVERIFY(fm.horizontalAdvance(before + u' ' + words[overflowAt]) >= 1004);
    QCOMPARE(FDisplay->LabelText->width(), 1004);
}

void TestSurface::movingLettersRealTexts_data() {
    QTest::addColumn<QByteArray>("bytes");
    for (int n = 1; n <= 28; ++n) {
        QFile f(QStringLiteral(TIZBIN_CONTENT_DIR "/text/Text%1.txt").arg(n));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::addRow("Text%d", n) << f.readAll();
    }
}

// Over every delivered text, the line restarts exactly where measuring the
// whole grown line says it no longer fits.
void TestSurface::movingLettersRealTexts() {
    QFETCH(QByteArray, bytes);
    WriteAllTexts(bytes);
    const QStringList words = WordList(DecodeText(bytes).replace(u'\n', QStringLiteral("\r\n")));
    QStringList expected, shown;
    const QFontMetrics fm(FDisplay->LabelText->font());
    QString line;
    for (const QString &w : words) {
        const QString grown = line + u' ' + w;
        line = fm.horizontalAdvance(grown) >= 1004 ? w : grown;
        expected << line;
    }
    Autopilot pilot([&](int) {
        for (int i = 0; i < words.size(); ++i) {
            FDisplay->TimerBallTimer();
            shown << FDisplay->LabelText->text();
            if (i % 20 == 0)
                QCoreApplication::processEvents(); // the next lines made ready meanwhile
        }
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowHoroofDarHarkat(1200, 60));
    QCOMPARE(shown, expected);
}

void TestSurface::rows() {
    WriteAllTexts(
        QStringLiteral("سطر اول تمرین برای خواندن گروه کلمه‌ها")
            .toUtf8());
    QList<int> tops;
    int interval = 0;
    Autopilot pilot([&](int) {
        interval = FDisplay->TimerBall->Interval();
        for (int i = 0; i < 4; ++i) {
            FDisplay->TimerBallTimer();
            tops << FDisplay->LabelText->y() - area.y();
        }
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowSatr12Kaleme(600, 10, 3, 120));
    QCOMPARE(interval, 1000);
    QCOMPARE(tops, (QList<int>{286, 336, 386, 286}));
}

void TestSurface::textOnScreen_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("word groups") << 0;
    QTest::newRow("moving letters") << 1;
    QTest::newRow("rows") << 2;
}

void TestSurface::textOnScreen() {
    // A tick repaints only the pixels that changed; what the window holds
    // must still be, after every tick, the whole text as the label draws it.
    QFETCH(int, kind);
    QStringList words;
    const QStringList mixed{QStringLiteral("کتاب‌ها"),
                            QStringLiteral("Qt"),
                            QStringLiteral("۱۲۳"),
                            QStringLiteral("2024"),
                            QStringLiteral("می‌شود"),
                            QStringLiteral("«گفت»")};
    for (int i = 0; i < 90; ++i)
        words << (i % 7 == 3 ? mixed[(i / 7) % mixed.size()]
                             : QStringLiteral("واژه") + QString(QChar(u'ا' + i % 20)));
    WriteAllTexts(words.join(u' ').toUtf8());
    int checked = 0;
    QString wrong;
    Autopilot pilot([&](int) {
        TSurfaceText *label = FDisplay->LabelText;
        for (int i = 0; i < 60; ++i) {
            FDisplay->TimerBallTimer();
            for (int k = 0; k < 3; ++k)
                QCoreApplication::processEvents();
            // The part of the label inside the window (the test screen is
            // smaller than the exercise area).
            const QRect r = label->geometry() & FDisplay->rect();
            const QImage onScreen =
                QGuiApplication::primaryScreen()
                    ->grabWindow(FDisplay->winId(), r.x(), r.y(), r.width(), r.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            const QImage whole = label->grab()
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32)
                                     .copy(r.translated(-label->pos()));
            if (onScreen != whole) {
                onScreen.save(QDir::temp().filePath(QStringLiteral("tizbin-on-screen.png")));
                whole.save(QDir::temp().filePath(QStringLiteral("tizbin-label.png")));
                wrong = QStringLiteral("tick %1 shows «%2» wrongly").arg(i).arg(label->text());
                break;
            }
            ++checked;
        }
        FinishByClock();
    });
    if (kind == 0)
        QVERIFY(FDisplay->ShowMaksCheshmi(500, 3, 120));
    else if (kind == 1)
        QVERIFY(FDisplay->ShowHoroofDarHarkat(1200, 120));
    else
        QVERIFY(FDisplay->ShowSatr12Kaleme(1100, 4, 3, 120));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(checked, 60);
}

void TestSurface::emptyText() {
    WriteAllTexts(QByteArray(" \r\n\t \r\n"));
    QString shown = QStringLiteral("x");
    Autopilot pilot([&](int) {
        Ticks(5);
        shown = FDisplay->LabelText->text();
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowMaksCheshmi(400, 3, 60));
    QCOMPARE(shown, QString());
    QCOMPARE(FDisplay->LblTime->text(), QStringLiteral("00:01:00"));
}

void TestSurface::windows1256Text() {
    // "کتاب خوب" in Windows-1256, without a byte-order mark.
    WriteAllTexts(QByteArray("\x98\xCA\xC7\xC8 \xCE\xE6\xC8"));
    QString shown;
    Autopilot pilot([&](int) {
        Ticks(1);
        shown = FDisplay->LabelText->text();
        FinishByClock();
    });
    QVERIFY(FDisplay->ShowMaksCheshmi(300, 2, 60));
    QCOMPARE(shown, QStringLiteral(" کتاب خوب"));
}

void TestSurface::missingText() {
    for (int i = 1; i <= 28; ++i)
        QFile::remove(MediaPath(QStringLiteral("media\\text\\Text%1.txt").arg(i)));
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    QVERIFY(!FDisplay->ShowHoroofDarHarkat(300, 60));
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Title, QStringLiteral("   خطا"));
    QVERIFY(!ActiveHoroofDarHarkat);
    QVERIFY(!FDisplay->Busy());
    WriteAllTexts(QStringLiteral("دوباره متن هست").toUtf8());
}

void TestSurface::instructionTexts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const QChar cr(13);
    for (int k = 0; k < 4; ++k)
        QTest::addRow("star %d", k) << k << QStringLiteral("تصویر را با چشمانتان دنبال کنید.");
    QTest::newRow("central point")
        << 4 << QStringLiteral("همانطور که به مرکز صفحه توجه می کنید اعداد و کلمات را بخوانید.");
    QTest::newRow("pictures") << 5
                              << QStringLiteral("همانطور که تصاویر در صفحه نمایش داده می شوند،") +
                                     cr + QStringLiteral(" آنها را دنبال کنید.");
    QTest::newRow("word groups") << 6
                                 << QStringLiteral(
                                        "به مرکز کلمات نگاه کنید و سعی کنید آنها را بخوانید.");
    QTest::newRow("moving letters")
        << 7
        << QStringLiteral("همانطور که کلمات در صفحه نمایش داده می شوند،") + cr +
               QStringLiteral(" آنها را دنبال کنید.");
    QTest::newRow("rows") << 8
                          << QStringLiteral("همانطور که سطرها به نمایش درمی آیند،") + cr +
                                 QStringLiteral(" آنها را دنبال کنید.");
    QTest::newRow("unknown keeps the last")
        << 9
        << QStringLiteral("همانطور که سطرها به نمایش درمی آیند،") + cr +
               QStringLiteral(" آنها را دنبال کنید.");
}

void TestSurface::instructionTexts() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    ExerciseKind = std::uint8_t(kind);
    QString shown;
    WhenModal([&](QWidget *w) {
        shown = FWait->LblHelp->text();
        QTest::keyClick(w, Qt::Key_A);
    });
    QCOMPARE(FWait->ShowModal(), int(mrOk));
    QCOMPARE(shown, text);
}

void TestSurface::countdown() {
    QStringList digits;
    bool openAfterFour = false, closedAfterFive = false;
    WhenModal([&](QWidget *) {
        digits << FWait->sLabelFXSec->text();
        for (int i = 0; i < 5; ++i) {
            FWait->Timer1Timer();
            digits << FWait->sLabelFXSec->text();
            QCoreApplication::processEvents();
            if (i == 3)
                openAfterFour = FWait->isVisible();
        }
        closedAfterFive = !FWait->isVisible();
    });
    QCOMPARE(FWait->ShowModal(), int(mrOk));
    QCOMPARE(digits, (QStringList{"5", "4", "3", "2", "1", "0"}));
    QVERIFY(openAfterFour);
    QVERIFY(closedAfterFive);
    QVERIFY(!FWait->Timer1->Enabled());
    // Every showing starts again at 5.
    QString again;
    WhenModal([&](QWidget *w) {
        again = FWait->sLabelFXSec->text();
        QTest::keyClick(w, Qt::Key_Return);
    });
    QCOMPARE(FWait->ShowModal(), int(mrOk));
    QCOMPARE(again, QStringLiteral("5"));
}

void TestSurface::escOnInstructionOnlyEndsCountdown() {
    bool started = false;
    WhenModal([&](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (FDisplay->Waiting()) {
            poll.stop();
            started = FDisplay->isVisible();
            FinishByClock();
        }
    });
    poll.start(1);
    QVERIFY(FDisplay->ShowStar1(1000, 1000, 50));
    QVERIFY(started);
}

void TestSurface::levelRunsEightExercises() {
    FDisplay->Close();
    FTaghviatDid->Show();
    QList<int> intervals;
    QList<int> kinds;
    Autopilot pilot([&](int) {
        intervals << FDisplay->TimerBall->Interval();
        kinds << ExerciseKind;
        Ticks(3);
        FinishByClock();
    });
    QVERIFY(FTaghviatDid->RunLevel(500));
    QCOMPARE(pilot.Instructions, 8);
    QCOMPARE(kinds, (QList<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    QCOMPARE(intervals, QList<int>(8, 500));
    QVERIFY(!FDisplay->isVisible());
    QVERIFY(FTaghviatDid->isVisible());
    FTaghviatDid->Close();
}

void TestSurface::escLeavesLevel() {
    FDisplay->Close();
    FTaghviatDid->Show();
    Autopilot pilot([&](int) {
        Ticks(2);
        Clock(10);
        QTest::keyClick(FDisplay, Qt::Key_Escape);
    });
    QVERIFY(!FTaghviatDid->RunLevel(1000));
    QCOMPARE(pilot.Instructions, 1);
    QCOMPARE(pilot.Exercises, 1);
    QVERIFY(!FDisplay->isVisible());
    QVERIFY(FTaghviatDid->isVisible());
    QVERIFY(!ActiveStar1);
    QCOMPARE(FDisplay->LblTime->text(), QStringLiteral("00:00:00"));
    QVERIFY(!FDisplay->TimerBall->Enabled() && !FDisplay->TimerZaman->Enabled());
    // Esc on the levels window closes only it.
    QTest::keyClick(FTaghviatDid, Qt::Key_Escape);
    QVERIFY(!FTaghviatDid->isVisible());
}

void TestSurface::noSecondSequence() {
    FDisplay->Close();
    FTaghviatDid->Show();
    bool refused = false;
    Autopilot pilot([&](int i) {
        if (i == 0) {
            refused = !FTaghviatDid->RunLevel(250);
            QTest::mouseClick(FTaghviatDid->sBitBtn2, Qt::LeftButton);
            QCOMPARE(FDisplay->TimerBall->Interval(), 1000);
        }
        FinishByClock();
    });
    QVERIFY(FTaghviatDid->RunLevel(1000));
    QVERIFY(refused);
    QCOMPARE(pilot.Exercises, 8);
    FTaghviatDid->Close();
}

void TestSurface::scaledScreen_data() {
    QTest::addColumn<QSize>("screen"); // in device pixels
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRectF>("area"); // where it lies, in logical pixels
    QTest::newRow("1920x1080 at 100 %") << QSize(1920, 1080) << 1.0 << QRectF(448, 156, 1024, 768);
    QTest::newRow("1920x1080 at 125 %") << QSize(1920, 1080) << 1.25 << QRectF(256, 48, 1024, 768);
    // 1280 x 720: the area at 15/16 of its size, 960 x 720.
    QTest::newRow("1920x1080 at 150 %") << QSize(1920, 1080) << 1.5 << QRectF(160, 0, 960, 720);
    // 960 x 540: at 540/768.
    QTest::newRow("1920x1080 at 200 %") << QSize(1920, 1080) << 2.0 << QRectF(120, 0, 720, 540);
    QTest::newRow("1366x768 at 100 %") << QSize(1366, 768) << 1.0 << QRectF(171, 0, 1024, 768);
    // A netbook: 800 x 600 is 600/768 of the area.
    QTest::newRow("1024x600 at 100 %") << QSize(1024, 600) << 1.0 << QRectF(112, 0, 800, 600);
}

void TestSurface::scaledScreen() {
    QFETCH(QSize, screen);
    QFETCH(double, factor);
    QFETCH(QRectF, area);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--scaled-probe"), QString::number(screen.width()),
                 QString::number(screen.height()), AppPath});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    QVERIFY2(child.exitCode() == 0, qPrintable(child.readAllStandardError()));
    QHash<QString, QString> seen;
    for (const QString &item : out.split(u' '))
        seen.insert(item.section(u'=', 0, 0), item.section(u'=', 1));

    const double k = area.width() / 1024;
    auto near = [](const QRectF &a, const QRectF &b, double slack) {
        return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
               std::abs(a.right() - b.right()) <= slack &&
               std::abs(a.bottom() - b.bottom()) <= slack;
    };
    // Where the surface says it draws the area and the ball.
    const QRectF shownArea = ParseRect(seen.value(QStringLiteral("area")));
    QVERIFY2(near(shownArea, area, 0.01), qPrintable(out));
    // The exercises place the ball in the area's own coordinates, on the
    // surface (which is the area itself when it is drawn smaller).
    const QPoint origin = k < 1 ? QPoint(0, 0) : area.topLeft().toPoint();
    QCOMPARE(seen.value(QStringLiteral("origin")),
             QStringLiteral("%1,%2").arg(origin.x()).arg(origin.y()));
    const int at = seen.value(QStringLiteral("node")).toInt();
    QVERIFY(at >= 1 && at <= 5);
    const QPoint node = StarNodePositions(0, origin, QSize(64, 64), 57)[at - 1];
    QCOMPARE(seen.value(QStringLiteral("ballpos")),
             QStringLiteral("%1,%2").arg(node.x()).arg(node.y()));
    const QRectF ball(area.topLeft() + QPointF(node - origin) * k, QSizeF(64, 64) * k);
    QVERIFY2(near(ParseRect(seen.value(QStringLiteral("ball"))), ball, 0.01), qPrintable(out));

    // What the screen shows, in device pixels: the field (the area less the
    // tool strip) and the ball inside it, everything in proportion, black
    // around.
    const QRectF field(area.x() * factor, area.y() * factor, area.width() * factor,
                       (768 - 57) * k * factor);
    QVERIFY2(near(QRectF(ParseRect(seen.value(QStringLiteral("field_px")))).adjusted(0, 0, 1, 1),
                  field, 2),
             qPrintable(out));
    const QRectF ballPx(ball.topLeft() * factor, ball.size() * factor);
    const QRectF drawnBall = ParseRect(seen.value(QStringLiteral("ball_px"))).adjusted(0, 0, 1, 1);
    QVERIFY2(ballPx.adjusted(-2, -2, 2, 2).contains(drawnBall), qPrintable(out));
    QVERIFY2(QLineF(drawnBall.center(), ballPx.center()).length() <= 2.5, qPrintable(out));
    QVERIFY2(drawnBall.width() >= ballPx.width() * 0.75, qPrintable(out));
    QCOMPARE(seen.value(QStringLiteral("black")), QStringLiteral("1"));
    // Ticks repainted every pixel they changed, and only through the
    // scaling when there is one.
    if (factor == 1)
        QCOMPARE(seen.value(QStringLiteral("compared")), QStringLiteral("1"));
    QCOMPARE(seen.value(QStringLiteral("stale")), QStringLiteral("0"));
    // The controls are reached where they are seen.
    QCOMPARE(seen.value(QStringLiteral("paused")), QStringLiteral("1"));
    QCOMPARE(seen.value(QStringLiteral("own")), QStringLiteral("1"));
    QCOMPARE(seen.value(QStringLiteral("closed")), QStringLiteral("1"));
}

int main(int argc, char **argv) {
    if (argc == 5 && qstrcmp(argv[1], "--scaled-probe") == 0)
        return ScaledProbe(argc, argv);
    // A common screen on which the whole area fits; the tests of a smaller
    // one start a child of their own.
    UseOffscreenScreen(QSize(1920, 1080));
    QApplication app(argc, argv);
    TestSurface t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_surface.moc"
