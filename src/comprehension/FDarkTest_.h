// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading stage of the comprehension test: a stored text drawn at
// random, hidden until the first Space, timed until the second; then its
// questions.

#include "speed/ReadingForm.h"

// What a test keeps between its handlers: the number of stored texts when
// the window was last shown, the record number of the text drawn, and the
// reading (its word count, the seconds counted and whether it has started).
extern int DarkTextCount;
extern int DarkTextNo;
extern TReadingState DarkReading;

class TFDarkTest : public TTimedReadingForm {
    Q_OBJECT
public:
    explicit TFDarkTest(QWidget *parent = nullptr);

protected:
    void FormShow() override;
    void ReadingEnded(int speed) override;

private:
    // The first question of the drawn text whose stored answer is not 1 to
    // 4 (its place among the text's questions), or 0.
    int QuestionWithoutAnswer() const;
};

extern TFDarkTest *FDarkTest;
