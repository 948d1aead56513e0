// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exercise ticks, kept to their pace by a monotonic clock.
//
// A timer event that comes late, because the machine was busy, does not cost
// the exercise its steps: it delivers every step that fell due since the
// previous one, so that over a whole exercise the steps match the time spent
// divided by the interval. A machine that was suspended does not race
// through its backlog, though: one event makes up at most a second's worth of
// steps (and at least one missed step); the rest is dropped.

#include <QObject>
#include <QTimer>

#include <functional>

// The counting, without a timer: which steps are due at a given moment.
class TTickPacer {
public:
    static constexpr qint64 CatchUpMs = 1000;

    // The pace starts afresh at nowNs: the first step falls due one interval later.
    void Start(qint64 nowNs, int intervalMs);
    // The steps to deliver at nowNs: those due and not yet delivered, at most Limit().
    int Take(qint64 nowNs);
    // The most steps one event delivers.
    int Limit() const;

    qint64 Delivered() const { return delivered; }
    // Events that came more than one interval late (they made up steps).
    qint64 LateEvents() const { return late; }
    // Steps that fell due but were beyond the limit of their event.
    qint64 Dropped() const { return dropped; }

private:
    qint64 start = 0;
    qint64 intervalNs = 0;
    int intervalMs = 0;
    qint64 accounted = 0; // steps delivered or dropped since Start
    qint64 delivered = 0;
    qint64 late = 0;
    qint64 dropped = 0;
};

// A timer in the manner of TTimer (enabled or not, an interval, one handler;
// enabling starts a full interval afresh) whose events deliver the steps that
// fell due. With TTimer::ManualTicks set no real timer runs; tests call the
// handler themselves, or Elapsed() with a clock of their own.
class TPacedTimer : public QObject {
    Q_OBJECT
public:
    // Nanoseconds from any fixed moment; never goes back.
    using Clock = std::function<qint64()>;

    TPacedTimer(QObject *parent, const QString &name, int interval = 1000);

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    int Interval() const { return interval; }
    void SetInterval(int ms);

    // An empty clock means the system's monotonic clock.
    void SetClock(Clock clock);
    // One timer event: emits Timer once per step that fell due.
    void Elapsed();
    // The counts since the timer was last started.
    const TTickPacer &Pace() const { return pacer; }

signals:
    void Timer();

private:
    qint64 Now() const;
    void Restart();

    QTimer timer;
    TTickPacer pacer;
    Clock clock;
    bool enabled = false;
    int interval;
    quint64 generation = 0; // changes whenever the pace starts afresh
};
