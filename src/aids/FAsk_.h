// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review form: asks the current card of a review pass, judges the typed
// answer and moves the card up a box or back to box 1.

#include "common/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class TDBText;

// True once the card on screen has been answered.
extern bool Answered;

class TFAsk : public TForm {
    Q_OBJECT
public:
    explicit TFAsk(QWidget *parent = nullptr);

    QGroupBox *sGroupBox1;
    TDBText *DBTextQues;
    QGroupBox *sGroupBox2;
    QLineEdit *EditAnswer;
    QPushButton *BitBtn1; // "پاسخ دادن"
    TDBText *DBTexAnswer;
    QPushButton *BitBtn2; // "بعدی"
    QPushButton *BitBtn3; // "انصراف"

    void BitBtn1Click();
    void BitBtn2Click();
    void ShowAnswer();
    void GiveAnswer(bool Correct);

protected:
    void FormShow() override;
};

extern TFAsk *FAsk;
