// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comprehension menu: a test (a stored text read against the clock, then
// its questions) and the results chart.

#include "common/Form.h"

class QLabel;
class QPushButton;

class TFDarkMain : public TForm {
    Q_OBJECT
public:
    explicit TFDarkMain(QWidget *parent = nullptr);
    QLabel *Image1;
    QPushButton *sBitBtnExit; // "تست درک مطلب"
    QPushButton *sBitBtn1;    // "مشاهده نمودار"
    QPushButton *sBitBtn6;    // "خروج"

    void sBitBtnExitClick();
    void sBitBtn1Click();
    void sBitBtn6Click() { Close(); }
};

extern TFDarkMain *FDarkMain;
