// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookText.h"

#include "common/TextFiles.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr char16_t kZwnj = 0x200C;

bool PresentationForm(char16_t u) {
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFC);
}

// The directional marks and embeddings that text extraction wraps runs in;
// the view lays Persian out right to left without them.
bool DirectionalControl(char16_t u) {
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
           u == 0x200F || u == 0x061C;
}

bool ArabicLetter(QChar c) {
    return c.isLetter() && c.script() == QChar::Script_Arabic;
}

// The shape of a presentation form: isolated, final, initial or medial;
// Canonical for anything else.
QChar::Decomposition Shape(QChar c) {
    if (!PresentationForm(c.unicode()))
        return QChar::NoDecomposition;
    const QChar::Decomposition tag = c.decompositionTag();
    switch (tag) {
    case QChar::Isolated:
    case QChar::Final:
    case QChar::Initial:
    case QChar::Medial:
        return tag;
    default:
        return QChar::NoDecomposition;
    }
}

// A shape's letters as Persian writes them: the Arabic yeh, alef maksura and
// kaf shapes stand for ی and ک in a Persian book; the space or tatweel that
// carries a lone vowel mark goes.
QString Letters(QChar c) {
    QString out;
    for (const QChar l : c.decomposition()) {
        switch (l.unicode()) {
        case 0x0020:
        case 0x0640:
            break;
        case 0x064A:
        case 0x0649:
            out += QChar(0x06CC);
            break;
        case 0x0643:
            out += QChar(0x06A9);
            break;
        default:
            out += l;
        }
    }
    return out;
}

// The last letter of a shape's letters, past any marks.
QChar LastLetter(const QString &letters) {
    for (qsizetype i = letters.size() - 1; i >= 0; --i)
        if (letters[i].isLetter())
            return letters[i];
    return QChar();
}

} // namespace

namespace {

bool JoinsNext(QChar c) {
    const QChar::Decomposition s = Shape(c);
    return s == QChar::Initial || s == QChar::Medial;
}

bool JoinsPrevious(QChar c) {
    const QChar::Decomposition s = Shape(c);
    return s == QChar::Final || s == QChar::Medial;
}

// Justified lines come out of some PDFs with blanks between the letters of
// a word. A blank between a shape that joins on and one that joins back is
// inside a word, whatever the spacing of the page.
QString JoinSpacedLetters(const QString &text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u' ' && !out.isEmpty() && JoinsNext(out.back())) {
            qsizetype next = i;
            while (next < n && text[next] == u' ')
                ++next;
            if (next < n && JoinsPrevious(text[next])) {
                i = next - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

QString NormalisePersian(const QString &source) {
    const bool hasShapes = std::any_of(source.begin(), source.end(),
                                       [](QChar c) { return PresentationForm(c.unicode()); });
    const QString text = hasShapes ? JoinSpacedLetters(source) : source;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    // The letter written last does not join the next one although it could:
    // a word ended there, or a non-joiner stood. A font's plain letter is
    // its isolated shape, so among shapes a plain letter joins neither side.
    bool open = false;
    bool openWasShape = false;
    const auto letter = [&](const QString &letters, bool shape, bool joinsPrevious,
                            bool joinsNext) {
        // Two parts of a run of letters that could have joined and did not:
        // the non-joiner no PDF keeps (کتاب‌ها). A missing space reads the
        // same, but far more often it is the non-joiner.
        if (open && !joinsPrevious && (openWasShape || shape) && !out.isEmpty() &&
            ArabicLetter(out.back()))
            out += QChar(kZwnj);
        out += letters;
        open = !joinsNext && LastLetter(letters).joiningType() == QChar::Joining_Dual;
        openWasShape = shape;
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (DirectionalControl(u) || u == 0xFEFF)
            continue;
        const QChar::Decomposition shape = Shape(c);
        if (shape != QChar::NoDecomposition) {
            const QString letters = Letters(c);
            if (LastLetter(letters).isNull()) { // a vowel mark alone
                out += letters;
                continue;
            }
            letter(letters, true, shape == QChar::Final || shape == QChar::Medial,
                   shape == QChar::Initial || shape == QChar::Medial);
            continue;
        }
        if (PresentationForm(u)) {
            // A ligature of a phrase or a sign: its letters as they are.
            out += c.decomposition().isEmpty() ? QString(c) : c.decomposition();
            open = false;
            continue;
        }
        if (hasShapes && ArabicLetter(c)) {
            letter(QString(c), false, false, false);
            continue;
        }
        out += c;
        if (c.category() != QChar::Mark_NonSpacing)
            open = false;
    }
    if (hasShapes) {
        // The hamza above of «واژهٔ» drawn before its heh comes out before it.
        for (qsizetype i = 1; i + 1 < out.size(); ++i)
            if (out[i] == QChar(0x0654) && out[i + 1] == QChar(0x0647) &&
                out[i - 1] != QChar(0x0647)) {
                std::swap(out[i], out[i + 1]);
                ++i;
            }
    }
    out.squeeze();
    return out;
}

bool ShapesReversed(const QString &text) {
    // Pairs of neighbouring shapes that only one order allows: in reading
    // order an initial or medial shape is followed by one that joins back
    // (medial, final); back to front, a medial or final one is followed by
    // one that joins on (medial, initial).
    qsizetype forward = 0, backward = 0;
    QChar::Decomposition previous = QChar::NoDecomposition;
    for (const QChar c : text) {
        const QChar::Decomposition shape = Shape(c);
        if (shape == QChar::NoDecomposition || LastLetter(Letters(c)).isNull()) {
            if (c.category() != QChar::Mark_NonSpacing)
                previous = QChar::NoDecomposition;
            continue;
        }
        if ((previous == QChar::Initial && shape == QChar::Medial) ||
            (previous == QChar::Medial && shape == QChar::Final))
            ++forward;
        else if ((previous == QChar::Medial && shape == QChar::Initial) ||
                 (previous == QChar::Final && shape == QChar::Medial))
            ++backward;
        previous = shape;
    }
    return backward >= 3 && backward > 2 * forward;
}

namespace {

bool ReadsLeftToRight(QChar c) {
    return c.isDigit() || (c.isLetter() && c.direction() == QChar::DirL);
}

bool JoinsNumber(QChar c) {
    const char16_t u = c.unicode();
    return u == u'.' || u == u',' || u == u':' || u == u'/' || u == u'-' || u == 0x066B ||
           u == 0x066C;
}

QString TurnAround(QStringView line) {
    QString r;
    r.reserve(line.size());
    for (qsizetype i = line.size() - 1; i >= 0; --i) {
        const QChar c = line[i];
        if (c.isLowSurrogate() && i > 0 && line[i - 1].isHighSurrogate()) {
            r += line[i - 1];
            r += c;
            --i;
            continue;
        }
        r += c.hasMirrored() ? c.mirroredChar() : c;
    }
    // Runs that read left to right were stored as they read: back again.
    qsizetype i = 0;
    while (i < r.size()) {
        if (!ReadsLeftToRight(r[i])) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < r.size() &&
               (ReadsLeftToRight(r[end]) ||
                (JoinsNumber(r[end]) && end + 1 < r.size() && ReadsLeftToRight(r[end + 1]))))
            ++end;
        std::reverse(r.begin() + i, r.begin() + end);
        for (qsizetype k = i; k < end; ++k)
            if (r[k].hasMirrored())
                r[k] = r[k].mirroredChar();
        i = end;
    }
    return r;
}

bool Blank(QChar c) {
    return c.unicode() <= 32 || c.unicode() == 0x00A0 || c.unicode() == 0x3000;
}

// The line with its blanks collapsed into single spaces, trimmed.
QString Tidy(QStringView line) {
    QString out;
    out.reserve(line.size());
    bool blank = false;
    for (const QChar c : line) {
        if (Blank(c)) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

bool EndsSentence(const QString &line) {
    if (line.isEmpty())
        return false;
    const char16_t u = line.back().unicode();
    return u == u'.' || u == u'!' || u == u'?' || u == 0x061F || u == 0x2026 || u == u':' ||
           u == 0x06D4 || u == 0x00BB || u == u'"' || u == u')';
}

bool OnlyDigits(const QString &line) {
    return std::all_of(line.begin(), line.end(),
                       [](QChar c) { return c.isDigit() || c == u'-' || c == u' '; });
}

} // namespace

QString TurnLinesAround(const QString &text) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        out += TurnAround(QStringView(text).mid(start, end - start));
        if (end < text.size())
            out += u'\n';
        start = end + 1;
    }
    return out;
}

QString ReflowPages(const QStringList &pages) {
    QString out;
    QString paragraph;
    const auto endParagraph = [&] {
        if (paragraph.isEmpty())
            return;
        if (!out.isEmpty())
            out += u'\n';
        out += paragraph;
        paragraph.clear();
    };
    for (const QString &page : pages) {
        QStringList lines;
        qsizetype longest = 0;
        for (QStringView raw : QStringView(page).split(u'\n')) {
            QString line = Tidy(raw);
            // A page number alone is not part of the book's text.
            if (!line.isEmpty() && OnlyDigits(line))
                continue;
            longest = std::max(longest, line.size());
            lines << line;
        }
        for (const QString &line : lines) {
            if (line.isEmpty()) {
                endParagraph();
                continue;
            }
            if (!paragraph.isEmpty())
                paragraph += u' ';
            paragraph += line;
            // A line well short of the page's width ends its paragraph; one
            // a little short only when it also ends a sentence.
            if (line.size() * 10 < longest * 6 ||
                (line.size() * 100 < longest * 85 && EndsSentence(line)))
                endParagraph();
        }
        // A paragraph whose last line filled the page goes on over the page.
    }
    endParagraph();
    return out;
}

TProseFault CheckProse(const QString &text, int pages) {
    static const QStringList common{
        QStringLiteral("در"),  QStringLiteral("به"),   QStringLiteral("از"), QStringLiteral("که"),
        QStringLiteral("این"), QStringLiteral("را"),   QStringLiteral("با"), QStringLiteral("است"),
        QStringLiteral("آن"),  QStringLiteral("برای"), QStringLiteral("شد"), QStringLiteral("بود"),
        QStringLiteral("کرد"), QStringLiteral("می"),   QStringLiteral("یک"),
    };
    static const QSet<QString> forward(common.begin(), common.end());
    static const QSet<QString> backward = [] {
        QSet<QString> s;
        for (QString w : common) {
            std::reverse(w.begin(), w.end());
            if (!forward.contains(w))
                s.insert(w);
        }
        return s;
    }();

    qsizetype words = 0, single = 0, runOn = 0, letters = 0, ahead = 0, behind = 0;
    TWordReader reader(text);
    while (!reader.AtEnd()) {
        const QString w = reader.Next();
        const auto n = std::count_if(w.begin(), w.end(), [](QChar c) { return c.isLetter(); });
        if (n == 0)
            continue;
        ++words;
        letters += n;
        if (n == 1)
            ++single;
        if (n > 20)
            ++runOn;
        if (forward.contains(w))
            ++ahead;
        else if (backward.contains(w))
            ++behind;
    }
    if (words < 5 || letters < 40LL * std::max(1, pages))
        return TProseFault::NoText;
    if (single * 10 > words * 4)
        return TProseFault::SingleLetters;
    if (behind >= 3 && behind > 2 * ahead)
        return TProseFault::Reversed;
    if (runOn * 4 > words)
        return TProseFault::NoSpaces;
    return TProseFault::None;
}
