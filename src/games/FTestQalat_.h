// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The misspelled-word test: fifteen steps, each four words for three
// seconds, one of them written wrongly; the user clicks the wrong one. The
// number found is told at the end.

#include "common/Form.h"
#include "progress/Practice.h"

class QFrame;
class QLabel;
class QPushButton;
class TGlowLabel;
class TTimer;

// One test at a time.
struct TTestQalatState {
    int TestStep = 0;          // the current step, 0..16
    int RightAnswers = 0;      // steps whose wrong word was clicked
    int QalatPos = 1;          // the option (1..4) holding the wrong word
    int SecLeft = 0;           // display seconds left in this step
    bool StepAnswered = false; // a click has been judged in this step
};
extern TTestQalatState TestQalatState;

class TFTestQalat : public TForm {
    Q_OBJECT
public:
    explicit TFTestQalat(QWidget *parent = nullptr);

    QLabel *PanelStep;
    TGlowLabel *sLabelFX9;
    QFrame *sPanel1;
    TGlowLabel *W1;
    TGlowLabel *W2;
    TGlowLabel *W3;
    TGlowLabel *W4;
    TGlowLabel *sLabelFX1;
    TGlowLabel *sLabelFX2;
    TGlowLabel *sLabelFX3;
    TGlowLabel *sLabelFX4;
    TGlowLabel *sLabelFX5;
    QPushButton *BtnNext;
    QPushButton *sBitBtn6;
    TTimer *Timer1;
    TTimer *Timer2;

    // Option i (1..4), "W" + i.
    TGlowLabel *W(int i) const;

    void NextQalat();
    QString GetQalat();
    QString GetSahih();
    void UpdateStepLabel();

    void BtnNextClick();
    void W1Click(TGlowLabel *S);
    void Timer1Timer();
    void Timer2Timer();
    void sBitBtn6Click();

    // A round of the game, from its start to its end.
    TPracticeRun Practice{TPracticeKind::Game, kMisspelledGame};

protected:
    void FormShow() override;
    // A round left early is practised all the same.
    void FormHide() override { Practice.End(); }
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StopTimers();
    void ShowOptions(bool on);
    QString DrawField(const QString &field);
};

extern TFTestQalat *FTestQalat;
