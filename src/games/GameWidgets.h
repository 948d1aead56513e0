// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game windows share: the window frame, the step panel along the
// top, glowing captions, and the digit box the answers are typed into.

#include <QColor>
#include <QLineEdit>
#include <QString>

class QLabel;
class TForm;
class TGlowLabel;

// The step panel along the top of a game (height 66): B Nazanin, bold, 27 px.
QLabel *MakeStepPanel(QWidget *parent, int width);

// A caption with a glow in B Nazanin bold at the given pixel size.
TGlowLabel *MakeGlowLabel(QWidget *parent, const QString &name, const QString &text, int pixelSize,
                          const QColor &glow);

// A box that takes digits only, at most maxLength of them, typed on any
// keyboard (Latin, Persian or Arabic digits). It shows them as its font
// draws digits (Persian digits in the Persian design fonts, as every other
// control of the games does); Digits() gives what was typed as plain decimal,
// leading zeros and all.
class TDigitEdit : public QLineEdit {
    Q_OBJECT
public:
    TDigitEdit(QWidget *parent, const QString &name, int maxLength);

    // The answer as typed, in the digits 0-9.
    QString Digits() const;

    // The box's colour: white while answering, green or red once judged.
    QColor Color() const { return color; }
    void SetColor(const QColor &c);

    // The plain digit for a digit character of any of the three scripts, or
    // a null character.
    static QChar PlainDigit(QChar c);
    // A plain digit as this box shows it.
    QChar Shown(QChar plain) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QColor color = Qt::white;
};
