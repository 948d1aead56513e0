// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDarkTest_.h"

#include "FDarkTestQues_.h"
#include "common/PersianMessageDlg.h"
#include "common/TextFiles.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"

#include <QGroupBox>
#include <QPlainTextEdit>

int DarkTextCount = 0;
int DarkTextNo = 0;
TReadingState DarkReading;
TFDarkTest *FDarkTest = nullptr;

namespace {

const QColor kBlueGlow(120, 170, 255);

} // namespace

TFDarkTest::TFDarkTest(QWidget *parent)
    : TTimedReadingForm(QStringLiteral("FDarkTest"),
                        {QStringLiteral("درک مطلب"), QStringLiteral("آزمون درک مطلب"),
                         QSize(190, 47),
                         QStringLiteral("پس از پایان کامل مطالعه متن، Spacebar را بفشارید."),
                         QStringLiteral("پایان مطالعه متن"),
                         QStringLiteral("در هنگام انجام تست درک مطلب خروج ممکن نیست.")},
                        DarkReading, parent) {
    sLabelFX1->setStyleSheet(QStringLiteral("color: rgb(33, 33, 33);"));
    sLabelFX1->SetGlow(Qt::yellow, 2);

    Place(sGroupBox1, 6, 3, 177, 75);
    Place(sLabelFX4, 100, 18, 70, 39);
    Place(LblTime, 6, 18, 91, 39);
    LblTime->SetGlow(kBlueGlow, 2);

    sLabelFX5->SetGlow(kBlueGlow, 2);
    Place(sLabelFX5, (688 - 465) / 2, 21, 465, 38);

    // A whole text is longer than the box: the reader scrolls.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TFDarkTest::FormShow() {
    Randomize();
    TDbTable *texts = DataModule1->ADOTableDarkText;
    DarkTextCount = texts->RecordCount();
    if (DarkTextCount == 0) {
        // The menu does not open the window without a text; nothing to read.
        SetModalResult(mrCancel);
        return;
    }
    DarkTextNo = Random(DarkTextCount) + 1;
    // Moving the text also selects its questions.
    texts->SetRecNo(DarkTextNo);
    MemoTemp->setPlainText(texts->FieldByName(QStringLiteral("Text_")).AsString());
    DarkReading.WordCount = int(WordList(MemoTemp->toPlainText()).size());
    Ready();
}

void TFDarkTest::ReadingEnded(int speed) {
    DarkSpeed = speed;
    // Gone before the questions come, so that they are answered from memory,
    // not from the text left open behind them.
    Close();
    if (DataModule1->ADOTableDarkQues->IsEmpty()) {
        const QStringList told{QStringLiteral("برای این متن سؤالی ثبت نشده است."),
                               QStringLiteral("سرعت خواندن شما %1 کلمه در دقیقه بود.")
                                   .arg(PersianDigits(QString::number(speed))),
                               QStringLiteral("نتیجه‌ای ذخیره نشد.")};
        PersianMessageDlg(told.join(u'\n'), mbOK, TMsgDlgType::mtWarning);
        return;
    }
    FDarkTestQues->ShowModal();
}
