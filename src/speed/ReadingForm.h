// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text read against the clock: hidden until the first Space, timed in whole
// seconds until the second, turned into words per minute. The window cannot
// be closed while the clock runs.
//
// TTimedReadingForm is that reading; what is read and what becomes of the
// speed belong to the windows built on it. TReadingForm is the speed test of
// the course and the timed practice: a passage of 150 to 199 words from a
// random exercise text, its speed stored under the current user. The
// comprehension test reads a stored text and goes on to its questions.

#include "common/Form.h"

#include <QStringList>

class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TGlowLabel;
class TTextChoice;
class TTimer;

// What one reading keeps between its handlers.
struct TReadingState {
    int WordCount = 0;  // words in the text of the current showing
    int SecCounter = 0; // whole seconds since the start of the reading
    bool Started = false;
    QStringList Words; // the words of the loaded text
};

// The words of one kind of timed reading.
struct TReadingTexts {
    QString Caption;
    QString Heading;
    QSize HeadingSize;
    QString ReadingPrompt; // shown from the first Space on
    QString EndPrompt;     // shown after the second
    QString CloseRefused;  // told when a close is refused while reading
};

class TTimedReadingForm : public TForm {
    Q_OBJECT
public:
    TTimer *Timer1;
    QFrame *sPanel1;
    TGlowLabel *sLabelFX1;
    QGroupBox *sGroupBox1;
    TGlowLabel *sLabelFX4;
    TGlowLabel *LblTime;
    QFrame *sPanel2;
    TGlowLabel *sLabelFX5;
    QPushButton *sBitBtn6;
    QPlainTextEdit *MemoTemp;
    QPlainTextEdit *Memo1;

    // The Space key: starts, then ends the reading; nothing after that.
    void Space();
    void Timer1Timer();
    void sBitBtn6Click() { Close(); }

protected:
    // The header's clock box and the prompt are placed by the window built on
    // this one: their sizes differ.
    TTimedReadingForm(const QString &name, const TReadingTexts &texts, TReadingState &state,
                      QWidget *parent);

    // A new reading of the text in MemoTemp: hidden, the clock at zero, the
    // start prompt shown.
    void Ready();
    // The second Space, once the clock has stopped.
    virtual void ReadingEnded(int speed) = 0;

    void FormCloseQuery(bool &canClose) override;
    void FormKeyDown(QKeyEvent *event, bool &handled) override;

    TReadingState &state;

private:
    TReadingTexts texts;
    bool ended = false;
};

// A label of the reading windows: B Nazanin bold with a soft yellow glow.
TGlowLabel *ReadingLabel(QWidget *parent, const QString &name, const QString &text, int px);

struct TReadingKind {
    QString Caption;
    QString Heading;
    QSize HeadingSize;
    bool IsTest;    // stored with IsTestFlag true
    bool EscCloses; // Esc closes the window (never while reading)
    QString Result; // what the stored row is called in a message
};

class TReadingForm : public TTimedReadingForm {
    Q_OBJECT
public:
    TReadingForm(const QString &name, const TReadingKind &kind, TReadingState &state,
                 QWidget *parent = nullptr);

    TGlowLabel *sLabelFX2;
    TGlowLabel *LblSpeed;
    // «متن‌های برنامه» or a book of the user's: shown while OfferTextChoice.
    TTextChoice *TextChoice;
    // Whether the reader may choose the text: the course's test reads the
    // program's texts, the same for every learner.
    bool OfferTextChoice = false;

    // Prepares a showing with a passage of at most wordCount words: the
    // start of a random program text, or the next words of the chosen book
    // from where the user stopped. Without a text to read it says so and
    // closes: no speed is ever stored for a reading of nothing. False then.
    bool Prepare(int wordCount);
    // The choice of text changed: a new passage, before the reading starts.
    void TextChoiceChange();
    // The last showing had a passage to read.
    bool HadText() const { return state.WordCount > 0; }

protected:
    void FormShow() override;
    void FormClose() override;
    void ReadingEnded(int speed) override;

private:
    // The Key of the stored row; 0 when it could not be stored.
    int Store(int speed);
    // The passage of the chosen book; false when it could not be read.
    bool PrepareBook(int key, int wordCount, QString &why);
    void KeepBookPlace();
    TReadingKind kind;
    int askedWords = 0;
    int book = 0;           // the book the passage is from, 0 for a program text
    qsizetype bookNext = 0; // where the book goes on after the passage
};
