// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exercises.h"

#include "FDisplay_.h"
#include "PacedTimer.h"
#include "SurfaceWidgets.h"
#include "common/TextFiles.h"
#include "common/UtilityFuncs.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>

namespace {

int AtLeastOne(int v) {
    return v < 1 ? 1 : v;
}

} // namespace

void TExercise::PrepareOnce() {
    if (prepared)
        return;
    prepared = true;
    Prepare();
}

// ---- star paths -----------------------------------------------------------

TStarClass::TStarClass(int kind) {
    ExerciseKind = std::uint8_t(kind);
    N = StarNodeCount(kind);
    Turn = StarTurnValue(kind);
    NodePos = StarNodePositions(kind, FDisplay->Area(), FDisplay->ImageBall->size(),
                                FDisplay->ToolHeight());
    NodeCounter = -1;
    Direction = dirForward;
}

TStarClass::~TStarClass() {
    FDisplay->ImageBall->hide();
    FDisplay->TimerBall->SetEnabled(false);
}

void TStarClass::Prepare() {
    FDisplay->PrepareTickSound();
}

bool TStarClass::DoAct(int Count, int TickDelay, int TimeSec) {
    PrepareOnce();
    LapCounter = Count;
    Finished = false;
    FDisplay->TimerOn(false, 0, TimeSec);
    FDisplay->TimerBall->SetInterval(TickDelay);
    FDisplay->TimerBall->SetEnabled(true);
    return true;
}

void TStarClass::Tick() {
    Step();
    FDisplay->ImageBall->show();
    FDisplay->PlayTick();
    FDisplay->ImageBall->move(NodePos[NodeIndex() - 1]);
}

// ---- central point --------------------------------------------------------

TNoghteMarkazi::TNoghteMarkazi(int Type_) {
    ExerciseKind = 4;
    TFDisplay *d = FDisplay;
    const QPoint a = d->Area();
    d->ImgNoghteMarkazi->move(a.x() + 512 - d->ImgNoghteMarkazi->width() / 2,
                              a.y() + 384 - d->ImgNoghteMarkazi->height() / 2);
    d->ImgNoghteMarkazi->show();
    NodePos =
        CentralPointPositions(Type_, a, d->LblNoghteMarkazi1->size(), d->LblNoghteMarkazi2->size());
    NodeCounter = -1;
    Direction = dirForward;
}

TNoghteMarkazi::~TNoghteMarkazi() {
    FDisplay->ImgNoghteMarkazi->hide();
    FDisplay->LblNoghteMarkazi1->hide();
    FDisplay->LblNoghteMarkazi2->hide();
    FDisplay->TimerBall->SetEnabled(false);
}

void TNoghteMarkazi::Prepare() {
    // Every number is drawn from these ten digits.
    for (QLabel *l : {FDisplay->LblNoghteMarkazi1, FDisplay->LblNoghteMarkazi2})
        WarmUpGlyphs(l, QStringLiteral("0123456789"));
}

bool TNoghteMarkazi::DoAct(int Count, int TickDelay, int TimeSec) {
    PrepareOnce();
    LapCounter = Count;
    FDisplay->TimerOn(false, 0, TimeSec);
    FDisplay->TimerBall->SetInterval(TickDelay);
    Finished = false;
    FDisplay->TimerBall->SetEnabled(true);
    return true;
}

void TNoghteMarkazi::IncNodeCounter() {
    if (++NodeCounter >= 14) {
        NodeCounter = 0;
        --LapCounter;
    }
}

void TNoghteMarkazi::DecNodeCounter() {
    if (--NodeCounter <= 0) {
        Direction = dirForward;
        --LapCounter;
    }
}

int TNoghteMarkazi::NodeIndex() const {
    const int i = NodeCounter % 14 + 1;
    return i == 0 ? 1 : i;
}

void TNoghteMarkazi::Tick() {
    if (Direction == dirForward)
        IncNodeCounter();
    else if (Direction == dirBackward)
        DecNodeCounter();
    // A used-up lap count holds the numbers where they are.
    if (LapCounter == 0)
        return;
    QLabel *l1 = FDisplay->LblNoghteMarkazi1;
    QLabel *l2 = FDisplay->LblNoghteMarkazi2;
    l1->setText(QString::number(100 + Random(900)));
    l2->setText(QString::number(100 + Random(900)));
    l1->adjustSize();
    l2->adjustSize();
    l1->show();
    l2->show();
    const TCentralEntry &e = NodePos[NodeIndex() - 1];
    l1->move(e[0], e[1]);
    l2->move(e[2], e[3]);
}

// ---- moving objects -------------------------------------------------------

THarkatAshia::THarkatAshia(int LineCount_) {
    ExerciseKind = 5;
    LineCount = LineCount_;
    ImgCountPerLine = PicturesPerLine(FDisplay->ImageTemp->width());
    // Every place a picture can take has its control from now on.
    for (int j = 1; j <= LineCount; ++j)
        for (int i = 1; i <= ImgCountPerLine; ++i)
            FDisplay->PictureSlot(i, j);
}

THarkatAshia::~THarkatAshia() {
    FDisplay->TimerBall->SetEnabled(false);
    DeleteImages();
}

void THarkatAshia::Prepare() {
    FDisplay->LoadPictures();
}

bool THarkatAshia::DoAct(int Count, int PicPerSec_, int TimeSec) {
    PrepareOnce();
    LapCounter = Count;
    PicCounter = 1;
    LineCounter = 1;
    DeleteImages();
    Finished = false;
    FDisplay->TimerOn(false, 0, TimeSec);
    FDisplay->TimerBall->SetInterval(1000 / AtLeastOne(PicPerSec_));
    FDisplay->TimerBall->SetEnabled(true);
    return true;
}

void THarkatAshia::DeleteImages() {
    for (int j = 1; j <= LineCount; ++j)
        for (int i = 1; i <= ImgCountPerLine; ++i)
            if (TSurfacePicture *slot = FDisplay->FindPictureSlot(i, j))
                slot->hide();
}

void THarkatAshia::Tick() {
    TFDisplay *d = FDisplay;
    const QPixmap pm = d->Picture(1 + Random(26));
    // A picture that cannot be read leaves its place empty; the row goes on.
    if (!pm.isNull()) {
        TSurfacePicture *slot = d->PictureSlot(PicCounter, LineCounter);
        // Laid out by the template's size; shown at the picture's own size.
        const QSize t = d->ImageTemp->size();
        const int top = PictureTop(d->Area(), t.height(), d->ToolHeight(), LineCounter);
        slot->Put(pm, QPoint(PictureLeft(d->Area(), t.width(), PicCounter), top < 0 ? 0 : top));
        Img = slot;
    }
    if (++PicCounter > ImgCountPerLine) {
        PicCounter = 1;
        if (++LineCounter > LineCount) {
            if (--LapCounter == 0) {
                d->TimerOff();
                Finished = true;
                d->TimerBall->SetEnabled(false);
                d->ExerciseEnded();
            } else {
                PicCounter = 1;
                LineCounter = 1;
                DeleteImages();
            }
        }
    }
}

// ---- text pacing ----------------------------------------------------------

TTextExercise::TTextExercise(const TMemoText *Memo) : Words(Memo->toPlainText()) {}

TTextExercise::~TTextExercise() {
    // Where the reader came to: a book goes on from here next time.
    FDisplay->TextPlace = Words.Position();
    FDisplay->TimerBall->SetEnabled(false);
    FDisplay->LabelText->hide();
}

void TTextExercise::Prepare() {
    FDisplay->LabelText->WarmUp(Words.Text());
}

QString TTextExercise::NextGroup(int size) const {
    TWordReader ahead = Words;
    return TakeWordGroup(ahead, size);
}

TMaksCheshmi::TMaksCheshmi(const TMemoText *Memo) : TTextExercise(Memo) {
    ExerciseKind = 6;
    QLabel *l = FDisplay->LabelText;
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(FDisplay->GetAreaLeft() + 10, FDisplay->GetAreaTop() + 384 - l->height() / 2,
                   1004, l->height());
}

bool TMaksCheshmi::DoAct(int WPM, int WordCountDisplay_, int TimeSec) {
    PrepareOnce();
    WordCountDisplay = WordCountDisplay_;
    Words.Seek(FDisplay->TextStart);
    Finished = false;
    FDisplay->TimerOn(true, WPM, TimeSec);
    FDisplay->TimerBall->SetInterval(WordTime(WPM) * WordCountDisplay_);
    FDisplay->TimerBall->SetEnabled(true);
    PrepareNext();
    return true;
}

void TMaksCheshmi::Tick() {
    FDisplay->LabelText->show();
    FDisplay->LabelText->ShowText(TakeWordGroup(Words, WordCountDisplay));
    FDisplay->PrepareAfterPaint();
}

void TMaksCheshmi::PrepareNext() {
    FDisplay->LabelText->Prepare(NextGroup(WordCountDisplay));
}

THoroofDarHarkat::THoroofDarHarkat(const TMemoText *Memo) : TTextExercise(Memo) {
    ExerciseKind = 7;
    QLabel *l = FDisplay->LabelText;
    // Leading in the label's own right-to-left terms: against its right edge.
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    l->setGeometry(FDisplay->GetAreaLeft() + 10, FDisplay->GetAreaTop() + 384 - l->height() / 2,
                   1004, l->height());
}

bool THoroofDarHarkat::DoAct(int WPM, int TimeSec) {
    PrepareOnce();
    Words.Seek(FDisplay->TextStart);
    LineString.clear();
    lineWidth = 0;
    grownFrom.clear();
    FDisplay->TimerBall->SetInterval(WordTime(WPM));
    Finished = false;
    FDisplay->TimerOn(true, WPM, TimeSec);
    FDisplay->TimerBall->SetEnabled(true);
    PrepareNext();
    return true;
}

qreal THoroofDarHarkat::Width(const QString &piece) {
    auto it = widths.constFind(piece);
    if (it == widths.constEnd())
        it = widths.insert(piece,
                           QFontMetricsF(FDisplay->LabelText->font()).horizontalAdvance(piece));
    return *it;
}

const THoroofDarHarkat::TLine &THoroofDarHarkat::Grown(const QString &word) {
    const QString line = LineString + u' ' + word;
    if (line == grownFrom)
        return grown;
    grownFrom = line;
    // The line's width is the sum of its words' widths but for rounding and
    // for any kerning of a word's last letter against the space after it:
    // a few pixels, so the line is measured whole only when it ends near the
    // label's edge, where those pixels decide.
    const qreal near = 64;
    const int limit = FDisplay->LabelText->width();
    const qreal estimate = lineWidth + Width(u' ' + word);
    bool fits = estimate < limit - near;
    if (!fits && estimate <= limit + near)
        fits = QFontMetrics(FDisplay->LabelText->font()).horizontalAdvance(line) < limit;
    grown = fits ? TLine{line, estimate} : TLine{word, Width(word)};
    return grown;
}

void THoroofDarHarkat::Tick() {
    QLabel *l = FDisplay->LabelText;
    l->show();
    if (Words.Empty())
        return;
    const TLine &line = Grown(Words.NextCycling());
    LineString = line.Text;
    lineWidth = line.Width;
    FDisplay->LabelText->ShowText(LineString);
    FDisplay->PrepareAfterPaint();
}

void THoroofDarHarkat::PrepareNext() {
    if (Words.Empty())
        return;
    TWordReader ahead = Words;
    FDisplay->LabelText->Prepare(Grown(ahead.NextCycling()).Text);
}

TSatr12Kaleme::TSatr12Kaleme(const TMemoText *Memo) : TTextExercise(Memo) {
    ExerciseKind = 8;
    QLabel *l = FDisplay->LabelText;
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(FDisplay->GetAreaLeft() + 10, l->y(), 1004, l->height());
}

bool TSatr12Kaleme::DoAct(int WPM, int WordCountDisplay_, int LineCount_, int TimeSec) {
    PrepareOnce();
    WordCountDisplay = WordCountDisplay_;
    LineCount = LineCount_;
    LineCounter = 0;
    Words.Seek(FDisplay->TextStart);
    FDisplay->TimerBall->SetInterval(WordTime(WPM) * WordCountDisplay_);
    Finished = false;
    FDisplay->TimerOn(true, WPM, TimeSec);
    FDisplay->TimerBall->SetEnabled(true);
    PrepareNext();
    return true;
}

void TSatr12Kaleme::Tick() {
    if (++LineCounter > LineCount)
        LineCounter = 1;
    QLabel *l = FDisplay->LabelText;
    l->move(l->x(), RowTop(FDisplay->Area(), l->height(), LineCount, LineCounter));
    l->show();
    FDisplay->LabelText->ShowText(TakeWordGroup(Words, WordCountDisplay));
    FDisplay->PrepareAfterPaint();
}

void TSatr12Kaleme::PrepareNext() {
    FDisplay->LabelText->Prepare(NextGroup(WordCountDisplay));
}
