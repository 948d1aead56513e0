// SPDX-License-Identifier: GPL-3.0-or-later
// What the exercise surface costs while an exercise runs, on the platform a
// user has: every exercise kind at its fastest course speed, on a real X
// display (run it under Xvfb at 1920 x 1080), with the program's theme and the
// mouse resting on the surface.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tizbin-bench-surface [seconds [busy-seconds
//   [kind]]]
//   ... tizbin-bench-surface --ticks KIND N   (instructions of N ticks, bench/README.md)
//   ... tizbin-bench-surface --floor SECONDS  (a timer, and a timer that only repaints)
//
// For each kind it measures, from the end of the instruction screen to the
// end of the exercise:
// - the processor time of the process per second (all threads, less the
//   plain timer's thread below);
// - the steps delivered against the steps due (elapsed time divided by the
//   interval) and the timer events that came more than one interval late;
// - per tick, the time of the tick's own work plus the paints that follow it
//   before the next tick (median, 99th percentile, worst);
// - the tick-to-tick deviation from the interval, next to that of a plain
//   timer of the same interval that does nothing, run at the same time in a
//   thread of its own, so that both see the same load on the machine;
// and then the same exercise waited for by a busy loop (process events, test
// the flag, repeat), for comparison. bench/README.md explains the summary line.

#include "app/Application.h"
#include "common/Paths.h"
#include "common/TextFiles.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <pthread.h>
#include <type_traits>

namespace {

// The machine's load: the run queue averaged over 1, 5 and 15 minutes.
QString LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() >= 3 ? QString::fromLatin1(parts[0] + '/' + parts[1] + '/' + parts[2])
                             : QStringLiteral("?");
}

using BallTimer = std::remove_pointer_t<decltype(TFDisplay::TimerBall)>;

double ProcessCpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

qint64 Now() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed();
}

struct Stats {
    double Median = 0, P99 = 0, Worst = 0;
};

Stats Summarise(QVector<double> v) {
    Stats s;
    if (v.isEmpty())
        return s;
    std::sort(v.begin(), v.end());
    s.Median = v[v.size() / 2];
    s.P99 = v[std::min<qsizetype>(v.size() - 1, qsizetype(std::ceil(v.size() * 0.99)) - 1)];
    s.Worst = v.last();
    return s;
}

// |time between two arrivals - interval|, in milliseconds.
QVector<double> Deviations(const QVector<qint64> &arrivals, int intervalMs) {
    QVector<double> dev;
    for (int i = 1; i < arrivals.size(); ++i)
        dev << std::abs(double(arrivals[i] - arrivals[i - 1]) / 1e6 - intervalMs);
    return dev;
}

// Times what the main thread does: the ball timer's events (recognised by
// the steps they deliver) and everything else, paints included.
class BenchApplication : public TApplication {
public:
    using TApplication::TApplication;

    bool Recording = false;
    qint64 Steps = 0;         // ball steps delivered while recording
    QVector<qint64> Arrivals; // start of every timer event that delivered steps
    QVector<int> StepsPerEvent;
    QVector<double> TickMs;                // per ball event: its own work (wall time)
    QVector<double> PaintMs;               // per ball event: paints after it, before the next
    QVector<double> TickCpuMs, PaintCpuMs; // the same in the main thread's processor time

    bool notify(QObject *receiver, QEvent *event) override {
        if (!Recording || depth > 0) {
            ++depth;
            const bool r = TApplication::notify(receiver, event);
            --depth;
            return r;
        }
        const qint64 t0 = Now();
        const double c0 = ThreadCpu();
        const qint64 before = Steps;
        ++depth;
        const bool r = TApplication::notify(receiver, event);
        --depth;
        const double ms = double(Now() - t0) / 1e6;
        const double cpuMs = (ThreadCpu() - c0) * 1e3;
        if (Steps > before) {
            Arrivals << t0;
            StepsPerEvent << int(Steps - before);
            TickMs << ms;
            PaintMs << 0.0;
            TickCpuMs << cpuMs;
            PaintCpuMs << 0.0;
        } else if (IsPaint(receiver, event) && !PaintMs.isEmpty()) {
            PaintMs.last() += ms;
            PaintCpuMs.last() += cpuMs;
        }
        return r;
    }

    // A window's repaint; on a screen where the surface is drawn scaled, the
    // view repaints inside the scene's queued call that gathers what changed.
    static bool IsPaint(QObject *receiver, QEvent *event) {
        return event->type() == QEvent::UpdateRequest ||
               (event->type() == QEvent::MetaCall && qobject_cast<QGraphicsScene *>(receiver));
    }

    void Reset() {
        Steps = 0;
        Arrivals.clear();
        StepsPerEvent.clear();
        TickMs.clear();
        PaintMs.clear();
        TickCpuMs.clear();
        PaintCpuMs.clear();
    }

private:
    int depth = 0;
};

BenchApplication *App = nullptr;

// A timer that does nothing, in a thread of its own: the floor that this
// machine's scheduler sets for any timer.
class PlainTimer : public QObject {
public:
    QVector<qint64> Arrivals;
    double Cpu = 0;
    void Start(int intervalMs, int phaseMs) {
        QMetaObject::invokeMethod(this, [this, intervalMs, phaseMs] {
            QTimer::singleShot(phaseMs, Qt::PreciseTimer, this, [this, intervalMs] {
                cpu0 = ThreadCpu();
                timer.setTimerType(Qt::PreciseTimer);
                timer.start(intervalMs);
            });
        });
    }
    void Stop() {
        QThread *home = QThread::currentThread();
        QMetaObject::invokeMethod(
            this,
            [this, home] {
                timer.stop();
                Cpu = ThreadCpu() - cpu0;
                moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
    }
    PlainTimer() {
        connect(&timer, &QTimer::timeout, this, [this] { Arrivals << Now(); });
    }

private:
    QTimer timer{this};
    double cpu0 = 0;
};

// Drives an exercise made and started without its entry operation.
using Driver = std::function<void(TExercise *)>;

struct Case {
    QString Name;
    int Interval; // ms, as the exercise sets it
    std::function<bool(int seconds)> Run;
    std::function<void(int seconds, const Driver &drive)> Direct;
};

// The exercise made and started without its entry operation (no
// instruction screen), driven, then released.
template <class T>
std::function<void(int, const Driver &)> Direct(T *&active, std::function<T *()> make,
                                                std::function<void(T *, int)> start) {
    return [&active, make, start](int seconds, const Driver &drive) {
        active = make();
        start(active, seconds);
        drive(active);
        T *gone = active;
        active = nullptr;
        delete gone;
    };
}

// The same exercise, waited for by spinning on the event queue.
void BusyWait(TExercise *e) {
    while (!e->Finished)
        QCoreApplication::processEvents();
}

// What one tick costs, the events that follow it included (its paint, the
// next tick made ready): n ticks called one after another, each followed by
// the events it caused. Counted by valgrind (see bench/README.md), which
// is told to count inside these two functions only.
Q_NEVER_INLINE void DriveTicks(int n) {
    for (int i = 0; i < n; ++i) {
        FDisplay->TimerBallTimer();
        for (int k = 0; k < 4; ++k)
            QCoreApplication::processEvents();
    }
}

Q_NEVER_INLINE void DriveClock(int n) {
    for (int i = 0; i < n; ++i) {
        FDisplay->TimerZamanTimer();
        for (int k = 0; k < 4; ++k)
            QCoreApplication::processEvents();
    }
}

void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// --ticks KIND N: N ticks of one kind (or N seconds of the clock, "clock"),
// after twenty that warm up, without timers.
int CountTicks(const QVector<Case> &cases, const QString &kind, int n) {
    if (kind == QLatin1String("clock")) {
        // The seconds of a first exercise are made ready ahead, and shown
        // from what was made in the next: the second pass is counted.
        FDisplay->TimerOn(false, 0, 3600);
        for (int i = 0; i < n; ++i) {
            FDisplay->TimerZamanTimer();
            Settle(5);
        }
        FDisplay->TimerOn(false, 0, 3600);
        Settle(50);
        DriveClock(n);
        FDisplay->TimerOff();
        std::printf("clock: %d seconds\n", n);
        return 0;
    }
    for (const Case &c : cases)
        if (c.Name == kind) {
            c.Direct(3600, [n](TExercise *) {
                for (int i = 0; i < 20; ++i) {
                    FDisplay->TimerBallTimer();
                    Settle(5);
                }
                DriveTicks(n);
            });
            std::printf("%s: %d ticks\n", qPrintable(kind), n);
            return 0;
        }
    std::fprintf(stderr, "no kind %s\n", qPrintable(kind));
    return 2;
}

struct Row {
    QString Name;
    int Interval = 0;
    double Elapsed = 0;
    qint64 Steps = 0, Due = 0, LateEvents = 0;
    Stats Tick, TickCpu, Dev, PlainDev;
    double Cpu = 0, PlainCpu = 0, BusyCpu = 0;
};

// Starts the measurement when the instruction screen goes away.
class InstructionWatch : public QObject {
public:
    std::function<void()> OnHide;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Hide && OnHide)
            OnHide();
        return false;
    }
};

Row Measure(const Case &c, int seconds, int busySeconds, QThread &plainThread) {
    Row row;
    row.Name = c.Name;
    row.Interval = c.Interval;

    PlainTimer plain;
    plain.moveToThread(&plainThread);
    qint64 t0 = 0;
    double cpu0 = 0;
    // The user reads the instruction for a second, then presses a key.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (FWait->isVisible() && WaitCounter <= 4)
            FWait->SetModalResult(mrOk);
    });
    answer.start(50);
    InstructionWatch watch;
    watch.OnHide = [&] {
        answer.stop();
        App->Reset();
        App->Recording = true;
        plain.Start(c.Interval, c.Interval / 2);
        cpu0 = ProcessCpu();
        t0 = Now();
    };
    FWait->installEventFilter(&watch);
    const bool ran = c.Run(seconds);
    const qint64 t1 = Now();
    const double cpu1 = ProcessCpu();
    App->Recording = false;
    FWait->removeEventFilter(&watch);
    plain.Stop();
    if (!ran)
        std::printf("%s: the exercise did not run to its end\n", qPrintable(c.Name));

    row.Elapsed = double(t1 - t0) / 1e9;
    row.Steps = App->Steps;
    row.Due = qint64(double(t1 - t0) / 1e6 / c.Interval);
    for (int n : App->StepsPerEvent)
        row.LateEvents += n > 1 ? 1 : 0;
    QVector<double> work, workCpu;
    for (int i = 0; i < App->TickMs.size(); ++i) {
        work << App->TickMs[i] + App->PaintMs[i];
        workCpu << App->TickCpuMs[i] + App->PaintCpuMs[i];
    }
    row.Tick = Summarise(work);
    row.TickCpu = Summarise(workCpu);
    row.Dev = Summarise(Deviations(App->Arrivals, c.Interval));
    row.PlainDev = Summarise(Deviations(plain.Arrivals, c.Interval));
    row.PlainCpu = row.Elapsed > 0 ? plain.Cpu / row.Elapsed : 0;
    row.Cpu = row.Elapsed > 0 ? (cpu1 - cpu0 - plain.Cpu) / row.Elapsed : 0;

    const double b0 = ProcessCpu();
    const qint64 w0 = Now();
    c.Direct(busySeconds, BusyWait);
    const double wall = double(Now() - w0) / 1e9;
    row.BusyCpu = wall > 0 ? (ProcessCpu() - b0) / wall : 0;

    std::printf("%-14s %3dms steps=%lld/%lld (%+.2f%%) late=%lld | tick+paint cpu p50=%.3f "
                "p99=%.3f max=%.2f, wall p50=%.3f p99=%.3f max=%.2f ms | dev p50 ours=%.2f "
                "plain=%.2f, p99 ours=%.2f plain=%.2f ms | cpu ours=%.2f%% plain=%.2f%% "
                "busy=%.1f%%\n",
                qPrintable(row.Name), row.Interval, row.Steps, row.Due,
                row.Due ? 100.0 * double(row.Steps - row.Due) / double(row.Due) : 0.0,
                row.LateEvents, row.TickCpu.Median, row.TickCpu.P99, row.TickCpu.Worst,
                row.Tick.Median, row.Tick.P99, row.Tick.Worst, row.Dev.Median, row.PlainDev.Median,
                row.Dev.P99, row.PlainDev.P99, 100 * row.Cpu, 100 * row.PlainCpu,
                100 * row.BusyCpu);
    std::fflush(stdout);
    return row;
}

// The floor of painting on this machine: a widget the size of the text
// label, repainted on every tick from one of two pictures made beforehand,
// so a tick does nothing but paint; next to the same timer with no paint.
class TRepaintFloor : public QWidget {
public:
    explicit TRepaintFloor(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (QImage &i : pictures)
            i = QImage(1004, 46, QImage::Format_RGB32);
        pictures[0].fill(Qt::white);
        pictures[1].fill(Qt::lightGray);
        resize(pictures[0].size());
    }
    void Flip() {
        shown ^= 1;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawImage(0, 0, pictures[shown]);
    }

private:
    QImage pictures[2];
    int shown = 0;
};

double FloorCpu(TRepaintFloor *w, int interval, bool paint, int seconds) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [=] {
        if (paint)
            w->Flip();
    });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const double c0 = ProcessCpu();
    const qint64 w0 = Now();
    timer.start(interval);
    loop.exec();
    return (ProcessCpu() - c0) / (double(Now() - w0) / 1e9);
}

// --floor SECONDS: what the machine asks for a timer and for a timer that
// repaints, at the intervals of the moving letters and of the pictures.
int Floor(int seconds) {
    QWidget screen;
    screen.setAutoFillBackground(true);
    screen.setWindowFlags(Qt::FramelessWindowHint);
    auto *w = new TRepaintFloor(&screen);
    w->move(458, 517);
    screen.showFullScreen();
    QCursor::setPos(screen.geometry().center());
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("floor: a timer alone, and a timer repainting a %dx%d widget from a ready "
                "picture; load=%s\n",
                w->width(), w->height(), qPrintable(LoadAverage()));
    for (int interval : {50, 33})
        std::printf("floor %2dms timer=%.2f%% repaint=%.2f%%\n", interval,
                    100 * FloorCpu(w, interval, false, seconds),
                    100 * FloorCpu(w, interval, true, seconds));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "needs a display: xvfb-run -a -s \"-screen 0 1920x1080x24\" %s\n",
                     argv[0]);
        return 2;
    }
    qputenv("TIZBIN_MUTE", "1");
    BenchApplication app(argc, argv);
    App = &app;
    const bool countTicks = argc == 4 && QByteArray(argv[1]) == "--ticks";
    const bool options = countTicks || (argc > 1 && argv[1][0] == '-');
    const int seconds = argc > 1 && !options ? std::max(1, atoi(argv[1])) : 60;
    const int busySeconds = argc > 2 && !options ? std::max(1, atoi(argv[2])) : 10;
    // Counting ticks calls the handlers itself; no timer runs.
    TTimer::ManualTicks = countTicks;

    QTemporaryDir data;
    if (QProcess::execute(QStringLiteral(TIZBIN_MKDATA),
                          {QStringLiteral(TIZBIN_CONTENT_DIR), data.path()}) != 0)
        return 1;
    InitAppPath(data.path());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ApplyTheme(app);
    if (argc == 3 && QByteArray(argv[1]) == "--floor")
        return Floor(std::max(1, atoi(argv[2])));
    FDisplay = new TFDisplay();
    FWait = new TFWait();
    FDisplay->Show();
    QObject::connect(FDisplay->TimerBall, &BallTimer::Timer, [] {
        if (App->Recording)
            ++App->Steps;
    });
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A user's mouse rests on the surface.
    QCursor::setPos(screen.center());
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("platform=%s screen=%dx%d theme=on exercise=%ds busy=%ds cores=%d load=%s\n",
                qPrintable(QGuiApplication::platformName()), screen.width(), screen.height(),
                seconds, busySeconds, QThread::idealThreadCount(), qPrintable(LoadAverage()));
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        screen.size() != QSize(1920, 1080))
        std::printf("warning: not the platform the goals are set for (xcb at 1920x1080)\n");

    auto text = [] { return FDisplay->MemoMaksChesm; };
    const QVector<Case> cases{
        {QStringLiteral("star1"), 300, [](int s) { return FDisplay->ShowStar1(1000, 300, s); },
         Direct<TStar1Class>(
             ActiveStar1, [] { return new TStar1Class(); },
             [](TStar1Class *e, int s) { e->DoAct(1000, 300, s); })},
        {QStringLiteral("star2"), 300, [](int s) { return FDisplay->ShowStar2(1000, 300, s); },
         Direct<TStar2Class>(
             ActiveStar2, [] { return new TStar2Class(); },
             [](TStar2Class *e, int s) { e->DoAct(1000, 300, s); })},
        {QStringLiteral("star3"), 300, [](int s) { return FDisplay->ShowStar3(1000, 300, s); },
         Direct<TStar3Class>(
             ActiveStar3, [] { return new TStar3Class(); },
             [](TStar3Class *e, int s) { e->DoAct(1000, 300, s); })},
        {QStringLiteral("star4"), 300, [](int s) { return FDisplay->ShowStar4(1000, 300, s); },
         Direct<TStar4Class>(
             ActiveStar4, [] { return new TStar4Class(); },
             [](TStar4Class *e, int s) { e->DoAct(1000, 300, s); })},
        {QStringLiteral("central-point"), 500,
         [](int s) { return FDisplay->ShowNoghteMarkazi(1, 1000, 500, s); },
         Direct<TNoghteMarkazi>(
             ActiveNoghteMarkazi, [] { return new TNoghteMarkazi(1); },
             [](TNoghteMarkazi *e, int s) { e->DoAct(1000, 500, s); })},
        {QStringLiteral("pictures"), 33,
         [](int s) { return FDisplay->ShowHarkatAshia(3, 1000000, 30, s); },
         Direct<THarkatAshia>(
             ActiveHarkatAshia, [] { return new THarkatAshia(3); },
             [](THarkatAshia *e, int s) { e->DoAct(1000000, 30, s); })},
        {QStringLiteral("word-groups"), 360,
         [](int s) { return FDisplay->ShowMaksCheshmi(500, 3, s); },
         Direct<TMaksCheshmi>(
             ActiveMaksCheshmi, [=] { return new TMaksCheshmi(text()); },
             [](TMaksCheshmi *e, int s) { e->DoAct(500, 3, s); })},
        {QStringLiteral("moving-letters"), 50,
         [](int s) { return FDisplay->ShowHoroofDarHarkat(1200, s); },
         Direct<THoroofDarHarkat>(
             ActiveHoroofDarHarkat, [=] { return new THoroofDarHarkat(text()); },
             [](THoroofDarHarkat *e, int s) { e->DoAct(1200, s); })},
        {QStringLiteral("rows"), 540,
         [](int s) { return FDisplay->ShowSatr12Kaleme(1100, 10, 3, s); },
         Direct<TSatr12Kaleme>(
             ActiveSatr12Kaleme, [=] { return new TSatr12Kaleme(text()); },
             [](TSatr12Kaleme *e, int s) { e->DoAct(1100, 10, 3, s); })},
    };

    if (countTicks) {
        FDisplay->MemoMaksChesm->setPlainText(
            ReadTextFile(MediaPath(QStringLiteral("media\\text\\Text5.txt"))));
        return CountTicks(cases, QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    }

    QThread plainThread;
    plainThread.start();
    QVector<Row> rows;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    for (const Case &c : cases)
        if (only.isEmpty() || c.Name == only)
            rows << Measure(c, seconds, busySeconds, plainThread);
    plainThread.quit();
    plainThread.wait();

    double cpuMax = 0, ratioMin = 1e9, tickP99Max = 0, wallP99Max = 0, stepsErrMax = 0,
           devExcessMax = -1e9;
    qint64 late = 0;
    for (const Row &r : rows) {
        cpuMax = std::max(cpuMax, r.Cpu);
        ratioMin = std::min(ratioMin, r.Cpu > 0 ? r.BusyCpu / r.Cpu : 0.0);
        tickP99Max = std::max(tickP99Max, r.TickCpu.P99);
        wallP99Max = std::max(wallP99Max, r.Tick.P99);
        if (r.Due > 0)
            stepsErrMax =
                std::max(stepsErrMax, 100.0 * std::abs(double(r.Steps - r.Due)) / double(r.Due));
        devExcessMax = std::max(devExcessMax, r.Dev.P99 - r.PlainDev.P99);
        late += r.LateEvents;
    }
    std::printf("summary: cpu_max=%.2f%% busy_ratio_min=%.0f tick_paint_p99_max=%.3fms "
                "(wall %.3fms) steps_off_max=%.2f%% dev_p99_over_plain_max=%.2fms "
                "late_events=%lld load=%s\n",
                100 * cpuMax, ratioMin, tickP99Max, wallP99Max, stepsErrMax, devExcessMax, late,
                qPrintable(LoadAverage()));
    FDisplay->Close();
    return 0;
}
