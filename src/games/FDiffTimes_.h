// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock time-difference game: fifteen steps, each two analogue clocks at
// random times on the five-minute grid; the user types how long the first
// clock must run to show the second's time. The answers are judged into a
// results table shown after the last step.

#include "common/Form.h"
#include "progress/Practice.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDigitEdit;
class TGlowLabel;

struct typeTime {
    QString Hour;
    QString Min;
};

// One game at a time.
struct TDiffTimesState {
    std::array<typeTime, 16> AnswerTimes; // [1..15]: the right difference of each step
    std::array<typeTime, 16> UserTimes;   // [1..15]: what the user answered
    int DiffStep = 0;                     // the current step, 0..15
    // The times of the two clocks of the current step, hours 0..11.
    int Hour1 = 0, Min1 = 0, Hour2 = 0, Min2 = 0;
};
extern TDiffTimesState DiffTimesState;

// A drawing surface for clock hands: a bitmap whose white shows what lies
// underneath.
class THandImage : public QWidget {
    Q_OBJECT
public:
    THandImage(QWidget *parent, const QString &name);
    QImage Bitmap;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TFDiffTimes : public TForm {
    Q_OBJECT
public:
    explicit TFDiffTimes(QWidget *parent = nullptr);

    QStackedWidget *sPageControl1;
    QWidget *sTabSheet1;
    QWidget *sTabSheet2;
    QLabel *PanelStep;
    QLabel *ClockFace1;
    QLabel *ClockFace2;
    THandImage *Hand1;
    THandImage *Hand2;
    TGlowLabel *sLabelFX1;
    TGlowLabel *sLabelFX2;
    TGlowLabel *sLabelFX3;
    TDigitEdit *EditHour;
    TGlowLabel *sLabelFX4;
    TDigitEdit *EditMin;
    TGlowLabel *sLabelFX5;
    QPushButton *BtnNext;
    QPushButton *BtnExit;
    QTableWidget *StringGridResult;
    QPushButton *sBitBtn1;

    QPoint center;
    int mhandlen = 0;
    int hhandlen = 0;
    QPoint lastmn;
    QPoint lasthr;
    float hourangle = 0;
    float minuteangle = 0;
    int SecVal = 0;
    int MinVal = 0;
    int HourVal = 0;

    // The text of the results grid at column col and row row; row 0 is the
    // header.
    QString Cells(int col, int row) const;

    void Start();
    void SetNewTime();
    void UpdateStepLabel();
    void TimeChanged();
    void adjustPositionDisplays();
    void ComputeAngles();
    void drawtime(float hourangle, float minuteangle, THandImage *Img);
    void ImageInit(THandImage *Img);

    void FormActivate();
    void BtnNextClick();
    void BtnExitClick() { Close(); }
    void sBitBtn1Click() { FormShow(); }

    // A round of the game, from its start to its end.
    TPracticeRun Practice{TPracticeKind::Game, kClockGame};

protected:
    void FormShow() override;
    // A round left early is practised all the same.
    void FormHide() override { Practice.End(); }
    bool event(QEvent *event) override;

private:
    void SetCell(int col, int row, const QString &text);
    void ShowPage(int page);
};

extern TFDiffTimes *FDiffTimes;
