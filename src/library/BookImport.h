// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user's book read into plain text: a text file (UTF-8, UTF-16 with its
// mark, or Windows-1256), an EPUB (its spine in order, text only,
// paragraphs kept) or the text layer of a PDF, mended where Persian PDFs are
// typically broken (BookText.h). Everything here runs off the window's
// thread: it tells its progress and stops when asked.

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

class TProgress;

// Why a file does not become a book.
enum class TBookFault {
    CannotOpen,
    TooLarge,      // over kMaxBookFileBytes
    Empty,         // no bytes, or no words once read
    NotText,       // neither a text in a known encoding, nor an EPUB or PDF
    NotEpub,       // named .epub, but not one
    EpubLocked,    // its text is encrypted (DRM)
    EpubDamaged,   // a zip, but its parts cannot be read
    NotPdf,        // named .pdf, but not one
    PdfLocked,     // needs a password
    PdfNoText,     // pictures of pages: nothing to read as text
    PdfBrokenText, // the text layer is letters with spaces between them
    PdfReversed,   // the text layer reads back to front
    PdfNoSpaces,   // the text layer has lost its spaces
    TooMuchText,   // over kMaxBookChars once read
};

class EBookFault : public std::runtime_error {
public:
    explicit EBookFault(TBookFault fault) : std::runtime_error("book fault"), Fault(fault) {}
    TBookFault Fault;
};

// The largest file taken, whatever its kind: a long book is a few megabytes
// of text; an EPUB or a PDF with pictures may be ten times that.
constexpr qint64 kMaxBookFileBytes = 100LL * 1024 * 1024;
// The longest text kept: about twenty thousand pages.
constexpr qsizetype kMaxBookChars = 40LL * 1024 * 1024;

struct TBookContent {
    QString Title; // from the file's metadata; empty when it has none
    QString Text;  // paragraphs one a line
};

// An EPUB's title and text; from a file, or from its bytes. Raises EBookFault
// (NotEpub, EpubLocked, EpubDamaged, Empty, TooMuchText). Nothing when stopped.
std::optional<TBookContent> ReadEpub(const QString &path, TProgress *progress);
std::optional<TBookContent> ReadEpubData(const QByteArray &bytes, TProgress *progress);

// A PDF's title and the text of its pages, mended (BookText.h) and checked
// to be prose. Raises EBookFault (NotPdf, PdfLocked, PdfNoText,
// PdfBrokenText, PdfReversed, PdfNoSpaces, TooMuchText).
std::optional<TBookContent> ReadPdf(const QString &path, TProgress *progress);
std::optional<TBookContent> ReadPdfData(const QByteArray &bytes, TProgress *progress);
// The part of ReadPdf after Poppler: the pages' texts as extracted, mended,
// joined into paragraphs and checked. Raises EBookFault as ReadPdf.
QString PdfPagesText(const QStringList &pages);

// Any of the three, told apart by what the file holds; a file whose name
// promises an EPUB or a PDF must be one. The title falls back to the file's
// name. Raises EBookFault.
std::optional<TBookContent> ReadBook(const QString &path, TProgress *progress);

// What is wrong, in Persian, naming the file.
QString BookFaultMessage(TBookFault fault, const QString &path);
