// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDarkTest_.h"

#include "FDarkTestQues_.h"
#include "common/ErrorLog.h"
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
    if (const int bad = QuestionWithoutAnswer(); bad > 0) {
        // A question whose stored answer is none of its four choices could
        // never be scored right, and the score stored would be false: the
        // test of this text is refused, as a faulty puzzle is.
        const QString id = texts->FieldByName(QStringLiteral("ID")).AsString();
        LogError(QStringLiteral("comprehension text"),
                 QStringLiteral("text %1, question %2: answer not 1 to 4").arg(id).arg(bad));
        PersianMessageDlg(
            QStringLiteral("پاسخ ثبت‌شدهٔ سئوال %1 از متن شمارهٔ %2 درک مطلب یکی از چهار گزینهٔ "
                           "آن نیست؛ این تست اجرا نمی‌شود.")
                .arg(PersianDigits(QString::number(bad)), PersianDigits(id)),
            mbOK, TMsgDlgType::mtError);
        SetModalResult(mrCancel);
        return;
    }
    MemoTemp->setPlainText(texts->FieldByName(QStringLiteral("Text_")).AsString());
    DarkReading.WordCount = int(WordList(MemoTemp->toPlainText()).size());
    Ready();
}

int TFDarkTest::QuestionWithoutAnswer() const {
    const TDbTable *q = DataModule1->ADOTableDarkQues;
    const int answer = q->FieldIndex(QStringLiteral("Answer"));
    for (int r = 0; r < q->RecordCount(); ++r) {
        bool number = false;
        const int a = q->ValueAt(r, answer).toInt(&number);
        if (!number || a < 1 || a > 4)
            return r + 1;
    }
    return 0;
}

void TFDarkTest::ReadingEnded(int speed) {
    DarkSpeed = speed;
    DarkPractice.Begin();
    DarkPractice.Add(DarkReading.SecCounter);
    // Gone before the questions come, so that they are answered from memory,
    // not from the text left open behind them.
    Close();
    if (DataModule1->ADOTableDarkQues->IsEmpty()) {
        DarkPractice.End();
        const QStringList told{QStringLiteral("برای این متن سئوالی ثبت نشده است."),
                               QStringLiteral("سرعت خواندن شما %1 کلمه در دقیقه بود.")
                                   .arg(PersianDigits(QString::number(speed))),
                               QStringLiteral("نتیجه‌ای ذخیره نشد.")};
        PersianMessageDlg(told.join(u'\n'), mbOK, TMsgDlgType::mtWarning);
        return;
    }
    FDarkTestQues->ShowModal();
    // Left without "پایان": practised all the same.
    DarkPractice.End();
}
