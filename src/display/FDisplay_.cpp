// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDisplay_.h"

#include "FWait_.h"
#include "SurfaceView.h"
#include "common/Background.h"
#include "common/ErrorLog.h"
#include "common/Paths.h"
#include "common/PersianMessageDlg.h"
#include "common/TextFiles.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "progress/Practice.h"
#include "library/Library.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>

#include <utility>

std::uint8_t ExerciseKind = 0;

TStar1Class *ActiveStar1 = nullptr;
TStar2Class *ActiveStar2 = nullptr;
TStar3Class *ActiveStar3 = nullptr;
TStar4Class *ActiveStar4 = nullptr;
TNoghteMarkazi *ActiveNoghteMarkazi = nullptr;
THarkatAshia *ActiveHarkatAshia = nullptr;
TMaksCheshmi *ActiveMaksCheshmi = nullptr;
THoroofDarHarkat *ActiveHoroofDarHarkat = nullptr;
TSatr12Kaleme *ActiveSatr12Kaleme = nullptr;

TFDisplay *FDisplay = nullptr;

namespace {

// Posted, at the priority of a paint request and after it, once a tick has
// changed what is shown.
const QEvent::Type PrepareNextTick = QEvent::Type(QEvent::registerEventType());

int AtLeastOne(int v) {
    return v < 1 ? 1 : v;
}

template <class T> void Release(T *&active) {
    // Cleared before the object goes, so that a late tick finds nothing.
    T *gone = active;
    active = nullptr;
    delete gone;
}

} // namespace

// ---- the surface ----------------------------------------------------------

TFDisplay::TFDisplay(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FDisplay"));
    // A window opened over the surface stays a window of its own when the
    // surface is drawn through a view (a small screen), instead of being
    // drawn into the view, shrunk, where a modal one would take the input
    // from the very view it lies in.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::BypassGraphicsProxyWidget);
    setWindowState(Qt::WindowMaximized);
    // Black, painted by the surface itself: nothing of the window's style is
    // drawn beneath the exercise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));
    KeyPreview = true;

    auto *field = new TSurfaceField(this, QStringLiteral("Label1"), QColor(223, 223, 223));
    field->DrawOver = [this](QPainter &p, const QRegion &region) {
        DrawPictures(p, region, Label1->pos());
    };
    Label1 = field;

    PanelTools = new QFrame(this);
    PanelTools->setObjectName(QStringLiteral("PanelTools"));
    PanelTools->setProperty("skinSection", QStringLiteral("PANEL"));
    PanelTools->resize(1024, 57);

    const QFont labelFont = DesignFont(QStringLiteral("Times New Roman"), 16, true);
    auto stripLabel = [labelFont](TGlowLabel *l) {
        l->setFont(labelFont);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(33, 33, 33);"));
        l->SetGlow(QColor(255, 255, 121), 2);
    };
    LblWPN = new TGlowLabel(PanelTools, QStringLiteral("LblWPN"));
    stripLabel(LblWPN);
    LblTime = new TStripLabel(
        PanelTools, QStringLiteral("LblTime"),
        [stripLabel](TGlowLabel *l) {
            stripLabel(l);
            l->setLayoutDirection(Qt::LeftToRight);
        },
        Qt::black);
    LblTime->SetText(QStringLiteral("00:00:00"));
    Place(LblWPN, 4, 2, 130, 27);
    Place(LblTime, 4, 27, 130, 27);

    ImgPlay = new QLabel(this);
    ImgPlay->setObjectName(QStringLiteral("ImgPlay"));
    ImgPlay->setPixmap(UiPixmap(QStringLiteral("play.png")));
    ImgPlay->hide();
    ImgPause = new QLabel(this);
    ImgPause->setObjectName(QStringLiteral("ImgPause"));
    ImgPause->setPixmap(UiPixmap(QStringLiteral("pause.png")));
    ImgPause->hide();
    playIcon = QIcon(ImgPlay->pixmap());
    pauseIcon = QIcon(ImgPause->pixmap());

    sBitBtn5 = new TSkinButton(PanelTools, QStringLiteral("sBitBtn5"), QStringLiteral("توقف"));
    sBitBtn5->setIconSize(QSize(48, 48));
    sBitBtn5->setFont(DesignFont(QStringLiteral("B Nazanin"), 17, true));
    sBitBtn5->setFocusPolicy(Qt::NoFocus);
    Place(sBitBtn5, 1024 - 3 - 102, 3, 102, 51);
    connect(sBitBtn5, &QPushButton::clicked, this, &TFDisplay::sBitBtn5Click);

    sPanel1 = MakeExitHint(PanelTools, &LabelExit, &Image1);
    sPanel1->move(386, 3);

    ImageBall = new TSurfaceLabel(this, QStringLiteral("ImageBall"));
    ImageBall->setScaledContents(true);
    ImageBall->setPixmap(UiPixmap(QStringLiteral("ball.png")));
    ImageBall->resize(64, 64);
    ImageBall->hide();

    ImgNoghteMarkazi = new TSurfaceLabel(this, QStringLiteral("ImgNoghteMarkazi"));
    ImgNoghteMarkazi->setPixmap(UiPixmap(QStringLiteral("fixation.png")));
    ImgNoghteMarkazi->resize(48, 48);
    ImgNoghteMarkazi->hide();

    auto *number1 = new TSurfaceLabel(this, QStringLiteral("LblNoghteMarkazi1"));
    auto *number2 = new TSurfaceLabel(this, QStringLiteral("LblNoghteMarkazi2"));
    for (TSurfaceLabel *l : {number1, number2}) {
        l->setText(QStringLiteral("123"));
        l->setFont(DesignFont(QStringLiteral("B Nazanin"), 35, true));
        l->SetTextColour(Qt::black);
        l->adjustSize();
        l->hide();
    }
    LblNoghteMarkazi1 = number1;
    LblNoghteMarkazi2 = number2;

    ImageTemp = new QLabel(this);
    ImageTemp->setObjectName(QStringLiteral("ImageTemp"));
    ImageTemp->resize(64, 64);
    ImageTemp->hide();

    LabelText = new TSurfaceText(this, QStringLiteral("LabelText"), field->Colour());
    LabelText->setFont(DesignFont(QStringLiteral("B Mitra"), 32, true));
    LabelText->setAlignment(Qt::AlignCenter);
    LabelText->setWordWrap(false);
    LabelText->resize(1004, 46);
    LabelText->hide();

    MemoMaksChesm = memo.get();
    MemoMaksChesm->setObjectName(QStringLiteral("MemoMaksChesm"));

    TimerBall = new TPacedTimer(this, QStringLiteral("TimerBall"));
    TimerZaman = new TTimer(this, QStringLiteral("TimerZaman"), 1000);
    connect(TimerBall, &TPacedTimer::Timer, this, &TFDisplay::TimerBallTimer);
    connect(TimerZaman, &TTimer::Timer, this, &TFDisplay::TimerZamanTimer);
    mute = qEnvironmentVariableIsSet("TIZBIN_MUTE");

    FormCreate();
}

TFDisplay::~TFDisplay() {
    delete view; // gives the surface back first
}

void TFDisplay::FormCreate() {
    Randomize();
    FitToScreen();
}

void TFDisplay::PlaceArea() {
    Label1->setGeometry(GetAreaLeft(), GetAreaTop(), 1024, 768 - PanelTools->height());
    PanelTools->setGeometry(GetAreaLeft(), GetAreaTop() + 768 - PanelTools->height(), 1024,
                            PanelTools->height());
}

void TFDisplay::FitToScreen() {
    const QScreen *s = QGuiApplication::primaryScreen();
    const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
    scale = ::AreaScale(screen.size());
    if (scale < 1) {
        // The surface becomes the area, at its own size, and the view draws it
        // smaller: every place and size keeps its proportion, and the
        // exercises go on computing in the area's coordinates.
        if (!view)
            view = new TSurfaceView(this);
        if (!view->Embedded()) {
            setWindowState(Qt::WindowNoState);
            view->Embed();
        }
        surfaceSize = QSize(1024, 768);
        setGeometry(QRect(QPoint(0, 0), surfaceSize));
        view->Fit(screen, scale);
    } else {
        if (view)
            view->Release();
        surfaceSize = screen.size();
        setWindowState(Qt::WindowMaximized);
        setGeometry(screen);
    }
    PlaceArea();
}

void TFDisplay::setVisible(bool visible) {
    // The screen may have changed since the surface was shown last.
    if (visible && !isVisible())
        FitToScreen();
    TForm::setVisible(visible);
    if (view && view->Embedded()) {
        view->setVisible(visible);
        if (visible) {
            view->raise();
            view->activateWindow();
        }
    }
}

QWidget *TFDisplay::ScreenWindow() const {
    return view && view->Embedded() ? static_cast<QWidget *>(view) : const_cast<TFDisplay *>(this);
}

QRectF TFDisplay::OnScreen(const QRectF &rect) const {
    if (view && view->Embedded())
        return view->MapToScreen(rect);
    return rect.translated(QPointF(mapToGlobal(QPoint(0, 0))));
}

int TFDisplay::GetAreaLeft() const {
    return AreaOrigin(surfaceSize).x();
}

int TFDisplay::GetAreaTop() const {
    return AreaOrigin(surfaceSize).y();
}

int TFDisplay::ToolHeight() const {
    return PanelTools->height();
}

void TFDisplay::FormShow() {
    sPanel1->move(512 - sPanel1->width() / 2, sPanel1->y());
    UpdatePausePlayButton();
}

void TFDisplay::TimerOn(bool HasWPM, int WPM, int TimeSec) {
    LblWPN->setText(HasWPM ? QString::number(WPM) + QStringLiteral(" WPM") : QString());
    secTimer = 0;
    finishTime = TimeSec;
    TimerZaman->SetEnabled(true);
    UpdatePausePlayButton();
    PrepareAhead(false, true);
}

void TFDisplay::TimerOff() {
    TimerZaman->SetEnabled(false);
    UpdatePausePlayButton();
}

void TFDisplay::UpdatePausePlayButton() {
    // Called on every tick: the button is touched only when its state changes.
    const int shows = TimerBall->Enabled() ? 1 : 0;
    if (shows == buttonShows)
        return;
    buttonShows = shows;
    if (shows) {
        sBitBtn5->setText(QStringLiteral("توقف"));
        sBitBtn5->setIcon(pauseIcon);
    } else {
        sBitBtn5->setText(QStringLiteral("ادامه"));
        sBitBtn5->setIcon(playIcon);
    }
}

void TFDisplay::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    for (const QRect &r : event->region())
        p.fillRect(r, Qt::black);
    // Pictures off the field (rows that have no place of their own).
    DrawPictures(p, event->region(), QPoint());
}

bool TFDisplay::event(QEvent *event) {
    if (event->type() == PrepareNextTick) {
        preparePosted = false;
        if (std::exchange(prepareTick, false))
            if (TExercise *ex = ActiveExercise())
                ex->PrepareNext();
        if (std::exchange(prepareClock, false))
            LblTime->Prepare(ClockText(secTimer + 1));
        return true;
    }
    const bool r = TForm::event(event);
    // Kept through a polish by the style sheet, as the field's is.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return r;
}

void TFDisplay::PrepareAfterPaint() {
    PrepareAhead(true, false);
}

void TFDisplay::PrepareAhead(bool tick, bool clock) {
    prepareTick = prepareTick || tick;
    prepareClock = prepareClock || clock;
    if (preparePosted)
        return;
    preparePosted = true;
    QCoreApplication::postEvent(this, new QEvent(PrepareNextTick), Qt::LowEventPriority);
}

void TFDisplay::sBitBtn5Click() {
    TimerBall->SetEnabled(!TimerBall->Enabled());
    TimerZaman->SetEnabled(!TimerZaman->Enabled());
    UpdatePausePlayButton();
}

TExercise *TFDisplay::ActiveExercise() const {
    switch (ExerciseKind) {
    case 0:
        return ActiveStar1;
    case 1:
        return ActiveStar2;
    case 2:
        return ActiveStar3;
    case 3:
        return ActiveStar4;
    case 4:
        return ActiveNoghteMarkazi;
    case 5:
        return ActiveHarkatAshia;
    case 6:
        return ActiveMaksCheshmi;
    case 7:
        return ActiveHoroofDarHarkat;
    case 8:
        return ActiveSatr12Kaleme;
    default:
        return nullptr;
    }
}

void TFDisplay::TimerZamanTimer() {
    ++secTimer;
    if (secTimer >= finishTime) {
        if (TExercise *ex = ActiveExercise()) {
            TimerOff();
            ex->Finished = true;
            ExerciseEnded();
        }
    }
    LblTime->SetText(ClockText(secTimer));
    if (TimerZaman->Enabled())
        PrepareAhead(false, true);
}

void TFDisplay::TimerBallTimer() {
    UpdatePausePlayButton();
    if (TExercise *ex = ActiveExercise())
        ex->Tick();
}

void TFDisplay::ExerciseEnded() {
    if (waitLoop)
        waitLoop->quit();
}

void TFDisplay::BeforeCloseForm() {
    TimerOff();
    TimerBall->SetEnabled(false);
    LblTime->SetText(QStringLiteral("00:00:00"));
    LblWPN->setText(QString());
    try {
        switch (ExerciseKind) {
        case 0:
            Release(ActiveStar1);
            break;
        case 1:
            Release(ActiveStar2);
            break;
        case 2:
            Release(ActiveStar3);
            break;
        case 3:
            Release(ActiveStar4);
            break;
        case 4:
            Release(ActiveNoghteMarkazi);
            break;
        case 5:
            Release(ActiveHarkatAshia);
            break;
        case 6:
            Release(ActiveMaksCheshmi);
            break;
        case 7:
            Release(ActiveHoroofDarHarkat);
            break;
        case 8:
            Release(ActiveSatr12Kaleme);
            break;
        default:
            break;
        }
    } catch (...) {
        LogError(QStringLiteral("surface close"), CurrentExceptionMessage());
    }
    if (waitLoop) {
        // The user left in the middle: the waiting entry operation ends.
        abandoned = true;
        waitLoop->quit();
    }
}

void TFDisplay::FormClose() {
    try {
        BeforeCloseForm();
        if (SenderForm) {
            if (auto *f = qobject_cast<TForm *>(SenderForm.data()))
                f->Show();
            else
                SenderForm->show();
        }
    } catch (...) {
        LogError(QStringLiteral("surface close"), CurrentExceptionMessage());
    }
}

void TFDisplay::FormKeyPress(QChar &key) {
    if (key == QChar(27)) {
        key = QChar();
        try {
            Close();
        } catch (...) {
            LogError(QStringLiteral("surface close"), CurrentExceptionMessage());
        }
    }
}

QString TFDisplay::GetRandomTextFilePath() {
    Randomize();
    return MediaPath(QStringLiteral("media\\text\\Text%1.txt").arg(1 + Random(28)));
}

QPixmap TFDisplay::Picture(int n) {
    auto it = pictures.constFind(n);
    if (it == pictures.constEnd() || (it->isNull() && !failedPictures.contains(n))) {
        const QString path = MediaPath(QStringLiteral("media\\pic64\\%1.png").arg(n));
        QPixmap pm(path);
        if (pm.isNull() && !failedPictures.contains(n)) {
            failedPictures.insert(n);
            LogError(QStringLiteral("picture"), QStringLiteral("cannot load ") + path);
        }
        it = pictures.insert(n, pm);
    }
    return *it;
}

void TFDisplay::LoadPictures() {
    failedPictures.clear();
    for (int n = 1; n <= 26; ++n)
        Picture(n);
}

TSurfacePicture *TFDisplay::FindPictureSlot(int column, int row) const {
    if (row < 1 || row > pictureSlots.size() || column < 1 || column > pictureSlots[row - 1].size())
        return nullptr;
    return pictureSlots[row - 1][column - 1];
}

TSurfacePicture *TFDisplay::PictureSlot(int column, int row) {
    if (TSurfacePicture *slot = FindPictureSlot(column, row))
        return slot;
    if (!pictureHolder) {
        // At the surface's origin, so that the pictures' places are the
        // surface's coordinates.
        pictureHolder = new QWidget(this);
        pictureHolder->setObjectName(QStringLiteral("PictureHolder"));
        pictureHolder->hide();
    }
    if (pictureSlots.size() < row)
        pictureSlots.resize(row);
    QVector<TSurfacePicture *> &line = pictureSlots[row - 1];
    while (line.size() < column) {
        auto *slot = new TSurfacePicture(pictureHolder,
                                         QStringLiteral("Img%1_%2").arg(line.size() + 1).arg(row),
                                         [this](const QRect &place) { RepaintPicture(place); });
        slot->resize(ImageTemp->size());
        line << slot;
    }
    return line[column - 1];
}

void TFDisplay::RepaintPicture(const QRect &place) {
    const QRect field = Label1->geometry();
    if (field.contains(place))
        Label1->update(place.translated(-field.topLeft()));
    else
        update(place);
}

void TFDisplay::DrawPictures(QPainter &p, const QRegion &region, QPoint origin) const {
    for (const auto &line : pictureSlots)
        for (const TSurfacePicture *slot : line) {
            if (slot->isHidden())
                continue;
            const QRect place = slot->geometry().translated(-origin);
            if (region.intersects(place))
                p.drawPixmap(place.topLeft(), slot->pixmap());
        }
}

void TFDisplay::PrepareTickSound() {
    if (mute || tick)
        return;
    tick = new QSoundEffect(this);
    tick->setSource(QUrl::fromLocalFile(MediaPath(QStringLiteral("media\\sound\\tik.wav"))));
}

void TFDisplay::PlayTick() {
    if (mute)
        return;
    PrepareTickSound();
    if (tick->status() == QSoundEffect::Error)
        QApplication::beep();
    else
        tick->play();
}

bool TFDisplay::CanStart() const {
    return isVisible() && !busy;
}

template <class T, class Start> bool TFDisplay::Run(T *&active, Start start) {
    busy = true;
    abandoned = false;
    // The slow preparations run while the instruction screen counts down
    // (or, if a key ends it at once, right after it).
    QTimer::singleShot(0, this, [this] {
        if (TExercise *ex = ActiveExercise())
            ex->PrepareOnce();
        LblTime->Prepare(ClockText(1));
    });
    FWait->ShowModal();
    if (active)
        active->PrepareOnce();
    bool finished = false;
    int practised = 0;
    const int kind = ExerciseKind;
    if (active && isVisible()) {
        secTimer = 0; // an exercise that does not start counts nothing
        start(active);
        QEventLoop loop;
        waitLoop = &loop;
        if (!active->Finished && !abandoned)
            loop.exec();
        waitLoop = nullptr;
        finished = !abandoned && active && active->Finished;
        // The seconds the clock counted: up to Esc for an exercise left
        // early, none of a pause.
        practised = secTimer;
    }
    if (active)
        Release(active);
    busy = false;
    Practised(TPracticeKind::Exercise, kind, practised);
    return finished;
}

bool TFDisplay::LoadExerciseText() {
    TextStart = 0;
    if (ExerciseBook <= 0)
        return LoadRandomText();
    try {
        const std::optional<TLibraryBook> book = FindLibraryBook(ExerciseBook);
        if (!book)
            throw std::runtime_error("این کتاب دیگر در کتابخانه نیست.");
        QString text;
        if (!RunInBackground(this, QStringLiteral("در حال خواندن کتاب…"), [&](TProgress &p) {
                if (std::optional<QString> t = LoadLibraryText(*book, &p))
                    text = std::move(*t);
            }))
            return false;
        MemoMaksChesm->setPlainText(text);
        TextStart = book->Place;
        TextPlace = TextStart;
        return true;
    } catch (const std::exception &e) {
        const QString msg = QString::fromUtf8(e.what());
        LogError(QStringLiteral("library text"), msg);
        PersianMessageDlg(
            QStringLiteral("کتاب خوانده نشد؛ تمرین اجرا نمی‌شود.") +
                u'\n' + msg,
            mbOK, TMsgDlgType::mtError);
        return false;
    }
}

void TFDisplay::KeepBookPlace() {
    if (ExerciseBook <= 0 || TextPlace == TextStart)
        return;
    try {
        SaveLibraryPlace(ExerciseBook, TextPlace);
    } catch (const EDatabaseError &e) {
        ReportNotSaved(QStringLiteral("جای خواندن در کتاب"), e.Message);
    }
}

template <class Start> bool TFDisplay::RunOnText(Start start) {
    if (!CanStart() || !LoadExerciseText())
        return false;
    const bool done = start();
    KeepBookPlace();
    return done;
}

bool TFDisplay::LoadRandomText() {
    const QString path = GetRandomTextFilePath();
    try {
        // An exercise text may be a whole book: read off the window's thread.
        QString text;
        // Over the window the surface is seen in (the scaling view on a small screen).
        if (!RunInBackground(ScreenWindow(), QStringLiteral("در حال خواندن متن تمرین…"),
                             [&](TProgress &p) {
                                 if (std::optional<QString> t = LoadTextFile(path, &p))
                                     text = std::move(*t);
                             }))
            return false;
        MemoMaksChesm->setPlainText(text);
        return true;
    } catch (const std::exception &e) {
        const QString msg = QString::fromUtf8(e.what());
        LogError(QStringLiteral("exercise text"), msg);
        PersianMessageDlg(
            QStringLiteral(
                "متن تمرین خوانده نشد؛ تمرین اجرا نمی‌شود.") +
                u'\n' + msg,
            mbOK, TMsgDlgType::mtError);
        return false;
    }
}

template <class T> bool TFDisplay::StartStar(T *&active, int Count, int TickDelay, int TimeSec) {
    if (!CanStart())
        return false;
    active = new T();
    return Run(active, [&](T *e) { e->DoAct(Count, TickDelay, AtLeastOne(TimeSec)); });
}

bool TFDisplay::ShowStar1(int Count, int TickDelay, int TimeSec) {
    return StartStar(ActiveStar1, Count, TickDelay, TimeSec);
}

bool TFDisplay::ShowStar2(int Count, int TickDelay, int TimeSec) {
    return StartStar(ActiveStar2, Count, TickDelay, TimeSec);
}

bool TFDisplay::ShowStar3(int Count, int TickDelay, int TimeSec) {
    return StartStar(ActiveStar3, Count, TickDelay, TimeSec);
}

bool TFDisplay::ShowStar4(int Count, int TickDelay, int TimeSec) {
    return StartStar(ActiveStar4, Count, TickDelay, TimeSec);
}

bool TFDisplay::ShowNoghteMarkazi(int Kind, int Count, int TickDelay, int TimeSec) {
    if (!CanStart())
        return false;
    ActiveNoghteMarkazi = new TNoghteMarkazi(Kind);
    return Run(ActiveNoghteMarkazi,
               [&](TNoghteMarkazi *e) { e->DoAct(Count, TickDelay, AtLeastOne(TimeSec)); });
}

bool TFDisplay::ShowHarkatAshia(int LineCount, int Count, int PicPerSec_, int TimeSec) {
    if (!CanStart())
        return false;
    ActiveHarkatAshia = new THarkatAshia(LineCount);
    return Run(ActiveHarkatAshia, [&](THarkatAshia *e) {
        e->DoAct(Count, AtLeastOne(PicPerSec_), AtLeastOne(TimeSec));
    });
}

bool TFDisplay::ShowMaksCheshmi(int WPM, int WordCountDisplay_, int TimeSec) {
    return RunOnText([&] {
        ActiveMaksCheshmi = new TMaksCheshmi(MemoMaksChesm);
        return Run(ActiveMaksCheshmi, [&](TMaksCheshmi *e) {
            e->DoAct(AtLeastOne(WPM), AtLeastOne(WordCountDisplay_), AtLeastOne(TimeSec));
        });
    });
}

bool TFDisplay::ShowHoroofDarHarkat(int WPM, int TimeSec) {
    return RunOnText([&] { return ShowHoroofDarHarkatOnMemo(WPM, TimeSec); });
}

bool TFDisplay::ShowHoroofDarHarkatOnMemo(int WPM, int TimeSec) {
    if (!CanStart())
        return false;
    ActiveHoroofDarHarkat = new THoroofDarHarkat(MemoMaksChesm);
    return Run(ActiveHoroofDarHarkat,
               [&](THoroofDarHarkat *e) { e->DoAct(AtLeastOne(WPM), AtLeastOne(TimeSec)); });
}

bool TFDisplay::ShowSatr12Kaleme(int WPM, int WordCountDisplay_, int LineCount_, int TimeSec) {
    return RunOnText([&] {
        ActiveSatr12Kaleme = new TSatr12Kaleme(MemoMaksChesm);
        return Run(ActiveSatr12Kaleme, [&](TSatr12Kaleme *e) {
            e->DoAct(AtLeastOne(WPM), AtLeastOne(WordCountDisplay_), AtLeastOne(LineCount_),
                     AtLeastOne(TimeSec));
        });
    });
}
