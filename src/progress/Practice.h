// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Practice is recorded: when an exercise, a lesson, a test or a game ends, or
// is left early, the seconds practised are appended to PracticeSession under
// the current user, posted as every result is (on the disk when the post
// returns; told to the user when it cannot be stored).
//
// What counts as practised is what the run's own clock counted where it has
// one (an exercise's seconds on the surface, a reading's seconds) and, for
// what has none (a game, answering the questions of a comprehension test),
// the time on the practice clock from its start to its end.

#include "ProgressRules.h"

// The practice clock: monotonic milliseconds.
qint64 PracticeClockMs();
// Moves the practice clock on, as time passing would; for the tests, which
// never sleep.
void AdvancePracticeClock(qint64 ms);

// Records seconds practised: into the lesson under way when there is one
// (its exercises and tests are part of it), otherwise as a session of its
// own. Nothing under one second. resultKey is the Key of the result the
// practice stored, questions the number of questions of a comprehension text.
void Practised(TPracticeKind kind, int item, int seconds, int resultKey = 0, int questions = 0);

// A lesson of the course under way: whatever is practised meanwhile counts
// toward it, and it is recorded as one session when it ends, finished or left
// early. One at a time.
class TPracticeLesson {
public:
    explicit TPracticeLesson(int lesson);
    ~TPracticeLesson();
    TPracticeLesson(const TPracticeLesson &) = delete;
    TPracticeLesson &operator=(const TPracticeLesson &) = delete;
    // Records the lesson (once).
    void End();
    int Seconds() const { return seconds; }
    // The lesson under way, if any.
    static TPracticeLesson *Current();

private:
    friend void Practised(TPracticeKind, int, int, int, int);
    int lesson;
    int seconds = 0;
    bool ended = false;
};

// A run timed by the practice clock (a round of a game, the questions of a
// comprehension test), which may add seconds its own clock counted. Begin
// starts it; End records it. A window ends its run when it closes, and the
// main menu ends every run under way when the program ends.
class TPracticeRun {
public:
    TPracticeRun(TPracticeKind kind, int item);
    ~TPracticeRun();
    TPracticeRun(const TPracticeRun &) = delete;
    TPracticeRun &operator=(const TPracticeRun &) = delete;

    // Starts a new run; one still under way is ended first.
    void Begin();
    // Seconds counted by the run's own clock, on top of the practice clock's.
    void Add(int seconds);
    bool Running() const { return running; }
    // Seconds practised so far.
    int Seconds() const;
    // Records the run (once) and stops it; nothing when it is not running.
    void End(int resultKey = 0, int questions = 0);

    // Ends every run under way.
    static void EndAll();

private:
    TPracticeKind kind;
    int item;
    bool running = false;
    qint64 startMs = 0;
    int added = 0;
};
