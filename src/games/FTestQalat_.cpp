// SPDX-License-Identifier: GPL-3.0-or-later
#include "FTestQalat_.h"

#include "GameWidgets.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

TTestQalatState TestQalatState;
TFTestQalat *FTestQalat = nullptr;

namespace {

constexpr int kSteps = 15;
const QColor kBlue(64, 64, 255);
const QColor kFound(0, 128, 0);
const QColor kMissed(255, 0, 0);

} // namespace

TFTestQalat::TFTestQalat(QWidget *parent) : TForm(parent) {
    SetUpFixedWindow(QStringLiteral("FTestQalat"), QStringLiteral("تست غلط یابی"), 592, 363);
    Randomize();

    PanelStep = MakeStepPanel(this, 592);
    sLabelFX9 = MakeGlowLabel(this, QStringLiteral("sLabelFX9"),
                              QStringLiteral(" در هر مرحله بر روی گزینه ای که املای نوشتاری آن "
                                             "غلط می باشد کلیک کنید."),
                              27, Qt::yellow);
    sLabelFX9->setWordWrap(true);
    sLabelFX9->setAlignment(Qt::AlignCenter);
    Place(sLabelFX9, 115, 68, 376, 101);

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanel1, 27, 157, 537, 136);
    // Read from the right: الف) and ب) on the top row, ج) and د) below.
    const struct {
        const char *Letter;
        int LetterLeft, WordLeft, Width, Top;
    } options[] = {{"الف)", 484, 281, 199, 12},
                   {"ب)", 222, 22, 197, 12},
                   {"ج)", 484, 281, 199, 73},
                   {"د)", 222, 22, 197, 73}};
    TGlowLabel **words[] = {&W1, &W2, &W3, &W4};
    TGlowLabel **letters[] = {&sLabelFX1, &sLabelFX2, &sLabelFX3, &sLabelFX4};
    for (int i = 0; i < 4; ++i) {
        const auto &o = options[i];
        TGlowLabel *w = MakeGlowLabel(sPanel1, QStringLiteral("W%1").arg(i + 1),
                                      QStringLiteral("گزینه"), 27, kBlue);
        w->setProperty("Tag", i + 1);
        w->setStyleSheet(QStringLiteral("color: rgb(64, 64, 64);"));
        // Each word stands right after its letter (the leading side).
        w->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
        Place(w, o.WordLeft, o.Top, o.Width, 51);
        *words[i] = w;
        TGlowLabel *l = MakeGlowLabel(sPanel1, QStringLiteral("sLabelFX%1").arg(i + 1),
                                      QString::fromUtf8(o.Letter), 24, QColor(255, 255, 160));
        l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        Place(l, o.LetterLeft, o.Top, 48, 51);
        *letters[i] = l;
    }

    sLabelFX5 = MakeGlowLabel(this, QStringLiteral("sLabelFX5"),
                              QStringLiteral("رنگ سبز : گزینه درست     رنگ قرمز : گزینه نادرست\n"
                                             "زمان پاسخگویی برای هر مرحله 3 ثانیه می باشد."),
                              17, QColor(100, 160, 255));
    sLabelFX5->setAlignment(Qt::AlignCenter);
    Place(sLabelFX5, 137, 298, 316, 60);

    BtnNext = new TSkinButton(this, QStringLiteral("BtnNext"), QStringLiteral("شروع"), true);
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"), true);
    for (QPushButton *b : {BtnNext, sBitBtn6}) {
        b->setFixedSize(127, 60);
        static_cast<TSkinButton *>(b)->FitCaption(21);
        b->setFocusPolicy(Qt::NoFocus);
    }
    BtnNext->move(455, 296);
    sBitBtn6->move(10, 296);
    connect(BtnNext, &QPushButton::clicked, this, &TFTestQalat::BtnNextClick);
    connect(sBitBtn6, &QPushButton::clicked, this, &TFTestQalat::sBitBtn6Click);
    CancelButton = sBitBtn6;

    Timer1 = new TTimer(this, QStringLiteral("Timer1"), 1000);
    connect(Timer1, &TTimer::Timer, this, &TFTestQalat::Timer1Timer);
    Timer2 = new TTimer(this, QStringLiteral("Timer2"), 1000);
    connect(Timer2, &TTimer::Timer, this, &TFTestQalat::Timer2Timer);
}

TGlowLabel *TFTestQalat::W(int i) const {
    return Find<TGlowLabel>(QStringLiteral("W%1").arg(i));
}

bool TFTestQalat::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        for (int i = 1; i <= 4; ++i)
            if (watched == W(i)) {
                W1Click(W(i));
                return true;
            }
    return TForm::eventFilter(watched, event);
}

void TFTestQalat::StopTimers() {
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
}

void TFTestQalat::ShowOptions(bool on) {
    for (int i = 1; i <= 4; ++i)
        W(i)->setVisible(on);
}

void TFTestQalat::FormShow() {
    StopTimers();
    ShowOptions(false);
    TestQalatState.TestStep = 0;
    PanelStep->setText(QString());
}

void TFTestQalat::FormClose() {
    StopTimers();
}

void TFTestQalat::sBitBtn6Click() {
    StopTimers();
    Close();
}

void TFTestQalat::BtnNextClick() {
    TTestQalatState &s = TestQalatState;
    StopTimers();
    s.TestStep = 0;
    s.RightAnswers = 0;
    int words = 0;
    try {
        words = DataModule1->ADOTableEmla->RecordCount();
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("misspelled-word test"), e.Message);
    }
    if (words == 0) {
        ShowOptions(false);
        PanelStep->setText(QString());
        PersianMessageDlg(QStringLiteral("برای آزمون غلط‌یابی "
                                         "هیچ واژه‌ای "
                                         "در بانک اطلاعاتی نیست."),
                          mbOK, TMsgDlgType::mtWarning);
        return;
    }
    Practice.Begin();
    NextQalat();
}

QString TFTestQalat::DrawField(const QString &field) {
    TDbTable *t = DataModule1->ADOTableEmla;
    const int n = Random(t->RecordCount());
    t->SetRecNo(n + 1);
    return t->FieldByName(field).AsString();
}

QString TFTestQalat::GetQalat() {
    return DrawField(QStringLiteral("Qalat"));
}

QString TFTestQalat::GetSahih() {
    return DrawField(QStringLiteral("Sahih"));
}

void TFTestQalat::UpdateStepLabel() {
    PanelStep->setText(QStringLiteral("مرحله %1/%2").arg(TestQalatState.TestStep).arg(kSteps));
}

void TFTestQalat::NextQalat() {
    TTestQalatState &s = TestQalatState;
    ++s.TestStep;
    s.StepAnswered = false;
    if (s.TestStep > kSteps) {
        ShowOptions(false);
        Practice.End();
        PersianMessageDlg(QStringLiteral("تعداد پاسخ های صحیح شما ") +
                              QString::number(s.RightAnswers) + QStringLiteral(" می باشد"),
                          mbOK, TMsgDlgType::mtInformation);
        return;
    }
    UpdateStepLabel();
    s.QalatPos = Random(4) + 1;
    for (int i = 1; i <= 4; ++i) {
        W(i)->SetGlow(kBlue, 2);
        W(i)->setText(i == s.QalatPos ? GetQalat() : GetSahih());
        W(i)->show();
    }
    s.SecLeft = 3;
    Timer1->SetEnabled(true);
}

void TFTestQalat::Timer1Timer() {
    TTestQalatState &s = TestQalatState;
    --s.SecLeft;
    if (s.SecLeft <= 0) {
        Timer1->SetEnabled(false);
        ShowOptions(false);
        Timer2->SetEnabled(true);
    }
}

void TFTestQalat::Timer2Timer() {
    Timer2->SetEnabled(false);
    NextQalat();
    if (TestQalatState.TestStep <= kSteps)
        ShowOptions(true);
}

void TFTestQalat::W1Click(TGlowLabel *S) {
    TTestQalatState &s = TestQalatState;
    if (s.StepAnswered)
        return;
    s.StepAnswered = true;
    if (S->property("Tag").toInt() == s.QalatPos) {
        ++s.RightAnswers;
        S->SetGlow(kFound, 2);
    } else {
        S->SetGlow(kMissed, 2);
    }
}
