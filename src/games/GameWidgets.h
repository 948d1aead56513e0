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

// A box that takes digits only, at most maxLength of them. Digits typed on a
// Persian or Arabic keyboard arrive as the digits 0-9, so the text is always
// plain decimal whatever the keyboard.
class TDigitEdit : public QLineEdit {
    Q_OBJECT
public:
    TDigitEdit(QWidget *parent, const QString &name, int maxLength);

    // The box's colour: white while answering, green or red once judged.
    QColor Color() const { return color; }
    void SetColor(const QColor &c);

    // The plain digit for a digit character of any of the three scripts, or
    // a null character.
    static QChar PlainDigit(QChar c);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QColor color = Qt::white;
};
