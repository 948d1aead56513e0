// SPDX-License-Identifier: GPL-3.0-or-later
// How long the reading speed history takes to open with many results, and
// how much memory it adds: for 100, 1 000 and 10 000 results of one user, the
// time from the click that opens the window to its first painted chart, and
// the growth of the process's resident memory over that opening.
//
//   build/tizbin-bench-history            all three sizes, each in its own process
//   build/tizbin-bench-history 10000      one size
//
// Runs on the platform it is given (xvfb-run for the real one, or
// QT_QPA_PLATFORM=offscreen).

#include "BenchData.h"
#include "common/Paths.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "data/Connection.h"
#include "data/DataModule1_.h"
#include "speed/FSpeedChart_.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

double ResidentMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// Notes the moment the chart is first painted.
class PaintWatch : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

void Fill(int count) {
    TDbTable *u = DataModule1->ADOTableUsers_;
    u->Append();
    u->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("سنجش"));
    u->Post();
    const qint64 id = u->FieldByName(QStringLiteral("ID")).AsInteger();
    TDbConnection &c = DataModule1->ADOConnection1;
    c.Transaction([&] {
        TDbStatement st(c, QStringLiteral("INSERT INTO SpeedRecord (ID, Date_, Speed, IsTestFlag) "
                                          "VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < count; ++i) {
            st.BindAll({id,
                        QStringLiteral("%1/%2/%3")
                            .arg(i / 336 % 100, 2, 10, QChar(u'0'))
                            .arg(i / 28 % 12 + 1, 2, 10, QChar(u'0'))
                            .arg(i % 28 + 1, 2, 10, QChar(u'0')),
                        150 + (i * 37) % 400, i % 3 == 0});
            st.Step();
            st.Reset();
        }
    });
    DataModule1->ADOTableSpeedRecord->Requery();
}

int RunOne(int count) {
    QTemporaryDir dir;
    ConnectBenchData(dir);
    Fill(count);
    FSpeedChart = new TFSpeedChart();
    QCoreApplication::processEvents();

    PaintWatch watch;
    FSpeedChart->DBChart1->viewport()->installEventFilter(&watch);
    const double before = ResidentMb();
    QElapsedTimer clock;
    clock.start();
    FSpeedChart->Show();
    while (!watch.Painted && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const double added = ResidentMb() - before;
    std::printf("history results=%d first_paint_ms=%.1f added_mb=%.1f points=%d labels=%d\n", count,
                ms, added, int(FSpeedChart->ChartPoints().size()),
                int(FSpeedChart->DBChart1->AxisLabels().size()));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tizbin-bench"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ApplyTheme(app);
    if (argc > 1)
        return RunOne(QString::fromLocal8Bit(argv[1]).toInt());
    for (int n : {100, 1000, 10000}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QString::number(n)});
        p.waitForFinished(300000);
    }
    return 0;
}
