// SPDX-License-Identifier: GPL-3.0-or-later
#include "FLeitner_Main_.h"

#include "FAsk_.h"
#include "FLeitner_AddEditFish_.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "data/DataModule1_.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TBoxCounts BoxCardCount{};
TFLeitner_Main *FLeitner_Main = nullptr;

namespace {

const char *const kReviewFirst = "مرور کارت های تولید شده به اتمام نرسیده است ، لطفا ابتدا آنها "
                                 "را مرور کنید.";
const char *const kBox1Full = "ظرفیت خانه اول کامل می باشد ، لطفا به مرور کارت ها بپردازید!";
const char *const kMakeCardsFirst = "ابتدا فیش تولید کنید!";
const char *const kReleased = "فیش های تولید شده در خانه یک آماده مرور کردن می باشند!";
const char *const kNoCardsBox1 = "هیچ فیشی جهت مرور وجود ندارد ، ابتدا فیش تولید کنید!";
const char *const kReleaseFirst = "ابتدا پایان تولید فیش را بزنید!";
const char *const kBox2Full = "با توجه به پر بودن خانه 2 ، امکان مرور خانه اول وجود ندارد ، "
                              "لطفا خانه 2 را مرور کنید!";
const char *const kAllReviewed = "تمامی فیش های موجود در این خانه مرور شدند!";
const char *const kNoCardsBox = "در این خانه هیچ فیشی جهت مرور وجود ندارد ، از خانه های قبل "
                                "مرور کنید یا فیش جدید بسازید!";
const char *const kNextBoxFull = "با توجه به پر بودن خانه بعدی ، امکان مرور فیش های این خانه "
                                 "وجود ندارد ، از خانه بعد مرور کنید";

void Info(const char *msg) {
    PersianMessageDlg(QString::fromUtf8(msg), mbOK, TMsgDlgType::mtInformation);
}

// Places of the compartments in the picture of the box, from the right:
// left edge, height (a quarter of the capacity); the bottoms line up.
constexpr int kGaugeLeft[6] = {0, 331, 251, 171, 91, 11};
constexpr int kGaugeBottom = 385;
constexpr int kGaugeWidth = 75;

const QColor kBack(0x00, 0xFF, 0xFF);      // aqua
const QColor kFore(0x00, 0x00, 0xFF);      // blue
const QColor kHoverBack(0x00, 0xFF, 0x00); // lime
const QColor kHoverFore(0x00, 0x00, 0x80); // navy

// The design size of the window's content; a larger window keeps it centred.
constexpr int kClientWidth = 426;
constexpr int kClientHeight = 492;

} // namespace

// ---- TBarGauge ------------------------------------------------------------

TBarGauge::TBarGauge(QWidget *parent, const QString &name, int max)
    : QWidget(parent), maxValue(max) {
    setObjectName(name);
}

void TBarGauge::SetProgress(int value) {
    progress = std::clamp(value, 0, maxValue);
    update();
}

void TBarGauge::SetColors(const QColor &back, const QColor &fore) {
    BackColor = back;
    ForeColor = fore;
    update();
}

void TBarGauge::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, BackColor);
    const int bar = maxValue > 0 ? int(qint64(r.height()) * progress / maxValue) : 0;
    if (bar > 0)
        p.fillRect(QRect(r.left(), r.bottom() - bar + 1, r.width(), bar), ForeColor);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---- TClickArea -----------------------------------------------------------

TClickArea::TClickArea(QWidget *parent, const QString &name, int tag) : QWidget(parent), Tag(tag) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TClickArea::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click(this);
}

void TClickArea::enterEvent(QEnterEvent *) {
    emit MouseEnter(this);
}

void TClickArea::leaveEvent(QEvent *) {
    emit MouseLeave(this);
}

// ---- TFLeitner_Main -------------------------------------------------------

TFLeitner_Main::TFLeitner_Main(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FLeitner_Main"));
    setWindowTitle(QStringLiteral("جعبه یادگیری هوشمند (لایتنر)"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    KeyPreview = true;
    EscCloses = true;

    sPanel2 = new QFrame(this);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    sPanel2->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanel2, 6, 7, 417, 433);
    Shape1 = new QFrame(sPanel2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { border: 2px solid #1b4a8a; }"));
    Place(Shape1, 0, 0, 417, 433);

    static const char *const names[6] = {"",         "خانه اول",   "خانه دوم",
                                         "خانه سوم", "خانه چهارم", "خانه پنجم"};
    for (int i = 1; i <= 5; ++i) {
        const int height = BoxCapacity[i] / 4;
        const int top = kGaugeBottom - height;
        auto *gauge = new TBarGauge(sPanel2, QStringLiteral("Box%1").arg(i), BoxCapacity[i]);
        Place(gauge, kGaugeLeft[i], top, kGaugeWidth, height);

        auto *label = new QLabel(QString::fromUtf8(names[i]), sPanel2);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
        Place(label, kGaugeLeft[i] - 4, top - 24, kGaugeWidth + 8, 22);

        auto *count = new QLabel(QStringLiteral("0"), sPanel2);
        count->setObjectName(QStringLiteral("C%1").arg(i));
        count->setAlignment(Qt::AlignCenter);
        count->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
        Place(count, kGaugeLeft[i], kGaugeBottom + 3, kGaugeWidth, 22);

        auto *area = new TClickArea(sPanel2, QStringLiteral("Box_%1").arg(i), i);
        Place(area, kGaugeLeft[i], top, kGaugeWidth, height);
        if (i == 1)
            connect(area, &TClickArea::Click, this, &TFLeitner_Main::Box_1Click);
        else
            connect(area, &TClickArea::Click, this, &TFLeitner_Main::Box_2Click);
        connect(area, &TClickArea::MouseEnter, this, &TFLeitner_Main::Box_5MouseEnter);
        connect(area, &TClickArea::MouseLeave, this, &TFLeitner_Main::Box_1MouseLeave);
    }

    Label6 = new QLabel(QStringLiteral("جعبه یادگیری هوشمند لایتنر"), sPanel2);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setFont(DesignFont(QStringLiteral("B Nazanin"), 24, true));
    Label6->setStyleSheet(QStringLiteral("color: #0000ff;"));
    Label6->setAlignment(Qt::AlignCenter);
    Place(Label6, 100, 40, 300, 44);

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanel1, 8, 441, 413, 50);
    BtnStartCreate = new TSkinButton(sPanel1, QStringLiteral("BtnStartCreate"),
                                     QStringLiteral("آغاز تولید فیش"));
    BtnFinishCreate = new TSkinButton(sPanel1, QStringLiteral("BtnFinishCreate"),
                                      QStringLiteral("پایان تولید فیش"));
    for (QPushButton *b : {BtnStartCreate, BtnFinishCreate})
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    Place(BtnStartCreate, 211, 6, 196, 38);
    Place(BtnFinishCreate, 6, 6, 196, 38);
    connect(BtnStartCreate, &QPushButton::clicked, this, &TFLeitner_Main::BtnStartCreateClick);
    connect(BtnFinishCreate, &QPushButton::clicked, this, &TFLeitner_Main::BtnFinishCreateClick);

    CentreOnScreen();
}

void TFLeitner_Main::resizeEvent(QResizeEvent *event) {
    TForm::resizeEvent(event);
    // A larger window keeps the box in its middle and the buttons under it.
    const int dx = (width() - kClientWidth) / 2;
    const int dy = (height() - kClientHeight) / 2;
    sPanel2->move(6 + dx, 7 + dy);
    sPanel1->move(8 + dx, 441 + dy);
}

void TFLeitner_Main::GetLeitnerBox_CardCount(TBoxCounts &counts) {
    CountCards(DataModule1->ADOQueryLeitner, counts);
}

void TFLeitner_Main::UpDateBoxFaces() {
    GetLeitnerBox_CardCount(BoxCardCount);
    for (int i = 1; i <= 5; ++i) {
        if (auto *gauge = Find<TBarGauge>(QStringLiteral("Box%1").arg(i)))
            gauge->SetProgress(BoxCardCount[i]);
        if (auto *label = Find<QLabel>(QStringLiteral("C%1").arg(i)))
            label->setText(QString::number(BoxCardCount[i]));
    }
}

bool TFLeitner_Main::CheckReviewNeeded() {
    return ReviewNeeded(DataModule1->ADOQueryLeitner);
}

void TFLeitner_Main::FormShow() {
    UpDateBoxFaces();
}

void TFLeitner_Main::BtnStartCreateClick() {
    // One card per round, until the user cancels the entry form or a check
    // stops the chain.
    for (;;) {
        UpDateBoxFaces();
        if (CheckReviewNeeded()) {
            Info(kReviewFirst);
            return;
        }
        if (BoxCardCount[1] >= BoxCapacity[1]) {
            Info(kBox1Full);
            BtnFinishCreateClick();
            return;
        }
        TDbTable *cards = DataModule1->ADOTableLeitner;
        cards->Append();
        cards->FieldByName(QStringLiteral("Level")).SetValue(1);
        if (FLeitner_AddEditFish->ShowModal() != mrOk)
            return;
        UpDateBoxFaces();
    }
}

void TFLeitner_Main::BtnFinishCreateClick() {
    TDbQuery *query = DataModule1->ADOQueryLeitner;
    OpenNewCards(query);
    if (query->IsEmpty()) {
        Info(kMakeCardsFirst);
        return;
    }
    try {
        ReleaseNewCards(query);
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("release cards"), e.Message);
        PersianMessageDlg(
            QStringLiteral("فیش‌های تازه برای مرور آماده نشدند.") +
                u'\n' + e.Message,
            mbOK, TMsgDlgType::mtError);
        return;
    }
    Info(kReleased);
}

void TFLeitner_Main::ReviewBox(int box) {
    UpDateBoxFaces();
    if (BoxCardCount[box] == 0) {
        Info(box == 1 ? kNoCardsBox1 : kNoCardsBox);
        return;
    }
    TDbQuery *cards = DataModule1->ADOQueryLeitnerRev;
    OpenReviewSet(cards, box);
    if (cards->IsEmpty()) { // box 1 holds only cards not yet released
        Info(kReleaseFirst);
        return;
    }
    for (cards->First(); !cards->Eof(); cards->Next()) {
        UpDateBoxFaces();
        if (NextBoxFull(box, BoxCardCount)) {
            Info(box == 1 ? kBox2Full : kNextBoxFull);
            return;
        }
        if (FAsk->ShowModal() != mrOk)
            return;
    }
    Info(kAllReviewed);
    UpDateBoxFaces();
}

void TFLeitner_Main::Box_1Click() {
    ReviewBox(1);
}

void TFLeitner_Main::Box_2Click(QObject *Sender) {
    if (auto *area = qobject_cast<TClickArea *>(Sender))
        ReviewBox(area->Tag);
}

void TFLeitner_Main::SetFaces(QObject *sender, const QColor &back, const QColor &fore) {
    auto *area = qobject_cast<TClickArea *>(sender);
    if (!area)
        return;
    if (auto *gauge = Find<TBarGauge>(QStringLiteral("Box%1").arg(area->Tag)))
        gauge->SetColors(back, fore);
}

void TFLeitner_Main::Box_5MouseEnter(QObject *Sender) {
    SetFaces(Sender, kHoverBack, kHoverFore);
}

void TFLeitner_Main::Box_1MouseLeave(QObject *Sender) {
    SetFaces(Sender, kBack, kFore);
}
