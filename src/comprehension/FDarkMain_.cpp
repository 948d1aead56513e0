// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDarkMain_.h"

#include "FDarkChart_.h"
#include "FDarkTest_.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "course/FTaghviatDidMain_.h"
#include "data/DataModule1_.h"

#include <QLabel>
#include <QPushButton>

TFDarkMain *FDarkMain = nullptr;

TFDarkMain::TFDarkMain(QWidget *parent) : TForm(parent) {
    SetUpMenuWindow(this, QStringLiteral("FDarkMain"), QStringLiteral("تست درک مطلب"), 433, 213);
    Image1 = Find<QLabel>(QStringLiteral("Image1"));
    Place(Image1, 7, 4, 153, 145);
    sBitBtnExit =
        new TSkinButton(this, QStringLiteral("sBitBtnExit"), QStringLiteral("تست درک مطلب"), true);
    sBitBtn1 =
        new TSkinButton(this, QStringLiteral("sBitBtn1"), QStringLiteral("مشاهده نمودار"), true);
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"), true);
    sBitBtnExit->move(253, 25);
    sBitBtn1->move(176, 101);
    sBitBtn6->setFixedSize(121, 65);
    sBitBtn6->move(8, 148);
    connect(sBitBtnExit, &QPushButton::clicked, this, &TFDarkMain::sBitBtnExitClick);
    connect(sBitBtn1, &QPushButton::clicked, this, &TFDarkMain::sBitBtn1Click);
    connect(sBitBtn6, &QPushButton::clicked, this, &TFDarkMain::sBitBtn6Click);
    CancelButton = sBitBtn6;
}

void TFDarkMain::sBitBtnExitClick() {
    // With no stored text there is nothing to read: the reading window would
    // open on an empty table.
    if (DataModule1->ADOTableDarkText->IsEmpty()) {
        PersianMessageDlg(QStringLiteral("هیچ متنی برای تست درک مطلب ثبت نشده است."), mbOK,
                          TMsgDlgType::mtWarning);
        return;
    }
    FDarkTest->ShowModal();
}

void TFDarkMain::sBitBtn1Click() {
    FDarkChart->ShowModal();
}
