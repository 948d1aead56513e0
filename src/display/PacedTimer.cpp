// SPDX-License-Identifier: GPL-3.0-or-later
#include "PacedTimer.h"

#include "common/Timer.h"

#include <algorithm>
#include <chrono>

void TTickPacer::Start(qint64 nowNs, int ms) {
    start = nowNs;
    intervalMs = std::max(ms, 0);
    intervalNs = qint64(intervalMs) * 1000000;
    accounted = 0;
    delivered = 0;
    late = 0;
    dropped = 0;
}

int TTickPacer::Limit() const {
    return intervalMs > 0 ? int(std::max<qint64>(2, CatchUpMs / intervalMs)) : 1;
}

int TTickPacer::Take(qint64 nowNs) {
    if (intervalNs <= 0 || nowNs <= start)
        return 0;
    const qint64 due = (nowNs - start) / intervalNs - accounted;
    // An event before the next step's time delivers nothing; that step
    // comes with the next event.
    if (due <= 0)
        return 0;
    if (due > 1)
        ++late;
    const qint64 give = std::min<qint64>(due, Limit());
    dropped += due - give;
    accounted += due;
    delivered += give;
    return int(give);
}

TPacedTimer::TPacedTimer(QObject *parent, const QString &name, int ms)
    : QObject(parent), interval(ms) {
    setObjectName(name);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &TPacedTimer::Elapsed);
}

qint64 TPacedTimer::Now() const {
    if (clock)
        return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TPacedTimer::SetClock(Clock c) {
    clock = std::move(c);
    Restart();
}

void TPacedTimer::Restart() {
    timer.stop();
    ++generation;
    if (!enabled || interval <= 0)
        return;
    // The pace starts before the timer does, so that its first event is
    // never ahead of the first step.
    pacer.Start(Now(), interval);
    if (!TTimer::ManualTicks)
        timer.start(interval);
}

void TPacedTimer::SetEnabled(bool on) {
    if (enabled == on)
        return;
    enabled = on;
    Restart();
}

void TPacedTimer::SetInterval(int ms) {
    if (interval == ms)
        return;
    interval = ms;
    Restart();
}

void TPacedTimer::Elapsed() {
    if (!enabled)
        return;
    const quint64 pace = generation;
    const int steps = pacer.Take(Now());
    // A step may stop the timer, or start it afresh (a new interval): the
    // rest of the backlog then belongs to a pace that is over.
    for (int i = 0; i < steps && enabled && generation == pace; ++i)
        emit Timer();
}
