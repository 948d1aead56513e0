// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library.h"

#include "common/Paths.h"
#include "common/Progress.h"
#include "common/TextFiles.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace {

// Times are stored as text in this format. An empty or malformed value parses to an invalid
// QDateTime, which the library window shows as "not yet read".
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Every function here works on this one table. Its current row is shared state that Locate and
// LibraryBooks move.
TDbTable *Table() {
    return DataModule1->ADOTableLibrary;
}

QString Now() {
    return QDateTime::currentDateTime().toString(kTimeFormat);
}

// Reads whichever row is current, so the caller must position the table first.
TLibraryBook CurrentRow() {
    TDbTable *t = Table();
    TLibraryBook b;
    b.Key = t->FieldByName(QStringLiteral("Key")).AsInteger();
    b.Title = t->FieldByName(QStringLiteral("Title")).AsString();
    b.FileName = t->FieldByName(QStringLiteral("FileName")).AsString();
    b.Words = t->FieldByName(QStringLiteral("Words")).AsInteger();
    b.Chars = t->FieldByName(QStringLiteral("Chars")).AsInteger();
    b.Place = t->FieldByName(QStringLiteral("Place")).AsInteger();
    b.LastRead =
        QDateTime::fromString(t->FieldByName(QStringLiteral("LastRead")).AsString(), kTimeFormat);
    b.Added =
        QDateTime::fromString(t->FieldByName(QStringLiteral("Added")).AsString(), kTimeFormat);
    return b;
}

// Makes the book's row the current one; false when the user has none such.
bool Locate(int key) {
    // A linear scan by record number starting at 1. On a match the row stays current; with no
    // match the table is left on its last row. An empty table returns false without moving.
    TDbTable *t = Table();
    for (int r = 1; r <= t->RecordCount(); ++r) {
        t->SetRecNo(r);
        if (t->FieldByName(QStringLiteral("Key")).AsInteger() == key)
            return true;
    }
    return false;
}

void LocateOrFail(int key) {
    if (!Locate(key))
        throw EDatabaseError(QStringLiteral("این کتاب دیگر در کتابخانه نیست."));
}

// Posts what fill sets on the current row, or cancels the edit.
template <class Fill> void EditRow(Fill fill) {
    // If fill or Post throws, Cancel takes the table out of edit mode before the exception is
    // passed on.
    TDbTable *t = Table();
    t->Edit();
    try {
        fill(t);
        t->Post();
    } catch (...) {
        t->Cancel();
        throw;
    }
}

// The path is wrapped in LtrIsolate so it reads left to right inside the right-to-left message.
std::runtime_error NotWritten(const QString &path) {
    return std::runtime_error(
        (QStringLiteral("متن کتاب در پوشهٔ داده‌ها نوشته نشد:") +
         u'\n' + LtrIsolate(QDir::toNativeSeparators(path)))
            .toStdString());
}

} // namespace

int TLibraryBook::Percent() const {
    // Chars of 0 would divide by zero. The multiply is done in qint64 to avoid overflow, and a
    // Place past Chars is clamped to 100. For example, Place 1500 and Chars 6000 give 25.
    if (Chars <= 0)
        return 0;
    return int(std::clamp<qint64>(qint64(Place) * 100 / qint64(Chars), 0, 100));
}

QVector<TLibraryBook> LibraryBooks() {
    TDbTable *t = Table();
    QVector<TLibraryBook> books;
    // The current row is put back after the scan, so listing doesn't move a row a caller has
    // located. A keep of 0 means there was no current row.
    const int keep = t->RecNo();
    for (int r = 1; r <= t->RecordCount(); ++r) {
        t->SetRecNo(r);
        books << CurrentRow();
    }
    if (keep > 0)
        t->SetRecNo(keep);
    // Sorted newest first by Touched(); equal times put the larger key first.
    std::sort(books.begin(), books.end(), [](const TLibraryBook &a, const TLibraryBook &b) {
        // Within one second, the book added last first.
        return a.Touched() != b.Touched() ? a.Touched() > b.Touched() : a.Key > b.Key;
    });
    return books;
}

std::optional<TLibraryBook> FindLibraryBook(int key) {
    // The check on key <= 0 returns before any scan of the table.
    if (key <= 0 || !Locate(key))
        return std::nullopt;
    return CurrentRow();
}

QString CurrentLibraryFolder() {
    return LibraryFolder(AppPath,
                         DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("ID")).Value());
}

std::optional<TStoredBook> StoreBook(const QString &path, const QString &folder,
                                     TProgress *progress) {
    // If ReadBook yields nothing, nothing is written.
    std::optional<TBookContent> book = ReadBook(path, progress);
    if (!book)
        return std::nullopt;
    TStoredBook stored;
    stored.Title = book->Title.left(255);
    // Chars is the text's length in UTF-16 code units, the divisor Percent uses.
    stored.Chars = book->Text.size();
    TWordReader words(book->Text);
    while (!words.AtEnd()) {
        words.Next();
        ++stored.Words;
    }
    // Checked after counting and before anything touches the disk. A cancel that comes later is
    // handled by AddBook.
    if (progress && progress->Cancelled())
        return std::nullopt;
    // A fresh UUID names the file, so the title's characters and books with the same title never
    // clash on disk.
    stored.FileName = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".txt");
    if (!QDir().mkpath(folder))
        throw NotWritten(folder);
    const QString file = QDir(folder).filePath(stored.FileName);
    // QSaveFile writes to a temporary file and only takes the final name on commit, so a failed
    // write leaves no partial file.
    QSaveFile out(file);
    const QByteArray utf8 = book->Text.toUtf8();
    // A short write counts as a failure, the same as a failed open or commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(utf8) != utf8.size() || !out.commit())
        throw NotWritten(file);
    return stored;
}

int ListBook(const TStoredBook &book, const QString &folder) {
    TDbTable *t = Table();
    try {
        // A new book starts at place 0 with LastRead unset. If any step throws, the append is
        // cancelled and the stored text is deleted before the error goes on.
        t->Append();
        t->FieldByName(QStringLiteral("Title")).SetValue(book.Title);
        t->FieldByName(QStringLiteral("FileName")).SetValue(book.FileName);
        t->FieldByName(QStringLiteral("Words")).SetValue(book.Words);
        t->FieldByName(QStringLiteral("Chars")).SetValue(qint64(book.Chars));
        t->FieldByName(QStringLiteral("Place")).SetValue(0);
        t->FieldByName(QStringLiteral("Added")).SetValue(Now());
        t->Post();
    } catch (...) {
        t->Cancel();
        QFile::remove(QDir(folder).filePath(book.FileName));
        throw;
    }
    // The key is read back from the row that was just posted.
    return t->FieldByName(QStringLiteral("Key")).AsInteger();
}

void RenameLibraryBook(int key, const QString &title) {
    LocateOrFail(key);
    EditRow([&](TDbTable *t) { t->FieldByName(QStringLiteral("Title")).SetValue(title); });
}

void RemoveLibraryBook(int key) {
    LocateOrFail(key);
    // The path has to be read while the row still exists. The file is removed only after Delete
    // succeeds; if Delete throws, the file stays.
    const QString file = QDir(CurrentLibraryFolder()).filePath(CurrentRow().FileName);
    Table()->Delete();
    QFile::remove(file);
}

void SaveLibraryPlace(int key, qsizetype place) {
    LocateOrFail(key);
    EditRow([&](TDbTable *t) {
        t->FieldByName(QStringLiteral("Place")).SetValue(qint64(place));
        // The place and the time it was saved are written in one Post.
        t->FieldByName(QStringLiteral("LastRead")).SetValue(Now());
    });
}

std::optional<QString> LoadLibraryText(const TLibraryBook &book, TProgress *progress) {
    const QString path = QDir(CurrentLibraryFolder()).filePath(book.FileName);
    // A missing text file is reported with its path. A nullopt result comes only from
    // LoadTextFile.
    if (!QFileInfo::exists(path))
        throw std::runtime_error(
            (QStringLiteral(
                 "متن این کتاب در پوشهٔ داده‌ها پیدا نشد:") +
             u'\n' + LtrIsolate(QDir::toNativeSeparators(path)))
                .toStdString());
    return LoadTextFile(path, progress);
}

TPassage PassageAt(const QString &text, qsizetype place, int words) {
    TWordReader reader(text);
    reader.Seek(place);
    // A place at or past the end starts the book again from the beginning.
    if (reader.AtEnd())
        reader.Seek(0);
    TPassage passage;
    while (!reader.AtEnd() && passage.Words.size() < words)
        passage.Words << reader.Next();
    // Next is the position just after the last word taken, the value to save as the book's new
    // place. With words of 0 or below no word is taken, so Next is the starting position.
    passage.Next = reader.Position();
    return passage;
}
