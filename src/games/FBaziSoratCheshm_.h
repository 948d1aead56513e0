// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eye-speed memory game: numbered buttons at random places show their
// numbers for one second; the user clicks them in order. Each of the ten
// levels has one button more than the last, from 3 to 12.

#include "GameRules.h"
#include "common/Form.h"
#include "progress/Practice.h"

#include <QPoint>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class TGlowLabel;
class TTimer;

// One game at a time.
struct TBaziSoratCheshmState {
    int GameLevel = 0;                     // 0 before the first level, then 1..10
    std::array<QPoint, 14> BtnPositions{}; // [1..13]: where button "Btn" + i stands
    TClickedArr ClickedArr{};              // [1..13]: number i has been clicked
};
extern TBaziSoratCheshmState BaziSoratCheshmState;

class TFBaziSoratCheshm : public TForm {
    Q_OBJECT
public:
    explicit TFBaziSoratCheshm(QWidget *parent = nullptr);

    QLabel *PanelStep;
    QFrame *sPanelArea;
    QPushButton *ButtonTemp;
    TGlowLabel *sLabelFX9;
    QPushButton *BtnNew;
    QPushButton *sBitBtn6;
    TTimer *Timer1;

    // The number button "Btn" + n (1..12).
    QPushButton *NumberButton(int n) const;

    void Start();
    void NextLevel();
    void ClearArr();
    void UpdateStepLabel();
    void DeleteLastBtn();
    void CreateNumBtn(int Cnt);

    void BtnNewClick() { Start(); }
    void ButtonTempClick(QPushButton *S);
    void Timer1Timer();
    void sBitBtn6Click() { Close(); }

    // A round of the game, from its start to its end.
    TPracticeRun Practice{TPracticeKind::Game, kEyeSpeedGame};

protected:
    void FormShow() override;
    // A round left early is practised all the same.
    void FormHide() override { Practice.End(); }
};

extern TFBaziSoratCheshm *FBaziSoratCheshm;
