// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls the exercises show and move about on the surface. They draw
// themselves the way a plain label does, but straight from their picture or
// their text: no frame, no background and no style sheet on the way, since
// they repaint many times a second.

#include "common/Theme.h"

#include <QHash>
#include <QImage>
#include <QLabel>

#include <array>
#include <functional>

// Loads the fonts (fallbacks included) that text needs in label's font and
// puts its glyphs in the glyph cache, by drawing it once off the screen as
// the label would, wrapped at the label's width.
void WarmUpGlyphs(const QLabel *label, const QString &text);

// The exercise field: one opaque colour, and what the surface draws on it
// itself (DrawOver, in the field's coordinates).
class TSurfaceField : public QLabel {
    Q_OBJECT
public:
    TSurfaceField(QWidget *parent, const QString &name, const QColor &colour);
    QColor Colour() const { return colour; }
    std::function<void(QPainter &, const QRegion &)> DrawOver;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour;
};

// A picture or a short text on the field, with nothing behind it: the ball,
// the fixation mark, the moving pictures and the two numbers.
class TSurfaceLabel : public QLabel {
    Q_OBJECT
public:
    TSurfaceLabel(QWidget *parent, const QString &name);
    void SetTextColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor textColour = Qt::black;
    QPixmap scaled;      // with scaled contents: the picture at the label's size
    qint64 scaledOf = 0; // cache key of the picture it was made from
};

// One of the moving pictures. The surface draws these itself: as controls
// of their own on the screen, each showing would cost a round trip to the
// window system (Qt asks it where the mouse is) on every tick. Each picture
// keeps a label all the same, under a holder that is never shown, so that it
// is found by its name ("Img" + column + "_" + row) and can be inspected: its
// place, its picture, and whether it is shown (isHidden()).
class TSurfacePicture : public QLabel {
    Q_OBJECT
public:
    // changed is told the place (in the holder's coordinates) to repaint.
    TSurfacePicture(QWidget *holder, const QString &name,
                    std::function<void(const QRect &)> changed);
    void setVisible(bool visible) override;
    // Shows picture with its top-left corner at pos, at the picture's size.
    void Put(const QPixmap &picture, QPoint pos);

private:
    std::function<void(const QRect &)> changed;
};

// The text line of the text exercises. It always lies on the field, so it
// paints opaquely: the field's colour and the text on it, as one picture
// rendered ahead of the tick that shows it.
class TSurfaceText : public QLabel {
    Q_OBJECT
public:
    TSurfaceText(QWidget *parent, const QString &name, const QColor &background);

    // Renders text as the label will show it at its present size, and finds
    // what in it differs from the text shown now.
    void Prepare(const QString &text);
    // Shows text as setText does, repainting only the pixels that differ
    // from the text shown now when both were prepared.
    void ShowText(const QString &text);
    // Makes the fonts and glyphs of a text ready.
    void WarmUp(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Frame {
        QString Text;
        QFont Font;
        QSize Size;
        int Alignment = 0;
        QImage Image;
        // When DiffKnown: where this frame differs from the frame of
        // DiffFrom, in the label's coordinates.
        bool DiffKnown = false;
        QString DiffFrom;
        QRect Diff;
    };
    Frame *Find(const QString &text);
    Frame &Render(const QString &text);

    QColor background;
    std::array<Frame, 3> frames; // the one shown, the next, and one to spare
    int nextFrame = 0;
};

// A glow label on the tool strip, whose background never changes during an
// exercise. Seventeen passes of glow text make a paint far heavier than
// anything a tick draws, and the clock repaints every second; so the label
// is drawn from a picture of itself on the strip, rendered ahead of the
// moment its text is shown and kept for the next time that text comes (every
// exercise shows the same seconds). The picture is made by the label's own
// paint (through a hidden twin), on the strip as the strip paints itself.
class TStripLabel : public TGlowLabel {
    Q_OBJECT
public:
    // configure sets the font, colours, glow, alignment and direction; it
    // is applied to the label and to its twin. under is the colour of what
    // lies beneath the strip.
    TStripLabel(QWidget *strip, const QString &name,
                const std::function<void(TGlowLabel *)> &configure, const QColor &under);
    // Renders text ahead; outside any paint.
    void Prepare(const QString &text);
    // Shows text, from its picture when there is one.
    void SetText(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool Ready(const QString &text) const;

    TGlowLabel *twin;
    QColor under;
    QImage backdrop;     // the strip beneath the label
    QRect backdropPlace; // the label's place when it was made
    QHash<QString, QImage> frames;
    bool fromFrame = false; // the text shown has its picture
};
