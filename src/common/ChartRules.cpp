// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartRules.h"

#include <algorithm>
#include <cmath>

QVector<QPointF> ReducePoints(const QVector<double> &values, int maxPoints) {
    const qsizetype n = values.size();
    QVector<QPointF> points;
    if (n <= maxPoints || maxPoints < 1) {
        points.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            points.append(QPointF(double(i), values[i]));
        return points;
    }
    points.reserve(maxPoints);
    for (int b = 0; b < maxPoints; ++b) {
        const qsizetype from = n * b / maxPoints;
        const qsizetype to = n * (b + 1) / maxPoints;
        qsizetype best = from;
        for (qsizetype i = from + 1; i < to; ++i)
            if (values[i] > values[best])
                best = i;
        points.append(QPointF(double(best), values[best]));
    }
    return points;
}

QVector<int> LabelPositions(int count, int maxLabels) {
    QVector<int> at;
    if (count <= 0 || maxLabels <= 0)
        return at;
    const int n = std::min(count, maxLabels);
    if (n == 1)
        return {0};
    // From the first value to the last, to the nearest value: the ends of
    // the chart are always labelled.
    const qint64 span = count - 1, gaps = n - 1;
    for (qint64 k = 0; k < n; ++k)
        at.append(int((2 * k * span + gaps) / (2 * gaps)));
    return at;
}

TValueAxisTicks RoundValueAxis(double maxValue, int mostSteps) {
    mostSteps = std::max(1, mostSteps);
    const double top = std::max(maxValue, 1.0);
    const double rough = top / mostSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step * mostSteps >= top)
            break;
    }
    // Whole numbers are counted here: no step below one.
    step = std::max(step, 1.0);
    TValueAxisTicks t;
    t.Step = step;
    const int steps = std::max(1, int(std::ceil(top / step - 1e-9)));
    t.Top = steps * step;
    t.TickCount = steps + 1;
    return t;
}
