// SPDX-License-Identifier: GPL-3.0-or-later
#include "FAsk_.h"

#include "DbControls.h"
#include "LeitnerRules.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "data/DataModule1_.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

bool Answered = false;
TFAsk *FAsk = nullptr;

TFAsk::TFAsk(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FAsk"));
    setWindowTitle(QStringLiteral("پرسش"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetClientSize(497, 231);
    setFont(DesignFont(QStringLiteral("Tahoma"), 13));

    sGroupBox1 = new QGroupBox(QStringLiteral(" سئوال "), this);
    sGroupBox1->setObjectName(QStringLiteral("sGroupBox1"));
    Place(sGroupBox1, 8, 4, 481, 73);
    DBTextQues = new TDBText(sGroupBox1, QStringLiteral("DBTextQues"),
                             DataModule1->DataSourceQueryLeitnerRev, QStringLiteral("Ques"));
    DBTextQues->setFont(DesignFont(QStringLiteral("B Nazanin"), 27));
    DBTextQues->setAlignment(Qt::AlignCenter);
    Place(DBTextQues, 11, 28, 459, 36);

    sGroupBox2 = new QGroupBox(QStringLiteral(" جواب "), this);
    sGroupBox2->setObjectName(QStringLiteral("sGroupBox2"));
    Place(sGroupBox2, 8, 81, 481, 105);
    EditAnswer = new QLineEdit(sGroupBox2);
    EditAnswer->setObjectName(QStringLiteral("EditAnswer"));
    Place(EditAnswer, 104, 26, 366, 24);
    BitBtn1 = new TSkinButton(sGroupBox2, QStringLiteral("BitBtn1"), QStringLiteral("پاسخ دادن"));
    Place(BitBtn1, 14, 26, 75, 69);
    DBTexAnswer = new TDBText(sGroupBox2, QStringLiteral("DBTexAnswer"),
                              DataModule1->DataSourceQueryLeitnerRev, QStringLiteral("Answer"));
    DBTexAnswer->setFont(DesignFont(QStringLiteral("B Nazanin"), 27));
    DBTexAnswer->setAlignment(Qt::AlignCenter);
    DBTexAnswer->setStyleSheet(QStringLiteral("color: #0b5d1e;"));
    Place(DBTexAnswer, 104, 54, 366, 41);
    DBTexAnswer->hide();

    BitBtn2 = new TSkinButton(this, QStringLiteral("BitBtn2"), QStringLiteral("بعدی"));
    BitBtn3 = new TSkinButton(this, QStringLiteral("BitBtn3"), QStringLiteral("انصراف"));
    Place(BitBtn2, 389, 192, 100, 32);
    Place(BitBtn3, 8, 192, 100, 32);
    connect(BitBtn1, &QPushButton::clicked, this, &TFAsk::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFAsk::BitBtn2Click);
    SetButtonModalResult(BitBtn3, mrCancel);
    DefaultButton = BitBtn1;
    CancelButton = BitBtn3;
    setTabOrder(EditAnswer, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);

    CentreOnScreen();
}

void TFAsk::FormShow() {
    Answered = false;
    DBTexAnswer->hide();
    EditAnswer->clear();
    BitBtn1->setEnabled(true);
    EditAnswer->setFocus();
}

void TFAsk::BitBtn1Click() {
    const QString typed = EditAnswer->text().trimmed();
    if (typed.isEmpty()) {
        PersianMessageDlg(QStringLiteral("پاسخی وارد نشده است!"), mbOK, TMsgDlgType::mtError);
        EditAnswer->setFocus();
        return;
    }
    const bool correct = AnswerMatches(typed, DBTexAnswer->text());
    PersianMessageDlg(correct ? QStringLiteral("پاسخ وارد شده صحیح می باشد.")
                              : QStringLiteral("پاسخ وارد شده غلط می باشد."),
                      mbOK, TMsgDlgType::mtInformation);
    ShowAnswer();
    GiveAnswer(correct);
    Answered = true;
    BitBtn1->setEnabled(false);
    // Enter now goes on to the next card.
    BitBtn2->setFocus();
}

void TFAsk::ShowAnswer() {
    DBTexAnswer->show();
}

void TFAsk::GiveAnswer(bool Correct) {
    TDbQuery *card = DataModule1->ADOQueryLeitnerRev;
    try {
        const qint64 id = card->FieldByName(QStringLiteral("ID")).Value().toLongLong();
        const int level = card->FieldByName(QStringLiteral("Level")).AsInteger();
        WriteOutcome(DataModule1->ADOQueryLeitner, id, Outcome(level, Correct));
    } catch (const EDatabaseError &e) {
        ReportNotSaved(QStringLiteral("نتیجهٔ پاسخ این فیش"), e.Message);
    }
}

void TFAsk::BitBtn2Click() {
    if (Answered) {
        SetModalResult(mrOk);
        return;
    }
    SetModalResult(mrNone);
    if (PersianMessageDlg(QStringLiteral("شما پاسخی به این سئوال نداده اید ، آیا ادامه می دهید؟"),
                          mbYes | mbNo, TMsgDlgType::mtConfirmation) == mrYes)
        SetModalResult(mrOk);
}
