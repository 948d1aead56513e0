// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading speed history of the current user: a grid of the results, an
// area chart of the speeds in stored order, and deletion of a result.

#include "common/ResultHistory.h"

class TFSpeedChart : public TResultHistoryForm {
    Q_OBJECT
public:
    explicit TFSpeedChart(QWidget *parent = nullptr);
};

extern TFSpeedChart *FSpeedChart;
