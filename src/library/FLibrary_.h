// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «کتابخانهٔ من»: the user's own books (text, EPUB, PDF), each with its
// title, its words, how far the user has read it and when they last did,
// the one read last on top. Books are added, renamed and removed here; the
// text exercises and the timed readings read them through TTextChoice.

#include "common/Form.h"

#include <QComboBox>

class QFileDialog;
class QPushButton;
class QTableWidget;
class TGlowLabel;

class TFLibrary : public TForm {
    Q_OBJECT
public:
    explicit TFLibrary(QWidget *parent = nullptr);

    TGlowLabel *sLabelFX1;
    QTableWidget *Books;
    QPushButton *BtnAdd;    // «افزودن کتاب»
    QPushButton *BtnRename; // «تغییر نام»
    QPushButton *BtnRemove; // «حذف»
    QPushButton *sBitBtn6;  // «خروج»
    QFileDialog *OpenDialog;

    // The key of the selected book; 0 when none is.
    int SelectedBook() const;
    void SelectBook(int key);

    // Adds the book in a file: read off the window's thread with a progress
    // window and a cancel button; a file that is not a book is refused with
    // a message naming it, and the library stays as it was. The new book's
    // key, or 0.
    int AddBook(const QString &path);
    void BtnAddClick();
    void BtnRenameClick();
    // Asks first.
    void BtnRemoveClick();

protected:
    void FormShow() override;

private:
    void Fill();
    void UpdateButtons();
};

extern TFLibrary *FLibrary;

// What a text exercise or a timed reading reads: «متن‌های برنامه» (the
// program's texts, as ever) or one of the user's books, shown with how far
// they have read it.
class TTextChoice : public QComboBox {
    Q_OBJECT
public:
    TTextChoice(QWidget *parent, const QString &name);
    // Lists the books again, keeping the choice while the book is there.
    void Refresh();
    // The chosen book's key; 0 for the program's texts.
    int BookKey() const;
    void SetBookKey(int key);
};

// Opens the library over parent and lists the books of choice again when it
// closes, choosing the book added last if one was.
void OpenLibrary(TTextChoice *choice);
