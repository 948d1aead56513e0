// SPDX-License-Identifier: GPL-3.0-or-later
#include "FLeitner_AddEditFish_.h"

#include "DbControls.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "data/DataModule1_.h"

#include <QLabel>
#include <QPushButton>

TFLeitner_AddEditFish *FLeitner_AddEditFish = nullptr;

TFLeitner_AddEditFish::TFLeitner_AddEditFish(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FLeitner_AddEditFish"));
    setWindowTitle(QStringLiteral("اضافه/اصلاح فیش"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetClientSize(352, 143);
    setFont(DesignFont(QStringLiteral("Tahoma"), 13));

    Label3 = new QLabel(QStringLiteral("سئوال"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Place(Label3, 290, 18, 52, 24);
    DBEdit1 = new TDBEdit(this, QStringLiteral("DBEdit1"), DataModule1->DataSourceLeitner,
                          QStringLiteral("Ques"));
    Place(DBEdit1, 22, 18, 261, 24);

    Label1 = new QLabel(QStringLiteral("جواب"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Place(Label1, 290, 54, 52, 24);
    DBEdit2 = new TDBEdit(this, QStringLiteral("DBEdit2"), DataModule1->DataSourceLeitner,
                          QStringLiteral("Answer"));
    Place(DBEdit2, 22, 54, 261, 24);

    BitBtn1 = new TSkinButton(this, QStringLiteral("BitBtn1"), QStringLiteral("ثبت"));
    BitBtn2 = new TSkinButton(this, QStringLiteral("BitBtn2"), QStringLiteral("انصراف"));
    Place(BitBtn1, 183, 96, 100, 34);
    Place(BitBtn2, 70, 96, 100, 34);
    connect(BitBtn1, &QPushButton::clicked, this, &TFLeitner_AddEditFish::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFLeitner_AddEditFish::BitBtn2Click);
    CancelButton = BitBtn2;
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    CentreOnScreen();
}

void TFLeitner_AddEditFish::FormShow() {
    DBEdit1->Refresh();
    DBEdit2->Refresh();
    DBEdit1->setFocus();
}

void TFLeitner_AddEditFish::BitBtn1Click() {
    SetModalResult(mrNone);
    if (DBEdit1->text().trimmed().isEmpty()) {
        PersianMessageDlg(QStringLiteral("سئوالی طرح نشده است!"), mbOK, TMsgDlgType::mtError);
        DBEdit1->setFocus();
        return;
    }
    if (DBEdit2->text().trimmed().isEmpty()) {
        PersianMessageDlg(QStringLiteral("جواب وارد نشده است!"), mbOK, TMsgDlgType::mtError);
        DBEdit2->setFocus();
        return;
    }
    TDbTable *cards = DataModule1->ADOTableLeitner;
    try {
        // Stored as typed: only the emptiness test trims.
        DBEdit1->UpdateRecord();
        DBEdit2->UpdateRecord();
        cards->Post();
    } catch (const EDatabaseError &e) {
        // The card stays on screen: the user may try again or cancel it.
        ReportNotSaved(QStringLiteral("فیش جدید"), e.Message);
        return;
    }
    SetModalResult(mrOk);
}

void TFLeitner_AddEditFish::BitBtn2Click() {
    DataModule1->ADOTableLeitner->Cancel();
    SetModalResult(mrCancel);
}

void TFLeitner_AddEditFish::FormClose() {
    // However the form closes without a saved card (the close box too), the
    // new row is dropped: it must not be stored by the next append.
    if (DataModule1->ADOTableLeitner->State() == TDataSetState::Insert)
        DataModule1->ADOTableLeitner->Cancel();
}
