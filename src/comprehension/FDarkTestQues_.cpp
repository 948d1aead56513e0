// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDarkTestQues_.h"

#include "common/DbText.h"
#include "common/ErrorLog.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

QVector<int> UserAnswers;
int DarkSpeed = 0;
TPracticeRun DarkPractice(TPracticeKind::Test, kComprehensionTest);
TFDarkTestQues *FDarkTestQues = nullptr;

namespace {

// A click on a choice's text or letter chooses it, as a click on its radio
// button does.
class ChoiceClick : public QObject {
public:
    ChoiceClick(QWidget *target, QRadioButton *radio) : QObject(target), radio(radio) {
        target->installEventFilter(this);
        target->setCursor(Qt::PointingHandCursor);
    }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && radio->isEnabled())
            radio->setChecked(true);
        return false;
    }

private:
    QRadioButton *radio;
};

TDbTable *Questions() {
    return DataModule1->ADOTableDarkQues;
}

} // namespace

TFDarkTestQues::TFDarkTestQues(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FDarkTestQues"));
    setWindowTitle(QStringLiteral("سئوالات درک مطلب"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetClientSize(508, 467);
    setFont(DesignFontPt(QStringLiteral("Tahoma"), 8));
    const int w = 508;

    PanelStep = new QLabel(QStringLiteral("سئوال 1/X"), this);
    PanelStep->setObjectName(QStringLiteral("PanelStep"));
    PanelStep->setProperty("skinSection", QStringLiteral("PANEL"));
    PanelStep->setFont(DesignFont(QStringLiteral("B Nazanin"), 27, true));
    PanelStep->setAlignment(Qt::AlignCenter);
    Place(PanelStep, 0, 0, w, 66);

    TDataSource *source = DataModule1->DataSourceDarkQues;
    sDBTextFX1 = new TDbText(this, QStringLiteral("sDBTextFX1"), source, QStringLiteral("Ques"));
    sDBTextFX1->setAlignment(Qt::AlignCenter);
    sDBTextFX1->setWordWrap(true);
    sDBTextFX1->SetGlow(Qt::yellow, 2);
    // The Persian font's lines are taller than the design's: the question
    // gives the choices some of its height, so that a choice of two lines
    // can still be read.
    Place(sDBTextFX1, 8, 68, w - 16, 110);
    sDBTextFX1->SetFitFont(DesignFont(QStringLiteral("B Nazanin"), 27, true), 18);

    const QString letters[4] = {QStringLiteral("الف)"), QStringLiteral("ب)"), QStringLiteral("ج)"),
                                QStringLiteral("د)")};
    TGlowLabel **labels[4] = {&sLabelFX1, &sLabelFX2, &sLabelFX3, &sLabelFX4};
    TDbText **choices[4] = {&sDBTextFX2, &sDBTextFX3, &sDBTextFX4, &sDBTextFX5};
    QRadioButton **radios[4] = {&Radio1, &Radio2, &Radio3, &Radio4};
    for (int i = 0; i < 4; ++i) {
        const int top = 180 + i * 53, height = 52;
        // One parent for the four: choosing one clears the others.
        auto *radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("Radio%1").arg(i + 1));
        Place(radio, w - 8 - 20, top + (height - 20) / 2, 20, 20);
        auto *label = new TGlowLabel(this, QStringLiteral("sLabelFX%1").arg(i + 1));
        label->setText(letters[i]);
        label->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
        Place(label, w - 8 - 20 - 44, top, 42, height);
        auto *choice = new TDbText(this, QStringLiteral("sDBTextFX%1").arg(i + 2), source,
                                   QStringLiteral("Choice%1").arg(i + 1));
        choice->setWordWrap(true);
        choice->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        Place(choice, w - 8 - 20 - 44 - 424, top, 424, height);
        choice->SetFitFont(DesignFont(QStringLiteral("B Nazanin"), 21, true), 14);
        new ChoiceClick(label, radio);
        new ChoiceClick(choice, radio);
        *radios[i] = radio;
        *labels[i] = label;
        *choices[i] = choice;
    }

    // After the choices have followed the row: one size for the four.
    connect(source->DataSet, &TDataSet::DataChanged, this, &TFDarkTestQues::EvenChoices);

    BtnPiror = new TSkinButton(this, QStringLiteral("BtnPiror"), QStringLiteral("قبلی"));
    BtnNext = new TSkinButton(this, QStringLiteral("BtnNext"), QStringLiteral("بعدی"));
    sBitBtn2 = new TSkinButton(this, QStringLiteral("sBitBtn2"), QStringLiteral("پایان"));
    // Right to left: back on the right, on to the left, done at the far left.
    Place(BtnPiror, w - 8 - 121, 394, 121, 65);
    Place(BtnNext, w - 16 - 242, 394, 121, 65);
    Place(sBitBtn2, 8, 394, 121, 65);
    for (QPushButton *b : {BtnPiror, BtnNext, sBitBtn2})
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
    connect(BtnNext, &QPushButton::clicked, this, &TFDarkTestQues::BtnNextClick);
    connect(BtnPiror, &QPushButton::clicked, this, &TFDarkTestQues::BtnPirorClick);
    SetButtonModalResult(sBitBtn2, mrOk);
    connect(sBitBtn2, &QPushButton::clicked, this, &TFDarkTestQues::sBitBtn2Click);

    CentreOnScreen();
}

QRadioButton *TFDarkTestQues::Radio(int i) const {
    QRadioButton *const radios[4] = {Radio1, Radio2, Radio3, Radio4};
    return i >= 1 && i <= 4 ? radios[i - 1] : nullptr;
}

void TFDarkTestQues::EvenChoices() {
    // A long choice is drawn smaller to fit; its neighbours follow, so that
    // no choice stands out by its size.
    const QList<TDbText *> choices{sDBTextFX2, sDBTextFX3, sDBTextFX4, sDBTextFX5};
    int px = choices.first()->font().pixelSize();
    for (TDbText *c : choices)
        px = std::min(px, c->font().pixelSize());
    for (TDbText *c : choices) {
        QFont f = c->font();
        f.setPixelSize(px);
        c->setFont(f);
    }
}

void TFDarkTestQues::FormShow() {
    TDbTable *q = Questions();
    q->First();
    UserAnswers.fill(0, q->RecordCount() + 1);
    UpDateButtons();
    UpdateRadioChoice();
    UpdateStepLabel();
}

void TFDarkTestQues::RecordChoice() {
    const int r = Questions()->RecNo();
    // A text without questions has no current question to record.
    if (r < 1 || r >= UserAnswers.size())
        return;
    UserAnswers[r] = 0;
    for (int i = 1; i <= 4; ++i)
        if (Radio(i)->isChecked())
            UserAnswers[r] = i;
}

void TFDarkTestQues::BtnNextClick() {
    UpDateButtons();
    RecordChoice();
    Questions()->Next();
    UpDateButtons();
    UpdateRadioChoice();
    UpdateStepLabel();
}

void TFDarkTestQues::BtnPirorClick() {
    UpDateButtons();
    if (!Questions()->Bof()) {
        RecordChoice();
        Questions()->Prior();
    }
    UpDateButtons();
    UpdateRadioChoice();
    UpdateStepLabel();
}

void TFDarkTestQues::UpDateButtons() {
    TDbTable *q = Questions();
    if (q->IsEmpty()) {
        // Nowhere to go.
        BtnNext->setEnabled(false);
        BtnPiror->setEnabled(false);
    } else if (q->Eof()) {
        BtnNext->setEnabled(false);
        BtnPiror->setEnabled(true);
    } else if (q->Bof()) {
        BtnNext->setEnabled(true);
        BtnPiror->setEnabled(false);
    } else {
        BtnNext->setEnabled(true);
        BtnPiror->setEnabled(true);
    }
}

void TFDarkTestQues::UpdateRadioChoice() {
    const int r = Questions()->RecNo();
    const int v = r >= 1 && r < UserAnswers.size() ? UserAnswers[r] : 0;
    for (int i = 1; i <= 4; ++i) {
        QRadioButton *radio = Radio(i);
        // Exclusive buttons cannot all be cleared while they are exclusive.
        radio->setAutoExclusive(false);
        radio->setChecked(i == v);
        radio->setAutoExclusive(true);
        radio->setEnabled(r >= 1);
    }
}

void TFDarkTestQues::UpdateStepLabel() {
    TDbTable *q = Questions();
    PanelStep->setText(QStringLiteral("سئوال %1/%2").arg(q->RecNo()).arg(q->RecordCount()));
}

int TFDarkTestQues::Score() const {
    // Read row by row without moving the cursor: the window stays as it is if
    // the result cannot be stored.
    TDbTable *q = Questions();
    const int answer = q->FieldIndex(QStringLiteral("Answer"));
    int correct = 0;
    for (int r = 1; r <= q->RecordCount(); ++r)
        if (r < UserAnswers.size() && UserAnswers[r] != 0 &&
            UserAnswers[r] == q->ValueAt(r - 1, answer).toInt())
            ++correct;
    return correct;
}

void TFDarkTestQues::sBitBtn2Click() {
    // The choice on screen counts as much as those left with "بعدی" or "قبلی".
    RecordChoice();
    // A text without questions gives no score, and nothing that looks like one.
    if (Questions()->IsEmpty())
        return;
    Store(Score());
}

void TFDarkTestQues::Store(int correct) {
    TDbTable *c = DataModule1->ADOTableDarkChart;
    try {
        c->Append();
        c->FieldByName(QStringLiteral("ID"))
            .SetValue(DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("ID")).Value());
        c->FieldByName(QStringLiteral("Date_")).SetValue(GetPersianDate());
        c->FieldByName(QStringLiteral("CorrectCount")).SetValue(correct);
        c->FieldByName(QStringLiteral("Speed")).SetValue(DarkSpeed);
        c->Post();
        // The result does not say which text was read: its session keeps how
        // many questions it had, for the effective speed.
        DarkPractice.End(c->FieldByName(QStringLiteral("Key")).AsInteger(),
                         Questions()->RecordCount());
    } catch (const EDatabaseError &e) {
        c->Cancel();
        // The window stays with the answers given, so that "پایان" can be
        // pressed again; before the message, whose own loop would close it.
        SetModalResult(mrNone);
        ReportNotSaved(QStringLiteral("نتیجهٔ تست درک مطلب"), e.Message);
    }
}
