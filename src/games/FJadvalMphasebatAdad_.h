// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number calculation table: sixty small sums, differences and products
// to answer within one minute; the answers are judged green or red when time
// runs out or the user presses "پایان".

#include "common/Form.h"
#include "progress/Practice.h"

#include <array>

class QFrame;
class QGroupBox;
class QPushButton;
class TDigitEdit;
class TGlowLabel;
class TTimer;

constexpr int kCalcRows = 60;

// One table at a time.
struct TJadvalMphasebatAdadState {
    std::array<int, kCalcRows + 1> FirstNum{};  // [1..60]
    std::array<int, kCalcRows + 1> SecondNum{}; // [1..60]
    std::array<int, kCalcRows + 1> ResultNum{}; // [1..60]: the right answer
    int RemainSec = 0;                          // seconds left
};
extern TJadvalMphasebatAdadState JadvalMphasebatAdadState;

class TFJadvalMphasebatAdad : public TForm {
    Q_OBJECT
public:
    explicit TFJadvalMphasebatAdad(QWidget *parent = nullptr);

    QFrame *sPanel1;
    QPushButton *BtnNew;
    QPushButton *BtnFinish;
    QGroupBox *sGroupBox1;
    TGlowLabel *sLabelFX1;
    TGlowLabel *LblTime;
    QPushButton *sBitBtn6;
    TTimer *Timer1;

    // The controls of row n (1..60) by their composed names.
    TGlowLabel *F(int n) const;
    TGlowLabel *O(int n) const;
    TGlowLabel *S(int n) const;
    TDigitEdit *E(int n) const;

    void Start();
    void finish();

    void BtnNewClick() { Start(); }
    void BtnFinishClick() { finish(); }
    void Timer1Timer();
    void sBitBtn6Click() { Close(); }

    // A round of the game, from its start to its end.
    TPracticeRun Practice{TPracticeKind::Game, kCalculationGame};

protected:
    void FormShow() override;
    // A round left early is practised all the same.
    void FormHide() override { Practice.End(); }
    void FormClose() override;
};

extern TFJadvalMphasebatAdad *FJadvalMphasebatAdad;
