// SPDX-License-Identifier: GPL-3.0-or-later
// The delivered comprehension texts and questions, and the source format they
// are written in; the exercise texts' punctuation.

#include "TestSupport.h"
#include "common/TextFiles.h"
#include "common/Theme.h"
#include "data/Connection.h"
#include "data/ContentComprehension.h"
#include "data/DataSet.h"
#include "data/Schema.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QSet>
#include <QTest>

namespace {

struct Question {
    int Idx = 0;
    QString Ques;
    QStringList Choices;
    int Answer = 0;
};

struct Text {
    int Id = 0;
    QString Body;
    QVector<Question> Questions;
};

// Every text with its questions, as the data-folder tool stored them.
QVector<Text> StoredTexts(TDbConnection &db) {
    QVector<Text> out;
    TDbStatement t(db, QStringLiteral("SELECT ID, Text_ FROM DarkText ORDER BY ID"));
    while (t.Step())
        out.append({int(t.ColumnInt64(0)), t.Column(1).toString(), {}});
    for (Text &text : out) {
        TDbStatement q(db, QStringLiteral("SELECT IdxQues, Ques, Choice1, Choice2, Choice3, "
                                          "Choice4, Answer FROM DarkQues WHERE ID = ? "
                                          "ORDER BY rowid"));
        q.Bind(1, text.Id);
        while (q.Step())
            text.Questions.append({int(q.ColumnInt64(0)),
                                   q.Column(1).toString(),
                                   {q.Column(2).toString(), q.Column(3).toString(),
                                    q.Column(4).toString(), q.Column(5).toString()},
                                   int(q.ColumnInt64(6))});
    }
    return out;
}

void Write(const QString &path, const QString &text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// A well-formed source with one paragraph and two questions.
const char *const kGood = "یک متن کوتاه.\n%%\n? سؤال؟\n- الف\n* ب\n- ج\n- د\n";

void CopyTree(const QString &from, const QString &to) {
    QDir().mkpath(to);
    const QDir src(from);
    for (const QString &d : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        CopyTree(src.filePath(d), to + u'/' + d);
    for (const QString &f : src.entryList(QDir::Files))
        QFile::copy(src.filePath(f), to + u'/' + f);
}

} // namespace

class TestComprehensionContent : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void deliveredText_data();
    void deliveredText();
    void deliveredSet();
    void guessingScoresNearChance();
    void fitsItsLabel_data();
    void fitsItsLabel();
    void exerciseText_data();
    void exerciseText();
    void parse();
    void faultySource_data();
    void faultySource();
    void faultyFileChangesNothing();

private:
    QTemporaryDir dir;
    QString appPath;
    QVector<Text> texts;
};

void TestComprehensionContent::initTestCase() {
    InitTestEnvironment();
    ApplyTheme(*qApp);
    appPath = MakeDataFolder(dir);
    TDbConnection db;
    db.ConnectionString = DatabaseConnectionString(appPath + QStringLiteral("Media/Acc.bnk"));
    db.Open();
    texts = StoredTexts(db);
}

void TestComprehensionContent::deliveredText_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < texts.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("text %1").arg(texts[i].Id))) << i;
}

void TestComprehensionContent::deliveredText() {
    QFETCH(int, index);
    const Text &t = texts[index];

    const int words = int(WordList(t.Body).size());
    QVERIFY2(words >= 350 && words <= 700, qPrintable(QString::number(words)));
    // Paragraphs end in CR LF, never in a bare line feed.
    QVERIFY(t.Body.contains(QStringLiteral("\r\n")));
    QCOMPARE(t.Body.count(u'\n'), t.Body.count(QStringLiteral("\r\n")));

    QCOMPARE(t.Questions.size(), 10);
    for (int i = 0; i < t.Questions.size(); ++i) {
        const Question &q = t.Questions[i];
        const QString where = QStringLiteral("question %1").arg(i + 1);
        QCOMPARE(q.Idx, i + 1);
        QVERIFY2(q.Answer >= 1 && q.Answer <= 4, qPrintable(where));
        QVERIFY2(!q.Ques.isEmpty(), qPrintable(where));
        for (int a = 0; a < 4; ++a) {
            QVERIFY2(!q.Choices[a].isEmpty(), qPrintable(where));
            for (int b = a + 1; b < 4; ++b)
                QVERIFY2(q.Choices[a] != q.Choices[b], qPrintable(where));
        }
    }

    // The right answer never sits in the same place three times running: a
    // reader who notices a run could ride it.
    for (int i = 2; i < t.Questions.size(); ++i)
        QVERIFY2(t.Questions[i].Answer != t.Questions[i - 1].Answer ||
                     t.Questions[i].Answer != t.Questions[i - 2].Answer,
                 qPrintable(QStringLiteral("questions %1 to %2 all answer %3")
                                .arg(i - 1)
                                .arg(i + 1)
                                .arg(t.Questions[i].Answer)));
    // The four choices of a question look alike: none is more than twice as
    // long as another (short ones, a name or a number, may differ by a few
    // letters), so length does not single out the right one.
    for (int i = 0; i < t.Questions.size(); ++i) {
        qsizetype shortest = 1 << 20, longest = 0;
        for (const QString &c : t.Questions[i].Choices) {
            shortest = std::min(shortest, c.size());
            longest = std::max(longest, c.size());
        }
        QVERIFY2(longest <= 2 * shortest || longest - shortest <= 12,
                 qPrintable(QStringLiteral("question %1: choices of %2 to %3 characters")
                                .arg(i + 1)
                                .arg(shortest)
                                .arg(longest)));
    }

    // Persian ی and ک, never the Arabic forms.
    QString all = t.Body;
    for (const Question &q : t.Questions)
        all += q.Ques + q.Choices.join(u' ');
    QVERIFY(!all.contains(QChar(0x064A)));
    QVERIFY(!all.contains(QChar(0x0643)));
}

void TestComprehensionContent::deliveredSet() {
    const int files = int(QDir(QStringLiteral(TIZBIN_CONTENT_DIR "/comprehension"))
                              .entryList({QStringLiteral("*.txt")}, QDir::Files)
                              .size());
    QCOMPARE(texts.size(), files);
    QVERIFY(texts.size() >= 20);
    // The right answer is not where a guesser would look: every position
    // holds close to a quarter of them.
    int at[5] = {}, all = 0;
    for (const Text &t : texts)
        for (const Question &q : t.Questions) {
            ++at[q.Answer];
            ++all;
        }
    for (int p = 1; p <= 4; ++p)
        QVERIFY2(at[p] * 100 >= all * 20 && at[p] * 100 <= all * 30,
                 qPrintable(QStringLiteral("position %1: %2 of %3").arg(p).arg(at[p]).arg(all)));
}

void TestComprehensionContent::guessingScoresNearChance() {
    // Three ways of answering without reading: always the longest choice,
    // always the shortest, always the one sharing most words with the
    // question. None of them may do much better than chance (a quarter).
    auto words = [](const QString &s) {
        QSet<QString> out;
        for (const QString &w : WordList(s))
            if (w.size() > 2)
                out.insert(w);
        return out;
    };
    int longest = 0, shortest = 0, echo = 0, all = 0;
    for (const Text &t : texts)
        for (const Question &q : t.Questions) {
            ++all;
            auto pick = [&](auto score) {
                int best = 0;
                for (int c = 1; c < 4; ++c)
                    if (score(q.Choices[c]) > score(q.Choices[best]))
                        best = c;
                return best + 1;
            };
            longest += pick([](const QString &c) { return c.size(); }) == q.Answer;
            shortest += pick([](const QString &c) { return -c.size(); }) == q.Answer;
            const QSet<QString> asked = words(q.Ques);
            echo += pick([&](const QString &c) { return words(c).intersect(asked).size(); }) ==
                    q.Answer;
        }
    QVERIFY(all > 0);
    const auto report = [&](const char *how, int right) {
        return qPrintable(QStringLiteral("%1: %2 of %3").arg(QLatin1String(how)).arg(right).arg(all));
    };
    QVERIFY2(longest * 100 <= all * 32, report("longest", longest));
    QVERIFY2(shortest * 100 <= all * 32, report("shortest", shortest));
    QVERIFY2(echo * 100 <= all * 35, report("words of the question", echo));
}

void TestComprehensionContent::fitsItsLabel_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < texts.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("text %1").arg(texts[i].Id))) << i;
}

void TestComprehensionContent::fitsItsLabel() {
    // Measured in the fonts the question window draws them in, at their full
    // size: a choice on one line of its 424-pixel label, a question within
    // the 492 x 110 label above them, so that nothing is shrunk or cut.
    QFETCH(int, index);
    const Text &t = texts[index];
    const QFontMetrics choice(DesignFont(QStringLiteral("B Nazanin"), 21, true));
    const QFontMetrics question(DesignFont(QStringLiteral("B Nazanin"), 27, true));
    const QRect questionRoom(0, 0, 492, 110);
    for (int i = 0; i < t.Questions.size(); ++i) {
        const Question &q = t.Questions[i];
        const QRect need =
            question.boundingRect(questionRoom, Qt::TextWordWrap | Qt::AlignCenter, q.Ques);
        QVERIFY2(need.height() <= questionRoom.height(),
                 qPrintable(QStringLiteral("question %1 needs %2 pixels of height: %3")
                                .arg(i + 1)
                                .arg(need.height())
                                .arg(q.Ques)));
        for (const QString &c : q.Choices)
            QVERIFY2(choice.horizontalAdvance(c) <= 424 - 8,
                     qPrintable(QStringLiteral("question %1, a choice %2 pixels wide: %3")
                                    .arg(i + 1)
                                    .arg(choice.horizontalAdvance(c))
                                    .arg(c)));
    }
}

void TestComprehensionContent::exerciseText_data() {
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(TIZBIN_CONTENT_DIR "/text"));
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestComprehensionContent::exerciseText() {
    // The exercises flash a text item by item, and the item rule makes a
    // straight-quoted stretch one item and an ASCII comma a break: a quoted
    // sentence would flash as one "word". Persian guillemets and the Persian
    // comma are ordinary characters to it.
    QFETCH(QString, path);
    const QString text = ReadTextFile(path);
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(!lines[i].contains(u'"'),
                 qPrintable(QStringLiteral("line %1: a straight double quote").arg(i + 1)));
        QVERIFY2(!lines[i].contains(u','),
                 qPrintable(QStringLiteral("line %1: an ASCII comma").arg(i + 1)));
    }
    QVERIFY(!text.contains(QChar(0x064A)));
    QVERIFY(!text.contains(QChar(0x0643)));
    QVERIFY(WordList(text).size() >= 200); // a speed test takes up to 199 words
}

void TestComprehensionContent::parse() {
    // Lines of a paragraph are joined, an empty line ends a paragraph, Windows line
    // ends and blanks around the markers do not matter.
    const QString source =
        QChar(0xFEFF) +
        QStringLiteral("بند اول\r\nدر دو سطر.\r\n\r\n\r\nبند دوم.  \r\n%%\r\n"
                       "?  سؤال اول؟ \r\n- یک\r\n- دو\r\n-   سه\r\n* چهار\r\n\r\n\r\n"
                       "? سؤال دوم؟\r\n* یک\r\n- دو\r\n- سه\r\n- چهار");
    const TComprehensionText t =
        ParseComprehension(DecodeText(source.toUtf8()), QStringLiteral("x.txt"));
    QCOMPARE(t.Text, QStringLiteral("بند اول در دو سطر.\r\n\r\nبند دوم."));
    QCOMPARE(t.Questions.size(), 2);
    QCOMPARE(t.Questions[0].Ques, QStringLiteral("سؤال اول؟"));
    QCOMPARE(t.Questions[0].Choices, (QStringList{QStringLiteral("یک"), QStringLiteral("دو"),
                                                  QStringLiteral("سه"), QStringLiteral("چهار")}));
    QCOMPARE(t.Questions[0].Answer, 4);
    QCOMPARE(t.Questions[1].Answer, 1);
}

void TestComprehensionContent::faultySource_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("line");
    const QString q = QStringLiteral("? سؤال؟\n");
    const QString text = QStringLiteral("متن.\n%%\n");
    QTest::newRow("no separator") << QStringLiteral("متن.\n? سؤال؟\n") << 3;
    QTest::newRow("two separators") << text + QStringLiteral("%%\n") << 3;
    QTest::newRow("no text") << QStringLiteral("\n%%\n") + q + "- ۱\n* ۲\n- ۳\n- ۴\n" << 1;
    QTest::newRow("no questions") << text << 2;
    QTest::newRow("three choices") << text + q + "- ۱\n* ۲\n- ۳\n" << 3;
    QTest::newRow("five choices") << text + q + "- ۱\n* ۲\n- ۳\n- ۴\n- ۵\n" << 8;
    QTest::newRow("no right choice") << text + q + "- ۱\n- ۲\n- ۳\n- ۴\n" << 3;
    QTest::newRow("two right choices") << text + q + "- ۱\n* ۲\n* ۳\n- ۴\n" << 6;
    QTest::newRow("equal choices") << text + q + "- ۱\n* ۲\n- ۱\n- ۴\n" << 3;
    QTest::newRow("choice without question") << text + "- ۱\n" << 3;
    QTest::newRow("empty choice") << text + q + "- ۱\n* \n- ۳\n- ۴\n" << 5;
    QTest::newRow("unmarked line") << text + q + "- ۱\n* ۲\nسه\n- ۴\n" << 6;
    QTest::newRow("marker without blank") << text + q + "- ۱\n*۲\n- ۳\n- ۴\n" << 5;
    QTest::newRow("too long for its column")
        << text + QStringLiteral("? ") + QString(256, u'س') + "\n- ۱\n* ۲\n- ۳\n- ۴\n"
        << 3;
}

void TestComprehensionContent::faultySource() {
    QFETCH(QString, source);
    QFETCH(int, line);
    try {
        ParseComprehension(source, QStringLiteral("comprehension/07.txt"));
        QFAIL("accepted");
    } catch (const EDatabaseError &e) {
        QVERIFY2(e.Message.startsWith(QStringLiteral("comprehension/07.txt، سطر %1:").arg(line)),
                 qPrintable(e.Message));
    }
}

void TestComprehensionContent::faultyFileChangesNothing() {
    // A teacher's slip in one file: the tool names it and the database keeps
    // the texts it had.
    QTemporaryDir content;
    CopyTree(QStringLiteral(TIZBIN_CONTENT_DIR), content.path());
    Write(content.path() + QStringLiteral("/comprehension/99.txt"), QString::fromUtf8(kGood));
    Write(content.path() + QStringLiteral("/comprehension/05.txt"),
          QString::fromUtf8(kGood).replace(QStringLiteral("* ب"), QStringLiteral("- ب")));
    QString out;
    QCOMPARE(RunMkData({QStringLiteral("--db-only"), content.path(), dir.path()}, &out), 1);
    QVERIFY2(out.contains(QStringLiteral("comprehension/05.txt، سطر 3:")), qPrintable(out));

    TDbConnection db;
    db.ConnectionString = DatabaseConnectionString(appPath + QStringLiteral("Media/Acc.bnk"));
    db.Open();
    const QVector<Text> after = StoredTexts(db);
    QCOMPARE(after.size(), texts.size());
    QCOMPARE(after.first().Body, texts.first().Body);

    // Mended, the new text is loaded after the others, with its question.
    Write(content.path() + QStringLiteral("/comprehension/05.txt"), QString::fromUtf8(kGood));
    QCOMPARE(RunMkData({QStringLiteral("--db-only"), content.path(), dir.path()}, &out), 0);
    const QVector<Text> mended = StoredTexts(db);
    QCOMPARE(mended.size(), texts.size() + 1);
    QCOMPARE(mended[4].Body, QStringLiteral("یک متن کوتاه."));
    QCOMPARE(mended.last().Questions.size(), 1);
    QCOMPARE(mended.last().Questions[0].Answer, 2);
}

QTEST_MAIN(TestComprehensionContent)
#include "tst_comprehension_content.moc"
