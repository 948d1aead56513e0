// SPDX-License-Identifier: GPL-3.0-or-later
#include "Practice.h"

#include "common/ErrorLog.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace {

// Added to the real elapsed time, so AdvancePracticeClock can move the clock forward without
// waiting.
qint64 clockOffset = 0;
// The first lesson still open. While it is set, non-lesson practice time is added to it instead of
// being recorded.
TPracticeLesson *currentLesson = nullptr;

// The registry of live runs, for EndAll; it is built on first use.
QVector<TPracticeRun *> &Runs() {
    static QVector<TPracticeRun *> runs;
    return runs;
}

void Record(TPracticeKind kind, int item, int seconds, int resultKey, int questions) {
    // Spans under one second are not recorded.
    if (seconds < 1 || !DataModule1)
        return;
    TDbTable *t = DataModule1->ADOTablePracticeSession;
    // No user, no table: nothing to record it under (a window tried on its own).
    if (!t->Active() || DataModule1->ADOTableUsers_->RecNo() == 0)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // A failed write is cancelled and reported here, so no database error leaves Record.
    try {
        t->Append();
        t->FieldByName(QStringLiteral("Date_")).SetValue(GetPersianDate(now.date()));
        t->FieldByName(QStringLiteral("Time_"))
            .SetValue(now.time().toString(QStringLiteral("HH:mm:ss")));
        t->FieldByName(QStringLiteral("Kind")).SetValue(int(kind));
        t->FieldByName(QStringLiteral("Item")).SetValue(item);
        t->FieldByName(QStringLiteral("Seconds")).SetValue(seconds);
        t->FieldByName(QStringLiteral("ResultKey")).SetValue(resultKey);
        t->FieldByName(QStringLiteral("Questions")).SetValue(questions);
        t->Post();
    } catch (const EDatabaseError &e) {
        t->Cancel();
        ReportNotSaved(QStringLiteral("زمان تمرین"), e.Message);
    }
}

} // namespace

qint64 PracticeClockMs() {
    // Starts on the first call, so until then the clock reads only the offset.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + clockOffset;
}

void AdvancePracticeClock(qint64 ms) {
    clockOffset += ms;
}

void Practised(TPracticeKind kind, int item, int seconds, int resultKey, int questions) {
    // For example, runs of 30 and 45 seconds during a lesson add 75 to it. The lesson's own row is
    // written once, at End. Negative spans add 0.
    if (currentLesson && !currentLesson->ended && kind != TPracticeKind::Lesson) {
        currentLesson->seconds += std::max(0, seconds);
        return;
    }
    Record(kind, item, seconds, resultKey, questions);
}

// ---- TPracticeLesson --------------------------------------------------------

TPracticeLesson::TPracticeLesson(int lesson) : lesson(lesson) {
    // Only the first lesson becomes current. A lesson made while another is current gathers
    // nothing, but still records its own row at End.
    if (!currentLesson)
        currentLesson = this;
}

TPracticeLesson::~TPracticeLesson() {
    // Ending in the destructor means every lesson is recorded, and the ended flag makes that
    // happen only once.
    End();
    if (currentLesson == this)
        currentLesson = nullptr;
}

TPracticeLesson *TPracticeLesson::Current() {
    return currentLesson;
}

void TPracticeLesson::End() {
    if (ended)
        return;
    ended = true;
    if (currentLesson == this)
        currentLesson = nullptr;
    Record(TPracticeKind::Lesson, lesson, seconds, 0, 0);
}

// ---- TPracticeRun -----------------------------------------------------------

TPracticeRun::TPracticeRun(TPracticeKind kind, int item) : kind(kind), item(item) {
    Runs().append(this);
}

TPracticeRun::~TPracticeRun() {
    Runs().removeAll(this);
}

void TPracticeRun::Begin() {
    // A span already running is recorded before the new one starts.
    End();
    running = true;
    startMs = PracticeClockMs();
    added = 0;
}

void TPracticeRun::Add(int seconds) {
    if (running)
        added += std::max(0, seconds);
}

int TPracticeRun::Seconds() const {
    if (!running)
        return 0;
    // Example: started 2500 ms ago, after Add(10), gives 10 + 2 = 12. Partial seconds are dropped.
    return added + int(std::max<qint64>(0, PracticeClockMs() - startMs) / 1000);
}

void TPracticeRun::End(int resultKey, int questions) {
    if (!running)
        return;
    // Read before running is cleared, because Seconds returns 0 for a run that is not running.
    const int seconds = Seconds();
    running = false;
    Practised(kind, item, seconds, resultKey, questions);
}

void TPracticeRun::EndAll() {
    // Iterates over a copy, so runs created or destroyed during End do not disturb the loop.
    for (TPracticeRun *r : QVector<TPracticeRun *>(Runs()))
        r->End();
}
