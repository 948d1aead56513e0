// SPDX-License-Identifier: GPL-3.0-or-later
#include "FBaziSoratCheshm_.h"

#include "GameWidgets.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TBaziSoratCheshmState BaziSoratCheshmState;
TFBaziSoratCheshm *FBaziSoratCheshm = nullptr;

namespace {

constexpr int kLevels = 10;
constexpr int kButtons = 12;
const QSize kButtonSize(81, 72);

QPushButton *MakeNumberButton(QWidget *parent, const QString &name) {
    auto *b = new TSkinButton(parent, name, QString());
    b->setFont(DesignFont(QStringLiteral("B Titr"), 29, true));
    b->resize(kButtonSize);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

} // namespace

TFBaziSoratCheshm::TFBaziSoratCheshm(QWidget *parent) : TForm(parent) {
    SetUpFixedWindow(QStringLiteral("FBaziSoratCheshm"), QStringLiteral("بازی سرعت چشم"), 994, 600);
    PanelStep = MakeStepPanel(this, 994);

    sPanelArea = new QFrame(this);
    sPanelArea->setObjectName(QStringLiteral("sPanelArea"));
    sPanelArea->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanelArea, 0, 66, 994, 463);

    ButtonTemp = MakeNumberButton(this, QStringLiteral("ButtonTemp"));
    connect(ButtonTemp, &QPushButton::clicked, this, [this] { ButtonTempClick(ButtonTemp); });
    for (int i = 1; i <= kButtons; ++i) {
        QPushButton *b = MakeNumberButton(sPanelArea, QStringLiteral("Btn%1").arg(i));
        // Every number button is judged by the template's handler.
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonTempClick(b); });
    }

    sLabelFX9 = MakeGlowLabel(this, QStringLiteral("sLabelFX9"),
                              QStringLiteral("یک ثانیه فرصت دارید تا ترتیب اعداد را حفظ کنید. "
                                             "سپس آنها را به ترتیب کلیک کنید."),
                              19, Qt::yellow);
    Place(sLabelFX9, 56, 544, 584, 45);

    BtnNew = new TSkinButton(this, QStringLiteral("BtnNew"), QStringLiteral("جدید"), true);
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"), true);
    for (TSkinButton *b :
         {static_cast<TSkinButton *>(BtnNew), static_cast<TSkinButton *>(sBitBtn6)}) {
        b->setFixedSize(160, 62);
        b->FitCaption(21);
    }
    BtnNew->move(826, 533);
    sBitBtn6->move(652, 533);
    connect(BtnNew, &QPushButton::clicked, this, &TFBaziSoratCheshm::BtnNewClick);
    connect(sBitBtn6, &QPushButton::clicked, this, &TFBaziSoratCheshm::sBitBtn6Click);
    CancelButton = sBitBtn6;

    Timer1 = new TTimer(this, QStringLiteral("Timer1"), 1000);
    connect(Timer1, &TTimer::Timer, this, &TFBaziSoratCheshm::Timer1Timer);
}

QPushButton *TFBaziSoratCheshm::NumberButton(int n) const {
    return Find<QPushButton>(QStringLiteral("Btn%1").arg(n));
}

void TFBaziSoratCheshm::FormShow() {
    BaziSoratCheshmState.GameLevel = 0;
    PanelStep->setText(QString());
    // Nothing is laid out until "جدید": a level left behind by the last
    // showing is taken away.
    Timer1->SetEnabled(false);
    DeleteLastBtn();
}

void TFBaziSoratCheshm::Start() {
    Practice.Begin();
    BaziSoratCheshmState.GameLevel = 0;
    ClearArr();
    NextLevel();
}

void TFBaziSoratCheshm::NextLevel() {
    TBaziSoratCheshmState &s = BaziSoratCheshmState;
    ++s.GameLevel;
    if (s.GameLevel > kLevels) {
        Practice.End();
        PersianMessageDlg(QStringLiteral("شما برنده بازی شدید!"), mbOK, TMsgDlgType::mtInformation);
        Start();
        return;
    }
    ClearArr();
    UpdateStepLabel();
    DeleteLastBtn();
    CreateNumBtn(s.GameLevel + 3);
}

void TFBaziSoratCheshm::ClearArr() {
    BaziSoratCheshmState.ClickedArr.fill(false);
}

void TFBaziSoratCheshm::UpdateStepLabel() {
    PanelStep->setText(
        QStringLiteral("مرحله %1/%2").arg(BaziSoratCheshmState.GameLevel).arg(kLevels));
}

void TFBaziSoratCheshm::DeleteLastBtn() {
    for (int i = 1; i <= kButtons; ++i) {
        QPushButton *b = NumberButton(i);
        b->setText(QString::number(i));
        b->setProperty("Tag", i);
        b->hide();
    }
}

void TFBaziSoratCheshm::CreateNumBtn(int Cnt) {
    TBaziSoratCheshmState &s = BaziSoratCheshmState;
    Randomize();
    for (int a = 1; a <= Cnt - 1; ++a) {
        QPushButton *b = NumberButton(a);
        b->hide();
        s.BtnPositions[size_t(a)] =
            DrawFreePlace(&s.BtnPositions[1], a - 1, sPanelArea->size(), b->size());
        b->move(s.BtnPositions[size_t(a)]);
        b->show();
    }
    // A full second for every level, even when the last one was finished
    // (or lost) before its own second was up.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void TFBaziSoratCheshm::Timer1Timer() {
    Timer1->SetEnabled(false);
    for (int i = 1; i <= BaziSoratCheshmState.GameLevel + 2 && i <= kButtons; ++i)
        NumberButton(i)->setText(QString());
}

void TFBaziSoratCheshm::ButtonTempClick(QPushButton *S) {
    TBaziSoratCheshmState &s = BaziSoratCheshmState;
    const int n = S->property("Tag").toInt();
    if (n < 1 || n > kButtons)
        return;
    S->setText(QString::number(n));
    s.ClickedArr[size_t(n)] = true;
    switch (JudgeClick(s.ClickedArr, n, s.GameLevel + 2)) {
    case TClickVerdict::Wrong:
        Practice.End();
        PersianMessageDlg(QStringLiteral("انتخاب غلط!"), mbOK, TMsgDlgType::mtInformation);
        Start();
        break;
    case TClickVerdict::LevelDone:
        NextLevel();
        break;
    case TClickVerdict::GoOn:
        break;
    }
}
