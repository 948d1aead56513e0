// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text reader: a table of small documents, what they become, and
// the three delivered help documents.

#include "TestSupport.h"
#include "aids/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The text of a document as the viewer holds it: blocks joined by '\n'.
QString Blocks(const QTextDocument &doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out.join(u'\n');
}

// The character format at the first occurrence of text.
QTextCharFormat FormatOf(const QTextDocument &doc, const QString &text) {
    QTextCursor c = doc.find(text);
    if (c.isNull())
        return {};
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

QTextBlockFormat BlockOf(const QTextDocument &doc, const QString &text) {
    const QTextCursor c = doc.find(text);
    return c.isNull() ? QTextBlockFormat() : c.block().blockFormat();
}

QByteArray Rtf(const char *body) {
    return QByteArray("{\\rtf1\\ansi ") + body + "}";
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void text_data();
    void text();
    void characterFormat_data();
    void characterFormat();
    void paragraphFormat_data();
    void paragraphFormat();
    void tables();
    void deliveredDocuments_data();
    void deliveredDocuments();
    void deliveredDocumentsAreTheSources();
};

void TestRtf::initTestCase() {
    InitTestEnvironment();
}

void TestRtf::text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("paragraphs") << Rtf("one\\par two\\par") << "one\ntwo";
    QTest::newRow("last paragraph without \\par") << Rtf("one\\par two") << "one\ntwo";
    QTest::newRow("line break") << Rtf("one\\line two") << QStringLiteral("one\u2028two");
    QTest::newRow("tab and specials") << Rtf("a\\tab b\\~c\\emdash d\\bullet\\lquote e\\rquote")
                                      << QStringLiteral("a\tb\u00a0c\u2014d\u2022\u2018e\u2019");
    QTest::newRow("escaped braces and backslash") << Rtf("\\{x\\}\\\\") << "{x}\\";
    QTest::newRow("line ends in the file are not text") << Rtf("ab\r\ncd\ne") << "abcde";
    QTest::newRow("space after a control word is its end")
        << Rtf("\\b bold\\b0  plain") << "bold plain";
    QTest::newRow("\\u with its fallback")
        << Rtf("\\u1587?\\u1604?\\u1575?\\u1605?") << QStringLiteral("سلام");
    QTest::newRow("\\uc2 skips two") << Rtf("\\uc2\\u1587??\\u1604?? x") << QStringLiteral("سل x");
    QTest::newRow("\\uc0 skips none") << Rtf("\\uc0\\u1587 a") << QStringLiteral("سa");
    QTest::newRow("a \\'hh fallback counts as one") << Rtf("\\u1587\\'d3b") << QStringLiteral("سb");
    QTest::newRow("a group ends the skip") << Rtf("\\uc3\\u1587{x}y") << QStringLiteral("سxy");
    QTest::newRow("\\uc is kept per group")
        << Rtf("{\\uc0\\u1587}\\u1604?") << QStringLiteral("سل");
    QTest::newRow("negative \\u") << Rtf("\\u-4046?") << QStringLiteral("\uf032");
    QTest::newRow("surrogate pair")
        << Rtf("\\u-10179?\\u-8704?") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("\\'hh in Windows-1256 by default")
        << Rtf("\\'d3\\'e1\\'c7\\'e3") << QStringLiteral("سلام");
    QTest::newRow("\\'hh in the named code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}") << QStringLiteral("café");
    QTest::newRow("\\'hh in the font's charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset178 "
                      "Tahoma;}}\\f0 caf\\'e9 \\f1\\'d3\\'e1\\'c7\\'e3}")
        << QStringLiteral("café سلام");
    QTest::newRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}") << QStringLiteral("日本");
    QTest::newRow("Persian letters of 1256")
        << Rtf("\\'81\\'8d\\'8e\\'90\\'98\\'e1") << QStringLiteral("پچژگکل");
    QTest::newRow("nested groups") << Rtf("a{b{c{d}e}f}g") << "abcdefg";
    QTest::newRow("ignorable destination") << Rtf("a{\\*\\unknownthing x{y}z}b") << "ab";
    QTest::newRow("tables and info skipped")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}text}")
        << "text";
    QTest::newRow("picture skipped, with binary data")
        << Rtf("a{\\pict\\pngblip\\bin4 }{\\}b}c") << "ac";
    QTest::newRow("hex picture skipped") << Rtf("a{\\pict\\wmetafile8 0123abcd}b") << "ab";
    QTest::newRow("header and footnote skipped") << Rtf("{\\header h}body{\\footnote f}") << "body";
    QTest::newRow("field result shown, instruction not")
        << Rtf("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}") << "link";
    QTest::newRow("hidden text") << Rtf("a{\\v hidden}b\\v c\\v0 d") << "abd";
    QTest::newRow("list text kept") << Rtf("{\\listtext 1.\\tab}item\\par") << "1.\titem";
    QTest::newRow("old list numbering kept, its definition not")
        << Rtf("{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody{\\pntxta .}}item") << "2.\titem";
    QTest::newRow("\\<newline> is \\par") << Rtf("a\\\nb") << "a\nb";
    QTest::newRow("text after the document is not read") << QByteArray("{\\rtf1 a}b") << "a";
    // Broken input: whatever can be read is shown.
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{\\i c") << "abc";
    QTest::newRow("cut in a control word") << QByteArray("{\\rtf1 ab\\pa") << "ab";
    QTest::newRow("cut in \\'h") << QByteArray("{\\rtf1 ab\\'d") << "abd";
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("huge numbers") << Rtf("\\fs99999999999999 a\\u99999999999 b\\f99999999 c")
                                  << "ac";
    QTest::newRow("control characters dropped")
        << Rtf("a\\u0?b\\u13?c\\u8233?d") << QStringLiteral("abc\u2028d");
    QTest::newRow("structure characters replaced")
        << Rtf("a\\u-560?b\\u-4?c") << QStringLiteral("a\ufffdb\ufffdc");
    QTest::newRow("cut inside a skipped group") << QByteArray("{\\rtf1 ab{\\*\\x c") << "ab";
    QTest::newRow("nested too deep")
        << QByteArray("{\\rtf1 a" + QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "b}")
        << "ab";
    QTest::newRow("no signature: plain text")
        << QByteArray("plain\r\nلاین") << QStringLiteral("plain\nلاین");
    QTest::newRow("empty input") << QByteArray() << "";
}

void TestRtf::text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    LoadRtf(rtf, &doc);
    QCOMPARE(Blocks(doc), text);
}

void TestRtf::characterFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("color");
    const QByteArray tables = "{\\fonttbl{\\f0\\fnil Tahoma;}{\\f1\\froman{\\*\\panose 0}"
                              "Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;"
                              "\\red0\\green128\\blue0;}";
    const auto doc = [&](const char *body) {
        return QByteArray("{\\rtf1\\ansi\\deff0") + tables + body + "}";
    };
    QTest::newRow("plain") << doc("x X") << false << false << false << 12.0 << "Tahoma"
                           << "";
    QTest::newRow("bold") << doc("{\\b X}") << true << false << false << 12.0 << "Tahoma"
                          << "";
    QTest::newRow("bold switched off")
        << doc("\\b\\b0 X") << false << false << false << 12.0 << "Tahoma"
        << "";
    QTest::newRow("italic, underline")
        << doc("\\i\\ul X") << false << true << true << 12.0 << "Tahoma"
        << "";
    QTest::newRow("underline style")
        << doc("\\uldb X\\ulnone") << false << false << true << 12.0 << "Tahoma"
        << "";
    QTest::newRow("size") << doc("\\fs40 X") << false << false << false << 20.0 << "Tahoma"
                          << "";
    QTest::newRow("font") << doc("\\f1 X") << false << false << false << 12.0 << "Times New Roman"
                          << "";
    QTest::newRow("colour") << doc("\\cf2 X") << false << false << false << 12.0 << "Tahoma"
                            << "#008000";
    QTest::newRow("group restores")
        << doc("{\\b\\i\\fs48\\cf1 a}X") << false << false << false << 12.0 << "Tahoma"
        << "";
    QTest::newRow("plain resets") << doc("\\b\\i\\fs48\\f1\\cf1\\plain X") << false << false
                                  << false << 12.0 << "Tahoma"
                                  << "";
    QTest::newRow("colour out of the table is automatic")
        << doc("\\cf9 X") << false << false << false << 12.0 << "Tahoma"
        << "";
}

void TestRtf::characterFormat() {
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    LoadRtf(rtf, &doc);
    const QTextCharFormat f = FormatOf(doc, QStringLiteral("X"));
    QTEST(f.fontWeight() == QFont::Bold, "bold");
    QTEST(f.fontItalic(), "italic");
    QTEST(f.fontUnderline(), "underline");
    QTEST(f.fontPointSize(), "points");
    QTEST(f.fontFamilies().toStringList().value(0), "family");
    QFETCH(QString, color);
    QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                         : QString(),
             color);
}

void TestRtf::paragraphFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("direction");
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("right");
    QTest::addColumn<int>("indent");
    const int natural = int(Qt::AlignLeading);
    const int autoDir = int(Qt::LayoutDirectionAuto);
    QTest::newRow("natural") << Rtf("X\\par") << natural << autoDir << 0.0 << 0.0 << 0;
    QTest::newRow("left") << Rtf("\\ql X\\par") << int(Qt::AlignLeft | Qt::AlignAbsolute) << autoDir
                          << 0.0 << 0.0 << 0;
    QTest::newRow("right") << Rtf("\\qr X\\par") << int(Qt::AlignRight | Qt::AlignAbsolute)
                           << autoDir << 0.0 << 0.0 << 0;
    QTest::newRow("centre") << Rtf("\\qc X\\par") << int(Qt::AlignHCenter) << autoDir << 0.0 << 0.0
                            << 0;
    QTest::newRow("justified") << Rtf("\\qj X\\par") << int(Qt::AlignJustify) << autoDir << 0.0
                               << 0.0 << 0;
    QTest::newRow("right to left")
        << Rtf("\\rtlpar\\qr X\\par") << int(Qt::AlignRight | Qt::AlignAbsolute)
        << int(Qt::RightToLeft) << 0.0 << 0.0 << 0;
    QTest::newRow("left to right") << Rtf("\\rtlpar\\pard\\ltrpar X\\par") << natural
                                   << int(Qt::LeftToRight) << 0.0 << 0.0 << 0;
    QTest::newRow("properties hold until \\pard")
        << Rtf("\\qc\\rtlpar a\\par X\\par") << int(Qt::AlignHCenter) << int(Qt::RightToLeft) << 0.0
        << 0.0 << 0;
    QTest::newRow("\\pard resets")
        << Rtf("\\qc\\rtlpar a\\par\\pard X\\par") << natural << autoDir << 0.0 << 0.0 << 0;
    QTest::newRow("the props at \\par count")
        << Rtf("X\\qc\\par") << int(Qt::AlignHCenter) << autoDir << 0.0 << 0.0 << 0;
    QTest::newRow("indents in twips")
        << Rtf("\\li720\\ri1440 X\\par") << natural << autoDir << 48.0 << 96.0 << 0;
    QTest::newRow("list paragraph without indent")
        << Rtf("\\ls1\\ilvl1 X\\par") << natural << autoDir << 0.0 << 0.0 << 2;
    QTest::newRow("list paragraph with its own indent")
        << Rtf("\\ls1\\li360 X\\par") << natural << autoDir << 24.0 << 0.0 << 0;
}

void TestRtf::paragraphFormat() {
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    LoadRtf(rtf, &doc);
    const QTextBlockFormat f = BlockOf(doc, QStringLiteral("X"));
    QTEST(int(f.alignment()), "alignment");
    QTEST(int(f.layoutDirection()), "direction");
    QTEST(f.leftMargin(), "left");
    QTEST(f.rightMargin(), "right");
    QTEST(f.indent(), "indent");
}

void TestRtf::tables() {
    QTextDocument doc;
    LoadRtf(Rtf("\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row c\\par"), &doc);
    QCOMPARE(Blocks(doc), QStringLiteral("a\tb\t\nc"));
}

void TestRtf::deliveredDocuments_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("numbered");
    QTest::newRow("CHIST") << "CHIST" << QStringLiteral("تندخوانی چیست؟") << 4;
    QTest::newRow("Help") << "Help"
                          << QStringLiteral(
                                 "راهنمای استفاده از نرم‌افزار")
                          << 14;
    QTest::newRow("Nokte100") << "Nokte100" << QStringLiteral("۱۰۰ نکته برای مطالعهٔ موفق") << 100;
}

void TestRtf::deliveredDocuments() {
    QFETCH(QString, name);
    QFile f(QStringLiteral(TIZBIN_CONTENT_DIR "/help/") + name + QStringLiteral(".rtf"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Plain ASCII: every Persian letter is an escape.
    for (const char c : bytes)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    const TRtfDocument rtf = ParseRtf(bytes);
    QVERIFY(rtf.IsRtf);
    QVERIFY(rtf.Paragraphs.size() > 10);
    const TRtfParagraph &title = rtf.Paragraphs.first();
    QTEST(title.Text(), "title");
    QCOMPARE(title.Format.Align, TRtfAlign::Centre);
    QVERIFY(title.Runs.first().Format.HalfPoints > 28);
    int numbered = 0, headings = 0, bold = 0;
    for (const TRtfParagraph &p : rtf.Paragraphs) {
        QCOMPARE(p.Format.Direction, TRtfDirection::RightToLeft);
        QVERIFY(!p.Text().isEmpty());
        if (p.Format.RightIndent > 0 && p.Text().at(0).unicode() >= 0x06F0 &&
            p.Text().at(0).unicode() <= 0x06F9)
            ++numbered;
        if (p.Runs.size() == 1 && p.Runs.first().Format.HalfPoints > 28)
            ++headings;
        for (const TRtfRun &r : p.Runs)
            bold += r.Format.Bold && r.Format.HalfPoints == 28;
        // No Arabic forms of yeh and kaf in the Persian text.
        QVERIFY(!p.Text().contains(QChar(0x064A)) && !p.Text().contains(QChar(0x0643)));
    }
    QTEST(numbered, "numbered");
    QVERIFY(headings >= 4);
    QVERIFY(bold >= 4);
}

void TestRtf::deliveredDocumentsAreTheSources() {
    QTemporaryDir out;
    QProcess p;
    p.start(QStringLiteral(TIZBIN_HELPDOC),
            {QStringLiteral(TIZBIN_CONTENT_DIR "/help/source"), out.path()});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    for (const char *name : {"CHIST.rtf", "Help.rtf", "Nokte100.rtf"}) {
        QFile made(out.path() + u'/' + QString::fromLatin1(name));
        QFile delivered(QStringLiteral(TIZBIN_CONTENT_DIR "/help/") + QString::fromLatin1(name));
        QVERIFY(made.open(QIODevice::ReadOnly) && delivered.open(QIODevice::ReadOnly));
        QVERIFY2(made.readAll() == delivered.readAll(),
                 "content/help is older than its source: cmake --build build --target help-rtf");
    }
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
