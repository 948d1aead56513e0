#pragma once
// The controls the exercises show and move about on the surface. They draw
// themselves the way a plain label does, but straight from their picture or
// their text: no frame, no background and no style sheet on the way, since
// they repaint many times a second.

#include <QImage>
#include <QLabel>

#include <array>

// Loads the fonts (fallbacks included) that texts need in font and puts
// their glyphs in the glyph cache, by drawing them once off the screen, a
// line of size at a time.
void WarmUpGlyphs(const QFont &font, const QStringList &texts, QSize size);

// The exercise field: one opaque colour.
class TSurfaceField : public QLabel {
    Q_OBJECT
public:
    TSurfaceField(QWidget *parent, const QString &name, const QColor &colour);
    QColor Colour() const { return colour; }

protected:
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

// The text line of the text exercises. It always lies on the field, so it
// paints opaquely: the field's colour and the text on it, as one picture
// rendered ahead of the tick that shows it.
class TSurfaceText : public QLabel {
    Q_OBJECT
public:
    TSurfaceText(QWidget *parent, const QString &name, const QColor &background);

    // Renders text as the label will show it at its present size.
    void Prepare(const QString &text);
    // Makes the fonts and glyphs of words ready.
    void WarmUp(const QStringList &words);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Frame {
        QString Text;
        QFont Font;
        QSize Size;
        int Alignment = 0;
        QImage Image;
    };
    const Frame *Find(const QString &text) const;
    const Frame &Render(const QString &text);

    QColor background;
    std::array<Frame, 3> frames; // the one shown, the next, and one to spare
    int nextFrame = 0;
};
