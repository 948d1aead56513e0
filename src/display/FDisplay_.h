// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exercise surface: a borderless, always-on-top, maximised black window
// with a 1024 x 768 exercise area centred on the screen, its tool strip, the
// elements the exercises move about, and the two timers that drive them. On a
// screen smaller than the area (in logical pixels) the surface is the area
// itself, drawn scaled down to fit by a window of its own (TSurfaceView).
//
// Callers show the surface, set SenderForm, call entry operations one after
// another and close the surface. Each entry operation returns whether its
// exercise ran to its end; false means the user left with Esc (the surface
// is closed then, and every later entry operation of the sequence returns
// false at once) or the exercise could not start.

#include "Exercises.h"
#include "PacedTimer.h"
#include "SurfaceWidgets.h"
#include "common/Form.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QVector>

#include <memory>

class QEventLoop;
class QFrame;
class QLabel;
class QPushButton;
class QSoundEffect;
class TGlowLabel;
class TSurfaceView;
class TTimer;

// The kind of the exercise constructed last (0 to 8).
extern std::uint8_t ExerciseKind;

extern TStar1Class *ActiveStar1;
extern TStar2Class *ActiveStar2;
extern TStar3Class *ActiveStar3;
extern TStar4Class *ActiveStar4;
extern TNoghteMarkazi *ActiveNoghteMarkazi;
extern THarkatAshia *ActiveHarkatAshia;
extern TMaksCheshmi *ActiveMaksCheshmi;
extern THoroofDarHarkat *ActiveHoroofDarHarkat;
extern TSatr12Kaleme *ActiveSatr12Kaleme;

class TFDisplay : public TForm {
    Q_OBJECT
public:
    explicit TFDisplay(QWidget *parent = nullptr);
    ~TFDisplay() override;

    QLabel *Label1;
    QFrame *PanelTools;
    TGlowLabel *LblWPN;
    TStripLabel *LblTime;
    QPushButton *sBitBtn5;
    QFrame *sPanel1;
    TGlowLabel *LabelExit;
    QLabel *Image1;
    QLabel *ImgPlay;
    QLabel *ImgPause;
    QLabel *ImageBall;
    QLabel *ImgNoghteMarkazi;
    QLabel *LblNoghteMarkazi1;
    QLabel *LblNoghteMarkazi2;
    QLabel *ImageTemp;
    TSurfaceText *LabelText;
    TMemoText *MemoMaksChesm; // the text of the text exercises, never shown
    TPacedTimer *TimerBall;
    TTimer *TimerZaman;

    QPointer<QWidget> SenderForm;

    // The book of the user's library that the text exercises read (its key),
    // or 0 for the program's own texts, one at random. Set by a caller for
    // its own sequence; the course leaves it at 0.
    int ExerciseBook = 0;
    // Where the text exercises take their first word, in characters of the
    // text: where the user stopped in a book, 0 otherwise.
    qsizetype TextStart = 0;
    // Where the last text exercise came to: the next word it would show.
    qsizetype TextPlace = 0;
    // After a text exercise on the book of ExerciseBook: keeps where the
    // user came to, telling them when it could not be saved.
    void KeepBookPlace();

    int GetAreaLeft() const;
    int GetAreaTop() const;
    QPoint Area() const { return {GetAreaLeft(), GetAreaTop()}; }
    int ToolHeight() const;
    // How large the area is drawn: 1, or less on a screen it does not fit.
    double AreaScale() const { return scale; }
    // Where a rectangle of the surface, or the whole area, lies on the
    // screen as drawn (global logical pixels).
    QRectF OnScreen(const QRectF &rect) const;
    QRectF AreaOnScreen() const { return OnScreen(QRectF(Area(), QSizeF(1024, 768))); }
    // The window the user sees: the surface, or the view that draws it scaled.
    QWidget *ScreenWindow() const;

    void setVisible(bool visible) override;

    void TimerOn(bool HasWPM, int WPM, int TimeSec);
    void TimerOff();
    void UpdatePausePlayButton();
    void BeforeCloseForm();
    QString GetRandomTextFilePath();

    bool ShowStar1(int Count, int TickDelay, int TimeSec);
    bool ShowStar2(int Count, int TickDelay, int TimeSec);
    bool ShowStar3(int Count, int TickDelay, int TimeSec);
    bool ShowStar4(int Count, int TickDelay, int TimeSec);
    bool ShowNoghteMarkazi(int Kind, int Count, int TickDelay, int TimeSec);
    bool ShowHarkatAshia(int LineCount, int Count, int PicPerSec_, int TimeSec);
    bool ShowMaksCheshmi(int WPM, int WordCountDisplay_, int TimeSec);
    bool ShowHoroofDarHarkat(int WPM, int TimeSec);
    // The moving letters over the text already in MemoMaksChesm, for a
    // caller that brings its own text.
    bool ShowHoroofDarHarkatOnMemo(int WPM, int TimeSec);
    bool ShowSatr12Kaleme(int WPM, int WordCountDisplay_, int LineCount_, int TimeSec);

    // An entry operation is under way (instruction screen or exercise):
    // no second sequence may start through its nested event loop.
    bool Busy() const { return busy; }
    // The entry operation is waiting in its event loop for the exercise.
    bool Waiting() const { return waitLoop != nullptr; }
    // Ends the wait of the running entry operation (the exercise finished).
    void ExerciseEnded();

    int SecTimer() const { return secTimer; }
    int FinishTime() const { return finishTime; }

    // One of the 26 exercise pictures (1..26), loaded once; a null pixmap
    // when its file cannot be read (logged once per run).
    QPixmap Picture(int n);
    // Loads the 26 pictures for a run of the moving pictures; a file that
    // could not be read before is tried again (and logged again).
    void LoadPictures();
    // Drops the loaded pictures, so that they are read again.
    void ClearPictures() {
        pictures.clear();
        failedPictures.clear();
    }
    // The picture at a place of the moving pictures, named "Img" + column +
    // "_" + row; made the first time it is asked for and then kept, hidden
    // while the place is empty. The surface draws these pictures itself.
    TSurfacePicture *PictureSlot(int column, int row);
    // The same, or null when that place has never had one.
    TSurfacePicture *FindPictureSlot(int column, int row) const;
    // The tick of the star paths, asynchronous; a beep without a sound.
    void PlayTick();
    void PrepareTickSound();
    // Asks the running exercise to prepare its next tick once what this tick
    // changed has been painted.
    void PrepareAfterPaint();

    void sBitBtn5Click();
    void TimerBallTimer();
    void TimerZamanTimer();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyPress(QChar &key) override;

private:
    void FormCreate();
    // Sizes the surface for the screen it is about to be shown on, and
    // places the area on it.
    void FitToScreen();
    void PlaceArea();
    TExercise *ActiveExercise() const;
    bool CanStart() const;
    // Shows the instruction screen, starts the exercise, waits for its end
    // and releases it.
    template <class T, class Start> bool Run(T *&active, Start start);
    template <class T> bool StartStar(T *&active, int Count, int TickDelay, int TimeSec);
    bool LoadRandomText();
    // Loads the text exercises' text: the book of ExerciseBook from where the
    // user stopped, or a random program text from its top.
    bool LoadExerciseText();
    template <class Start> bool RunOnText(Start start);

    QSize surfaceSize; // in the surface's own coordinates: the screen, or the area
    double scale = 1;
    TSurfaceView *view = nullptr;
    int secTimer = 0;
    int finishTime = 0;
    bool busy = false;
    std::unique_ptr<TMemoText> memo{new TMemoText};
    bool abandoned = false;
    QEventLoop *waitLoop = nullptr;
    QSoundEffect *tick = nullptr;
    bool mute = false;
    QHash<int, QPixmap> pictures;
    QSet<int> failedPictures;
    void DrawPictures(QPainter &p, const QRegion &region, QPoint origin) const;
    void RepaintPicture(const QRect &place);
    QWidget *pictureHolder = nullptr;                 // never shown
    QVector<QVector<TSurfacePicture *>> pictureSlots; // [row - 1][column - 1]
    QIcon playIcon, pauseIcon;
    int buttonShows = -1; // what the pause button shows: 1 pause, 0 play, -1 not set yet
    void PrepareAhead(bool tick, bool clock);
    bool preparePosted = false;
    bool prepareTick = false;  // the exercise's next tick
    bool prepareClock = false; // the clock's next second
};

extern TFDisplay *FDisplay;
