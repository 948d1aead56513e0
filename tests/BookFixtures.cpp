// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <zip.h>

QByteArray MakeZip(const QList<QPair<QString, QByteArray>> &parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray &bytes = parts[i].second;
        zip_source_t *s = zip_source_buffer(zip, bytes.constData(), bytes.size(), 0);
        const zip_int64_t at =
            zip_file_add(zip, parts[i].first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (i == 0)
            zip_set_file_compression(zip, zip_uint64_t(at), ZIP_CM_STORE, 0);
    }
    zip_close(zip);
    QByteArray out;
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    out.resize(qsizetype(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, out.data(), zip_uint64_t(out.size()));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

QByteArray MakeEpub(const QString &title, const QStringList &chapterBodies,
                    const QList<QPair<QString, QByteArray>> &extra) {
    QList<QPair<QString, QByteArray>> parts{
        {QStringLiteral("mimetype"), "application/epub+zip"},
        {QStringLiteral("META-INF/container.xml"),
         "<?xml version=\"1.0\"?>\n<container version=\"1.0\" "
         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
         "<rootfile full-path=\"OEBPS/content.opf\" "
         "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"},
    };
    QString manifest, spine;
    // Listed in the manifest back to front: the spine alone gives the order.
    for (qsizetype i = chapterBodies.size() - 1; i >= 0; --i)
        manifest += QStringLiteral("<item id=\"c%1\" href=\"text/chapter%1.xhtml\" "
                                   "media-type=\"application/xhtml+xml\"/>")
                        .arg(i + 1);
    for (qsizetype i = 0; i < chapterBodies.size(); ++i)
        spine += QStringLiteral("<itemref idref=\"c%1\"/>").arg(i + 1);
    const QString opf =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
                       "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                       "<dc:title>%1</dc:title><dc:language>fa</dc:language></metadata>"
                       "<manifest>%2</manifest><spine>%3</spine></package>")
            .arg(title.toHtmlEscaped(), manifest, spine);
    parts << qMakePair(QStringLiteral("OEBPS/content.opf"), opf.toUtf8());
    for (qsizetype i = 0; i < chapterBodies.size(); ++i) {
        const QString xhtml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                           "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
                           "<html xmlns=\"http://www.w3.org/1999/xhtml\" dir=\"rtl\">"
                           "<head><title>فصل</title><style>p { margin: 0 }</style></head>"
                           "<body>%1</body></html>")
                .arg(chapterBodies[i]);
        parts << qMakePair(QStringLiteral("OEBPS/text/chapter%1.xhtml").arg(i + 1), xhtml.toUtf8());
    }
    parts << extra;
    return MakeZip(parts);
}

QByteArray MakeQtPdf(const QString &title, const QStringList &paragraphs) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        pdf.setTitle(title);
        pdf.setResolution(72);
        QTextDocument doc;
        QFont font(QStringLiteral("Noto Naskh Arabic"));
        font.setPixelSize(14);
        doc.setDefaultFont(font);
        QTextOption rtl;
        rtl.setTextDirection(Qt::RightToLeft);
        rtl.setAlignment(Qt::AlignJustify);
        doc.setDefaultTextOption(rtl);
        doc.setPlainText(paragraphs.join(u'\n'));
        doc.print(&pdf);
    }
    return out.data();
}

QByteArray MakePictureOnlyPdf() {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        QPainter p(&pdf);
        QImage page(400, 560, QImage::Format_RGB32);
        page.fill(QColor(240, 236, 220));
        QPainter ink(&page);
        for (int y = 30; y < 540; y += 18)
            ink.fillRect(30, y, 340, 8, QColor(60, 60, 60));
        ink.end();
        p.drawImage(QRect(0, 0, pdf.width(), pdf.height()), page);
    }
    return out.data();
}

namespace {

// A one-page PDF of single-byte codes with a ToUnicode map, the font's own
// glyphs being of no matter to text extraction.
QByteArray HandMadePdf(const QStringList &lines, const QByteArray &extraTrailer) {
    QHash<QChar, int> codes;
    codes.insert(QChar(u' '), 0x20);
    QByteArray content = "BT /F1 18 Tf 1 0 0 1 40 760 Tm 22 TL\n";
    for (const QString &line : lines) {
        QByteArray hex;
        for (const QChar c : line) {
            if (!codes.contains(c))
                codes.insert(c, 0x21 + int(codes.size()) - 1);
            hex += QByteArray::number(codes.value(c), 16).rightJustified(2, '0');
        }
        content += "<" + hex + "> Tj T*\n";
    }
    content += "ET";
    QByteArray cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                      "/CMapName /Tizbin def 1 begincodespacerange <00> <FF> "
                      "endcodespacerange\n" +
                      QByteArray::number(codes.size()) + " beginbfchar\n";
    for (auto it = codes.constBegin(); it != codes.constEnd(); ++it)
        cmap += "<" + QByteArray::number(it.value(), 16).rightJustified(2, '0') + "> <" +
                QByteArray::number(it.key().unicode(), 16).rightJustified(4, '0') + ">\n";
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    QByteArray widths;
    for (int c = 32; c <= 255; ++c)
        widths += "450 ";
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 "
        "R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 255 "
        "/Widths [" +
            widths + "] /ToUnicode 6 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
        "<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " +
           extraTrailer + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

QByteArray MakeReversedPdf(const QStringList &lines, bool shapes) {
    // Drawn from left to right in reading order, so that the page's order,
    // which is what a reader of the text layer goes by, is back to front.
    QStringList drawn;
    for (const QString &line : lines)
        drawn << (shapes ? Shaped(line) : line);
    return HandMadePdf(drawn, QByteArray());
}

QByteArray MakeLockedPdf() {
    // Owner and user keys that no password opens: the text stays locked.
    const QByteArray key(32, 'k');
    const QByteArray hex = key.toHex();
    QByteArray pdf = HandMadePdf({QStringLiteral("locked")},
                                 "/Encrypt 7 0 R /ID [<00112233445566778899aabbccddeeff> "
                                 "<00112233445566778899aabbccddeeff>]");
    // The encryption dictionary, appended as an object of its own.
    const qsizetype at = pdf.indexOf("xref\n");
    const QByteArray object = "7 0 obj\n<< /Filter /Standard /V 1 /R 2 /O <" + hex + "> /U <" +
                              hex + "> /P -44 >>\nendobj\n";
    QByteArray head = pdf.left(at) + object;
    // Rewrite the cross-reference table for seven objects.
    QList<qsizetype> offsets;
    qsizetype from = 0;
    for (int i = 1; i <= 7; ++i) {
        const qsizetype o = head.indexOf(QByteArray::number(i) + " 0 obj\n", from);
        offsets << o;
        from = o + 1;
    }
    const qsizetype xref = head.size();
    head += "xref\n0 8\n0000000000 65535 f \n";
    for (const qsizetype o : offsets)
        head += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    head += "trailer\n<< /Size 8 /Root 1 0 R /Encrypt 7 0 R /ID "
            "[<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>] >>\n"
            "startxref\n" +
            QByteArray::number(xref) + "\n%%EOF\n";
    return head;
}

QString Shaped(const QString &text) {
    // (letter, shape) → its presentation form, from Unicode's own tables.
    static const QHash<QPair<char16_t, int>, char16_t> forms = [] {
        QHash<QPair<char16_t, int>, char16_t> f;
        for (char16_t u = 0xFB50; u <= 0xFEFC; ++u) {
            const QChar c(u);
            const QString d = c.decomposition();
            if (d.size() == 1 && !f.contains({d[0].unicode(), int(c.decompositionTag())}))
                f.insert({d[0].unicode(), int(c.decompositionTag())}, u);
        }
        return f;
    }();
    const auto letter = [](QChar c) { return c.isLetter() && c.script() == QChar::Script_Arabic; };
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() == 0x200C)
            continue; // no glyph, so no PDF keeps it
        if (!letter(c)) {
            out += c;
            continue;
        }
        const bool joinsPrevious =
            i > 0 && letter(text[i - 1]) && text[i - 1].joiningType() == QChar::Joining_Dual;
        const bool joinsNext =
            c.joiningType() == QChar::Joining_Dual && i + 1 < text.size() && letter(text[i + 1]);
        const QChar::Decomposition shape = joinsPrevious && joinsNext ? QChar::Medial
                                           : joinsPrevious            ? QChar::Final
                                           : joinsNext                ? QChar::Initial
                                                                      : QChar::Isolated;
        out += QChar(forms.value({c.unicode(), int(shape)}, c.unicode()));
    }
    return out;
}

QString PersianProse(int words) {
    static const QStringList sentences{
        QStringLiteral(
            "خواندن کتاب‌ها در روزهای بلند تابستان به ما "
            "آرامش "
            "می‌دهد."),
        QStringLiteral(
            "این کتاب از زندگی مردمی می‌گوید که در کنار "
            "دریا "
            "کار "
            "می‌کردند."),
        QStringLiteral(
            "کودکان هر روز به کتابخانهٔ شهر می‌رفتند و کتاب "
            "تازه‌ای "
            "برمی‌داشتند."),
        QStringLiteral("نویسنده در فصل دوم از سفر خود به کوهستان سخن گفته است."),
    };
    QStringList out;
    int n = 0;
    for (int i = 0; n < words; ++i) {
        const QString &s = sentences[i % sentences.size()];
        out << s;
        n += int(s.count(u' ')) + 1;
    }
    return out.join(u' ');
}

bool WriteFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
