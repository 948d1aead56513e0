// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a large book to the library: a 5 MB text, a 500-page EPUB and a
// 1000-page PDF, each
// read, mended and written into a library folder as the library window does
// it (StoreBook). Prints the time it took and the process's peak memory
// above what it held just before (bench/README.md).
//
//   build/tizbin-bench-library [pages]

#include "ProcMemory.h"
#include "BookFixtures.h"
#include "common/Progress.h"
#include "library/Library.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Measure(const char *name, const QString &path, const QString &folder) {
    const double fileMb = double(QFile(path).size()) / (1024.0 * 1024.0);
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    TProgress progress;
    std::optional<TStoredBook> book;
    try {
        book = StoreBook(path, folder, &progress);
    } catch (const EBookFault &e) {
        std::printf("%-10s refused: %s\n", name, qPrintable(BookFaultMessage(e.Fault, path)));
        return;
    }
    const qint64 ms = clock.elapsed();
    const double peakMb = double(StatusKb("VmHWM:") - before) / 1024.0;
    std::printf("%-10s file=%6.1f MB words=%8d took=%7.0f ms peak=%6.1f MB\n", name, fileMb,
                book ? book->Words : 0, double(ms), peakMb);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("library"));

    // About 5 MB of Persian prose in UTF-8.
    const QString text = dir.filePath(QStringLiteral("book.txt"));
    QByteArray prose = PersianProse(1000).toUtf8() + '\n';
    QByteArray big;
    while (big.size() < 5 * 1024 * 1024)
        big += prose;
    WriteFile(text, big);
    Measure("text", text, folder);

    // An EPUB of about 500 pages: 50 chapters of 3000 words.
    const QString epub = dir.filePath(QStringLiteral("book.epub"));
    QStringList chapters;
    for (int c = 0; c < 50; ++c) {
        QString body;
        for (int p = 0; p < 30; ++p)
            body += QStringLiteral("<p>") + PersianProse(100) + QStringLiteral("</p>");
        chapters << body;
    }
    WriteFile(epub, MakeEpub(QStringLiteral("کتاب بزرگ"), chapters));
    Measure("epub", epub, folder);

    // A book of `pages` pages from Qt's PDF writer: about 300 words a page.
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    QStringList paragraphs;
    for (int i = 0; i < pages * 3; ++i)
        paragraphs << PersianProse(100);
    WriteFile(pdf, MakeQtPdf(QStringLiteral("کتاب بزرگ"), paragraphs));
    Measure("pdf", pdf, folder);
    return 0;
}
