// SPDX-License-Identifier: GPL-3.0-or-later
#include "FJadvalMphasebatAdad_.h"

#include "GameRules.h"
#include "GameWidgets.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

// The one table in play. Start fills its numbers and answers; Timer1Timer and finish read them.
TJadvalMphasebatAdadState JadvalMphasebatAdadState;
TFJadvalMphasebatAdad *FJadvalMphasebatAdad = nullptr;

namespace {

// Twelve rows in each of five columns make the kCalcRows = 60 rows the state arrays are sized for.
constexpr int kRowsPerColumn = 12;
// Tops of the labels of the twelve rows of a column; the boxes stand 3
// pixels lower.
constexpr int kRowTops[kRowsPerColumn] = {-2, 45, 90, 136, 181, 227, 272, 318, 363, 409, 454, 500};

// White marks a box that has not been judged; finish colours every box green when its answer is
// right and red when it is wrong.
const QColor kWhite(255, 255, 255);
const QColor kRight(0, 128, 0);
const QColor kWrong(255, 0, 0);

TGlowLabel *RowLabel(QWidget *parent, const QString &name, int px, const QColor &glow, int left,
                     int top, int width) {
    TGlowLabel *l = MakeGlowLabel(parent, name, QString(), px, glow);
    l->setAlignment(Qt::AlignCenter);
    Place(l, left, top, width, 45);
    return l;
}

} // namespace

TFJadvalMphasebatAdad::TFJadvalMphasebatAdad(QWidget *parent) : TForm(parent) {
    SetUpFixedWindow(QStringLiteral("FJadvalMphasebatAdad"), QStringLiteral("جدول محاسبات اعداد"),
                     964, 622);
    // Esc closes through the exit button, as a cancel button does.
    KeyPreview = false;
    EscCloses = false;
    // The random source is seeded once per form; each DrawCalcRow in Start then draws from it.
    Randomize();

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanel1, 0, 0, 964, 553);

    // The five columns from the left hold rows 1-12, 13-24, ... 49-60.
    const char *const columns[] = {"Panel1", "sPanel5", "sPanel4", "sPanel3", "sPanel2"};
    for (int c = 0; c < 5; ++c) {
        auto *column = new QFrame(sPanel1);
        column->setObjectName(QString::fromLatin1(columns[c]));
        column->setProperty("skinSection", QStringLiteral("PANEL"));
        Place(column, 2 + c * 192, 1, 192, 551);
        for (int r = 0; r < kRowsPerColumn; ++r) {
            // Rows are numbered down each column and then across: column 2, row 0 gives n = 2 * 12
            // + 0 + 1 = 25. Columns stand from left to right at 2 + c * 192.
            const int n = c * kRowsPerColumn + r + 1;
            const int top = kRowTops[r];
            // Each control's name carries its row number, so F, O, S and E can find it later with
            // no table of pointers.
            RowLabel(column, QStringLiteral("F%1").arg(n), 27, Qt::yellow, 5, top, 38);
            RowLabel(column, QStringLiteral("O%1").arg(n), 35, QColor(0, 128, 128), 43, top, 30);
            RowLabel(column, QStringLiteral("S%1").arg(n), 27, Qt::yellow, 73, top, 30);
            auto *equals = new TGlowLabel(column);
            equals->setText(QStringLiteral("="));
            equals->setFont(DesignFont(QStringLiteral("B Nazanin"), 27, true));
            equals->setAlignment(Qt::AlignCenter);
            Place(equals, 103, top, 30, 45);
            // Three digits, so that 10 x 10 can be answered.
            auto *box = new TDigitEdit(column, QStringLiteral("E%1").arg(n), 3);
            box->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
            Place(box, 133, top + 3, 55, 41);
        }
    }

    BtnNew = new TSkinButton(this, QStringLiteral("BtnNew"), QStringLiteral("جدید"), true);
    BtnFinish = new TSkinButton(this, QStringLiteral("BtnFinish"), QStringLiteral("پایان"), true);
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"), true);
    // None of the buttons takes focus, so clicking one leaves the cursor in the answer box.
    for (QPushButton *b : {BtnNew, BtnFinish, sBitBtn6}) {
        b->setFixedSize(170, 64);
        b->setFocusPolicy(Qt::NoFocus);
    }
    BtnNew->move(790, 556);
    BtnFinish->move(614, 556);
    sBitBtn6->move(4, 556);
    connect(BtnNew, &QPushButton::clicked, this, &TFJadvalMphasebatAdad::BtnNewClick);
    connect(BtnFinish, &QPushButton::clicked, this, &TFJadvalMphasebatAdad::BtnFinishClick);
    connect(sBitBtn6, &QPushButton::clicked, this, &TFJadvalMphasebatAdad::sBitBtn6Click);
    CancelButton = sBitBtn6;

    sGroupBox1 = new QGroupBox(QString(), this);
    sGroupBox1->setObjectName(QStringLiteral("sGroupBox1"));
    // A frame without a title, the clock in its middle.
    sGroupBox1->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #5b86bf; border-radius: 6px; margin-top: 0px; "
        "background: rgba(255, 255, 255, 60); }"));
    Place(sGroupBox1, 250, 558, 300, 60);
    sLabelFX1 = MakeGlowLabel(sGroupBox1, QStringLiteral("sLabelFX1"), QStringLiteral("زمان : "),
                              24, QColor(255, 255, 160));
    Place(sLabelFX1, 196, 9, 90, 42);
    LblTime = MakeGlowLabel(sGroupBox1, QStringLiteral("LblTime"), QStringLiteral("00 : 00 : 00"),
                            24, QColor(100, 160, 255));
    LblTime->setLayoutDirection(Qt::LeftToRight);
    LblTime->setAlignment(Qt::AlignCenter);
    Place(LblTime, 30, 9, 160, 42);

    Timer1 = new TTimer(this, QStringLiteral("Timer1"), 1000);
    connect(Timer1, &TTimer::Timer, this, &TFJadvalMphasebatAdad::Timer1Timer);
}

// Each lookup searches by the composed name. The constructor creates every name once for each n
// from 1 to 60, so each lookup finds exactly that row's control.
TGlowLabel *TFJadvalMphasebatAdad::F(int n) const {
    return Find<TGlowLabel>(QStringLiteral("F%1").arg(n));
}
TGlowLabel *TFJadvalMphasebatAdad::O(int n) const {
    return Find<TGlowLabel>(QStringLiteral("O%1").arg(n));
}
TGlowLabel *TFJadvalMphasebatAdad::S(int n) const {
    return Find<TGlowLabel>(QStringLiteral("S%1").arg(n));
}
TDigitEdit *TFJadvalMphasebatAdad::E(int n) const {
    return Find<TDigitEdit>(QStringLiteral("E%1").arg(n));
}

// Showing the form sets out an empty, disabled table; it only becomes playable when "جدید" runs
// Start. Setting the tab chain again on each show gives the same order every time.
void TFJadvalMphasebatAdad::FormShow() {
    LblTime->setText(QStringLiteral("00 : 00 : 00"));
    for (int n = 1; n <= kCalcRows; ++n) {
        // Tab walks the boxes down each column, column after column from
        // the left.
        if (n > 1)
            setTabOrder(E(n - 1), E(n));
        E(n)->clear();
        E(n)->setEnabled(false);
        E(n)->SetColor(kWhite);
        F(n)->clear();
        O(n)->clear();
        S(n)->clear();
    }
    BtnFinish->setEnabled(false);
}

// Closing the form stops the countdown, so no tick reaches a closed form.
void TFJadvalMphasebatAdad::FormClose() {
    if (Timer1->Enabled())
        Timer1->SetEnabled(false);
}

// Each of the 60 rows is drawn on its own by DrawCalcRow, and its right result is stored for
// finish to judge against.
void TFJadvalMphasebatAdad::Start() {
    TJadvalMphasebatAdadState &s = JadvalMphasebatAdadState;
    for (int n = 1; n <= kCalcRows; ++n) {
        E(n)->SetColor(kWhite);
        E(n)->clear();
        E(n)->setEnabled(true);
        const TCalcRow row = DrawCalcRow();
        O(n)->setText(CalcOperatorText(row.Operator));
        F(n)->setText(QString::number(row.First));
        S(n)->setText(QString::number(row.Second));
        s.FirstNum[size_t(n)] = row.First;
        s.SecondNum[size_t(n)] = row.Second;
        s.ResultNum[size_t(n)] = row.Result;
    }
    // Sixty seconds, counted down one per tick by Timer1Timer.
    s.RemainSec = 60;
    Practice.Begin();
    Timer1->SetEnabled(true);
    BtnFinish->setEnabled(true);
    E(1)->setFocus();
}

// The count is lowered first and then shown as hours, minutes and seconds; for example 59 shows as
// "00 : 00 : 59".
void TFJadvalMphasebatAdad::Timer1Timer() {
    TJadvalMphasebatAdadState &s = JadvalMphasebatAdadState;
    --s.RemainSec;
    LblTime->setText(QStringLiteral("%1 : %2 : %3")
                         .arg(ZeroPad(s.RemainSec / 3600, 2), ZeroPad(s.RemainSec % 3600 / 60, 2),
                              ZeroPad(s.RemainSec % 60, 2)));
    // finish turns the timer off before the message box opens.
    if (s.RemainSec <= 0) {
        finish();
        PersianMessageDlg(QStringLiteral("زمان به پایان رسید."), mbOK, TMsgDlgType::mtInformation);
    }
}

// The "پایان" button is disabled here, and only Start enables it again, so a round is judged once.
// The boxes are coloured but stay enabled.
void TFJadvalMphasebatAdad::finish() {
    Timer1->SetEnabled(false);
    Practice.End();
    BtnFinish->setEnabled(false);
    // A box's digits go through AnswerNumber and are compared with that row's stored result.
    for (int n = 1; n <= kCalcRows; ++n)
        E(n)->SetColor(AnswerNumber(E(n)->Digits()) == JadvalMphasebatAdadState.ResultNum[size_t(n)]
                           ? kRight
                           : kWrong);
}
