// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameRules.h"

#include "common/UtilityFuncs.h"

#include <cmath>
#include <stdexcept>

bool PlaceTaken(QPoint place, const QPoint *earlier, int earlierCount, QSize button) {
    const int w = button.width();
    const int h = button.height();
    const QPoint corners[] = {place, place + QPoint(w, 0), place + QPoint(0, h),
                              place + QPoint(w, h)};
    for (int j = 0; j < earlierCount; ++j) {
        const QPoint &e = earlier[j];
        for (const QPoint &c : corners)
            if (e.x() <= c.x() && c.x() <= e.x() + w && e.y() <= c.y() && c.y() <= e.y() + h)
                return true;
    }
    return false;
}

QPoint DrawFreePlace(const QPoint *earlier, int earlierCount, QSize area, QSize button) {
    // Twelve buttons cover a tenth of the playing area, so a free place turns
    // up within a few draws; the bound only guards against an area that
    // cannot hold them at all.
    for (int draw = 0; draw < 1000000; ++draw) {
        const QPoint place(Random(area.width() - button.width()),
                           Random(area.height() - button.height()));
        if (!PlaceTaken(place, earlier, earlierCount, button))
            return place;
    }
    throw std::runtime_error("no free place for a button in the playing area");
}

int ClickedRun(const TClickedArr &clicked, int count) {
    for (int i = 1; i <= count; ++i)
        if (!clicked[size_t(i)])
            return i - 1;
    return count;
}

TClickVerdict JudgeClick(const TClickedArr &clicked, int n, int count) {
    const int k = ClickedRun(clicked, count);
    if (k != n)
        return TClickVerdict::Wrong;
    return k == count ? TClickVerdict::LevelDone : TClickVerdict::GoOn;
}

void TimeDifference(int Hour1, int Min1, int Hour2, int Min2, int &Hours, int &Mins) {
    if (Hour2 < Hour1 || (Hour2 == Hour1 && Min1 > Min2))
        Hour2 += 12;
    const int d = (Hour2 * 60 + Min2) - (Hour1 * 60 + Min1);
    Hours = d / 60;
    Mins = d % 60;
}

void AdjustClockTime(int &hour, int &min, int &sec) {
    if (sec >= 60) {
        sec -= 60;
        ++min;
    } else if (sec < 0) {
        sec += 60;
        --min;
    }
    if (min >= 60) {
        min -= 60;
        ++hour;
    } else if (min < 0) {
        min += 60;
        --hour;
    }
    if (hour <= 0)
        hour += 12;
    else if (hour > 12)
        hour -= 12;
}

THandAngles HandAngles(int hour, int min, int sec) {
    const float q = (float(hour % 12) + float(min) / 60.0f + float(sec) / 3600.0f) / 12.0f;
    const float r = float(min) / 60.0f + float(sec) / 3600.0f;
    return {q * 360.0f, r * 360.0f};
}

QPoint HandTip(QPoint center, float angle, int length) {
    const double a = (double(angle) - 90.0) * M_PI / 180.0;
    return {int(std::trunc(std::cos(a) * length + center.x())),
            int(std::trunc(std::sin(a) * length + center.y()))};
}

QString TimeAnswerText(const QString &hours, const QString &mins) {
    const QString h = hours.trimmed();
    const QString m = mins.trimmed();
    return (h.isEmpty() ? QStringLiteral("0") : h) + u':' + (m.isEmpty() ? QStringLiteral("0") : m);
}

TCalcRow DrawCalcRow() {
    TCalcRow row;
    row.Operator = Random(3);
    switch (row.Operator) {
    case 0:
        row.First = Random(16);
        row.Second = Random(16);
        row.Result = row.First + row.Second;
        break;
    case 1:
        row.First = Random(16) + 5;
        row.Second = Random(row.First);
        row.Result = row.First - row.Second;
        break;
    default:
        row.First = Random(15) + 1;
        row.Second = row.First <= 10 ? Random(10) + 1 : Random(5) + 1;
        row.Result = row.First * row.Second;
        break;
    }
    return row;
}

QString CalcOperatorText(int op) {
    switch (op) {
    case 0:
        return QStringLiteral("+");
    case 1:
        return QStringLiteral("-");
    default:
        return QStringLiteral("×");
    }
}

int AnswerNumber(const QString &text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}
