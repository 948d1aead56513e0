// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine exercise kinds that run on the surface (FDisplay_.h). Each is a
// plain object: its constructor sets ExerciseKind and places the surface's
// controls, DoAct starts the clock and the ticks, Tick() is one step,
// Finished says it is over, and the destructor stops the ticks and hides
// what it showed. The rules themselves live in ExerciseRules.h.
//
// Nothing is loaded, built or laid out on a tick: Prepare() makes the fonts,
// pictures and sounds ready while the instruction screen counts down, and
// PrepareNext() lays out what the next tick will show, once the current one
// is on the screen.

#include "ExerciseRules.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class QLabel;
class TMemoText;

// What every exercise object offers the surface.
class TExercise {
public:
    virtual ~TExercise() = default;
    bool Finished = false;
    // One tick of the ball timer.
    virtual void Tick() = 0;
    // The slow work before the first tick; done once, whoever asks first.
    void PrepareOnce();
    // The next tick's work that can be done ahead of it.
    virtual void PrepareNext() {}

protected:
    virtual void Prepare() {}

private:
    bool prepared = false;
};

// The four star paths share their stepping; they differ in their figure.
class TStarClass : public TExercise, public TPathStepper {
public:
    bool DoAct(int Count, int TickDelay, int TimeSec);
    void Tick() override;
    ~TStarClass() override;
    QVector<QPoint> NodePos; // index 0 is node 1

protected:
    explicit TStarClass(int kind);
    void Prepare() override;
};

class TStar1Class : public TStarClass {
public:
    TStar1Class() : TStarClass(0) {}
};
class TStar2Class : public TStarClass {
public:
    TStar2Class() : TStarClass(1) {}
};
class TStar3Class : public TStarClass {
public:
    TStar3Class() : TStarClass(2) {}
};
class TStar4Class : public TStarClass {
public:
    TStar4Class() : TStarClass(3) {}
};

class TNoghteMarkazi : public TExercise {
public:
    explicit TNoghteMarkazi(int Type_);
    ~TNoghteMarkazi() override;
    bool DoAct(int Count, int TickDelay, int TimeSec);
    void Tick() override;
    void IncNodeCounter();
    void DecNodeCounter();
    int NodeIndex() const;

    int NodeCounter = -1;
    int LapCounter = 0;
    QVector<TCentralEntry> NodePos; // index 0 is entry 1
    typeActDirection Direction = dirForward;

protected:
    void Prepare() override;
};

class THarkatAshia : public TExercise {
public:
    explicit THarkatAshia(int LineCount_);
    ~THarkatAshia() override;
    bool DoAct(int Count, int PicPerSec_, int TimeSec);
    void Tick() override;
    // Takes every picture this exercise may have shown off the surface.
    void DeleteImages();

    int ImgCountPerLine = 0;
    int PicCounter = 1;
    int LineCounter = 1;
    int LapCounter = 0;
    int LineCount = 0;
    QPointer<QLabel> Img; // the picture shown last

protected:
    void Prepare() override;
};

// Word groups, moving letters and rows take their words the same way: one
// at a time from the text, as the exercise goes, so that a whole book costs
// nothing to start.
class TTextExercise : public TExercise {
public:
    ~TTextExercise() override;
    TWordReader Words; // where the next word is taken from

protected:
    explicit TTextExercise(const TMemoText *Memo);
    void Prepare() override;
    // The group the next tick takes, without taking it.
    QString NextGroup(int size) const;
};

class TMaksCheshmi : public TTextExercise {
public:
    explicit TMaksCheshmi(const TMemoText *Memo);
    bool DoAct(int WPM, int WordCountDisplay_, int TimeSec);
    void Tick() override;
    void PrepareNext() override;
    int WordCountDisplay = 1;
};

class THoroofDarHarkat : public TTextExercise {
public:
    explicit THoroofDarHarkat(const TMemoText *Memo);
    bool DoAct(int WPM, int TimeSec);
    void Tick() override;
    void PrepareNext() override;
    QString LineString;

private:
    // The line after adding word: the line grown by it, or the word alone
    // when the grown line would not fit the label.
    struct TLine {
        QString Text;
        qreal Width = 0; // estimated: the sum of its words' widths
    };
    const TLine &Grown(const QString &word);
    qreal Width(const QString &piece);

    qreal lineWidth = 0; // LineString's estimated width
    QString grownFrom;   // the line and word the last answer was for
    TLine grown;
    QHash<QString, qreal> widths; // of " word" and "word", in the label's font
};

class TSatr12Kaleme : public TTextExercise {
public:
    explicit TSatr12Kaleme(const TMemoText *Memo);
    bool DoAct(int WPM, int WordCountDisplay_, int LineCount_, int TimeSec);
    void Tick() override;
    void PrepareNext() override;
    int WordCountDisplay = 1;
    int LineCount = 1;
    int LineCounter = 0;
};
