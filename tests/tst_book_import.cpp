// SPDX-License-Identifier: GPL-3.0-or-later
// A user's book read into text: the three kinds of file, the mending of the
// text layer of Persian PDFs, and every kind of file that is refused.

#include "BookFixtures.h"
#include "TestSupport.h"
#include "common/Progress.h"
#include "common/TextFiles.h"
#include "library/BookImport.h"
#include "library/BookText.h"

#include <QStringDecoder>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(TBookFault)
Q_DECLARE_METATYPE(TProseFault)

namespace {

QString Reversed(QString s) {
    std::reverse(s.begin(), s.end());
    return s;
}

QStringList Paragraphs(const QString &text) {
    return text.split(u'\n');
}

const QString kZwnj = QStringLiteral("\u200C");

} // namespace

class TestBookImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void normalise_data();
    void normalise();
    void shapesReversed();
    void turnLinesAround_data();
    void turnLinesAround();
    void reflow_data();
    void reflow();
    void checkProse_data();
    void checkProse();
    void epubTwoChapters();
    void epubFaults_data();
    void epubFaults();
    void qtPdf();
    void reversedShapesPdf();
    void pdfFaults_data();
    void pdfFaults();
    void textFiles_data();
    void textFiles();
    void refused_data();
    void refused();

private:
    QTemporaryDir dir;
};

void TestBookImport::initTestCase() {
    InitTestEnvironment();
}

void TestBookImport::normalise_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("plain letters stay")
        << QStringLiteral("سلام دنیا") << QStringLiteral("سلام دنیا");
    QTest::newRow("shapes become letters")
        << Shaped(QStringLiteral("سلام دنیای زیبا")) << QStringLiteral("سلام دنیای زیبا");
    QTest::newRow("the non-joiner comes back")
        << Shaped(QStringLiteral("کتاب‌ها می‌رود نامه‌ها"))
        << QStringLiteral("کتاب‌ها می‌رود نامه‌ها");
    QTest::newRow("no non-joiner after a letter that never joins")
        << Shaped(QStringLiteral("آرامش درود")) << QStringLiteral("آرامش درود");
    // Arabic yeh and kaf shapes: a Persian book means ی and ک.
    QTest::newRow("yeh and kaf as Persian writes them")
        << QStringLiteral("\uFEF3\uFEDA \uFEDB\uFEE4\uFEF2") << QStringLiteral("یک کمی");
    QTest::newRow("directional controls go")
        << QStringLiteral("\u202Bسلام\u202C \u202A123\u202C") << QStringLiteral("سلام 123");
    QTest::newRow("the hamza of heh after its heh")
        << (Shaped(QStringLiteral("واژ")) + QStringLiteral("\u0654\uFEE9"))
        << QStringLiteral("واژه\u0654");
    QTest::newRow("blanks inside a justified word go")
        << QStringLiteral("\uFEE7 \uFEEE \uFBFE  \uFEB4 \uFEE8 \uFEAA \u0647")
        << QStringLiteral("نو یسند ه");
    QTest::newRow("a plain isolated letter among shapes")
        << (QStringLiteral("\uFB90\uFE98\uFE8E") + QStringLiteral("ب\uFEEB\uFE8E"))
        << (QStringLiteral("کتاب") + kZwnj + QStringLiteral("ها"));
}

void TestBookImport::normalise() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(NormalisePersian(in), out);
}

void TestBookImport::shapesReversed() {
    const QString line = QStringLiteral(
        "خواندن کتاب‌ها در روزهای بلند تابستان به ما "
        "آرامش "
        "می‌دهد");
    QVERIFY(!ShapesReversed(Shaped(line)));
    QVERIFY(ShapesReversed(Reversed(Shaped(line))));
    QVERIFY(!ShapesReversed(line));
    QVERIFY(!ShapesReversed(Reversed(line))); // no shapes, no evidence
}

void TestBookImport::turnLinesAround_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("letters") << QStringLiteral("مالس") << QStringLiteral("سلام");
    QTest::newRow("digits and brackets")
        << QStringLiteral("(بوخ) ۱۴۰۳ لاس") << QStringLiteral("سال ۱۴۰۳ (خوب)");
    QTest::newRow("a Latin word and a number with a point")
        << QStringLiteral("Qt 6.4 هخسن") << QStringLiteral("نسخه 6.4 Qt");
    QTest::newRow("each line on its own") << QStringLiteral("کی\nود") << QStringLiteral("یک\nدو");
}

void TestBookImport::turnLinesAround() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(TurnLinesAround(in), out);
}

void TestBookImport::reflow_data() {
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("text");
    const QString longLine = QStringLiteral("این سطری بلند از یک بند است که تا لبهٔ صفحه "
                                            "می‌رود "
                                            "و");
    QTest::newRow("lines of a paragraph are joined")
        << QStringList{longLine + u'\n' + longLine + u'\n' + QStringLiteral("پایان بند.")}
        << longLine + u' ' + longLine + u' ' + QStringLiteral("پایان بند.");
    QTest::newRow("a short line ends its paragraph")
        << QStringList{QStringLiteral("فصل اول\n") + longLine + u'\n' + QStringLiteral("پایان.")}
        << QStringLiteral("فصل اول\n") + longLine + QStringLiteral(" پایان.");
    QTest::newRow("blanks collapse, page numbers go")
        << QStringList{QStringLiteral("   یک    دو  \n ۱۲ \n")} << QStringLiteral("یک دو");
    QTest::newRow("a paragraph goes on over the page")
        << QStringList{longLine + u'\n' + longLine, longLine + u'\n' + QStringLiteral("پایان.")}
        << longLine + u' ' + longLine + u' ' + longLine + QStringLiteral(" پایان.");
}

void TestBookImport::reflow() {
    QFETCH(QStringList, pages);
    QFETCH(QString, text);
    QCOMPARE(ReflowPages(pages), text);
}

void TestBookImport::checkProse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pages");
    QTest::addColumn<TProseFault>("fault");
    const QString prose = PersianProse(120);
    QTest::newRow("prose") << prose << 1 << TProseFault::None;
    QTest::newRow("a few words on many pages") << prose << 100 << TProseFault::NoText;
    QTest::newRow("nothing") << QStringLiteral(" ۱ ۲ ۳ ") << 3 << TProseFault::NoText;
    QString letters;
    for (const QChar c : prose)
        if (c.isLetter())
            letters += c + QStringLiteral(" ");
    QTest::newRow("letters with blanks between") << letters << 1 << TProseFault::SingleLetters;
    QStringList backward;
    for (const QString &w : prose.split(u' '))
        backward << Reversed(w);
    QTest::newRow("back to front") << backward.join(u' ') << 1 << TProseFault::Reversed;
    QString runOn = prose;
    runOn.remove(u' ');
    runOn.replace(u'.', QStringLiteral(". "));
    QTest::newRow("no spaces") << runOn << 1 << TProseFault::NoSpaces;
}

void TestBookImport::checkProse() {
    QFETCH(QString, text);
    QFETCH(int, pages);
    QFETCH(TProseFault, fault);
    QCOMPARE(CheckProse(text, pages), fault);
}

void TestBookImport::epubTwoChapters() {
    const QByteArray epub = MakeEpub(
        QStringLiteral("سفر به کوهستان"),
        {QStringLiteral("<h1>فصل اول</h1><p>خواندن&nbsp;کتاب&zwnj;ها در <b>تابستان</b> "
                        "آرامش\n   می‌دهد.</p><script>var x = 'نه';</script>"
                        "<p>بند دوم<br/>با سطر تازه.</p>"),
         QStringLiteral("<h1>فصل دوم</h1><div><p>نویسنده از سفر خود سخن گفته است.</p></div>")});
    TProgress progress;
    const std::optional<TBookContent> book = ReadEpubData(epub, &progress);
    QVERIFY(book);
    QCOMPARE(book->Title, QStringLiteral("سفر به کوهستان"));
    QCOMPARE(Paragraphs(book->Text),
             (QStringList{QStringLiteral("فصل اول"),
                          QStringLiteral("خواندن کتاب") + kZwnj +
                              QStringLiteral("ها در تابستان آرامش می‌دهد."),
                          QStringLiteral("بند دوم"), QStringLiteral("با سطر تازه."),
                          QStringLiteral("فصل دوم"),
                          QStringLiteral("نویسنده از سفر خود سخن گفته است.")}));
    QCOMPARE(progress.Permille(), 1000);
}

void TestBookImport::epubFaults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fault"); // -1: read well
    const QStringList chapter{QStringLiteral("<p>متنی کوتاه برای خواندن.</p>")};
    const auto encryption = [](const char *algorithm) {
        return QPair<QString, QByteArray>(
            QStringLiteral("META-INF/encryption.xml"),
            QByteArray("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                       "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
                       "<enc:EncryptionMethod Algorithm=\"") +
                algorithm +
                "\"/><enc:CipherData><enc:CipherReference URI=\"OEBPS/text/chapter1.xhtml\"/>"
                "</enc:CipherData></enc:EncryptedData></encryption>");
    };
    QTest::newRow("not a zip") << QByteArray("PK\x03\x04 but nothing after")
                               << int(TBookFault::NotEpub);
    QTest::newRow("a zip without a container")
        << MakeZip({{QStringLiteral("a.txt"), "text"}}) << int(TBookFault::NotEpub);
    QTest::newRow("DRM") << MakeEpub(QStringLiteral("قفل"), chapter,
                                     {encryption("http://www.w3.org/2001/04/xmlenc#aes128-cbc")})
                         << int(TBookFault::EpubLocked);
    QTest::newRow("Adobe's rights file")
        << MakeEpub(QStringLiteral("قفل"), chapter,
                    {{QStringLiteral("META-INF/rights.xml"), "<rights/>"}})
        << int(TBookFault::EpubLocked);
    QTest::newRow("obfuscated fonts are no lock")
        << MakeEpub(QStringLiteral("باز"), chapter,
                    {encryption("http://www.idpf.org/2008/embedding")})
        << -1;
    QTest::newRow("no package document")
        << MakeZip({{QStringLiteral("mimetype"), "application/epub+zip"},
                    {QStringLiteral("META-INF/container.xml"),
                     "<container><rootfiles><rootfile full-path=\"x.opf\"/></rootfiles>"
                     "</container>"}})
        << int(TBookFault::EpubDamaged);
    QTest::newRow("chapters of nothing")
        << MakeEpub(QStringLiteral("تهی"), {QStringLiteral("<p>  </p>")}) << int(TBookFault::Empty);
    QTest::newRow("HTML that is not XML is read all the same")
        << MakeEpub(QStringLiteral("اچ‌تی‌ام‌ال"),
                    {QStringLiteral("<p>بند<br>دوم &copy; <p>سوم")})
        << -1;
}

void TestBookImport::epubFaults() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    try {
        const std::optional<TBookContent> book = ReadEpubData(bytes, nullptr);
        QVERIFY(book);
        QCOMPARE(fault, -1);
        QVERIFY(!book->Text.isEmpty());
    } catch (const EBookFault &e) {
        QCOMPARE(int(e.Fault), fault);
    }
}

void TestBookImport::qtPdf() {
    const QStringList paragraphs{
        QStringLiteral(
            "خواندن کتاب‌ها در روزهای بلند تابستان به ما "
            "آرامش "
            "می‌دهد "
            "و "
            "نامه‌ها "
            "را "
            "هم با دقت بیشتری می‌خوانیم."),
        QStringLiteral(
            "این کتاب از زندگی مردمی می‌گوید که در کنار "
            "دریا "
            "کار "
            "می‌کردند."),
    };
    const std::optional<TBookContent> book =
        ReadPdfData(MakeQtPdf(QStringLiteral("کتاب دریا"), paragraphs), nullptr);
    QVERIFY(book);
    QCOMPARE(book->Title, QStringLiteral("کتاب دریا"));
    QCOMPARE(WordList(book->Text), WordList(paragraphs.join(u' ')));
}

void TestBookImport::reversedShapesPdf() {
    const QStringList lines{
        QStringLiteral(
            "خواندن کتاب‌ها در روزهای بلند تابستان به ما "
            "آرامش "
            "می‌دهد"),
        QStringLiteral(
            "این کتاب از زندگی مردمی می‌گوید که در کنار "
            "دریا "
            "کار "
            "می‌کردند"),
    };
    const std::optional<TBookContent> book = ReadPdfData(MakeReversedPdf(lines, true), nullptr);
    QVERIFY(book);
    QCOMPARE(WordList(book->Text), WordList(lines.join(u' ')));
}

void TestBookImport::pdfFaults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fault");
    const QStringList lines{
        QStringLiteral("خواندن کتاب در روزهای بلند تابستان به ما آرامش "
                       "می‌دهد"),
        QStringLiteral(
            "این کتاب از زندگی مردمی می‌گوید که در کنار "
            "دریا "
            "کار "
            "می‌کردند"),
        QStringLiteral(
            "کودکان هر روز به کتابخانه می‌رفتند و از آن "
            "کتاب "
            "برمی‌داشتند"),
    };
    QTest::newRow("plain letters back to front")
        << MakeReversedPdf(lines, false) << int(TBookFault::PdfReversed);
    QStringList letters;
    for (const QString &line : lines) {
        QString spaced;
        for (const QChar c : line)
            if (c.isLetter())
                spaced += c + QStringLiteral(" ");
        letters << spaced;
    }
    QTest::newRow("letters with blanks between")
        << MakeReversedPdf(letters, false) << int(TBookFault::PdfBrokenText);
    QTest::newRow("pictures of pages") << MakePictureOnlyPdf() << int(TBookFault::PdfNoText);
    QTest::newRow("a password") << MakeLockedPdf() << int(TBookFault::PdfLocked);
    QTest::newRow("not a PDF") << QByteArray("%PDF-1.4 and then nothing")
                               << int(TBookFault::NotPdf);
}

void TestBookImport::pdfFaults() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    try {
        ReadPdfData(bytes, nullptr);
        QFAIL("read");
    } catch (const EBookFault &e) {
        QCOMPARE(int(e.Fault), fault);
    }
}

void TestBookImport::textFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QString text = QStringLiteral(
        "یکی بود یکی نبود؛ کتاب‌ها روی میز بودند.\r\nبند "
        "دوم.");
    const QString read = QStringLiteral(
        "یکی بود یکی نبود؛ کتاب‌ها روی میز بودند.\nبند "
        "دوم.");
    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    QTest::newRow("UTF-16 LE") << "utf16le.txt" << QByteArray("\xFF\xFE" + QByteArray(le(text)))
                               << read;
    QTest::newRow("UTF-16 BE") << "utf16be.txt" << QByteArray("\xFE\xFF" + QByteArray(be(text)))
                               << read;
    QTest::newRow("UTF-8 with its mark")
        << "mark.txt" << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << read;
    QTest::newRow("UTF-8") << "plain.txt" << text.toUtf8() << read;
    // The same text in Windows-1256, byte by byte; the code page has the
    // Arabic yeh for ی.
    const auto arabicYeh = [](QString s) { return s.replace(QChar(0x06CC), QChar(0x064A)); };
    QByteArray cp1256;
    for (const QChar c : arabicYeh(text)) {
        if (c.unicode() < 0x80) {
            cp1256 += char(c.unicode());
            continue;
        }
        for (int b = 0x80; b <= 0xFF; ++b)
            if (DecodeWindows1256(QByteArray(1, char(b))) == QString(c)) {
                cp1256 += char(b);
                break;
            }
    }
    QTest::newRow("Windows-1256") << "ansi" << cp1256 << arabicYeh(read);
}

void TestBookImport::textFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = dir.filePath(name);
    QVERIFY(WriteFile(path, bytes));
    const std::optional<TBookContent> book = ReadBook(path, nullptr);
    QVERIFY(book);
    QCOMPARE(book->Text, expected);
    QCOMPARE(book->Title, QFileInfo(name).completeBaseName());
}

void TestBookImport::refused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size"); // made this large, sparse, when not 0
    QTest::addColumn<int>("fault");
    QTest::newRow("text named PDF")
        << "book.pdf" << QByteArray("سلام").append("\n") << 0LL << int(TBookFault::NotPdf);
    QTest::newRow("text named EPUB")
        << "book.epub" << QByteArray("سلام") << 0LL << int(TBookFault::NotEpub);
    QTest::newRow("a PDF named text")
        << "book.txt" << MakeLockedPdf() << 0LL << int(TBookFault::NotText);
    QTest::newRow("empty") << "empty.txt" << QByteArray() << 0LL << int(TBookFault::Empty);
    QTest::newRow("blanks only") << "blank.txt" << QByteArray(" \n\t \n") << 0LL
                                 << int(TBookFault::Empty);
    QTest::newRow("200 MB") << "huge.txt" << QByteArray("x") << 200LL * 1024 * 1024
                            << int(TBookFault::TooLarge);
    QTest::newRow("a picture") << "picture.txt" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << 0LL << int(TBookFault::NotText);
}

void TestBookImport::refused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(int, fault);
    const QString path = dir.filePath(name);
    QVERIFY(WriteFile(path, bytes));
    if (size > 0)
        QVERIFY(QFile::resize(path, size));
    try {
        ReadBook(path, nullptr);
        QFAIL("read");
    } catch (const EBookFault &e) {
        QCOMPARE(int(e.Fault), fault);
        // The message names the file.
        QVERIFY(BookFaultMessage(e.Fault, path).contains(name));
    }
    QFile::remove(path);
}

QTEST_MAIN(TestBookImport)
#include "tst_book_import.moc"
