// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookImport.h"
#include "BookText.h"

#include "common/Progress.h"
#include "common/TextFiles.h"
#include "common/UtilityFuncs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void Fail(TBookFault fault) {
    throw EBookFault(fault);
}

// Paragraphs end in a line feed alone, whatever the file used.
QString UnixLines(QString text) {
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

std::optional<TBookContent> ReadText(const QString &path, TProgress *progress) {
    std::optional<QString> text;
    try {
        text = LoadTextFile(path, progress);
    } catch (const std::runtime_error &) {
        Fail(TBookFault::NotText);
    }
    if (!text)
        return std::nullopt;
    return TBookContent{QString(), NormalisePersian(*text)};
}

} // namespace

std::optional<TBookContent> ReadBook(const QString &path, TProgress *progress) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Fail(TBookFault::CannotOpen);
    if (f.size() > kMaxBookFileBytes)
        Fail(TBookFault::TooLarge);
    if (f.size() == 0)
        Fail(TBookFault::Empty);
    const QByteArray head = f.read(1024);
    f.close();
    const bool pdf = head.contains("%PDF-");
    const bool zip = head.startsWith("PK\x03\x04");
    const QString suffix = QFileInfo(path).suffix().toLower();

    std::optional<TBookContent> book;
    if (suffix == QStringLiteral("epub")) {
        if (!zip)
            Fail(TBookFault::NotEpub);
        book = ReadEpub(path, progress);
    } else if (suffix == QStringLiteral("pdf")) {
        if (!pdf)
            Fail(TBookFault::NotPdf);
        book = ReadPdf(path, progress);
    } else if (suffix == QStringLiteral("txt") || suffix == QStringLiteral("text")) {
        // Named a text, it must be one: a PDF or a zip renamed is refused as
        // what it is not, rather than read as something else.
        if (pdf || zip)
            Fail(TBookFault::NotText);
        book = ReadText(path, progress);
    } else if (pdf) {
        book = ReadPdf(path, progress);
    } else if (zip) {
        book = ReadEpub(path, progress);
    } else {
        book = ReadText(path, progress);
    }
    if (!book)
        return std::nullopt;
    book->Text = UnixLines(std::move(book->Text));
    if (book->Text.size() > kMaxBookChars)
        Fail(TBookFault::TooMuchText);
    if (TWordReader(book->Text).Empty())
        Fail(TBookFault::Empty);
    if (book->Title.isEmpty())
        book->Title = QFileInfo(path).completeBaseName();
    return book;
}

QString BookFaultMessage(TBookFault fault, const QString &path) {
    const QString epub = LtrIsolate(QStringLiteral("EPUB"));
    const QString pdf = LtrIsolate(QStringLiteral("PDF"));
    const QString instead =
        QStringLiteral(" به‌جای آن، فایل متن یا %1 همین کتاب را "
                       "بیفزایید.")
            .arg(epub);
    QString what;
    switch (fault) {
    case TBookFault::CannotOpen:
        what = QStringLiteral("این فایل باز نشد.");
        break;
    case TBookFault::TooLarge:
        what = QStringLiteral(
            "این فایل بزرگ‌تر از ۱۰۰ مگابایت است؛ کتابی به "
            "این "
            "بزرگی پذیرفته نمی‌شود.");
        break;
    case TBookFault::Empty:
        what = QStringLiteral("این فایل خالی است و متنی برای خواندن ندارد.");
        break;
    case TBookFault::NotText:
        what = QStringLiteral(
            "این فایل متن نیست، یا با رمزگذاری‌ای نوشته شده "
            "که "
            "برنامه "
            "نمی‌شناسد.");
        break;
    case TBookFault::NotEpub:
        what = QStringLiteral("نام این فایل %1 است، اما فایل %1 نیست.").arg(epub);
        break;
    case TBookFault::EpubLocked:
        what = QStringLiteral("این کتاب %1 قفل حق نشر (%2) دارد و متن آن خواندنی نیست.")
                   .arg(epub, LtrIsolate(QStringLiteral("DRM")));
        break;
    case TBookFault::EpubDamaged:
        what = QStringLiteral("این فایل %1 آسیب دیده است و متن آن خوانده نشد.").arg(epub);
        break;
    case TBookFault::NotPdf:
        what = QStringLiteral("نام این فایل %1 است، اما فایل %1 نیست.").arg(pdf);
        break;
    case TBookFault::PdfLocked:
        what = QStringLiteral("این %1 رمز دارد و متن آن بی‌رمز خوانده "
                              "نمی‌شود.")
                   .arg(pdf);
        break;
    case TBookFault::PdfNoText:
        what = QStringLiteral(
                   "این %1 متنی ندارد: صفحه‌هایش تصویرند (مانند "
                   "کتابی "
                   "که "
                   "اسکن شده است).")
                   .arg(pdf);
        break;
    case TBookFault::PdfBrokenText:
        what = QStringLiteral("متن این %1 درست نگه داشته نشده است: بیشتر "
                              "واژه‌هایش "
                              "تک‌حرفی‌اند.")
                   .arg(pdf) +
               instead;
        break;
    case TBookFault::PdfReversed:
        what =
            QStringLiteral(
                "متن این %1 وارونه نگه داشته شده است: حرف‌هایش "
                "از "
                "آخر "
                "به "
                "اول "
                "خوانده می‌شوند.")
                .arg(pdf) +
            instead;
        break;
    case TBookFault::PdfNoSpaces:
        what =
            QStringLiteral(
                "در متن این %1 فاصلهٔ میان واژه‌ها از دست رفته "
                "است.")
                .arg(pdf) +
            instead;
        break;
    case TBookFault::TooMuchText:
        what = QStringLiteral(
            "متن این کتاب از اندازه‌ای که برنامه نگه "
            "می‌دارد "
            "بلندتر "
            "است.");
        break;
    }
    return what + u'\n' + LtrIsolate(QDir::toNativeSeparators(path));
}
