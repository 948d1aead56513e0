// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files and the word list every reading exercise and test is built on.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TProgress;

// The text box an exercise reads its words from. It is never shown, so it
// holds the text and nothing else: a whole book costs its text, shared with
// whoever handed it over, and no layout of it is ever made.
class TMemoText {
public:
    void setPlainText(const QString &t) { text = t; }
    QString toPlainText() const { return text; }
    void clear() { text.clear(); }
    QString objectName() const { return name; }
    void setObjectName(const QString &n) { name = n; }

private:
    QString text;
    QString name;
};

// Decodes a text file's bytes: by its byte-order mark (UTF-8, UTF-16 LE or
// BE) when it has one; without a mark as UTF-8 when the bytes are valid
// UTF-8, and otherwise as Windows-1256, the Persian ANSI code page.
QString DecodeText(const QByteArray &bytes);

// Bytes in Windows-1256, the Persian ANSI code page.
QString DecodeWindows1256(const QByteArray &bytes);

// The largest text file the program reads: a long book is a few megabytes;
// beyond this it is most likely not a book at all.
constexpr qint64 kMaxTextFileBytes = 100LL * 1024 * 1024;

// Reads and decodes a whole text file; raises std::runtime_error with a
// Persian message naming the file when it cannot be read, is larger than
// kMaxTextFileBytes or is not a text in any encoding DecodeText knows.
QString ReadTextFile(const QString &path);

// The same, a slice at a time, for use off the window's thread: tells its
// progress and gives up (nothing) when asked to stop. The text is decoded
// into a string of exactly its size, so a book takes its own size in memory
// and not a multiple of it.
// pieceBytes: how much is read at a time.
std::optional<QString> LoadTextFile(const QString &path, TProgress *progress,
                                    qint64 pieceBytes = 1024 * 1024);

// The beginning of a text file, at least `words` items of its word list
// (or the whole file when it is shorter): what a reading passage needs,
// without reading a whole book. Errors as ReadTextFile.
QString ReadTextFileStart(const QString &path, int words);

// Where the pieces of a long text start, for a view that lays out only the
// pieces it shows: every paragraph (a line of the text) is a piece, and a
// paragraph longer than kPieceChars is cut at a blank into pieces of about
// that length.
constexpr qsizetype kPieceChars = 4000;
QVector<qsizetype> TextPieces(const QString &text);

// Whether decoded text looks like text: no NUL characters and hardly any
// other control characters (a picture or a program decodes to many).
bool LooksLikeText(const QString &text);

// The word list of a text: items separated by blanks (codes 1 to 32) and
// commas; a stretch in straight double quotes is one item (a doubled quote
// inside stands for one); two commas in a row give an empty item, and so
// does a comma at the very end.
QStringList WordList(const QString &text);

// The word list of a text read one item at a time, from its start or from a
// place in it, without building the list: a book's words are taken as an
// exercise needs them. The same rule as WordList, which is built on it.
class TWordReader {
public:
    explicit TWordReader(const QString &text = QString());
    const QString &Text() const { return text; }
    bool Empty() const; // the text has no item at all
    bool AtEnd() const;
    // The next item; call only when not AtEnd.
    QString Next();
    // Where the next item starts, in characters of the text.
    qsizetype Position() const { return i; }
    // Goes on from a place: the start of an item, or any blank before one.
    void Seek(qsizetype position);
    // The next item, starting again at the top after the last one.
    QString NextCycling();
    // Whether any item is longer than two characters (found once, then kept).
    bool HasLongWord() const;

private:
    void SkipSeparators();
    QString text;
    qsizetype i = 0;
    bool emptyPending = false; // a comma that ends the text leaves an empty item
    mutable int longWord = -1;  // unknown, 0 or 1
    mutable int empty = -1;     // unknown, 0 or 1
};
