// SPDX-License-Identifier: GPL-3.0-or-later
// EPUB: a zip of XHTML documents. META-INF/container.xml names the package
// document, whose spine lists the documents in reading order; each
// document's text is read with Qt's XML reader, block elements becoming
// paragraphs.

#include "BookImport.h"
#include "BookText.h"

#include "common/Progress.h"
#include "common/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

// One part of the book unpacked: a chapter is rarely over a megabyte, and a
// part that claims more than this is not a chapter.
constexpr qint64 kMaxPartBytes = 64LL * 1024 * 1024;
constexpr int kMaxSpine = 20000;

[[noreturn]] void Fail(TBookFault fault) {
    throw EBookFault(fault);
}

class TZip {
public:
    explicit TZip(zip_source_t *source) {
        zip_error_t error;
        zip_error_init(&error);
        archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (!archive) {
            zip_source_free(source);
            Fail(TBookFault::NotEpub);
        }
    }
    ~TZip() { zip_discard(archive); }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;

    // The part named name (matched as written, then without regard to case,
    // as some books spell their links); nothing when there is none.
    std::optional<QByteArray> Part(const QString &name) const {
        const QByteArray utf8 = name.toUtf8();
        zip_int64_t index = zip_name_locate(archive, utf8.constData(), 0);
        if (index < 0)
            index = zip_name_locate(archive, utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0)
            Fail(TBookFault::EpubDamaged);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            Fail(TBookFault::EpubLocked);
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxPartBytes))
            Fail(TBookFault::EpubDamaged);
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(index), 0);
        if (!file) {
            const int code = zip_error_code_zip(zip_get_error(archive));
            Fail(code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_WRONGPASSWD
                     ? TBookFault::EpubLocked
                     : TBookFault::EpubDamaged);
        }
        QByteArray bytes;
        char buffer[64 * 1024];
        while (true) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                zip_fclose(file);
                Fail(TBookFault::EpubDamaged);
            }
            if (n == 0)
                break;
            // The size in the directory may lie; what comes out may not
            // exceed the limit either way.
            if (bytes.size() + n > kMaxPartBytes) {
                zip_fclose(file);
                Fail(TBookFault::EpubDamaged);
            }
            bytes.append(buffer, qsizetype(n));
        }
        zip_fclose(file);
        return bytes;
    }

    bool Has(const QString &name) const {
        return zip_name_locate(archive, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

private:
    zip_t *archive = nullptr;
};

// The named entities of HTML that books use; XHTML declares them in a DTD
// the reader does not fetch.
class THtmlEntities : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString &name) override { return Entity(name); }

    static QString Entity(const QString &name) {
        static const QHash<QString, char16_t> entities{
            {QStringLiteral("nbsp"), 0x00A0},   {QStringLiteral("zwnj"), 0x200C},
            {QStringLiteral("zwj"), 0x200D},    {QStringLiteral("lrm"), 0x200E},
            {QStringLiteral("rlm"), 0x200F},    {QStringLiteral("shy"), 0x00AD},
            {QStringLiteral("ndash"), 0x2013},  {QStringLiteral("mdash"), 0x2014},
            {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("laquo"), 0x00AB},
            {QStringLiteral("raquo"), 0x00BB},  {QStringLiteral("lsquo"), 0x2018},
            {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("ldquo"), 0x201C},
            {QStringLiteral("rdquo"), 0x201D},  {QStringLiteral("bull"), 0x2022},
            {QStringLiteral("middot"), 0x00B7}, {QStringLiteral("copy"), 0x00A9},
            {QStringLiteral("reg"), 0x00AE},    {QStringLiteral("deg"), 0x00B0},
            {QStringLiteral("times"), 0x00D7},  {QStringLiteral("divide"), 0x00F7},
            {QStringLiteral("thinsp"), 0x2009}, {QStringLiteral("ensp"), 0x2002},
            {QStringLiteral("emsp"), 0x2003},   {QStringLiteral("quot"), 0x0022},
            {QStringLiteral("apos"), 0x0027},   {QStringLiteral("amp"), 0x0026},
            {QStringLiteral("lt"), 0x003C},     {QStringLiteral("gt"), 0x003E},
        };
        const auto it = entities.constFind(name);
        return it == entities.constEnd() ? QString() : QString(QChar(*it));
    }
};

bool BlockElement(QStringView name) {
    static const QSet<QString> blocks{
        QStringLiteral("p"),          QStringLiteral("div"),     QStringLiteral("h1"),
        QStringLiteral("h2"),         QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),         QStringLiteral("h6"),      QStringLiteral("li"),
        QStringLiteral("br"),         QStringLiteral("tr"),      QStringLiteral("td"),
        QStringLiteral("th"),         QStringLiteral("dt"),      QStringLiteral("dd"),
        QStringLiteral("blockquote"), QStringLiteral("section"), QStringLiteral("article"),
        QStringLiteral("pre"),        QStringLiteral("hr"),      QStringLiteral("table"),
        QStringLiteral("ul"),         QStringLiteral("ol"),      QStringLiteral("figure"),
        QStringLiteral("figcaption"), QStringLiteral("header"),  QStringLiteral("footer"),
        QStringLiteral("aside"),      QStringLiteral("body"),    QStringLiteral("nav"),
        QStringLiteral("caption"),    QStringLiteral("address"), QStringLiteral("dl"),
    };
    return blocks.contains(name.toString().toLower());
}

bool SkippedElement(QStringView name) {
    static const QSet<QString> skipped{QStringLiteral("head"),  QStringLiteral("script"),
                                       QStringLiteral("style"), QStringLiteral("rt"),
                                       QStringLiteral("rp"),    QStringLiteral("title")};
    return skipped.contains(name.toString().toLower());
}

// Paragraphs, one a line: text gathered between two block boundaries, its
// blanks collapsed.
class TParagraphs {
public:
    explicit TParagraphs(QString &out) : out(out) {}
    void Add(QStringView text) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u <= 32 || u == 0x00A0 || u == 0x2028 || u == 0x2029) {
                blank = !line.isEmpty();
                continue;
            }
            if (blank)
                line += u' ';
            blank = false;
            line += c;
        }
        if (out.size() + line.size() > kMaxBookChars)
            Fail(TBookFault::TooMuchText);
    }
    void End() {
        if (!line.isEmpty()) {
            if (!out.isEmpty())
                out += u'\n';
            out += line;
        }
        line.clear();
        blank = false;
    }

private:
    QString &out;
    QString line;
    bool blank = false;
};

// The text of an XHTML document as Qt's XML reader reads it; false when the
// document is not well-formed XML (what was read of it is then dropped).
bool XmlText(const QByteArray &bytes, QString &out) {
    QString text;
    TParagraphs paragraphs(text);
    THtmlEntities entities;
    QXmlStreamReader xml(bytes);
    xml.setEntityResolver(&entities);
    xml.setNamespaceProcessing(false);
    int skipping = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name().mid(xml.name().lastIndexOf(u':') + 1);
            if (skipping || SkippedElement(name))
                ++skipping;
            else if (BlockElement(name))
                paragraphs.End();
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringView name = xml.name().mid(xml.name().lastIndexOf(u':') + 1);
            if (skipping)
                --skipping;
            else if (BlockElement(name))
                paragraphs.End();
            break;
        }
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (!skipping)
                paragraphs.Add(xml.text());
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return false;
    paragraphs.End();
    if (!out.isEmpty() && !text.isEmpty())
        out += u'\n';
    out += text;
    return true;
}

// The text of a document that is HTML rather than XML, read leniently: tags
// are dropped (block tags end a paragraph), script and style are skipped,
// character references are decoded.
void LenientText(const QByteArray &bytes, QString &out) {
    const QString html = DecodeText(bytes);
    QString text;
    TParagraphs paragraphs(text);
    const qsizetype n = html.size();
    qsizetype i = 0;
    QString run;
    const auto flushRun = [&] {
        paragraphs.Add(run);
        run.clear();
    };
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i + 1);
            if (close < 0)
                break;
            QStringView tag = QStringView(html).mid(i + 1, close - i - 1).trimmed();
            const bool ending = tag.startsWith(u'/');
            if (ending)
                tag = tag.mid(1);
            qsizetype k = 0;
            while (k < tag.size() && (tag[k].isLetterOrNumber() || tag[k] == u':'))
                ++k;
            QStringView name = tag.left(k);
            name = name.mid(name.lastIndexOf(u':') + 1);
            i = close + 1;
            if (!ending && SkippedElement(name) && !tag.endsWith(u'/')) {
                // Up to its end tag.
                const QString end = QStringLiteral("</") + name.toString();
                const qsizetype at = html.indexOf(end, i, Qt::CaseInsensitive);
                i = at < 0 ? n : at;
                continue;
            }
            if (BlockElement(name)) {
                flushRun();
                paragraphs.End();
            }
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            if (semi > i + 1 && semi - i <= 12) {
                const QStringView ref = QStringView(html).mid(i + 1, semi - i - 1);
                QString value;
                if (ref.startsWith(u'#')) {
                    bool ok = false;
                    const uint code = ref.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive)
                                          ? ref.mid(2).toUInt(&ok, 16)
                                          : ref.mid(1).toUInt(&ok, 10);
                    if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                        const char32_t cp = code;
                        value = QString::fromUcs4(&cp, 1);
                    }
                } else {
                    value = THtmlEntities::Entity(ref.toString());
                }
                run += value;
                i = semi + 1;
                continue;
            }
        }
        run += c;
        ++i;
        if (run.size() >= 4096)
            flushRun();
    }
    flushRun();
    paragraphs.End();
    if (!out.isEmpty() && !text.isEmpty())
        out += u'\n';
    out += text;
}

QString AttributeOf(const QXmlStreamReader &xml, const char *name) {
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name().mid(a.name().lastIndexOf(u':') + 1) == QLatin1String(name))
            return a.value().toString();
    return QString();
}

QStringView LocalName(const QXmlStreamReader &xml) {
    return xml.name().mid(xml.name().lastIndexOf(u':') + 1);
}

// A link of the package document as a name in the zip: relative to the
// package's folder, percent-decoded, without its fragment.
QString Resolve(const QString &folder, const QString &href) {
    QString path = href.left(href.indexOf(u'#') < 0 ? href.size() : href.indexOf(u'#'));
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.isEmpty() || path.contains(QStringLiteral("://")))
        return QString();
    path = QDir::cleanPath(path.startsWith(u'/') ? path.mid(1) : folder + path);
    return path.startsWith(QStringLiteral("../")) ? QString() : path;
}

QString RootFile(const QByteArray &container) {
    QXmlStreamReader xml(container);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && LocalName(xml) == u"rootfile") {
            const QString path = AttributeOf(xml, "full-path");
            if (!path.isEmpty())
                return path;
        }
    return QString();
}

struct TPackage {
    QString Title;
    QStringList Spine; // names in the zip, in reading order
};

TPackage ReadPackage(const QByteArray &opf, const QString &folder) {
    TPackage package;
    QHash<QString, QString> manifest; // id → name in the zip
    QStringList order;                // ids
    QXmlStreamReader xml(opf);
    bool inTitle = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = LocalName(xml);
            if (name == u"title" && package.Title.isEmpty()) {
                inTitle = true;
            } else if (name == u"item") {
                const QString type = AttributeOf(xml, "media-type");
                const QString href = AttributeOf(xml, "href");
                if (type.contains(QStringLiteral("html")) ||
                    href.endsWith(QStringLiteral("html"), Qt::CaseInsensitive) ||
                    href.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive))
                    manifest.insert(AttributeOf(xml, "id"), Resolve(folder, href));
            } else if (name == u"itemref") {
                // Notes and the like, out of the reading order.
                if (AttributeOf(xml, "linear") != QStringLiteral("no") && order.size() < kMaxSpine)
                    order << AttributeOf(xml, "idref");
            }
        } else if (token == QXmlStreamReader::Characters && inTitle) {
            package.Title += xml.text();
        } else if (token == QXmlStreamReader::EndElement && inTitle) {
            inTitle = false;
            package.Title = package.Title.simplified();
        }
    }
    if (xml.hasError() && order.isEmpty())
        Fail(TBookFault::EpubDamaged);
    for (const QString &id : std::as_const(order)) {
        const QString part = manifest.value(id);
        if (!part.isEmpty())
            package.Spine << part;
    }
    return package;
}

// A book locked by DRM lists its encrypted parts in encryption.xml (Adobe's
// also carries rights.xml). Fonts obfuscated by the two known methods are
// no lock on the text.
bool Locked(const TZip &zip) {
    if (zip.Has(QStringLiteral("META-INF/rights.xml")))
        return true;
    const std::optional<QByteArray> encryption =
        zip.Part(QStringLiteral("META-INF/encryption.xml"));
    if (!encryption)
        return false;
    QXmlStreamReader xml(*encryption);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            LocalName(xml) == u"EncryptionMethod") {
            const QString method = AttributeOf(xml, "Algorithm");
            if (method != QStringLiteral("http://www.idpf.org/2008/embedding") &&
                method != QStringLiteral("http://ns.adobe.com/pdf/enc#RC"))
                return true;
        }
    return false;
}

std::optional<TBookContent> ReadZip(zip_source_t *source, TProgress *progress) {
    TZip zip(source);
    const std::optional<QByteArray> container = zip.Part(QStringLiteral("META-INF/container.xml"));
    if (!container)
        Fail(TBookFault::NotEpub);
    if (Locked(zip))
        Fail(TBookFault::EpubLocked);
    const QString root = RootFile(*container);
    const std::optional<QByteArray> opf = root.isEmpty() ? std::nullopt : zip.Part(root);
    if (!opf)
        Fail(TBookFault::EpubDamaged);
    const qsizetype slash = root.lastIndexOf(u'/');
    const TPackage package = ReadPackage(*opf, slash < 0 ? QString() : root.left(slash + 1));

    TBookContent book;
    book.Title = package.Title;
    for (qsizetype i = 0; i < package.Spine.size(); ++i) {
        if (progress) {
            progress->Set(double(i) / double(package.Spine.size()));
            if (progress->Cancelled())
                return std::nullopt;
        }
        // A part the spine names and the zip lacks is left out, as a
        // reading program would.
        const std::optional<QByteArray> part = zip.Part(package.Spine[i]);
        if (!part)
            continue;
        if (!XmlText(*part, book.Text))
            LenientText(*part, book.Text);
    }
    book.Text = NormalisePersian(book.Text);
    if (book.Text.trimmed().isEmpty())
        Fail(TBookFault::Empty);
    if (progress)
        progress->Set(1);
    return book;
}

} // namespace

std::optional<TBookContent> ReadEpubData(const QByteArray &bytes, TProgress *progress) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (!source)
        Fail(TBookFault::EpubDamaged);
    return ReadZip(source, progress);
}

std::optional<TBookContent> ReadEpub(const QString &path, TProgress *progress) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
        zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &error);
    zip_error_fini(&error);
    if (!source)
        Fail(TBookFault::CannotOpen);
    return ReadZip(source, progress);
}
