// SPDX-License-Identifier: GPL-3.0-or-later
#include "FKaheshMaksCheshmiMain_.h"

#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "display/FDisplay_.h"
#include "library/FLibrary_.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>

std::uint8_t PracticeKind = 6;
TFKaheshMaksCheshmiMain *FKaheshMaksCheshmiMain = nullptr;

int SpinValue(const QSpinBox *box) {
    bool ok = false;
    const int v = LatinDigits(box->cleanText()).trimmed().toInt(&ok);
    if (!ok)
        return box->minimum();
    return qBound(box->minimum(), v, box->maximum());
}

namespace {

QLabel *Caption(QWidget *parent, const QString &text, int left, int top, int width) {
    auto *l = new QLabel(text, parent);
    l->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
    Place(l, left, top, width, 40);
    return l;
}

QSpinBox *Spin(QWidget *parent, const QString &name, int min, int max, int left, int top) {
    auto *s = new TSpinEdit(parent, name, min, max, min);
    s->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
    Place(s, left, top, 110, 40);
    return s;
}

} // namespace

TFKaheshMaksCheshmiMain::TFKaheshMaksCheshmiMain(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FKaheshMaksCheshmiMain"));
    setWindowTitle(QStringLiteral("تمرین کاهش مکث چشمی"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetClientSize(407, 264);
    setFont(DesignFontPt(QStringLiteral("Tahoma"), 8));
    KeyPreview = true;
    EscCloses = true;

    Caption(this, QStringLiteral("سرعت : "), 308, 20, 87);
    sSpinEditSpeed = Spin(this, QStringLiteral("sSpinEditSpeed"), 100, 5000, 186, 20);
    Caption(this, QStringLiteral("کلمه در دقیقه"), 30, 20, 142);
    Caption(this, QStringLiteral("به مدت :"), 308, 72, 87);
    sSpinEditTime = Spin(this, QStringLiteral("sSpinEditTime"), 10, 600, 186, 72);
    Caption(this, QStringLiteral("ثانیه"), 30, 72, 142);

    Caption(this, QStringLiteral("متن :"), 308, 124, 87);
    TextChoice = new TTextChoice(this, QStringLiteral("TextChoice"));
    Place(TextChoice, 106, 124, 190, 40);
    BtnLibrary = new TSkinButton(this, QStringLiteral("BtnLibrary"), QStringLiteral("کتابخانهٔ من"));
    BtnLibrary->setFont(DesignFont(QStringLiteral("B Nazanin"), 15, true));
    BtnLibrary->setFocusPolicy(Qt::NoFocus);
    Place(BtnLibrary, 8, 122, 92, 44);
    connect(BtnLibrary, &QPushButton::clicked, this, &TFKaheshMaksCheshmiMain::BtnLibraryClick);

    sBitBtn1 = new TSkinButton(this, QStringLiteral("sBitBtn1"), QStringLiteral("شروع"));
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"));
    for (QPushButton *b : {sBitBtn1, sBitBtn6}) {
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
        b->setFocusPolicy(Qt::NoFocus);
    }
    Place(sBitBtn1, 270, 188, 121, 65);
    Place(sBitBtn6, 16, 188, 121, 65);
    connect(sBitBtn1, &QPushButton::clicked, this, &TFKaheshMaksCheshmiMain::sBitBtn1Click);
    connect(sBitBtn6, &QPushButton::clicked, this, &TForm::Close);

    CentreOnScreen();
}

void TFKaheshMaksCheshmiMain::FormShow() {
    FDisplay->SenderForm = this;
    setWindowTitle(PracticeKind == 7   ? QStringLiteral("تمرین حروف در حرکت")
                   : PracticeKind == 8 ? QStringLiteral("تمرین ردیف کلمات")
                                       : QStringLiteral("تمرین کاهش مکث چشمی"));
    TextChoice->Refresh();
}

void TFKaheshMaksCheshmiMain::BtnLibraryClick() {
    OpenLibrary(TextChoice);
}

bool TFKaheshMaksCheshmiMain::sBitBtn1Click() {
    if (FDisplay->Busy() || FDisplay->isVisible())
        return false;
    const int wpm = SpinValue(sSpinEditSpeed);
    const int time = SpinValue(sSpinEditTime);
    sSpinEditSpeed->setValue(wpm);
    sSpinEditTime->setValue(time);
    FDisplay->Show();
    FDisplay->SenderForm = this;
    // The book is this run's only: the course after it reads the program's
    // texts again.
    FDisplay->ExerciseBook = TextChoice->BookKey();
    const auto readsProgramTexts = qScopeGuard([] { FDisplay->ExerciseBook = 0; });
    bool done = false;
    switch (PracticeKind) {
    case 7:
        done = FDisplay->ShowHoroofDarHarkat(wpm, time);
        break;
    case 8:
        // The rows of the course's last lessons: ten words a row, three rows.
        done = FDisplay->ShowSatr12Kaleme(wpm, 10, 3, time);
        break;
    default:
        done = FDisplay->ShowMaksCheshmi(wpm, 3, time);
        break;
    }
    if (FDisplay->isVisible())
        FDisplay->Close();
    TextChoice->Refresh();
    return done;
}
