// SPDX-License-Identifier: GPL-3.0-or-later
// How long the progress window takes to open for a learner of three years of
// daily practice (about 5 000 sessions and 2 000 results): from the click on
// «پیشرفت من» to the window painted whole (its cards, calendar, goals and
// both charts), the first time and again; what the data part of it costs;
// and how long the CSV file and the PDF report take to write, with the
// longest the window's thread went without answering meanwhile.
//
//   build/tizbin-bench-progress              three years
//   build/tizbin-bench-progress DAYS         another span
//
// Runs on the platform it is given (xvfb-run for the real one, or
// QT_QPA_PLATFORM=offscreen).

#include "BenchData.h"
#include "app/FMain_.h"
#include "common/Paths.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "data/DataModule1_.h"
#include "practice_history.h"
#include "progress/FProgress_.h"
#include "progress/ProgressReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Notes the moment each watched widget is first painted.
class PaintWatch : public QObject {
public:
    QSet<QObject *> Waiting;
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            Waiting.remove(o);
        return false;
    }
    void Watch(QWidget *w) {
        Waiting.insert(w);
        w->installEventFilter(this);
    }
};

double Ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The longest the window's thread went without answering while it lived: a
// 2 ms timer on it notes the longest gap between its firings.
class BlockWatch {
public:
    BlockWatch() {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, Ms(clock));
            clock.restart();
        });
        timer.start(2);
    }
    double Longest() {
        longest = std::max(longest, Ms(clock));
        return longest;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    double longest = 0;
};

// Processor time of this thread, in milliseconds: what the opening costs,
// whatever else the machine is doing.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Opening {
    double Wall = 0;
    double Cpu = 0;
    double Shown = 0; // the click handled (data read, figures and calendar made, laid out)
};

// Clicks «پیشرفت من» and waits until every part of the window has painted.
Opening OpenOnce() {
    PaintWatch watch;
    watch.Watch(FProgress->CardSpeed);
    watch.Watch(FProgress->Calendar);
    watch.Watch(FProgress->Goals);
    watch.Watch(FProgress->ChartSpeed->viewport());
    watch.Watch(FProgress->ChartEffective->viewport());
    Opening o;
    const double cpu = ThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    FMain->sSpeedButton5->click();
    o.Shown = Ms(clock);
    while (!watch.Waiting.isEmpty() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    o.Wall = Ms(clock);
    o.Cpu = ThreadCpuMs() - cpu;
    FProgress->Close();
    QCoreApplication::processEvents();
    return o;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tizbin-bench"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ApplyTheme(app);
    const int days = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3 * 365;

    QTemporaryDir dir;
    ConnectBenchData(dir);
    TDbTable *u = DataModule1->ADOTableUsers_;
    u->Append();
    u->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("سنجش"));
    u->Post();
    // About 5 000 sessions and 2 000 results in three years.
    const TPracticeHistory made = FillPracticeHistory(*DataModule1, days, 6.1, 2.45);
    FMain = new TFMain();
    FProgress = new TFProgress();
    // The menu is on the screen when its icon is clicked.
    FMain->Show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QElapsedTimer t;
    t.start();
    const TProgressData data = ReadProgress(*DataModule1);
    const double read = Ms(t);
    t.restart();
    TPersianDateIndex index(QDate::currentDate());
    const TProgressFigures figures = Figures(data, index.Today());
    const TPracticeCalendar cal = BuildCalendar(data.Sessions, index);
    const double compute = Ms(t);

    const Opening first = OpenOnce();
    QVector<Opening> again;
    for (int i = 0; i < 9; ++i)
        again << OpenOnce();
    std::sort(again.begin(), again.end(),
              [](const Opening &a, const Opening &b) { return a.Wall < b.Wall; });
    const Opening &median = again[again.size() / 2];

    FProgress->Show();
    QCoreApplication::processEvents();
    t.restart();
    double csvBlock = 0, pdfBlock = 0;
    {
        BlockWatch block;
        FProgress->ExportCsv(dir.path() + QStringLiteral("/progress.csv"));
        csvBlock = block.Longest();
    }
    const double csvMs = Ms(t);
    t.restart();
    {
        BlockWatch block;
        FProgress->ExportPdf(dir.path() + QStringLiteral("/progress.pdf"));
        pdfBlock = block.Longest();
    }
    const double pdfMs = Ms(t);

    std::printf("progress days=%d sessions=%d speeds=%d comprehension=%d streak=%d/%d\n", days,
                made.Sessions, made.Speeds, made.Results, cal.Streaks.Current, cal.Streaks.Longest);
    std::printf("read_ms=%.1f figures_calendar_ms=%.1f\n", read, compute);
    std::printf("first_open_ms=%.1f (cpu %.1f, shown %.1f) again_median_ms=%.1f (cpu %.1f, shown "
                "%.1f) again_max_ms=%.1f\n",
                first.Wall, first.Cpu, first.Shown, median.Wall, median.Cpu, median.Shown,
                again.last().Wall);
    std::printf("csv_ms=%.1f (block_max %.1f) pdf_ms=%.1f (block_max %.1f)\n", csvMs, csvBlock,
                pdfMs, pdfBlock);
    Q_UNUSED(figures)
    return 0;
}
