// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer driver of the EPUB reader. An input whose first byte is even is
// taken as the bytes of a file, zip and all; one whose first byte is odd is
// made into a well-formed zip of its parts (a package document and
// chapters, separated by "\n--\n"), so that the mutations reach the package
// and the chapters' XHTML rather than dying in the zip's directory. The
// reader must neither crash, nor hang, nor leak.

#include "BookFixtures.h"
#include "library/BookImport.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_epub";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1) {
        const QList<QByteArray> parts = bytes.split('\n');
        QList<QPair<QString, QByteArray>> files{
            {QStringLiteral("mimetype"), "application/epub+zip"},
            {QStringLiteral("META-INF/container.xml"),
             "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/></rootfiles>"
             "</container>"},
        };
        QByteArray part;
        int n = 0;
        const auto flush = [&] {
            files << qMakePair(n == 0 ? QStringLiteral("OEBPS/content.opf")
                                      : QStringLiteral("OEBPS/text/chapter%1.xhtml").arg(n),
                               part);
            part.clear();
            ++n;
        };
        for (const QByteArray &line : parts) {
            if (line == "--") {
                flush();
                continue;
            }
            part += line + '\n';
        }
        flush();
        bytes = MakeZip(files);
    }
    try {
        ReadEpubData(bytes, nullptr);
    } catch (const EBookFault &) {
    }
    return 0;
}
