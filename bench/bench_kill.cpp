// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a writer at random moments, many times over, and then checks that
// every row the writer reported as stored is in the file and that the file
// is whole.
//
//   tizbin-bench-kill [KILLS [FOLDER]]   KILLS kills (200), in FOLDER (a new
//                                        temporary folder); prints the figures
//   tizbin-bench-kill --writer APP_DIR   the writer the runs start and kill
//
// The writer goes through the program's own data layer, as the windows do:
// it takes the data folder's lock, connects, and then appends reading-speed
// rows for its user without end, raising the user's Step_ every fifth row.
// It prints "row KEY" or "step N" only after Post has returned, so a printed
// line is a post the program would have told the user about as done.

#include "data/DataFolderLock.h"
#include "data/DataModule1_.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

int Writer(const QString &appPath) {
    TDataFolderLock lock(appPath);
    if (!lock.TryLock()) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(lock.Message()));
        return 3;
    }
    TDataModule1 dm;
    dm.Connect(appPath);
    TDbTable *users = dm.ADOTableUsers_;
    if (users->IsEmpty()) {
        users->Append();
        users->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("سنجش"));
        users->Post();
    }
    users->SetRecNo(1);
    int step = users->FieldByName(QStringLiteral("Step_")).AsInteger();
    TDbTable *speeds = dm.ADOTableSpeedRecord;
    for (int n = 1;; ++n) {
        speeds->Append();
        speeds->FieldByName(QStringLiteral("Date_")).SetValue(QStringLiteral("03/01/15"));
        speeds->FieldByName(QStringLiteral("Speed")).SetValue(100 + n % 900);
        speeds->FieldByName(QStringLiteral("IsTestFlag")).SetValue(n % 2 == 0);
        speeds->Post();
        std::printf("row %d\n", speeds->FieldByName(QStringLiteral("Key")).AsInteger());
        std::fflush(stdout);
        if (n % 5 == 0) {
            users->Edit();
            users->FieldByName(QStringLiteral("Step_")).SetValue(++step);
            users->Post();
            std::printf("step %d\n", step);
            std::fflush(stdout);
        }
    }
}

struct Tally {
    int Kills = 0; // writers killed while running
    // Writers refused because the lock looked held: only right after a run
    // killed while it was making its lock file, whose empty file is taken
    // over once it is two seconds old.
    int Refused = 0;
    int RefusedByNamedLock = 0; // the lock named a process (none should: it is dead)
    qint64 LongestRefusalMs = 0;
    int EndedOtherwise = 0; // writers that ended by themselves (none should)
    int KilledInTransaction = 0;
    QSet<qint64> Rows; // acknowledged row keys
    int LastStep = 0;  // the last acknowledged Step_
};

// Reads the complete lines of one writer's output into the tally.
void ReadAcknowledged(const QByteArray &out, Tally &t) {
    const QList<QByteArray> lines = out.split('\n');
    // The last piece is empty, or a line cut off by the kill.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split(' ');
        if (parts.size() != 2)
            continue;
        if (parts[0] == "row")
            t.Rows.insert(parts[1].toLongLong());
        else if (parts[0] == "step")
            t.LastStep = std::max(t.LastStep, parts[1].toInt());
    }
}

int Driver(int kills, QString folder) {
    QTemporaryDir tmp;
    if (folder.isEmpty())
        folder = tmp.path();
    QDir().mkpath(folder);
    {
        QProcess mk;
        mk.start(QStringLiteral(TIZBIN_MKDATA),
                 {QStringLiteral("--db-only"), QStringLiteral("--force"),
                  QStringLiteral(TIZBIN_CONTENT_DIR), folder});
        if (!mk.waitForFinished(120000) || mk.exitCode() != 0) {
            std::fprintf(stderr, "tizbin-mkdata failed\n");
            return 2;
        }
    }
    const QString app = QDir(folder).absolutePath() + u'/';
    const QString dbFile = DatabaseFilePath(app);
    const quint32 seed = quint32(QDateTime::currentMSecsSinceEpoch());
    std::mt19937 rng(seed);
    // Most of a writer's first 150 ms or so is starting up and opening the
    // file; later moments fall among posts.
    std::uniform_int_distribution<int> delay(0, 600);
    std::printf("folder %s, seed %u, %d kills\n", qPrintable(app), seed, kills);

    Tally t;
    QElapsedTimer refusedSince; // runs while writers are being refused
    const QString lockFile = TDataFolderLock(app).LockFileName();
    while (t.Kills < kills) {
        QProcess w;
        w.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), app});
        if (!w.waitForStarted()) {
            std::fprintf(stderr, "writer did not start\n");
            return 2;
        }
        if (w.waitForFinished(delay(rng))) {
            if (w.exitStatus() != QProcess::NormalExit || w.exitCode() != 3) {
                ++t.EndedOtherwise;
                std::fprintf(stderr, "writer ended by itself (%d): %s\n", w.exitCode(),
                             w.readAllStandardError().constData());
                continue;
            }
            ++t.Refused;
            if (QFileInfo(lockFile).size() > 0)
                ++t.RefusedByNamedLock;
            if (!refusedSince.isValid())
                refusedSince.start();
            t.LongestRefusalMs = std::max(t.LongestRefusalMs, refusedSince.elapsed());
            if (t.LongestRefusalMs > 10000) {
                std::fprintf(stderr, "the lock stays stuck\n");
                break;
            }
            continue;
        }
        refusedSince.invalidate();
        w.kill(); // SIGKILL
        w.waitForFinished();
        ++t.Kills;
        ReadAcknowledged(w.readAllStandardOutput(), t);
        if (QFile::exists(dbFile + QStringLiteral("-journal")))
            ++t.KilledInTransaction;
    }

    // What is in the file now, read as the program reads it (which also
    // rolls back a transaction the last kill cut short).
    TDbConnection c;
    c.ConnectionString = DatabaseConnectionString(dbFile);
    c.Open();
    QSet<qint64> present;
    TDbStatement rows(c, QStringLiteral("SELECT \"Key\" FROM SpeedRecord"));
    while (rows.Step())
        present.insert(rows.ColumnInt64(0));
    TDbStatement step(c, QStringLiteral("SELECT Step_ FROM Users_ ORDER BY ID LIMIT 1"));
    const int storedStep = step.Step() ? int(step.ColumnInt64(0)) : 0;
    QStringList integrity;
    TDbStatement check(c, QStringLiteral("PRAGMA integrity_check"));
    while (check.Step())
        integrity << check.Column(0).toString();

    int missing = 0;
    for (qint64 key : std::as_const(t.Rows))
        if (!present.contains(key))
            ++missing;
    const bool stepKept = storedStep >= t.LastStep;
    const QString ok = integrity.join(QStringLiteral("; "));
    std::printf("writers killed:                 %d (ended by themselves: %d)\n", t.Kills,
                t.EndedOtherwise);
    std::printf("starts refused by the lock:     %d (longest stretch %lld ms; by a lock naming "
                "a process: %d)\n",
                t.Refused, t.LongestRefusalMs, t.RefusedByNamedLock);
    std::printf("killed inside a transaction:    %d (a journal was left to roll back)\n",
                t.KilledInTransaction);
    std::printf("rows acknowledged:              %lld\n", qint64(t.Rows.size()));
    std::printf("rows in the file:               %lld (stored, not yet acknowledged: %lld)\n",
                qint64(present.size()), qint64(present.size()) - qint64(t.Rows.size() - missing));
    std::printf("acknowledged rows missing:      %d\n", missing);
    std::printf("last acknowledged Step_:        %d, in the file: %d\n", t.LastStep, storedStep);
    std::printf("integrity_check:                %s\n", qPrintable(ok));
    std::printf("summary: kills=%d acknowledged=%lld missing=%d step_kept=%s integrity=%s "
                "refused=%d longest_refusal_ms=%lld\n",
                t.Kills, qint64(t.Rows.size()), missing, stepKept ? "yes" : "no", qPrintable(ok),
                t.Refused, t.LongestRefusalMs);
    // A lock a killed run left behind may keep the next runs out for the two
    // seconds a half-made lock file is given, and no longer.
    const bool lockFreed = t.LongestRefusalMs < 4000;
    const bool good = missing == 0 && stepKept && ok == QStringLiteral("ok") &&
                      t.EndedOtherwise == 0 && t.RefusedByNamedLock == 0 && lockFreed;
    return good ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QStringLiteral("--writer"))
            return Writer(args[1]);
        const int kills = args.isEmpty() ? 200 : args[0].toInt();
        return Driver(kills > 0 ? kills : 200, args.size() > 1 ? args[1] : QString());
    } catch (const EDatabaseError &e) {
        std::fprintf(stderr, "tizbin-bench-kill: %s\n", qPrintable(e.Message));
        return 2;
    }
}
