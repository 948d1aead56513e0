// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry form of one new card: its question and its answer, saved into
// the row the Leitner box has just appended.

#include "common/Form.h"

class QLabel;
class QPushButton;
class TDBEdit;

class TFLeitner_AddEditFish : public TForm {
    Q_OBJECT
public:
    explicit TFLeitner_AddEditFish(QWidget *parent = nullptr);

    QLabel *Label3;
    TDBEdit *DBEdit1; // the question
    QLabel *Label1;
    TDBEdit *DBEdit2;     // the answer
    QPushButton *BitBtn1; // "ثبت"
    QPushButton *BitBtn2; // "انصراف"

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TFLeitner_AddEditFish *FLeitner_AddEditFish;
