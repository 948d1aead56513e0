// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions of the comprehension test: one question of the text just
// read at a time, its four choices, back and forth, and on "پایان" the number
// of right answers stored with the reading speed under the current user.

#include "common/Form.h"
#include "progress/Practice.h"

#include <QVector>

class QLabel;
class QPushButton;
class QRadioButton;
class TDbText;
class TGlowLabel;

// The choice recorded for each question, by its record number (1-based;
// entry 0 is never used): 0 for none, 1..4 for the choice.
extern QVector<int> UserAnswers;
// The reading speed of the current test in words per minute, set by the
// reading stage before the questions are shown.
extern int DarkSpeed;
// The practice of the current test: the reading's seconds and the time spent
// on the questions, recorded when the result is stored or the questions are
// left.
extern TPracticeRun DarkPractice;

class TFDarkTestQues : public TForm {
    Q_OBJECT
public:
    explicit TFDarkTestQues(QWidget *parent = nullptr);

    QLabel *PanelStep;
    TDbText *sDBTextFX1; // the question
    TGlowLabel *sLabelFX1, *sLabelFX2, *sLabelFX3, *sLabelFX4;
    TDbText *sDBTextFX2, *sDBTextFX3, *sDBTextFX4, *sDBTextFX5;
    QRadioButton *Radio1, *Radio2, *Radio3, *Radio4;
    QPushButton *BtnNext;
    QPushButton *BtnPiror;
    QPushButton *sBitBtn2; // "پایان"

    void BtnNextClick();
    void BtnPirorClick();
    void sBitBtn2Click();
    void UpDateButtons();
    void UpdateRadioChoice();
    void UpdateStepLabel();

    QRadioButton *Radio(int i) const; // 1..4

protected:
    void FormShow() override;

private:
    // Keeps the choice on screen for the current question.
    void RecordChoice();
    void EvenChoices();
    int Score() const;
    void Store(int correct);
};

extern TFDarkTestQues *FDarkTestQues;
