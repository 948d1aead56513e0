// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comprehension results of the current user: a grid of the results with
// the effective speed of each (words per minute understood), an area chart of
// the right answers in stored order with the effective speed as a line, and
// deletion of a result.

#include "common/ResultHistory.h"

class TFDarkChart : public TResultHistoryForm {
    Q_OBJECT
public:
    explicit TFDarkChart(QWidget *parent = nullptr);
};

extern TFDarkChart *FDarkChart;
