// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Book summaries: one of the library texts, a text file of the user's or a
// text typed or pasted in, shown in a large box and run through the moving
// letters exercise at a speed and for a time the user sets.

#include "common/Form.h"
#include "common/Theme.h"

#include <QSpinBox>
#include <QVector>

class QFileDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TGlowLabel;
class TNameComboBox;
class TTextView;

class TFKholase : public TForm {
    Q_OBJECT
public:
    explicit TFKholase(QWidget *parent = nullptr);

    QFrame *sPanel1;
    QLabel *sLabel1;
    TNameComboBox *sComboBox1;
    QPushButton *sBitBtn1;   // "بازکردن "
    QPushButton *sBitBtn2;   // "پاک کردن"
    QPushButton *BtnLibrary; // «کتابخانهٔ من»
    QPlainTextEdit *sMemo1;
    // A text too long for the box (a whole book) is shown here instead, in
    // its place, read-only.
    TTextView *sMemo1View;
    QFrame *sPanel2;
    TGlowLabel *sLabelFX4;
    TSpinEdit *sSpinEditSpeed;
    TGlowLabel *sLabelFX2;
    TGlowLabel *sLabelFX1;
    TSpinEdit *sSpinEditTime;
    TGlowLabel *sLabelFX3;
    QPushButton *sBitBtn3; // "شروع"
    QPushButton *sBitBtn6; // "خروج"
    QFileDialog *sOpenDialog1;

    // The text "شروع" runs over: the box's, or the book in the view.
    QString Text() const;
    bool ShowsBook() const;

    void sComboBox1Change();
    void sBitBtn1Click();
    void sBitBtn2Click();
    // Runs the exercise over the text; false when it did not run to its end.
    bool sBitBtn3Click();
    void sBitBtn6Click();
    void BtnLibraryClick();
    // The book of the user's library shown now (its key), 0 for any other text.
    int ShownBook() const { return shownBook; }

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Replaces the text by a file's, read off the window's thread; says so
    // and keeps the text when the file cannot be read (or the reading is
    // cancelled).
    bool LoadFile(const QString &path);
    void ShowText(const QString &text, const QVector<qsizetype> &pieces);
    // The 28 program texts, then the user's books.
    void FillList(int keepIndex);
    bool LoadBook(int key);
    QVector<int> bookKeys; // of the entries after the program texts
    int shownBook = 0;
};

extern TFKholase *FKholase;
