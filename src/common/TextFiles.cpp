// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFiles.h"

#include "Progress.h"
#include "UtilityFuncs.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <stdexcept>

namespace {

// Windows-1256, bytes 0x80 to 0xFF.
const char16_t kCp1256[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039,
    0x0152, 0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633,
    0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

bool IsBlank(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QString DecodeWindows1256(const QByteArray &bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b < 0x80 ? QChar(b) : QChar(kCp1256[b - 0x80]));
    }
    return out;
}

QString DecodeText(const QByteArray &bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1256(bytes);
}

namespace {

std::runtime_error FileError(const char *what, const QString &path) {
    return std::runtime_error(
        (QString::fromUtf8(what) + u'\n' + LtrIsolate(QDir::toNativeSeparators(path)))
            .toStdString());
}

std::runtime_error CannotOpen(const QString &path) {
    return FileError("فایل متن باز نشد:", path);
}

std::runtime_error NotText(const QString &path) {
    return FileError("این فایل متن نیست، یا با رمزگذاری‌ای نوشته شده که برنامه نمی‌شناسد:",
                     path);
}

enum class TEncoding { Utf8, Utf16LE, Utf16BE, Windows1256 };

// The encoding a byte-order mark names, and the mark's length.
std::pair<TEncoding, int> ByMark(const QByteArray &head) {
    if (head.startsWith("\xEF\xBB\xBF"))
        return {TEncoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {TEncoding::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return {TEncoding::Utf16BE, 2};
    return {TEncoding::Utf8, 0};
}

// How many bytes at the end of a piece begin a character that the next
// piece completes: those wait for it, so no character is cut in two.
qsizetype OpenTail(const QByteArray &bytes, TEncoding encoding) {
    const qsizetype n = bytes.size();
    switch (encoding) {
    case TEncoding::Utf8:
        for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
            const auto b = static_cast<unsigned char>(bytes[n - back]);
            if ((b & 0xC0) == 0x80)
                continue; // a continuation byte: look further back
            const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
        return 0;
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
        if (n % 2)
            return 1;
        if (n < 2)
            return 0;
        const bool le = encoding == TEncoding::Utf16LE;
        const auto hi = static_cast<unsigned char>(bytes[n - (le ? 1 : 2)]);
        return (hi & 0xFC) == 0xD8 ? 2 : 0; // a high surrogate waits for its low one
    }
    case TEncoding::Windows1256:
        return 0;
    }
    return 0;
}

const char *DecoderName(TEncoding encoding) {
    switch (encoding) {
    case TEncoding::Utf16LE:
        return "UTF-16LE";
    case TEncoding::Utf16BE:
        return "UTF-16BE";
    default:
        return "UTF-8";
    }
}

// Decodes the file from `from` to its end in one encoding, piece by piece.
// Nothing when stopped; false in *valid when the bytes are not that encoding.
std::optional<QString> DecodeFile(QFile &f, qint64 from, TEncoding encoding, TProgress *progress,
                                  qint64 pieceBytes, bool *valid) {
    const qint64 size = f.size();
    if (!f.seek(from))
        throw std::runtime_error("seek");
    QString out;
    // At most one character a byte (half that in UTF-16). A string this
    // size is only an address range until it is written, and the unused
    // end is given back below, so a book costs what its text needs.
    out.reserve(encoding == TEncoding::Utf16LE || encoding == TEncoding::Utf16BE
                    ? (size - from) / 2 + 1
                    : size - from + 1);
    QByteArray carry;
    *valid = true;
    while (true) {
        QByteArray bytes = carry + f.read(pieceBytes);
        if (f.error() != QFileDevice::NoError)
            throw std::runtime_error("read");
        const bool last = f.atEnd();
        const qsizetype tail = last ? 0 : OpenTail(bytes, encoding);
        carry = bytes.right(tail);
        bytes.chop(tail);
        if (encoding == TEncoding::Windows1256) {
            out += DecodeWindows1256(bytes);
        } else {
            QStringDecoder decoder(DecoderName(encoding), QStringDecoder::Flag::Stateless);
            out += decoder.decode(bytes);
            if (decoder.hasError()) {
                *valid = false;
                return QString();
            }
        }
        if (progress) {
            progress->Set(size > 0 ? double(f.pos()) / double(size) : 1.0);
            if (progress->Cancelled())
                return std::nullopt;
        }
        if (last)
            break;
    }
    out.squeeze();
    return out;
}

} // namespace

QVector<qsizetype> TextPieces(const QString &text) {
    QVector<qsizetype> starts;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype lastBlank = -1;
    starts.append(0);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            if (i + 1 < n)
                starts.append(i + 1);
            start = i + 1;
            lastBlank = -1;
            continue;
        }
        if (c == u' ' || c == u'\t')
            lastBlank = i;
        if (i - start >= kPieceChars) {
            // Cut after the last blank of the piece, or here when it has none.
            start = lastBlank > start + kPieceChars / 2 ? lastBlank + 1 : i;
            starts.append(start);
            lastBlank = -1;
        }
    }
    return starts;
}

bool LooksLikeText(const QString &text) {
    qsizetype controls = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 32 || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f' || u == u'\v' ||
            u == 0x1A)
            continue;
        if (u == 0)
            return false;
        ++controls;
    }
    return controls * 100 <= text.size();
}

std::optional<QString> LoadTextFile(const QString &path, TProgress *progress,
                                    qint64 pieceBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CannotOpen(path);
    if (f.size() > kMaxTextFileBytes)
        throw FileError("فایل متن بزرگ‌تر از ۱۰۰ مگابایت است و خوانده نمی‌شود:", path);
    try {
        const auto [encoding, mark] = ByMark(f.peek(3));
        bool valid = true;
        std::optional<QString> text = DecodeFile(f, mark, encoding, progress, pieceBytes, &valid);
        // Without a mark, bytes that are not UTF-8 are the Persian ANSI code page.
        if (!valid && mark == 0)
            text = DecodeFile(f, 0, TEncoding::Windows1256, progress, pieceBytes, &valid);
        if (!text)
            return std::nullopt;
        if (!valid || !QStringView(*text).isValidUtf16() || !LooksLikeText(*text))
            throw NotText(path);
        return text;
    } catch (const std::runtime_error &e) {
        if (QString::fromUtf8(e.what()).contains(u'\n'))
            throw; // already told in Persian
        throw FileError("فایل متن تا پایان خوانده نشد:", path);
    }
}

QString ReadTextFile(const QString &path) {
    return *LoadTextFile(path, nullptr);
}

QString ReadTextFileStart(const QString &path, int words) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CannotOpen(path);
    for (qint64 want = 64 * 1024;; want *= 4) {
        const QByteArray bytes = f.peek(want);
        const bool whole = bytes.size() >= f.size();
        const auto [encoding, mark] = ByMark(bytes);
        QByteArray body = bytes.mid(mark);
        if (!whole)
            body.chop(OpenTail(body, encoding));
        QString text;
        if (mark == 0) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(body);
            if (utf8.hasError())
                text = DecodeWindows1256(body);
        } else {
            text = DecodeText(bytes.left(mark) + body);
        }
        if (!QStringView(text).isValidUtf16() || !LooksLikeText(text))
            throw NotText(path);
        // One item more than asked for: the last one may be cut.
        if (whole || WordList(text).size() > words)
            return text;
    }
}

TWordReader::TWordReader(const QString &t) : text(t) {
    Seek(0);
}

bool TWordReader::AtEnd() const {
    return i >= text.size() && !emptyPending;
}

bool TWordReader::Empty() const {
    if (empty < 0) {
        qsizetype k = 0;
        while (k < text.size() && IsBlank(text.at(k)))
            ++k;
        empty = k >= text.size();
    }
    return empty == 1;
}

void TWordReader::Seek(qsizetype position) {
    i = std::clamp<qsizetype>(position, 0, text.size());
    emptyPending = false;
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
}

void TWordReader::SkipSeparators() {
    const qsizetype n = text.size();
    while (i < n && IsBlank(text.at(i)))
        ++i;
    if (i < n && text.at(i) == u',') {
        if (i == n - 1)
            emptyPending = true;
        ++i;
        while (i < n && IsBlank(text.at(i)))
            ++i;
    }
}

QString TWordReader::Next() {
    if (emptyPending) {
        emptyPending = false;
        return QString();
    }
    const qsizetype n = text.size();
    QString item;
    if (i < n && text.at(i) == u'"') {
        ++i;
        while (i < n) {
            if (text.at(i) == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    item += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            item += text.at(i++);
        }
    } else {
        const qsizetype start = i;
        while (i < n && !IsBlank(text.at(i)) && text.at(i) != u',')
            ++i;
        item = text.mid(start, i - start);
    }
    SkipSeparators();
    return item;
}

QString TWordReader::NextCycling() {
    if (AtEnd())
        Seek(0);
    QString item = Next();
    if (AtEnd())
        Seek(0);
    return item;
}

bool TWordReader::HasLongWord() const {
    if (longWord < 0) {
        TWordReader r(text);
        longWord = 0;
        while (!r.AtEnd())
            if (r.Next().size() > 2) {
                longWord = 1;
                break;
            }
    }
    return longWord == 1;
}

QStringList WordList(const QString &text) {
    QStringList list;
    TWordReader reader(text);
    while (!reader.AtEnd())
        list.append(reader.Next());
    return list;
}
