// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a result chart draws, whatever the number of results: the points kept
// for a plot of a given width, the places of a bounded number of axis labels,
// and a value axis with round ticks.

#include <QPointF>
#include <QVector>

// One point per value at x = 0, 1, 2, ... When there are more values than
// maxPoints, the values are split into maxPoints runs and each run gives its
// highest value at its own position: an area filled from zero looks the same.
QVector<QPointF> ReducePoints(const QVector<double> &values, int maxPoints);

// Positions (0-based, ascending) of at most maxLabels labels spread evenly over
// count values; the first value always has one, and the last too when there
// is room for two.
QVector<int> LabelPositions(int count, int maxLabels);

// A value axis from 0 to Top in TickCount - 1 equal round steps (1, 2 or 5
// times a power of ten) that holds maxValue.
struct TValueAxisTicks {
    double Top = 0;
    int TickCount = 0;
    double Step = 0;
};
TValueAxisTicks RoundValueAxis(double maxValue, int mostSteps = 6);
