// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer driver of what a PDF's text goes through after Poppler: the
// pages' texts (UTF-16, pages separated by a form feed) are mended, turned
// round where their letter shapes say so, joined into paragraphs and checked
// to be prose. It must neither crash, nor hang, nor leak, and the mended
// text must still be valid UTF-16.

#include "library/BookImport.h"
#include "library/BookText.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QStringList pages = text.split(u'\f');
    try {
        const QString book = PdfPagesText(pages);
        if (QStringView(text).isValidUtf16() && !QStringView(book).isValidUtf16())
            std::abort();
    } catch (const EBookFault &) {
    }
    // Each step on its own too, as the reader would meet any of them first.
    for (const QString &page : pages) {
        const QString mended = NormalisePersian(TurnLinesAround(page));
        if (QStringView(page).isValidUtf16() && !QStringView(mended).isValidUtf16())
            std::abort();
        (void)ShapesReversed(page);
    }
    return 0;
}
