// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDiffTimes_.h"

#include "GameRules.h"
#include "GameWidgets.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>

// The single round this form plays: Start resets it, TimeChanged writes each step's clock times
// and right answer into slot DiffStep, and BtnNextClick stores the user's answer in the same slot.
TDiffTimesState DiffTimesState;
TFDiffTimes *FDiffTimes = nullptr;

namespace {

// The number of steps in a round; it is also the number of result rows and the highest slot used
// in the 16-element arrays, whose slot 0 is never read.
constexpr int kSteps = 15;

// The grid shows its digits as the Persian font would draw them; the cells
// keep the texts the game wrote.
class TPersianDigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the text shown is converted; the item keeps the digits the game wrote, so Cells still
    // returns those when the two answer columns are compared.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = PersianDigits(option->text);
        option->displayAlignment = Qt::AlignCenter;
    }
};

// Both faces are 200 x 200 at the same top and differ only in their left edge; each hand surface
// is placed 10 pixels right of and 9 below its face's corner, so the 180 x 180 hands sit over the
// face's middle.
QLabel *ClockFace(QWidget *parent, const QString &name, int left) {
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(UiPixmap(QStringLiteral("clockface.png")));
    Place(l, left, 72, 200, 200);
    return l;
}

TGlowLabel *Caption(QWidget *parent, const QString &name, const QString &text, int left, int top,
                    int width, int height) {
    TGlowLabel *l = MakeGlowLabel(parent, name, text, 24, QColor(255, 255, 160));
    l->setAlignment(Qt::AlignCenter);
    Place(l, left, top, width, height);
    return l;
}

// Both answer boxes stand on the same baseline at top 330; only their left edge differs, and the
// labels between them are placed to read right to left.
TDigitEdit *AnswerBox(QWidget *parent, const QString &name, int left) {
    auto *e = new TDigitEdit(parent, name, 2);
    e->setFont(DesignFont(QStringLiteral("B Nazanin"), 27, true));
    Place(e, left, 330, 56, 48);
    return e;
}

} // namespace

// Without the translucent background, the parts of the widget that paintEvent leaves undrawn would
// cover the clock face beneath.
THandImage::THandImage(QWidget *parent, const QString &name) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

// A null Bitmap draws nothing. Otherwise the image is turned into a pixmap on every paint and its
// pure white is masked out, so only the drawn hands appear over the face.
void THandImage::paintEvent(QPaintEvent *) {
    if (Bitmap.isNull())
        return;
    QPixmap pm = QPixmap::fromImage(Bitmap);
    // Only pixels exactly white become transparent, so the grey edge pixels left by antialiasing
    // stay visible around the black strokes.
    pm.setMask(pm.createMaskFromColor(Qt::white));
    QPainter(this).drawPixmap(0, 0, pm);
}

TFDiffTimes::TFDiffTimes(QWidget *parent) : TForm(parent) {
    SetUpFixedWindow(QStringLiteral("FDiffTimes"), QStringLiteral("تفاوت زمانی ساعت ها"), 559, 487);

    sPageControl1 = new QStackedWidget(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    Place(sPageControl1, 0, 0, 559, 487);
    sTabSheet1 = new QWidget;
    sTabSheet1->setObjectName(QStringLiteral("sTabSheet1"));
    sTabSheet2 = new QWidget;
    sTabSheet2->setObjectName(QStringLiteral("sTabSheet2"));
    // The order in which the pages are added fixes their indexes, and ShowPage relies on it: 0 is
    // the game and 1 the results.
    sPageControl1->addWidget(sTabSheet1);
    sPageControl1->addWidget(sTabSheet2);

    // Page 1: the game.
    PanelStep = MakeStepPanel(sTabSheet1, 559);
    ClockFace1 = ClockFace(sTabSheet1, QStringLiteral("ClockFace1"), 322);
    ClockFace2 = ClockFace(sTabSheet1, QStringLiteral("ClockFace2"), 26);
    Hand1 = new THandImage(sTabSheet1, QStringLiteral("Hand1"));
    Place(Hand1, 332, 81, 180, 180);
    Hand2 = new THandImage(sTabSheet1, QStringLiteral("Hand2"));
    Place(Hand2, 36, 81, 180, 180);
    sLabelFX1 = Caption(sTabSheet1, QStringLiteral("sLabelFX1"), QStringLiteral("ساعت اوّل"), 322,
                        276, 200, 40);
    sLabelFX2 = Caption(sTabSheet1, QStringLiteral("sLabelFX2"), QStringLiteral("ساعت دوّم"), 26,
                        276, 200, 40);

    // The answer line, read from the right.
    sLabelFX3 = Caption(sTabSheet1, QStringLiteral("sLabelFX3"), QStringLiteral("تفاوت ساعت ها :"),
                        356, 334, 180, 40);
    sLabelFX3->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter); // next to the hours box
    EditHour = AnswerBox(sTabSheet1, QStringLiteral("EditHour"), 294);
    sLabelFX4 = Caption(sTabSheet1, QStringLiteral("sLabelFX4"), QStringLiteral("ساعت و "), 202,
                        334, 88, 40);
    EditMin = AnswerBox(sTabSheet1, QStringLiteral("EditMin"), 142);
    sLabelFX5 =
        Caption(sTabSheet1, QStringLiteral("sLabelFX5"), QStringLiteral("دقیقه"), 62, 334, 76, 40);
    setTabOrder(EditHour, EditMin);

    BtnNext =
        new TSkinButton(sTabSheet1, QStringLiteral("BtnNext"), QStringLiteral("ادامه "), true);
    BtnNext->move(379, 406);
    BtnExit = new TSkinButton(sTabSheet1, QStringLiteral("BtnExit"), QStringLiteral("خروج"), true);
    BtnExit->move(10, 406);
    // With no focus of their own, the buttons leave the cursor in the answer box the user was
    // typing in.
    BtnNext->setFocusPolicy(Qt::NoFocus);
    BtnExit->setFocusPolicy(Qt::NoFocus);
    connect(BtnNext, &QPushButton::clicked, this, &TFDiffTimes::BtnNextClick);
    connect(BtnExit, &QPushButton::clicked, this, &TFDiffTimes::BtnExitClick);
    CancelButton = BtnExit;

    // Page 2: the results.
    StringGridResult = new QTableWidget(kSteps, 4, sTabSheet2);
    // The header is kept apart from the kSteps rows, so Cells and SetCell treat row 0 as the
    // header and row r as table row r - 1.
    StringGridResult->setObjectName(QStringLiteral("StringGridResult"));
    StringGridResult->setFont(DesignFont(QStringLiteral("B Nazanin"), 16));
    StringGridResult->setItemDelegate(new TPersianDigitsDelegate(StringGridResult));
    StringGridResult->verticalHeader()->hide();
    StringGridResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGridResult->verticalHeader()->setMinimumSectionSize(25);
    StringGridResult->verticalHeader()->setDefaultSectionSize(25);
    StringGridResult->setFocusPolicy(Qt::NoFocus);
    StringGridResult->horizontalHeader()->setFixedHeight(25);
    StringGridResult->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGridResult->horizontalHeader()->setMinimumSectionSize(40);
    StringGridResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridResult->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGridResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridResult->setSelectionMode(QAbstractItemView::NoSelection);
    // The four columns add up to 340 pixels inside a table 344 wide, which is why the horizontal
    // scroll bar can stay off.
    const int widths[] = {60, 100, 100, 80};
    for (int c = 0; c < 4; ++c)
        StringGridResult->setColumnWidth(c, widths[c]);
    Place(StringGridResult, 108, 8, 344, 404);

    sBitBtn1 =
        new TSkinButton(sTabSheet2, QStringLiteral("sBitBtn1"), QStringLiteral("بازگشت "), true);
    sBitBtn1->setFixedSize(170, 62);
    sBitBtn1->move(195, 418);
    connect(sBitBtn1, &QPushButton::clicked, this, &TFDiffTimes::sBitBtn1Click);

    // As the first activation will set them, so that a step can be drawn
    // before it.
    Hand1->Bitmap = QImage(Hand1->size(), QImage::Format_RGB32);
    Hand1->Bitmap.fill(Qt::white);
    // Both surfaces start as the same white image; painting into one gives it its own copy,
    // because QImage is implicitly shared.
    Hand2->Bitmap = Hand1->Bitmap;
    // These match what ImageInit works out for a 180-pixel surface: centre 180 / 2 = 90, minute
    // hand 180 * 3 / 8 = 67 after truncation, hour hand 180 / 4 = 45.
    center = QPoint(90, 90);
    mhandlen = 67;
    hhandlen = 45;
    lastmn = lasthr = center;
    ShowPage(0);
}

// A header or cell that was never set reads as an empty string, not as a null item.
QString TFDiffTimes::Cells(int col, int row) const {
    if (row == 0) {
        const QTableWidgetItem *h = StringGridResult->horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *item = StringGridResult->item(row - 1, col);
    return item ? item->text() : QString();
}

// Header cells get a bold font of size 15; body cells use the table's own font. Each call puts a
// new item in place.
void TFDiffTimes::SetCell(int col, int row, const QString &text) {
    if (row == 0) {
        auto *item = new QTableWidgetItem(text);
        item->setFont(DesignFont(QStringLiteral("B Nazanin"), 15, true));
        StringGridResult->setHorizontalHeaderItem(col, item);
        return;
    }
    StringGridResult->setItem(row - 1, col, new QTableWidgetItem(text));
}

// The button that acts as default follows the page: "ادامه" while playing, "بازگشت" on the
// results.
void TFDiffTimes::ShowPage(int page) {
    sPageControl1->setCurrentIndex(page);
    DefaultButton = page == 0 ? BtnNext : sBitBtn1;
}

// The grid is cleared on every show and on "بازگشت" from the results page, which calls this
// method; so going back always starts a fresh round at step 1.
void TFDiffTimes::FormShow() {
    ShowPage(0);
    const QString header[] = {QStringLiteral("مرحله"), QStringLiteral("پاسخ شما"),
                              QStringLiteral("پاسخ"), QStringLiteral("نتیجه")};
    for (int c = 0; c < 4; ++c)
        SetCell(c, 0, header[c]);
    for (int r = 1; r <= kSteps; ++r) {
        SetCell(0, r, QString::number(r));
        for (int c = 1; c < 4; ++c)
            SetCell(c, r, QString());
    }
    StringGridResult->scrollToTop();
    Start();
}

// Every activation, not just the first, runs FormActivate before the event goes on to the base
// class.
bool TFDiffTimes::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TForm::event(event);
}

void TFDiffTimes::FormActivate() {
    // Each ImageInit ends in TimeChanged, so one activation draws new random times for the current
    // step twice. Only the second draw stays on screen and in AnswerTimes.
    ImageInit(Hand1);
    ImageInit(Hand2);
}

// The round starts at step 0 and SetNewTime moves it to step 1. Every slot's answer and user time
// is reset to "00", so nothing from an earlier round carries over.
void TFDiffTimes::Start() {
    Practice.Begin();
    TDiffTimesState &s = DiffTimesState;
    for (int i = 1; i <= kSteps; ++i) {
        s.AnswerTimes[size_t(i)] = {QStringLiteral("00"), QStringLiteral("00")};
        s.UserTimes[size_t(i)] = {QStringLiteral("00"), QStringLiteral("00")};
    }
    s.DiffStep = 0;
    EditHour->clear();
    EditMin->clear();
    SetNewTime();
    EditHour->setFocus();
}

// The step has to be raised before TimeChanged runs: TimeChanged writes the answer into slot
// DiffStep and does nothing while the step is 0.
void TFDiffTimes::SetNewTime() {
    ++DiffTimesState.DiffStep;
    UpdateStepLabel();
    TimeChanged();
}

void TFDiffTimes::UpdateStepLabel() {
    PanelStep->setText(QStringLiteral("مرحله %1/%2").arg(DiffTimesState.DiffStep).arg(kSteps));
}

// The bitmap is replaced only when its size no longer matches the widget; otherwise its pixels are
// kept. The centre and the hand lengths come from the width; for 180 pixels that gives (90, 90),
// 67 and 45.
void TFDiffTimes::ImageInit(THandImage *Img) {
    if (Img->Bitmap.size() != Img->size()) {
        Img->Bitmap = QImage(Img->size(), QImage::Format_RGB32);
        Img->Bitmap.fill(Qt::white);
    }
    center = QPoint(Img->width() / 2, Img->height() / 2);
    mhandlen = Img->width() * 3 / 8;
    hhandlen = Img->width() / 4;
    // The last tips are reset to the centre, so the erasing strokes in the next drawtime have zero
    // length.
    lastmn = center;
    lasthr = center;
    TimeChanged();
}

void TFDiffTimes::TimeChanged() {
    TDiffTimesState &s = DiffTimesState;
    // Before the first showing there is no step to draw for.
    if (s.DiffStep < 1 || s.DiffStep > kSteps)
        return;
    // Both clocks share the single set of fields HourVal, MinVal, SecVal, hourangle and
    // minuteangle. Each clock therefore has to be set, adjusted, turned into angles and drawn
    // before the second clock's values overwrite them.
    Randomize();
    s.Hour1 = Random(12);
    // Random(12) times 5 puts the minutes on the five-minute grid.
    s.Min1 = 5 * Random(12);
    HourVal = s.Hour1;
    MinVal = s.Min1;
    SecVal = 0;
    adjustPositionDisplays();
    ComputeAngles();
    drawtime(hourangle, minuteangle, Hand1);

    s.Hour2 = Random(12);
    s.Min2 = 5 * Random(12);
    HourVal = s.Hour2;
    MinVal = s.Min2;
    SecVal = 0;
    adjustPositionDisplays();
    ComputeAngles();
    drawtime(hourangle, minuteangle, Hand2);

    int hours = 0, mins = 0;
    TimeDifference(s.Hour1, s.Min1, s.Hour2, s.Min2, hours, mins);
    // The answer is stored as plain numbers with no zero padding. BtnNextClick formats both this
    // answer and the user's through TimeAnswerText before comparing them.
    s.AnswerTimes[size_t(s.DiffStep)] = {QString::number(hours), QString::number(mins)};
}

void TFDiffTimes::adjustPositionDisplays() {
    AdjustClockTime(HourVal, MinVal, SecVal);
}

void TFDiffTimes::ComputeAngles() {
    const THandAngles a = HandAngles(HourVal, MinVal, SecVal);
    hourangle = a.Hour;
    minuteangle = a.Minute;
}

// The whole surface is filled with white after the old hands are drawn over, so the new hands are
// the only marks left. The minute hand is 1 pixel wide and the hour hand 3, and their tips are
// kept for the next call.
void TFDiffTimes::drawtime(float hourAngle, float minuteAngle, THandImage *Img) {
    QPainter p(&Img->Bitmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The old hands first, then the whole surface: white is see-through.
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(center, lastmn);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(center, lasthr);
    p.fillRect(Img->Bitmap.rect(), Qt::white);

    lastmn = HandTip(center, minuteAngle, mhandlen);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(center, lastmn);
    lasthr = HandTip(center, hourAngle, hhandlen);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(center, lasthr);
    // Painting on the image is ended before repaint, so paintEvent reads a finished bitmap;
    // repaint paints straight away instead of waiting for the event loop.
    p.end();
    Img->repaint();
}

// Outside steps 1..15, for instance before the first step, a click does nothing. An empty box
// counts as "0", so the answer is always recorded.
void TFDiffTimes::BtnNextClick() {
    TDiffTimesState &s = DiffTimesState;
    if (s.DiffStep < 1 || s.DiffStep > kSteps)
        return;
    const QString h =
        EditHour->Digits().trimmed().isEmpty() ? QStringLiteral("0") : EditHour->Digits().trimmed();
    const QString m =
        EditMin->Digits().trimmed().isEmpty() ? QStringLiteral("0") : EditMin->Digits().trimmed();
    s.UserTimes[size_t(s.DiffStep)] = {h, m};
    const typeTime &answer = s.AnswerTimes[size_t(s.DiffStep)];
    SetCell(1, s.DiffStep, TimeAnswerText(h, m));
    SetCell(2, s.DiffStep, TimeAnswerText(answer.Hour, answer.Min));
    // The verdict compares the formatted texts in columns 1 and 2, not the numbers, so the answer
    // is right only when TimeAnswerText gives identical strings.
    SetCell(3, s.DiffStep,
            Cells(1, s.DiffStep) == Cells(2, s.DiffStep) ? QStringLiteral("صحیح")
                                                         : QStringLiteral("غلط"));
    // After the last step the round ends and the results page is shown; DiffStep stays at 15.
    if (s.DiffStep >= kSteps) {
        Practice.End();
        ShowPage(1);
        return;
    }
    SetNewTime();
    EditHour->clear();
    EditMin->clear();
    EditHour->setFocus();
}
