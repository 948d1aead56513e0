// SPDX-License-Identifier: GPL-3.0-or-later
// PDF: the text layer of each page through Poppler, in its reading order,
// then mended and checked (BookText.h): a PDF is pictures of letters, and
// what text it carries is only as good as the program that wrote it.

#include "BookImport.h"
#include "BookText.h"

#include "common/Progress.h"

#include <poppler/qt6/poppler-qt6.h>

#include <mutex>

namespace {

[[noreturn]] void Fail(TBookFault fault) {
    throw EBookFault(fault);
}

// Poppler tells every oddity of a file on the standard error; a damaged
// book is told to the user once, in Persian, and the details are of no use
// to them.
void QuietPoppler() {
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    });
}

std::optional<TBookContent> ReadDocument(std::unique_ptr<Poppler::Document> doc,
                                         TProgress *progress) {
    if (!doc)
        Fail(TBookFault::NotPdf);
    if (doc->isLocked())
        Fail(TBookFault::PdfLocked);
    TBookContent book;
    book.Title = doc->info(QStringLiteral("Title")).simplified();
    const int count = doc->numPages();
    QStringList pages;
    qsizetype chars = 0;
    for (int i = 0; i < count; ++i) {
        if (progress) {
            progress->Set(double(i) / double(count));
            if (progress->Cancelled())
                return std::nullopt;
        }
        const std::unique_ptr<Poppler::Page> page = doc->page(i);
        QString text = page ? page->text(QRectF()) : QString();
        chars += text.size();
        if (chars > kMaxBookChars)
            Fail(TBookFault::TooMuchText);
        pages << std::move(text);
    }
    book.Text = PdfPagesText(pages);
    if (progress)
        progress->Set(1);
    return book;
}

} // namespace

QString PdfPagesText(const QStringList &pages) {
    QStringList mended;
    mended.reserve(pages.size());
    for (const QString &page : pages)
        // The shapes tell the order of the letters: turned round first,
        // since mending writes the shapes as plain letters.
        mended << NormalisePersian(ShapesReversed(page) ? TurnLinesAround(page) : page);
    const QString text = ReflowPages(mended);
    switch (CheckProse(text, int(pages.size()))) {
    case TProseFault::None:
        return text;
    case TProseFault::NoText:
        Fail(TBookFault::PdfNoText);
    case TProseFault::SingleLetters:
        Fail(TBookFault::PdfBrokenText);
    case TProseFault::Reversed:
        Fail(TBookFault::PdfReversed);
    case TProseFault::NoSpaces:
        Fail(TBookFault::PdfNoSpaces);
    }
    return text;
}

std::optional<TBookContent> ReadPdf(const QString &path, TProgress *progress) {
    QuietPoppler();
    return ReadDocument(Poppler::Document::load(path), progress);
}

std::optional<TBookContent> ReadPdfData(const QByteArray &bytes, TProgress *progress) {
    QuietPoppler();
    return ReadDocument(Poppler::Document::loadFromData(bytes), progress);
}
