// SPDX-License-Identifier: GPL-3.0-or-later
// A class on a real PostgreSQL server (started here in a temporary folder,
// syncing its commits to the disk as an institute's server would):
//
// 1. The teacher's window with 1 000 students of 200 results each (100
//    reading speeds, 100 comprehension results) and as many practice
//    sessions: the time from the click
//    until the class list is filled, the one query the server computes
//    included.
// 2. 40 seats, each on a connection of its own in a thread of its own, post
//    a result every second for 60 seconds through the program's own table
//    objects, while the teacher's window reads the class again every two
//    seconds. Then the server is counted: rows lost (goal: none), the time a
//    post takes (p50, p99) and the teacher's list's time.
//
//   build/tizbin-bench-class               QT_QPA_PLATFORM=offscreen is enough
//   build/tizbin-bench-class 10 5          10 seats for 5 seconds

#include "../tests/PgServer.h"
#include "classroom/FClass_.h"
#include "app/Forms.h"
#include "common/Paths.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/ClassServer.h"
#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DataModule1_.h"
#include "data/Schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size()) - 1, p * double(v.size() - 1) + 0.5))];
}

QString Pw(int i) {
    return QStringLiteral("seat-password-%1").arg(i);
}

// The class of the first part: students, their rows and results, made by
// the server itself in a few statements.
void FillClass(TPgServer &server, int students, int resultsEach) {
    server.Psql(QStringLiteral(
        "DO $$ BEGIN FOR i IN 1..%1 LOOP "
        "EXECUTE format('CREATE ROLE %I NOLOGIN IN ROLE tizbin_student', 'student' || i); "
        "END LOOP; END $$")
                    .arg(students));
    server.Psql(QStringLiteral("INSERT INTO users_ (username, step_, owner_role) "
                               "SELECT 'student' || i, i % 10, ('student' || i)::name "
                               "FROM generate_series(1, %1) i")
                    .arg(students));
    const int half = resultsEach / 2;
    server.Psql(QStringLiteral(
        "INSERT INTO speedrecord (id, date_, speed, istestflag, owner_role) "
        "SELECT u.id, '05/' || lpad((1 + k / 30 % 12)::text, 2, '0') || '/' || "
        "lpad((1 + k % 30)::text, 2, '0'), 150 + (k * 37 + u.id) % 400, k % 3 = 0, u.owner_role "
        "FROM users_ u, generate_series(1, %1) k WHERE u.username LIKE 'student%'")
                    .arg(half));
    server.Psql(QStringLiteral(
        "INSERT INTO darkchart (id, date_, correctcount, speed, owner_role) "
        "SELECT u.id, '05/' || lpad((1 + k / 30 % 12)::text, 2, '0') || '/' || "
        "lpad((1 + k % 30)::text, 2, '0'), k % 11, 150 + k % 300, u.owner_role "
        "FROM users_ u, generate_series(1, %1) k WHERE u.username LIKE 'student%'")
                    .arg(resultsEach - half));
    // A practice session for every result, as the program records them.
    server.Psql(QStringLiteral(
        "INSERT INTO practicesession (id, date_, time_, kind, item, seconds, owner_role) "
        "SELECT u.id, '05/' || lpad((1 + k / 30 % 12)::text, 2, '0') || '/' || "
        "lpad((1 + k % 30)::text, 2, '0'), '10:00:00', 1 + k % 4, k % 9, 60 + k % 600, "
        "u.owner_role FROM users_ u, generate_series(1, %1) k WHERE u.username LIKE 'student%'")
                    .arg(resultsEach));
    server.Psql(QStringLiteral("ANALYZE"));
}

// The teacher's click: the list read and filled. Milliseconds; the query's
// part of them in *query.
double OpenClassWindow(double *query = nullptr) {
    QElapsedTimer t;
    t.start();
    if (query) {
        ClassSummary(DataModule1->ADOConnection1, GetPersianDate());
        *query = t.nsecsElapsed() / 1e6;
        t.restart();
    }
    FClass->BtnRefreshClick();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ApplyTheme(app);
    const QStringList args = app.arguments().mid(1);
    const int seats = args.value(0, QStringLiteral("40")).toInt();
    const int seconds = args.value(1, QStringLiteral("60")).toInt();

    TPgServer server(true);
    if (!server.Ok()) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(server.Why()));
        return 1;
    }
    const QString admin = server.AdminUri();
    UpdateServerDatabase(admin, QStringLiteral(TIZBIN_CONTENT_DIR));
    {
        TDbConnection owner;
        owner.ConnectionString = ServerConnectionString(admin, QString(), QString());
        owner.Open();
        InitClass(owner);
        AddTeacher(owner, QStringLiteral("teacher"), Pw(0));
        for (int i = 1; i <= seats; ++i)
            AddStudent(owner, QStringLiteral("seat%1").arg(i), Pw(i));
    }
    FillClass(server, 1000, 200);

    // 1. The teacher's window over the big class.
    DataModule1 = new TDataModule1();
    CreateForms();
    DataModule1->ConnectServer(server.Uri(), QStringLiteral("teacher"), Pw(0));
    FClass->Show();
    std::vector<double> open, query;
    for (int i = 0; i < 5; ++i) {
        double q = 0;
        open.push_back(OpenClassWindow());
        OpenClassWindow(&q);
        query.push_back(q);
    }
    const int listed = FClass->GridClass->rowCount();
    std::printf("teacher window, %d students x (200 results, 200 sessions): open p50=%.1f ms max=%.1f ms "
                "(the query alone p50=%.1f ms)\n",
                listed, Percentile(open, 0.5), *std::max_element(open.begin(), open.end()),
                Percentile(query, 0.5));
    std::fflush(stdout);

    // 2. Seats posting while the teacher reads.
    std::mutex m;
    std::vector<double> latencies;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int i = 1; i <= seats; ++i)
        threads.emplace_back([&, i] {
            TDbConnection c;
            c.ConnectionString =
                ServerConnectionString(server.Uri(), QStringLiteral("seat%1").arg(i), Pw(i));
            c.Open();
            TDbTable users(&c, QStringLiteral("Users_"), SchemaTable(QStringLiteral("Users_")).Fields);
            users.Open();
            const int id = users.FieldByName(QStringLiteral("ID")).AsInteger();
            TDbTable speeds(&c, QStringLiteral("SpeedRecord"),
                            SchemaTable(QStringLiteral("SpeedRecord")).Fields);
            speeds.Open();
            // Seats start at different moments of the second, as people do.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 * i / seats));
            auto next = std::chrono::steady_clock::now();
            while (next < deadline) {
                QElapsedTimer t;
                t.start();
                try {
                    speeds.Append();
                    speeds.FieldByName(QStringLiteral("ID")).SetValue(id);
                    speeds.FieldByName(QStringLiteral("Date_")).SetValue(GetPersianDate());
                    speeds.FieldByName(QStringLiteral("Speed")).SetValue(200 + i);
                    speeds.Post();
                } catch (const EDatabaseError &e) {
                    ++failed;
                    speeds.Cancel();
                }
                {
                    std::lock_guard<std::mutex> lock(m);
                    latencies.push_back(t.nsecsElapsed() / 1e6);
                }
                next += std::chrono::seconds(1);
                std::this_thread::sleep_until(next);
            }
        });
    std::vector<double> during;
    while (std::chrono::steady_clock::now() < deadline) {
        during.push_back(OpenClassWindow());
        QThread::msleep(2000);
    }
    for (std::thread &t : threads)
        t.join();
    int stored = 0;
    for (int i = 1; i <= seats; ++i)
        stored += server
                      .Psql(QStringLiteral("SELECT count(*) FROM speedrecord WHERE owner_role = "
                                           "'seat%1'")
                                .arg(i))
                      .toInt();
    const int posted = int(latencies.size()) - failed;
    std::printf("summary: seats=%d seconds=%d posts=%d failed=%d lost=%d post_p50=%.1f ms "
                "post_p99=%.1f ms teacher_open_p50=%.1f ms teacher_open_under_load_p50=%.1f ms "
                "max=%.1f ms\n",
                seats, seconds, posted, int(failed), posted - stored, Percentile(latencies, 0.5),
                Percentile(latencies, 0.99), Percentile(open, 0.5), Percentile(during, 0.5),
                during.empty() ? 0.0 : *std::max_element(during.begin(), during.end()));
    return posted == stored && failed == 0 ? 0 : 1;
}
