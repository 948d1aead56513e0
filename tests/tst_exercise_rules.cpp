// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise geometry, stepping, text decoding, word groups and the pace of
// the ticks.

#include "TestSupport.h"
#include "common/Progress.h"
#include "common/TextFiles.h"
#include "common/Timer.h"
#include "display/ExerciseRules.h"
#include "display/PacedTimer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

class TestExerciseRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitTestEnvironment(); }
    void areaOrigin_data();
    void areaOrigin();
    void starOrder_data();
    void starOrder();
    void starLaps_data();
    void starLaps();
    void starNodes_data();
    void starNodes();
    void centralPoint_data();
    void centralPoint();
    void pictures_data();
    void pictures();
    void rowTops_data();
    void rowTops();
    void wordList_data();
    void wordList();
    void wordGroups_data();
    void wordGroups();
    void decode_data();
    void decode();
    void loadInPieces_data();
    void loadInPieces();
    void loadRefused_data();
    void loadRefused();
    void loadStopsWhenAsked();
    void readStart();
    void wordReaderFromAPlace();
    void pieces_data();
    void pieces();
    void pace_data();
    void pace();
    void pacedTimer();
};

void TestExerciseRules::areaOrigin_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<double>("scale"); // how large the area is drawn there
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(0, 0) << 1.0;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(448, 156) << 1.0;
    QTest::newRow("1366x768") << QSize(1366, 768) << QPoint(171, 0) << 1.0;
    QTest::newRow("narrow") << QSize(800, 600) << QPoint(-112, -84) << 0.78125;
    QTest::newRow("odd sizes truncate") << QSize(1025, 769) << QPoint(0, 0) << 1.0;
    QTest::newRow("1920x1080 at 150 %") << QSize(1280, 720) << QPoint(128, -24) << 0.9375;
    QTest::newRow("a pixel too narrow") << QSize(1023, 768) << QPoint(-1, 0) << 1023.0 / 1024;
}

void TestExerciseRules::areaOrigin() {
    QFETCH(QSize, screen);
    QFETCH(QPoint, origin);
    QFETCH(double, scale);
    QCOMPARE(AreaOrigin(screen), origin);
    QCOMPARE(AreaScale(screen), scale);
}

void TestExerciseRules::starOrder_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("star") << 0 << QList<int>{1, 2, 3, 4, 5, 1, 5, 4, 3, 2, 1,
                                             2, 3, 4, 5, 1, 5, 4, 3, 2, 1, 2};
    QTest::newRow("hourglass") << 1 << QList<int>{1, 2, 3, 4, 1, 4, 3, 2, 1, 2, 3, 4, 1, 4};
    QList<int> sweep;
    for (int i = 1; i <= 14; ++i)
        sweep << i;
    for (int i = 13; i >= 1; --i)
        sweep << i;
    for (int i = 2; i <= 14; ++i)
        sweep << i;
    sweep << 13;
    QTest::newRow("rows") << 2 << sweep;
    QTest::newRow("columns") << 3 << sweep;
}

void TestExerciseRules::starOrder() {
    QFETCH(int, kind);
    QFETCH(QList<int>, order);
    TPathStepper s;
    s.N = StarNodeCount(kind);
    s.Turn = StarTurnValue(kind);
    QList<int> got;
    for (int i = 0; i < order.size(); ++i) {
        s.Step();
        got << s.NodeIndex();
    }
    QCOMPARE(got, order);
}

void TestExerciseRules::starLaps_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("lapTicks"); // ticks after which a lap is counted
    QTest::newRow("star") << 0 << QList<int>{11, 21, 31};
    QTest::newRow("hourglass") << 1 << QList<int>{9, 17, 25};
    QTest::newRow("rows") << 2 << QList<int>{27, 53};
    QTest::newRow("columns") << 3 << QList<int>{27, 53};
}

void TestExerciseRules::starLaps() {
    QFETCH(int, kind);
    QFETCH(QList<int>, lapTicks);
    TPathStepper s;
    s.N = StarNodeCount(kind);
    s.Turn = StarTurnValue(kind);
    s.LapCounter = 2;
    QList<int> got;
    for (int tick = 1; tick <= lapTicks.last(); ++tick) {
        const int before = s.LapCounter;
        s.Step();
        if (s.LapCounter != before)
            got << tick;
    }
    QCOMPARE(got, lapTicks);
    // Nothing stops at zero: the count goes on below it.
    QCOMPARE(s.LapCounter, 2 - lapTicks.size());
}

void TestExerciseRules::starNodes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("node");
    QTest::addColumn<QPoint>("pos");
    const QSize s1(1024, 768), s2(1920, 1080);
    QTest::newRow("star 1, small screen") << 0 << s1 << 1 << QPoint(1, 268);
    QTest::newRow("star 2, small screen") << 0 << s1 << 2 << QPoint(960, 268);
    QTest::newRow("star 3") << 0 << s1 << 3 << QPoint(208, 647);
    QTest::newRow("star 4") << 0 << s1 << 4 << QPoint(480, 1);
    QTest::newRow("star 5") << 0 << s1 << 5 << QPoint(752, 647);
    QTest::newRow("star 2, full HD") << 0 << s2 << 2 << QPoint(448 + 960, 156 + 268);
    QTest::newRow("hourglass 4") << 1 << s1 << 4 << QPoint(950, 637);
    QTest::newRow("hourglass 4, full HD") << 1 << s2 << 4 << QPoint(448 + 950, 156 + 637);
    QTest::newRow("rows 1") << 2 << s1 << 1 << QPoint(950, 1);
    QTest::newRow("rows 14") << 2 << s1 << 14 << QPoint(1, 631);
    QTest::newRow("columns 13") << 3 << s1 << 13 << QPoint(877, 1);
    QTest::newRow("columns 14") << 3 << s1 << 14 << QPoint(877, 637);
    QTest::newRow("columns 14, full HD") << 3 << s2 << 14 << QPoint(448 + 877, 156 + 637);
}

void TestExerciseRules::starNodes() {
    QFETCH(int, kind);
    QFETCH(QSize, screen);
    QFETCH(int, node);
    QFETCH(QPoint, pos);
    const auto nodes = StarNodePositions(kind, AreaOrigin(screen), QSize(64, 64), 57);
    QCOMPARE(nodes.size(), StarNodeCount(kind));
    QCOMPARE(nodes[node - 1], pos);
}

void TestExerciseRules::centralPoint_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<int>>("expected"); // X1 Y1 X2 Y2
    // Labels of 60 x 50 in the area at (0, 0): centred at (482, 359).
    QTest::newRow("kind 1 entry 1") << 1 << 1 << QList<int>{422, 359, 542, 359};
    QTest::newRow("kind 1 entry 7") << 1 << 7 << QList<int>{422 - 420, 359, 542 + 420, 359};
    QTest::newRow("kind 1 entry 8") << 1 << 8 << QList<int>{482, 309, 482, 409};
    QTest::newRow("kind 1 entry 14") << 1 << 14 << QList<int>{482, 309 - 240, 482, 409 + 240};
    QTest::newRow("kind 2 entry 1") << 2 << 1 << QList<int>{422, 409, 542, 309};
    QTest::newRow("kind 2 entry 2") << 2 << 2 << QList<int>{352, 449, 612, 269};
    QTest::newRow("kind 2 entry 8") << 2 << 8 << QList<int>{422, 309, 542, 409};
    QTest::newRow("kind 2 entry 14")
        << 2 << 14 << QList<int>{422 - 420, 309 - 240, 542 + 420, 409 + 240};
    QTest::newRow("other kind") << 3 << 5 << QList<int>{0, 0, 0, 0};
}

void TestExerciseRules::centralPoint() {
    QFETCH(int, type);
    QFETCH(int, entry);
    QFETCH(QList<int>, expected);
    const auto e = CentralPointPositions(type, QPoint(0, 0), QSize(60, 50), QSize(60, 50));
    QCOMPARE(e.size(), 14);
    const QList<int> got{e[entry - 1][0], e[entry - 1][1], e[entry - 1][2], e[entry - 1][3]};
    QCOMPARE(got, expected);
}

void TestExerciseRules::pictures_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<int>("firstLeft");
    QTest::addColumn<int>("lastLeft");
    QTest::newRow("64") << 64 << 16 << 960 << 0;
    QTest::newRow("50") << 50 << 20 << 1024 - 12 - 50 << 12;
}

void TestExerciseRules::pictures() {
    QFETCH(int, width);
    QFETCH(int, perLine);
    QFETCH(int, firstLeft);
    QFETCH(int, lastLeft);
    QCOMPARE(PicturesPerLine(width), perLine);
    QCOMPARE(PictureLeft(QPoint(0, 0), width, 1), firstLeft);
    QCOMPARE(PictureLeft(QPoint(0, 0), width, perLine), lastLeft);
    QCOMPARE(PictureLeft(QPoint(448, 156), width, 1), 448 + firstLeft);
    QCOMPARE(PictureTop(QPoint(0, 156), 64, 57, 1), 156 + 64);
    QCOMPARE(PictureTop(QPoint(0, 156), 64, 57, 2), 156 + 323);
    QCOMPARE(PictureTop(QPoint(0, 156), 64, 57, 3), 156 + 583);
    QCOMPARE(PictureTop(QPoint(0, 156), 64, 57, 4), -1);
}

void TestExerciseRules::rowTops_data() {
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QList<int>>("tops");
    QTest::newRow("one row") << 1 << QList<int>{336};
    QTest::newRow("two rows") << 2 << QList<int>{311, 361};
    QTest::newRow("three rows") << 3 << QList<int>{286, 336, 386};
}

void TestExerciseRules::rowTops() {
    QFETCH(int, lineCount);
    QFETCH(QList<int>, tops);
    QList<int> got;
    for (int i = 1; i <= lineCount; ++i)
        got << RowTop(QPoint(0, 0), 46, lineCount, i);
    QCOMPARE(got, tops);
}

void TestExerciseRules::wordList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("two commas") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
    QTest::newRow("comma then blank") << "a, " << QStringList{"a"};
    QTest::newRow("blanks around") << "  \t a b \r\n" << QStringList{"a", "b"};
    QTest::newRow("only blanks") << " \r\n\t " << QStringList();
    QTest::newRow("quoted title") << QStringLiteral("کتاب \"شازده کوچولو\" را")
                                  << QStringList{QStringLiteral("کتاب"),
                                                 QStringLiteral("شازده کوچولو"),
                                                 QStringLiteral("را")};
    QTest::newRow("doubled quote inside") << "\"a \"\"b\"\" c\" d" << QStringList{"a \"b\" c", "d"};
    QTest::newRow("unclosed quote") << "x \"a b" << QStringList{"x", "a b"};
    QTest::newRow("guillemets are plain")
        << QStringLiteral("«یک دو»") << QStringList{QStringLiteral("«یک"), QStringLiteral("دو»")};
    QTest::newRow("non-joiner and Persian comma stay")
        << QString::fromUtf8("می\u200Cشود، کتاب\u200Cها")
        << QStringList{QString::fromUtf8("می\u200Cشود،"), QString::fromUtf8("کتاب\u200Cها")};
    QTest::newRow("comma without space")
        << QStringLiteral("سیب,گلابی")
        << QStringList{QStringLiteral("سیب"), QStringLiteral("گلابی")};
    QTest::newRow("no-break space joins")
        << QString::fromUtf8("a\u00A0b c") << QStringList{QString::fromUtf8("a\u00A0b"), "c"};
}

void TestExerciseRules::wordList() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(WordList(text), words);
}

void TestExerciseRules::wordGroups_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("groups");
    const QStringList lengths{"a", "bb", "cccc", "dddd", "ee", "fff", "gg"};
    QTest::newRow("short words ride along")
        << lengths << 3 << QStringList{" a bb cccc dddd ee fff", " gg a bb cccc dddd ee fff"};
    QTest::newRow("one word each")
        << QStringList{"xyz", "uvw"} << 1 << QStringList{" xyz", " uvw", " xyz"};
    QTest::newRow("runs over the end")
        << QStringList{"aaa", "bbb", "ccc"} << 2 << QStringList{" aaa bbb", " ccc aaa", " bbb ccc"};
    QTest::newRow("no long word: every word counts")
        << QStringList{"a", "bb", "c"} << 2 << QStringList{" a bb", " c a"};
    QTest::newRow("empty list") << QStringList() << 3 << QStringList{"", ""};
}

void TestExerciseRules::wordGroups() {
    QFETCH(QStringList, list);
    QFETCH(int, size);
    QFETCH(QStringList, groups);
    TWordReader words(list.join(u' '));
    QStringList got;
    for (int i = 0; i < groups.size(); ++i)
        got << TakeWordGroup(words, size);
    QCOMPARE(got, groups);
    if (list == QStringList{"a", "bb", "cccc", "dddd", "ee", "fff", "gg"}) {
        TWordReader again(list.join(u' '));
        TakeWordGroup(again, size);
        QCOMPARE(again.Next(), QStringLiteral("gg")); // the second group starts at word 7
    }
    QCOMPARE(WordTime(300), 200);
    QCOMPARE(WordTime(700), 85);
    QCOMPARE(WordTime(0), 60000);
}

void TestExerciseRules::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString persian = QStringLiteral("کتاب‌های خوب، پژوهش");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + persian.toUtf8() << persian;
    QTest::newRow("utf-8 without mark") << persian.toUtf8() << persian;
    QByteArray le("\xFF\xFE");
    for (QChar c : persian)
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("utf-16 LE with mark") << le << persian;
    // The same words in Windows-1256: ک 0x98, ت 0xCA, ا 0xC7, ب 0xC8, ZWNJ 0x9D, ه 0xE5,
    // ی 0xED (Arabic yeh in this code page), خ 0xCE, و 0xE6, ، 0xA1, پ 0x81, ش 0xD4.
    QTest::newRow("windows-1256 without mark")
        << QByteArray("\x98\xCA\xC7\xC8\x9D\xE5\xC7\xED \xCE\xE6\xC8\xA1 \x81\xCE\xE6\xE5\xD4")
        << QString::fromUtf8("کتاب\u200Cها\u064A خوب، پخوهش");
    QTest::newRow("ascii") << QByteArray("plain, text") << QStringLiteral("plain, text");
}

void TestExerciseRules::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

namespace {

QString WriteTemp(QTemporaryDir &dir, const QByteArray &bytes) {
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

QByteArray Utf16(const QString &text, bool le) {
    QByteArray out(le ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(le ? lo : hi).append(le ? hi : lo);
    }
    return out;
}

} // namespace

void TestExerciseRules::loadInPieces_data() {
    // Read a few bytes at a time, every character is cut somewhere: a
    // Persian letter (two bytes in UTF-8), an emoji (four; a surrogate pair
    // in UTF-16), a mark at the start, a file that turns out not to be UTF-8
    // only near its end.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString persian = QStringLiteral("کتاب‌های خوب، پژوهش 😀 و «پایان»\r\n");
    QTest::newRow("utf-8") << persian.toUtf8() << persian;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + persian.toUtf8() << persian;
    QTest::newRow("utf-16 LE") << Utf16(persian, true) << persian;
    QTest::newRow("utf-16 BE") << Utf16(persian, false) << persian;
    QByteArray late = QByteArray(37, 'a') + "\x98\xCA\xC7\xC8";
    QTest::newRow("windows-1256 after ascii")
        << late << QString(37, u'a') + QString::fromUtf8("کتاب");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestExerciseRules::loadInPieces() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = WriteTemp(dir, bytes);
    for (qint64 piece : {1, 2, 3, 5, 7, 4096}) {
        TProgress progress;
        const std::optional<QString> got = LoadTextFile(path, &progress, piece);
        QVERIFY(got);
        QCOMPARE(*got, text);
        QCOMPARE(*got, DecodeText(bytes)); // the same as the whole file decoded at once
        if (!bytes.isEmpty())
            QCOMPARE(progress.Permille(), 1000);
    }
}

void TestExerciseRules::loadRefused_data() {
    QTest::addColumn<QByteArray>("bytes"); // null: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("فایل متن باز نشد:");
    QTest::newRow("a picture")
        << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20)
        << QStringLiteral("این فایل متن نیست");
    QTest::newRow("utf-16 without a mark")
        << QStringLiteral("abc").toUtf8().replace("b", QByteArray("\0b\0", 3))
        << QStringLiteral("این فایل متن نیست");
    QTest::newRow("a lone surrogate in utf-16")
        << QByteArray("\xFF\xFE" "a\0" "\x00\xD8" "b\0", 8)
        << QStringLiteral("این فایل متن نیست");
    QByteArray controls;
    for (int i = 0; i < 200; ++i)
        controls.append(char(1 + i % 8));
    QTest::newRow("control characters") << controls << QStringLiteral("این فایل متن نیست");
}

void TestExerciseRules::loadRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = bytes.isNull() ? dir.filePath(QStringLiteral("none.txt"))
                                        : WriteTemp(dir, bytes);
    for (bool whole : {true, false}) {
        try {
            whole ? (void)ReadTextFile(path) : (void)ReadTextFileStart(path, 10);
            QFAIL("read");
        } catch (const std::runtime_error &e) {
            const QString told = QString::fromUtf8(e.what());
            QVERIFY2(told.startsWith(message), qPrintable(told));
            // The file is named, kept left to right inside the Persian.
            QVERIFY2(told.contains(QDir::toNativeSeparators(path)), qPrintable(told));
        }
    }
}

void TestExerciseRules::loadStopsWhenAsked() {
    QTemporaryDir dir;
    const QString path = WriteTemp(dir, QByteArray(100000, 'x'));
    TProgress progress;
    progress.Cancel();
    QVERIFY(!LoadTextFile(path, &progress, 1000));
    QVERIFY(progress.Permille() <= 10); // stopped after its first piece
}

void TestExerciseRules::readStart() {
    // The passage of a reading needs the first words only: a big file is
    // read no further than they go, cut nowhere inside a character.
    QTemporaryDir dir;
    QString book;
    for (int i = 0; book.size() < 400000; ++i)
        book += QStringLiteral("واژه%1 ").arg(i);
    const QString path = WriteTemp(dir, book.toUtf8());
    const QString start = ReadTextFileStart(path, 199);
    QVERIFY(start.size() < book.size());
    QVERIFY(book.startsWith(start));
    QVERIFY(WordList(start).size() > 199);
    QCOMPARE(ReadTextFileStart(path, 100000), book); // more words than it has: all of it
}

void TestExerciseRules::wordReaderFromAPlace() {
    const QString text = QStringLiteral("  یک دو، سه,  \"چهار پنج\" شش,");
    const QStringList all = WordList(text);
    QCOMPARE(all, (QStringList{QStringLiteral("یک"), QStringLiteral("دو،"), QStringLiteral("سه"),
                               QStringLiteral("چهار پنج"), QStringLiteral("شش"), QString()}));
    // From the place of every item, the rest of the list follows.
    TWordReader r(text);
    QList<qsizetype> places;
    while (!r.AtEnd()) {
        places << r.Position();
        r.Next();
    }
    for (int k = 0; k < places.size() - 1; ++k) { // the last, empty item has no place of its own
        TWordReader from(text);
        from.Seek(places[k]);
        QStringList rest;
        while (!from.AtEnd())
            rest << from.Next();
        QCOMPARE(rest, all.mid(k));
    }
    // Cycling goes round to the top after the last item.
    TWordReader cycle(QStringLiteral("الف ب"));
    QStringList round;
    for (int k = 0; k < 5; ++k)
        round << cycle.NextCycling();
    QCOMPARE(round, (QStringList{QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("الف"),
                                 QStringLiteral("ب"), QStringLiteral("الف")}));
    QVERIFY(TWordReader(QStringLiteral(" \r\n ")).Empty());
    QVERIFY(!TWordReader(QStringLiteral(" ,")).Empty());
    QVERIFY(!TWordReader(QStringLiteral("a bb")).HasLongWord());
    QVERIFY(TWordReader(QStringLiteral("a bbb")).HasLongWord());
}

void TestExerciseRules::pieces_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("lines") << QStringLiteral("یک\r\nدو\n\nسه");
    QTest::newRow("one long paragraph") << QStringLiteral("واژه ").repeated(3000);
    QTest::newRow("long without blanks") << QString(9500, u'ب');
    QTest::newRow("empty") << QString();
}

void TestExerciseRules::pieces() {
    // The pieces a long-text view lays out cover the text in order, each no
    // longer than about kPieceChars, and split long paragraphs at a blank.
    QFETCH(QString, text);
    const QVector<qsizetype> starts = TextPieces(text);
    QVERIFY(!starts.isEmpty());
    QCOMPARE(starts.first(), 0);
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        QVERIFY(end > starts[k] || (text.isEmpty() && end == 0));
        QVERIFY2(end - starts[k] <= kPieceChars + 2, qPrintable(QString::number(end - starts[k])));
        const QString piece = text.mid(starts[k], end - starts[k]);
        const bool lineEnds = piece.endsWith(u'\n') || end == text.size();
        QVERIFY(lineEnds || piece.endsWith(u' ') || text.indexOf(u' ') < 0);
    }
    if (text.startsWith(QStringLiteral("یک")))
        QCOMPARE(starts, (QVector<qsizetype>{0, 4, 7, 8}));
}

namespace {
constexpr qint64 Ms = 1000000; // nanoseconds
}

void TestExerciseRules::pace_data() {
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<qint64>>("events"); // ms after the start
    QTest::addColumn<QList<int>>("steps");     // delivered by each event
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("dropped");
    QTest::newRow("on time") << 100 << QList<qint64>{100, 200, 300} << QList<int>{1, 1, 1} << 0
                             << 0;
    QTest::newRow("late by less than an interval")
        << 100 << QList<qint64>{130, 200, 399, 400} << QList<int>{1, 1, 1, 1} << 0 << 0;
    QTest::newRow("a late event makes up what fell due")
        << 100 << QList<qint64>{100, 350, 400} << QList<int>{1, 2, 1} << 1 << 0;
    QTest::newRow("an early event waits for the next")
        << 100 << QList<qint64>{50, 100, 150, 250} << QList<int>{0, 1, 0, 1} << 0 << 0;
    // 30 pictures a second: a second's worth at most, then on as before.
    QTest::newRow("a suspended machine does not race")
        << 33 << QList<qint64>{33, 600033, 600066} << QList<int>{1, 30, 1} << 1 << 18181 - 30;
    // One missed step is always made up, however long the interval.
    QTest::newRow("slow ticks make up one")
        << 1000 << QList<qint64>{1000, 3500, 10000, 11000} << QList<int>{1, 2, 2, 1} << 2 << 5;
}

void TestExerciseRules::pace() {
    QFETCH(int, interval);
    QFETCH(QList<qint64>, events);
    QFETCH(QList<int>, steps);
    QFETCH(int, late);
    QFETCH(int, dropped);
    TTickPacer pacer;
    const qint64 start = 5000 * Ms; // any moment of the clock
    pacer.Start(start, interval);
    QList<int> got;
    for (qint64 t : events)
        got << pacer.Take(start + t * Ms);
    QCOMPARE(got, steps);
    QCOMPARE(pacer.LateEvents(), qint64(late));
    QCOMPARE(pacer.Dropped(), qint64(dropped));
    QCOMPARE(pacer.Delivered(), qint64(std::accumulate(steps.begin(), steps.end(), 0)));
}

// The timer delivers the steps its pace gives it, and starts its pace afresh
// whenever it is enabled again or given a new interval.
void TestExerciseRules::pacedTimer() {
    TTimer::ManualTicks = true;
    qint64 now = 0;
    TPacedTimer timer(nullptr, QStringLiteral("TimerBall"), 50);
    timer.SetClock([&] { return now; });
    int ticks = 0;
    bool stopAtThird = false;
    connect(&timer, &TPacedTimer::Timer, [&] {
        if (++ticks == 3 && stopAtThird)
            timer.SetEnabled(false);
    });
    timer.Elapsed(); // disabled: nothing
    QCOMPARE(ticks, 0);
    timer.SetEnabled(true);
    now += 120 * Ms;
    timer.Elapsed();
    QCOMPARE(ticks, 2);
    // Paused for a long while: the pace goes on from the moment it resumed.
    timer.SetEnabled(false);
    now += 5000 * Ms;
    timer.SetEnabled(true);
    now += 60 * Ms;
    timer.Elapsed();
    QCOMPARE(ticks, 3);
    // A step that stops the timer ends the backlog.
    ticks = 0;
    stopAtThird = true;
    now += 400 * Ms;
    timer.Elapsed();
    QCOMPARE(ticks, 3);
    QVERIFY(!timer.Enabled());
    // A new interval starts afresh too.
    ticks = 0;
    stopAtThird = false;
    timer.SetEnabled(true);
    now += 90 * Ms;
    timer.SetInterval(100);
    now += 90 * Ms;
    timer.Elapsed();
    QCOMPARE(ticks, 0);
    now += 10 * Ms;
    timer.Elapsed();
    QCOMPARE(ticks, 1);
    QCOMPARE(timer.Pace().Delivered(), qint64(1));
    TTimer::ManualTicks = false;
}

QTEST_GUILESS_MAIN(TestExerciseRules)
#include "tst_exercise_rules.moc"
