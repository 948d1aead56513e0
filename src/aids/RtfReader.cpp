// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfReader.h"

#include "common/Progress.h"

#include "common/TextFiles.h"

#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

// Deeper groups are still matched, but what they hold is skipped: no real
// document nests this deep, and the state stack stays small.
constexpr int kMaxDepth = 1024;
// Font and colour numbers above this are ignored rather than given a table entry.
constexpr int kMaxTableIndex = 4096;
// The code page of a symbol font: its bytes are not letters of any code page.
constexpr int kSymbolCodePage = -2;

enum class TDest : std::uint8_t { Text, Skip, FontTable, ColorTable };

struct TState {
    TRtfCharFormat Char;
    TRtfParagraphFormat Para;
    TDest Dest = TDest::Text;
    int Uc = 1; // fallback characters after \u
    bool Hidden = false;
};

// clang-format off
enum class TWord {
    Unknown,
    Rtf, AnsiCpg, Mac, Pc, Pca, Deff,                              // the document
    FontTable, ColorTable, SkipDest, Field, FieldInst, FieldResult, // destinations
    ListText, Bin,
    F, FCharset, Cpg, Red, Green, Blue,                            // font and colour tables
    Par, Line, Tab, Cell, U, Uc, Char,                             // text
    Plain, B, I, Ul, UlNone, Strike, V, Fs, Cf, Cb,                // character formatting
    Super, Sub, NoSuperSub,
    Pard, Ql, Qr, Qc, Qj, RtlPar, LtrPar, Li, Ri, Fi, Sb, Sa,      // paragraph formatting
    Ls, Ilvl,
};
// clang-format on

struct TWordInfo {
    TWord Word;
    char16_t Ch = 0; // for TWord::Char
};

// clang-format off
const struct {
    const char *Name;
    TWordInfo Info;
} kWords[] = {
    {"rtf", {TWord::Rtf}},           {"ansicpg", {TWord::AnsiCpg}},    {"mac", {TWord::Mac}},
    {"pc", {TWord::Pc}},             {"pca", {TWord::Pca}},            {"deff", {TWord::Deff}},
    {"fonttbl", {TWord::FontTable}}, {"colortbl", {TWord::ColorTable}}, {"field", {TWord::Field}},
    {"fldinst", {TWord::FieldInst}}, {"fldrslt", {TWord::FieldResult}},
    {"listtext", {TWord::ListText}}, {"pntext", {TWord::ListText}},    {"bin", {TWord::Bin}},
    {"f", {TWord::F}},               {"fcharset", {TWord::FCharset}},  {"cpg", {TWord::Cpg}},
    {"red", {TWord::Red}},           {"green", {TWord::Green}},        {"blue", {TWord::Blue}},
    {"par", {TWord::Par}},           {"sect", {TWord::Par}},           {"page", {TWord::Par}},
    {"row", {TWord::Par}},           {"nestrow", {TWord::Par}},        {"line", {TWord::Line}},
    {"tab", {TWord::Tab}},           {"cell", {TWord::Cell}},          {"nestcell", {TWord::Cell}},
    {"u", {TWord::U}},               {"uc", {TWord::Uc}},
    {"emdash", {TWord::Char, 0x2014}},    {"endash", {TWord::Char, 0x2013}},
    {"emspace", {TWord::Char, 0x2003}},   {"enspace", {TWord::Char, 0x2002}},
    {"qmspace", {TWord::Char, 0x2005}},   {"bullet", {TWord::Char, 0x2022}},
    {"lquote", {TWord::Char, 0x2018}},    {"rquote", {TWord::Char, 0x2019}},
    {"ldblquote", {TWord::Char, 0x201C}}, {"rdblquote", {TWord::Char, 0x201D}},
    {"zwnj", {TWord::Char, 0x200C}},      {"zwj", {TWord::Char, 0x200D}},
    {"ltrmark", {TWord::Char, 0x200E}},   {"rtlmark", {TWord::Char, 0x200F}},
    {"plain", {TWord::Plain}},       {"b", {TWord::B}},                {"i", {TWord::I}},
    {"ul", {TWord::Ul}},             {"ulnone", {TWord::UlNone}},      {"strike", {TWord::Strike}},
    {"striked", {TWord::Strike}},    {"v", {TWord::V}},                {"fs", {TWord::Fs}},
    {"cf", {TWord::Cf}},             {"cb", {TWord::Cb}},              {"highlight", {TWord::Cb}},
    {"chcbpat", {TWord::Cb}},        {"super", {TWord::Super}},        {"sub", {TWord::Sub}},
    {"nosupersub", {TWord::NoSuperSub}},
    {"pard", {TWord::Pard}},         {"ql", {TWord::Ql}},              {"qr", {TWord::Qr}},
    {"qc", {TWord::Qc}},             {"qj", {TWord::Qj}},              {"qd", {TWord::Qj}},
    {"rtlpar", {TWord::RtlPar}},     {"ltrpar", {TWord::LtrPar}},      {"li", {TWord::Li}},
    {"ri", {TWord::Ri}},             {"fi", {TWord::Fi}},              {"sb", {TWord::Sb}},
    {"sa", {TWord::Sa}},             {"ls", {TWord::Ls}},              {"ilvl", {TWord::Ilvl}},
};
// clang-format on

// Every underline style is shown as a plain underline.
const char *const kUnderlineStyles =
    "uld uldash uldashd uldashdd uldb ulhwave ulldash ulth ulthd "
    "ulthdash ulthdashd ulthdashdd ulthldash ululdbwave ulw ulwave";

// Destinations whose content is not part of the text.
const char *const kSkippedDestinations =
    "aftncn aftnsep aftnsepc annotation atnauthor atnid author bkmkend bkmkstart buptim category "
    "colorschememapping comment company creatim datastore doccomm docvar filetbl footer footerf "
    "footerl footerr footnote ftncn ftnsep ftnsepc generator header headerf headerl headerr "
    "hlinkbase info keywords latentstyles listoverridetable listtable manager mmathPr nonshppict "
    "objdata object operator passwordhash pgdsctbl pict pn pnseclvl printim revtbl revtim "
    "rsidtbl rxe shp shpinst shppict shprslt stylesheet subject tc themedata title txe userprops "
    "wgrffmtfilter xe xmlnstbl";

const std::unordered_map<std::string_view, TWordInfo> &Words() {
    static const std::unordered_map<std::string_view, TWordInfo> words = [] {
        std::unordered_map<std::string_view, TWordInfo> w;
        for (const auto &k : kWords)
            w.emplace(k.Name, k.Info);
        const auto add = [&w](std::string_view names, TWord word) {
            while (!names.empty()) {
                const std::size_t end = std::min(names.find(' '), names.size());
                w.emplace(names.substr(0, end), TWordInfo{word});
                names.remove_prefix(std::min(end + 1, names.size()));
            }
        };
        add(kUnderlineStyles, TWord::Ul);
        add(kSkippedDestinations, TWord::SkipDest);
        return w;
    }();
    return words;
}

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 2:
        return kSymbolCodePage;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
    case 181:
        return 1255;
    case 178:
    case 179:
    case 180:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // ANSI or default: the document's code page
    }
}

QByteArray CodecName(int codePage) {
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1361:
        return "johab";
    case 10000:
        return "macintosh";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 65001:
        return "UTF-8";
    default:
        if ((codePage >= 1250 && codePage <= 1258) || codePage == 874)
            return "windows-" + QByteArray::number(codePage);
        return "windows-1252";
    }
}

// A character that may stand in a paragraph of a text document: no control
// characters, and none of the characters the document uses for its own
// structure (paragraph, frame and object marks).
char16_t Clean(char16_t c) {
    if (c == u'\t' || c == 0x2028)
        return c;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return 0;
    if (c == 0x2029)
        return 0x2028;
    if ((c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFC || c == 0xFFFE || c == 0xFFFF)
        return 0xFFFD;
    return c;
}

// Replaces halves of surrogate pairs that stand alone.
QString PairedSurrogates(QString s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            s[i] = QChar(0xFFFD);
    }
    return s;
}

class TParser {
public:
    TParser(const QByteArray &input, TProgress *p) : src(input), progress(p) {}
    TRtfDocument Run();

private:
    void OpenGroup();
    void CloseGroup();
    void ControlWord();
    void ControlSymbol(char c);
    void Dispatch(std::string_view word, bool hasParam, int param);
    void TextByte(unsigned char b);
    void TextChar(char16_t c);
    void FlushBytes();
    void AppendText(const QString &text, const TRtfCharFormat &format);
    void EndParagraph();
    void CommitFont();
    void CommitColor();
    bool Skipping() const { return st.Dest == TDest::Skip; }
    bool Showing() const { return st.Dest == TDest::Text && !st.Hidden; }
    int TextCodePage() const;

    const QByteArray &src;
    TProgress *progress;
    qsizetype pos = 0;
    TRtfDocument doc;
    TState st;
    QVector<TState> stack;
    int overflow = 0;           // groups opened beyond kMaxDepth
    bool ignorable = false;     // the next control word follows \*
    int skipChars = 0;          // fallback characters still to drop after \u
    bool ended = false;         // the document's outer group has closed
    QByteArray bytes;           // text bytes not yet decoded ...
    int bytesCodePage = 0;      // ... their code page ...
    TRtfCharFormat bytesFormat; // ... and their format
    TRtfParagraph para;
    int fontIndex = -1;
    QByteArray fontName;
    int red = -1, green = -1, blue = -1;
};

TRtfDocument TParser::Run() {
    doc.IsRtf = true;
    const qsizetype n = src.size();
    while (pos < n && !ended) {
        if (progress && (pos & 0xFFFF) == 0) {
            progress->Set(0.5 * double(pos) / double(n));
            if (progress->Cancelled()) {
                doc.Stopped = true;
                return doc;
            }
        }
        const char c = src[pos++];
        switch (c) {
        case '{':
            OpenGroup();
            break;
        case '}':
            CloseGroup();
            break;
        case '\\':
            ControlWord();
            break;
        case '\r':
        case '\n':
            break;
        default:
            TextByte(static_cast<unsigned char>(c));
        }
    }
    FlushBytes();
    // The last paragraph needs no \par, and a document cut off inside a
    // group still shows the text read so far.
    if (!para.Runs.isEmpty()) {
        para.Format = st.Para;
        doc.Paragraphs.append(para);
    }
    return doc;
}

void TParser::OpenGroup() {
    FlushBytes();
    skipChars = 0;
    ignorable = false;
    if (overflow > 0 || stack.size() >= kMaxDepth) {
        doc.TooDeep = true;
        if (overflow++ == 0) {
            stack.append(st);
            st.Dest = TDest::Skip;
        }
        return;
    }
    stack.append(st);
}

void TParser::CloseGroup() {
    FlushBytes();
    skipChars = 0;
    ignorable = false;
    if (overflow > 0) {
        if (--overflow == 0)
            st = stack.takeLast();
        return;
    }
    if (st.Dest == TDest::FontTable && !fontName.isEmpty())
        CommitFont();
    if (stack.isEmpty()) {
        ended = true;
        return;
    }
    st = stack.takeLast();
    if (stack.isEmpty())
        ended = true; // text after the outer group is not part of the document
}

void TParser::ControlWord() {
    const qsizetype n = src.size();
    if (pos >= n)
        return;
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!isLetter(src[pos])) {
        ControlSymbol(src[pos++]);
        return;
    }
    const qsizetype start = pos;
    while (pos < n && isLetter(src[pos]))
        ++pos;
    const std::string_view word(src.constData() + start, std::size_t(pos - start));
    bool negative = false;
    if (pos + 1 < n && src[pos] == '-' && isDigit(src[pos + 1])) {
        negative = true;
        ++pos;
    }
    bool hasParam = false;
    qint64 value = 0;
    while (pos < n && isDigit(src[pos])) {
        hasParam = true;
        // Longer numbers than any writer uses are cut, not wrapped.
        value = std::min<qint64>(value * 10 + (src[pos] - '0'), std::numeric_limits<int>::max());
        ++pos;
    }
    if (pos < n && src[pos] == ' ')
        ++pos;
    Dispatch(word, hasParam, int(negative ? -value : value));
}

void TParser::ControlSymbol(char c) {
    if (c == '*') {
        ignorable = true;
        return;
    }
    if (c == '\'') {
        const auto hex = [](char h) -> int {
            if (h >= '0' && h <= '9')
                return h - '0';
            if (h >= 'a' && h <= 'f')
                return h - 'a' + 10;
            if (h >= 'A' && h <= 'F')
                return h - 'A' + 10;
            return -1;
        };
        int value = -1;
        if (pos + 1 < src.size()) {
            const int hi = hex(src[pos]), lo = hex(src[pos + 1]);
            if (hi >= 0 && lo >= 0) {
                value = hi * 16 + lo;
                pos += 2;
            }
        }
        if (value >= 0)
            TextByte(static_cast<unsigned char>(value));
        return;
    }
    ignorable = false;
    if (skipChars > 0) {
        --skipChars;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        TextByte(static_cast<unsigned char>(c));
        break;
    case '~':
        TextChar(0x00A0);
        break;
    case '_':
        TextChar(0x2011);
        break;
    case '\r':
    case '\n':
        EndParagraph();
        break;
    case '\t':
        TextChar(u'\t');
        break;
    default: // \- (optional hyphen), \: and the rest show nothing
        break;
    }
}

int TParser::TextCodePage() const {
    const int f = st.Char.Font >= 0 ? st.Char.Font : doc.DefaultFont;
    if (f >= 0 && f < doc.Fonts.size() && doc.Fonts[f].CodePage != 0)
        return doc.Fonts[f].CodePage;
    return doc.CodePage;
}

void TParser::TextByte(unsigned char b) {
    if (skipChars > 0) {
        --skipChars;
        return;
    }
    switch (st.Dest) {
    case TDest::Text:
        if (st.Hidden)
            return;
        if (!bytes.isEmpty() && (bytesCodePage != TextCodePage() || !(bytesFormat == st.Char)))
            FlushBytes();
        if (bytes.isEmpty()) {
            bytesCodePage = TextCodePage();
            bytesFormat = st.Char;
        }
        bytes.append(char(b));
        break;
    case TDest::FontTable:
        if (b == ';')
            CommitFont();
        else if (fontIndex >= 0 && fontName.size() < 256)
            fontName.append(char(b));
        break;
    case TDest::ColorTable:
        if (b == ';')
            CommitColor();
        break;
    case TDest::Skip:
        break;
    }
}

void TParser::TextChar(char16_t c) {
    if (!Showing())
        return;
    FlushBytes();
    AppendText(QString(QChar(c)), st.Char);
}

void TParser::FlushBytes() {
    if (bytes.isEmpty())
        return;
    AppendText(DecodeCodePage(bytes, bytesCodePage), bytesFormat);
    bytes.clear();
}

void TParser::AppendText(const QString &text, const TRtfCharFormat &format) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (const char16_t k = Clean(c.unicode()))
            clean.append(QChar(k));
    if (clean.isEmpty())
        return;
    if (para.Runs.isEmpty() || !(para.Runs.last().Format == format))
        para.Runs.append(TRtfRun{QString(), format});
    para.Runs.last().Text += clean;
}

void TParser::EndParagraph() {
    if (st.Dest != TDest::Text)
        return;
    FlushBytes();
    para.Format = st.Para;
    doc.Paragraphs.append(para);
    para = TRtfParagraph();
}

void TParser::CommitFont() {
    if (fontIndex >= 0 && fontIndex < doc.Fonts.size()) {
        const int cp = doc.Fonts[fontIndex].CodePage;
        doc.Fonts[fontIndex].Name = DecodeCodePage(fontName, cp != 0 ? cp : doc.CodePage).trimmed();
    }
    fontName.clear();
}

void TParser::CommitColor() {
    if (doc.Colors.size() < kMaxTableIndex) {
        doc.Colors.append(red < 0 && green < 0 && blue < 0
                              ? QColor()
                              : QColor(std::max(red, 0), std::max(green, 0), std::max(blue, 0)));
    }
    red = green = blue = -1;
}

void TParser::Dispatch(std::string_view word, bool hasParam, int param) {
    const bool wasIgnorable = ignorable;
    ignorable = false;
    const auto it = Words().find(word);
    const TWordInfo info = it == Words().end() ? TWordInfo{TWord::Unknown} : it->second;
    if (skipChars > 0) {
        // A fallback character may be written as a control word.
        --skipChars;
        if (info.Word == TWord::Bin && hasParam && param > 0)
            pos += std::min<qsizetype>(param, src.size() - pos);
        return;
    }
    // \* before a word this reader does not know: the whole group is skipped.
    if (wasIgnorable && (info.Word == TWord::Unknown || info.Word == TWord::SkipDest)) {
        FlushBytes();
        st.Dest = TDest::Skip;
        return;
    }
    const auto on = [&] { return !hasParam || param != 0; };
    const auto twips = [&] { return std::clamp(param, -31680, 31680); };
    switch (info.Word) {
    case TWord::Unknown:
    case TWord::Rtf:
    case TWord::Field:
    case TWord::FieldResult:
    case TWord::ListText:
        break;
    case TWord::Bin:
        if (hasParam && param > 0)
            pos += std::min<qsizetype>(param, src.size() - pos);
        break;
    case TWord::AnsiCpg:
        if (param > 0 && param < 100000)
            doc.CodePage = param;
        break;
    case TWord::Mac:
        doc.CodePage = 10000;
        break;
    case TWord::Pc:
        doc.CodePage = 437;
        break;
    case TWord::Pca:
        doc.CodePage = 850;
        break;
    case TWord::Deff:
        if (param >= 0 && param < kMaxTableIndex)
            doc.DefaultFont = param;
        break;
    case TWord::FontTable:
        if (!Skipping())
            st.Dest = TDest::FontTable;
        fontIndex = -1;
        fontName.clear();
        break;
    case TWord::ColorTable:
        if (!Skipping())
            st.Dest = TDest::ColorTable;
        red = green = blue = -1;
        break;
    case TWord::SkipDest:
    case TWord::FieldInst:
        FlushBytes();
        st.Dest = TDest::Skip;
        break;
    case TWord::F:
        if (st.Dest == TDest::FontTable) {
            if (!fontName.isEmpty())
                CommitFont();
            fontIndex = param >= 0 && param < kMaxTableIndex ? param : -1;
            if (fontIndex >= doc.Fonts.size())
                doc.Fonts.resize(fontIndex + 1);
        } else if (param >= 0 && param < kMaxTableIndex) {
            st.Char.Font = param;
        }
        break;
    case TWord::FCharset:
        if (st.Dest == TDest::FontTable && fontIndex >= 0)
            doc.Fonts[fontIndex].CodePage = CodePageOfCharset(param);
        break;
    case TWord::Cpg:
        if (st.Dest == TDest::FontTable && fontIndex >= 0 && param > 0 && param < 100000)
            doc.Fonts[fontIndex].CodePage = param;
        break;
    case TWord::Red:
        red = std::clamp(param, 0, 255);
        break;
    case TWord::Green:
        green = std::clamp(param, 0, 255);
        break;
    case TWord::Blue:
        blue = std::clamp(param, 0, 255);
        break;
    case TWord::Par:
        EndParagraph();
        break;
    case TWord::Line:
        TextChar(0x2028);
        break;
    case TWord::Tab:
    case TWord::Cell:
        TextChar(u'\t');
        break;
    case TWord::Char:
        TextChar(info.Ch);
        break;
    case TWord::U: {
        const int code = param < 0 ? param + 65536 : param;
        if (code >= 0 && code <= 0xFFFF)
            TextChar(char16_t(code));
        skipChars = st.Uc;
        break;
    }
    case TWord::Uc:
        st.Uc = std::clamp(param, 0, 255);
        break;
    case TWord::Plain:
        st.Char = TRtfCharFormat();
        st.Hidden = false;
        break;
    case TWord::B:
        st.Char.Bold = on();
        break;
    case TWord::I:
        st.Char.Italic = on();
        break;
    case TWord::Ul:
        st.Char.Underline = on();
        break;
    case TWord::UlNone:
        st.Char.Underline = false;
        break;
    case TWord::Strike:
        st.Char.Strike = on();
        break;
    case TWord::V:
        FlushBytes();
        st.Hidden = on();
        break;
    case TWord::Fs:
        if (param > 0)
            st.Char.HalfPoints = std::clamp(param, 2, 1000);
        break;
    case TWord::Cf:
        st.Char.Color = std::clamp(param, 0, kMaxTableIndex);
        break;
    case TWord::Cb:
        st.Char.Background = std::clamp(param, 0, kMaxTableIndex);
        break;
    case TWord::Super:
        st.Char.VerticalAlign = on() ? 1 : 0;
        break;
    case TWord::Sub:
        st.Char.VerticalAlign = on() ? -1 : 0;
        break;
    case TWord::NoSuperSub:
        st.Char.VerticalAlign = 0;
        break;
    case TWord::Pard:
        st.Para = TRtfParagraphFormat();
        break;
    case TWord::Ql:
        st.Para.Align = TRtfAlign::Left;
        break;
    case TWord::Qr:
        st.Para.Align = TRtfAlign::Right;
        break;
    case TWord::Qc:
        st.Para.Align = TRtfAlign::Centre;
        break;
    case TWord::Qj:
        st.Para.Align = TRtfAlign::Justify;
        break;
    case TWord::RtlPar:
        st.Para.Direction = TRtfDirection::RightToLeft;
        break;
    case TWord::LtrPar:
        st.Para.Direction = TRtfDirection::LeftToRight;
        break;
    case TWord::Li:
        st.Para.LeftIndent = twips();
        break;
    case TWord::Ri:
        st.Para.RightIndent = twips();
        break;
    case TWord::Fi:
        st.Para.FirstIndent = twips();
        break;
    case TWord::Sb:
        st.Para.SpaceBefore = std::clamp(param, 0, 31680);
        break;
    case TWord::Sa:
        st.Para.SpaceAfter = std::clamp(param, 0, 31680);
        break;
    case TWord::Ls:
        st.Para.InList = true;
        break;
    case TWord::Ilvl:
        st.Para.InList = true;
        st.Para.ListLevel = std::clamp(param, 0, 8);
        break;
    }
}

bool HasRtfSignature(const QByteArray &bytes) {
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

TRtfDocument PlainTextDocument(const QByteArray &bytes) {
    TRtfDocument doc;
    QString text = DecodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString &line : text.split(u'\n')) {
        TRtfParagraph p;
        QString clean;
        for (const QChar c : line)
            if (const char16_t k = Clean(c.unicode()))
                clean.append(QChar(k));
        if (!clean.isEmpty())
            p.Runs.append(TRtfRun{clean, TRtfCharFormat()});
        doc.Paragraphs.append(p);
    }
    return doc;
}

QTextCharFormat CharFormat(const TRtfDocument &doc, const TRtfCharFormat &f) {
    QTextCharFormat cf;
    cf.setFontWeight(f.Bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.Italic);
    cf.setFontUnderline(f.Underline);
    cf.setFontStrikeOut(f.Strike);
    cf.setFontPointSize(f.HalfPoints / 2.0);
    const QString family = doc.FontName(f.Font >= 0 ? f.Font : doc.DefaultFont);
    if (!family.isEmpty())
        cf.setFontFamilies(QStringList{family});
    const QColor fg = doc.ColorAt(f.Color);
    if (fg.isValid())
        cf.setForeground(fg);
    const QColor bg = f.Background > 0 ? doc.ColorAt(f.Background) : QColor();
    if (bg.isValid())
        cf.setBackground(bg);
    if (f.VerticalAlign != 0)
        cf.setVerticalAlignment(f.VerticalAlign > 0 ? QTextCharFormat::AlignSuperScript
                                                    : QTextCharFormat::AlignSubScript);
    return cf;
}

// Twips to the pixels of a 96 dpi screen.
qreal Px(int twips) {
    return twips / 15.0;
}

QTextBlockFormat BlockFormat(const TRtfParagraphFormat &f) {
    QTextBlockFormat bf;
    switch (f.Align) {
    case TRtfAlign::Natural: // the start of the paragraph's own direction
        bf.setAlignment(Qt::AlignLeading);
        break;
    case TRtfAlign::Left:
        bf.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case TRtfAlign::Right:
        bf.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case TRtfAlign::Centre:
        bf.setAlignment(Qt::AlignHCenter);
        break;
    case TRtfAlign::Justify:
        bf.setAlignment(Qt::AlignJustify);
        break;
    }
    if (f.Direction != TRtfDirection::Natural)
        bf.setLayoutDirection(f.Direction == TRtfDirection::RightToLeft ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
    bf.setLeftMargin(Px(std::max(f.LeftIndent, 0)));
    bf.setRightMargin(Px(std::max(f.RightIndent, 0)));
    bf.setTextIndent(Px(f.FirstIndent));
    bf.setTopMargin(Px(f.SpaceBefore));
    bf.setBottomMargin(Px(f.SpaceAfter));
    // A list paragraph that its writer did not indent still stands in from
    // the start of the line, one step per level.
    if (f.InList && f.LeftIndent <= 0 && f.RightIndent <= 0)
        bf.setIndent(f.ListLevel + 1);
    return bf;
}

} // namespace

QString TRtfParagraph::Text() const {
    QString s;
    for (const TRtfRun &r : Runs)
        s += r.Text;
    return s;
}

QString TRtfDocument::PlainText() const {
    QStringList lines;
    for (const TRtfParagraph &p : Paragraphs)
        lines << p.Text();
    return lines.join(u'\n');
}

QString TRtfDocument::FontName(int index) const {
    return index >= 0 && index < Fonts.size() ? Fonts[index].Name : QString();
}

QColor TRtfDocument::ColorAt(int index) const {
    return index >= 0 && index < Colors.size() ? Colors[index] : QColor();
}

QString DecodeCodePage(const QByteArray &bytes, int codePage) {
    if (codePage == 1256)
        return DecodeWindows1256(bytes);
    if (codePage == kSymbolCodePage) {
        // The bullets that lists draw with symbol fonts; the rest as they come.
        QString s = QString::fromLatin1(bytes);
        for (QChar &c : s) {
            if (c.unicode() == 0xB7)
                c = QChar(0x2022);
            else if (c.unicode() == 0xA7)
                c = QChar(0x25AA);
        }
        return s;
    }
    QStringDecoder decoder(CodecName(codePage).constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

TRtfDocument ParseRtf(const QByteArray &rtf, TProgress *progress) {
    if (!HasRtfSignature(rtf))
        return PlainTextDocument(rtf);
    return TParser(rtf, progress).Run();
}

bool RtfToTextDocument(const TRtfDocument &rtf, QTextDocument *doc, TProgress *progress) {
    doc->clear();
    QTextCursor cursor(doc);
    bool first = true;
    const qsizetype n = rtf.Paragraphs.size();
    for (qsizetype k = 0; k < n; ++k) {
        const TRtfParagraph &p = rtf.Paragraphs[k];
        if (progress && (k & 0xFF) == 0) {
            progress->Set(0.5 + 0.5 * double(k) / double(n));
            if (progress->Cancelled())
                return false;
        }
        const QTextBlockFormat bf = BlockFormat(p.Format);
        const QTextCharFormat cf =
            CharFormat(rtf, p.Runs.isEmpty() ? TRtfCharFormat() : p.Runs.first().Format);
        if (first) {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(cf);
            first = false;
        } else {
            cursor.insertBlock(bf, cf);
        }
        for (const TRtfRun &r : p.Runs)
            cursor.insertText(PairedSurrogates(r.Text), CharFormat(rtf, r.Format));
    }
    return true;
}

void LoadRtf(const QByteArray &rtf, QTextDocument *doc) {
    RtfToTextDocument(ParseRtf(rtf), doc);
}
