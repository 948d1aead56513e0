// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current user's library: their own books, each a UTF-8 text file in
// their library folder (Media/library/<ID>) and a row of table Library
// (title, words, where they stopped, when they last read it). A book is read
// once, when it is added; from then on only its own file is.

#include "BookImport.h"
#include "data/DataSet.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

class TProgress;

struct TLibraryBook {
    int Key = 0;
    QString Title;
    QString FileName; // in the user's library folder
    int Words = 0;
    qsizetype Chars = 0;
    qsizetype Place = 0; // where the user stopped, in characters of the text
    QDateTime LastRead;  // invalid: never read
    QDateTime Added;

    // How far the user has come, 0 to 100.
    int Percent() const;
    // The last time it was read, or else added: what the list is sorted by.
    QDateTime Touched() const { return LastRead.isValid() ? LastRead : Added; }
};

// The current user's books, the one read last first.
QVector<TLibraryBook> LibraryBooks();
std::optional<TLibraryBook> FindLibraryBook(int key);

// A book read and written into the user's library folder, not yet listed.
struct TStoredBook {
    QString Title;
    QString FileName;
    int Words = 0;
    qsizetype Chars = 0;
};

// Reads the file at path (ReadBook) and writes its text into the current
// user's library folder: the slow part of adding a book, for a thread of its
// own. Raises EBookFault, and std::runtime_error with a Persian message when
// the text cannot be written. Nothing when stopped (nothing is left behind).
std::optional<TStoredBook> StoreBook(const QString &path, const QString &folder,
                                     TProgress *progress);

// Lists a stored book under the current user; its file is removed again when
// the row cannot be written, so that a refused book leaves nothing. Returns
// the new book's key. Raises EDatabaseError.
int ListBook(const TStoredBook &book, const QString &folder);

// Raises EDatabaseError.
void RenameLibraryBook(int key, const QString &title);
// Removes the row, then the file. Raises EDatabaseError.
void RemoveLibraryBook(int key);
// Keeps where the user stopped and that they read it now. Raises
// EDatabaseError.
void SaveLibraryPlace(int key, qsizetype place);

// The current user's library folder.
QString CurrentLibraryFolder();
// The stored text of a book; a Persian std::runtime_error naming the file
// when it cannot be read. Nothing when stopped.
std::optional<QString> LoadLibraryText(const TLibraryBook &book, TProgress *progress);

// The passage of a timed reading: up to `words` words from place (from the
// top when place is at the end), and where the next passage begins.
struct TPassage {
    QStringList Words;
    qsizetype Next = 0;
};
TPassage PassageAt(const QString &text, qsizetype place, int words);
