// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the five games without their windows, the Sudoku solver, and
// the delivered puzzles and word pairs read back from a real database.

#include "TestSupport.h"
#include "common/UtilityFuncs.h"
#include "data/Connection.h"
#include "data/ContentGames.h"
#include "data/DataSet.h"
#include "data/Schema.h"
#include "games/GameRules.h"
#include "games/Sudoku.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

namespace {

const QSize kArea(994, 463);
const QSize kButton(81, 72);

// A solved board, written row by row for reading; Stored() gives it in the
// stored column-by-column order.
const char *const kRows = "534678912"
                          "672195348"
                          "198342567"
                          "859761423"
                          "426853791"
                          "713924856"
                          "961537284"
                          "287419635"
                          "345286179";

QString Stored(const QString &rowByRow) {
    QString s(kSudokuCells, u'.');
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            s[SudokuCell(r, c)] = rowByRow[r * 9 + c];
    return s;
}

// The solved board with the cells of a row-by-row mask emptied where it has
// a ".".
QString Puzzle(const QString &mask) {
    QString rows = QString::fromLatin1(kRows);
    for (int i = 0; i < kSudokuCells; ++i)
        if (mask[i] == u'.')
            rows[i] = u'.';
    return Stored(rows);
}

// The classic puzzle of this board: 30 givens, one solution.
const char *const kClassicMask = "xx..x...."
                                 "x..xxx..."
                                 ".xx....x."
                                 "x...x...x"
                                 "x..x.x..x"
                                 "x...x...x"
                                 ".x....xx."
                                 "...xxx..x"
                                 "....x..xx";

struct TStoredRow {
    QString A, B;
};

QList<TStoredRow> ReadTable(const QString &appPath, const QString &table, const char *a,
                            const char *b) {
    TDbConnection db;
    db.ConnectionString = DatabaseConnectionString(appPath + QStringLiteral("Media/Acc.bnk"));
    db.Open();
    TDbStatement st(db, QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" ORDER BY ID")
                            .arg(QLatin1String(a), QLatin1String(b), table));
    QList<TStoredRow> rows;
    while (st.Step())
        rows << TStoredRow{st.Column(0).toString(), st.Column(1).toString()};
    return rows;
}

} // namespace

class TestGamesRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void placeTaken_data();
    void placeTaken();
    void layoutsNeverOverlap();
    void judgeClick_data();
    void judgeClick();

    void timeDifference_data();
    void timeDifference();
    void everyDifferenceRunsForward();
    void hands_data();
    void hands();
    void answerText_data();
    void answerText();

    void calcRows();
    void answerNumber_data();
    void answerNumber();

    void solver_data();
    void solver();
    void cellOrder();

    void deliveredPuzzles();
    void generatorWritesTheDeliveredFile();
    void deliveredPairs();
    void badContentLines_data();
    void badContentLines();

private:
    QTemporaryDir dir;
    QString appPath;
};

void TestGamesRules::initTestCase() {
    InitTestEnvironment();
    appPath = MakeDataFolder(dir);
}

// ---- Eye-speed game ------------------------------------------------------

void TestGamesRules::placeTaken_data() {
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("taken");
    // The earlier button stands at (100, 100), 81 x 72.
    QTest::newRow("same place") << QPoint(100, 100) << true;
    QTest::newRow("overlapping from the left") << QPoint(40, 130) << true;
    QTest::newRow("overlapping from above") << QPoint(120, 50) << true;
    QTest::newRow("touching on the right") << QPoint(181, 100) << true;
    QTest::newRow("touching on the left") << QPoint(19, 120) << true;
    QTest::newRow("touching below") << QPoint(100, 172) << true;
    QTest::newRow("touching above") << QPoint(150, 28) << true;
    QTest::newRow("touching at a corner") << QPoint(181, 172) << true;
    QTest::newRow("one pixel right") << QPoint(182, 100) << false;
    QTest::newRow("one pixel below") << QPoint(100, 173) << false;
    QTest::newRow("one pixel left") << QPoint(18, 100) << false;
    QTest::newRow("far away") << QPoint(600, 300) << false;
}

void TestGamesRules::placeTaken() {
    QFETCH(QPoint, place);
    QFETCH(bool, taken);
    const QPoint earlier[] = {QPoint(700, 10), QPoint(100, 100)};
    QCOMPARE(PlaceTaken(place, earlier, 2, kButton), taken);
    QVERIFY(!PlaceTaken(place, earlier, 0, kButton));
}

void TestGamesRules::layoutsNeverOverlap() {
    for (quint32 seed = 1; seed <= 400; ++seed) {
        RandSeed(seed);
        QPoint places[12];
        for (int a = 0; a < 12; ++a) {
            places[a] = DrawFreePlace(places, a, kArea, kButton);
            const QPoint &p = places[a];
            QVERIFY(p.x() >= 0 && p.y() >= 0);
            QVERIFY(p.x() + kButton.width() < kArea.width());
            QVERIFY(p.y() + kButton.height() < kArea.height());
            for (int j = 0; j < a; ++j) {
                // Apart by more than a button in one direction at least:
                // neither overlapping nor touching.
                const QPoint d = p - places[j];
                QVERIFY2(qAbs(d.x()) > kButton.width() || qAbs(d.y()) > kButton.height(),
                         qPrintable(QStringLiteral("seed %1, buttons %2 and %3")
                                        .arg(seed)
                                        .arg(j + 1)
                                        .arg(a + 1)));
            }
        }
    }
}

void TestGamesRules::judgeClick_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("verdicts"); // g go on, d level done, w wrong
    QTest::newRow("in order") << 3 << QList<int>{1, 2, 3} << "ggd";
    QTest::newRow("1 twice") << 3 << QList<int>{1, 1, 2, 3} << "gggd";
    QTest::newRow("1, 2, then 1 again") << 4 << QList<int>{1, 2, 1} << "ggw";
    QTest::newRow("2 first") << 3 << QList<int>{2} << "w";
    QTest::newRow("a gap") << 5 << QList<int>{1, 2, 4} << "ggw";
    QTest::newRow("twelve") << 12 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                            << "gggggggggggd";
}

void TestGamesRules::judgeClick() {
    QFETCH(int, count);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, verdicts);
    TClickedArr clicked{};
    QString got;
    for (int n : clicks) {
        clicked[size_t(n)] = true;
        switch (JudgeClick(clicked, n, count)) {
        case TClickVerdict::Wrong:
            got += u'w';
            break;
        case TClickVerdict::LevelDone:
            got += u'd';
            break;
        case TClickVerdict::GoOn:
            got += u'g';
            break;
        }
    }
    QCOMPARE(got, verdicts);
}

// ---- Clock game ----------------------------------------------------------

void TestGamesRules::timeDifference_data() {
    QTest::addColumn<int>("h1");
    QTest::addColumn<int>("m1");
    QTest::addColumn<int>("h2");
    QTest::addColumn<int>("m2");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("mins");
    QTest::newRow("12:00 to 1:55") << 0 << 0 << 1 << 55 << 1 << 55;
    QTest::newRow("11:00 to 12:00") << 11 << 0 << 0 << 0 << 1 << 0;
    QTest::newRow("3:40 to 3:20") << 3 << 40 << 3 << 20 << 11 << 40;
    QTest::newRow("equal times") << 7 << 25 << 7 << 25 << 0 << 0;
    QTest::newRow("equal at twelve") << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("12:00 to 11:55") << 0 << 0 << 11 << 55 << 11 << 55;
    QTest::newRow("9:50 to 2:05") << 9 << 50 << 2 << 5 << 4 << 15;
    QTest::newRow("6:30 to 6:35") << 6 << 30 << 6 << 35 << 0 << 5;
}

void TestGamesRules::timeDifference() {
    QFETCH(int, h1);
    QFETCH(int, m1);
    QFETCH(int, h2);
    QFETCH(int, m2);
    QFETCH(int, hours);
    QFETCH(int, mins);
    int h = -1, m = -1;
    TimeDifference(h1, m1, h2, m2, h, m);
    QCOMPARE(h, hours);
    QCOMPARE(m, mins);
}

void TestGamesRules::everyDifferenceRunsForward() {
    // Every pair of times the game can draw.
    for (int a = 0; a < 144; ++a)
        for (int b = 0; b < 144; ++b) {
            const int h1 = a / 12, m1 = a % 12 * 5, h2 = b / 12, m2 = b % 12 * 5;
            int h = -1, m = -1;
            TimeDifference(h1, m1, h2, m2, h, m);
            QVERIFY(h >= 0 && h <= 11);
            QVERIFY(m >= 0 && m <= 55 && m % 5 == 0);
            QCOMPARE((h1 * 60 + m1 + h * 60 + m) % 720, h2 * 60 + m2);
        }
}

void TestGamesRules::hands_data() {
    QTest::addColumn<int>("hour"); // as drawn, 0..11
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("shownHour");
    QTest::addColumn<float>("hourAngle");
    QTest::addColumn<float>("minuteAngle");
    QTest::addColumn<QPoint>("minuteTip");
    QTest::addColumn<QPoint>("hourTip");
    // Hands of 67 and 45 pixels from (90, 90); tips cut toward zero.
    QTest::newRow("twelve") << 0 << 0 << 12 << 0.0f << 0.0f << QPoint(90, 23) << QPoint(90, 45);
    QTest::newRow("3:30") << 3 << 30 << 3 << 105.0f << 180.0f << QPoint(90, 157)
                          << QPoint(133, 101);
    QTest::newRow("9:45") << 9 << 45 << 9 << 292.5f << 270.0f << QPoint(23, 90) << QPoint(48, 72);
    QTest::newRow("6:15") << 6 << 15 << 6 << 187.5f << 90.0f << QPoint(157, 90) << QPoint(84, 134);
}

void TestGamesRules::hands() {
    QFETCH(int, hour);
    QFETCH(int, min);
    QFETCH(int, shownHour);
    QFETCH(float, hourAngle);
    QFETCH(float, minuteAngle);
    QFETCH(QPoint, minuteTip);
    QFETCH(QPoint, hourTip);
    int h = hour, m = min, s = 0;
    AdjustClockTime(h, m, s);
    QCOMPARE(h, shownHour);
    QCOMPARE(m, min);
    const THandAngles a = HandAngles(h, m, s);
    QCOMPARE(a.Hour, hourAngle);
    QCOMPARE(a.Minute, minuteAngle);
    QCOMPARE(HandTip(QPoint(90, 90), a.Minute, 67), minuteTip);
    QCOMPARE(HandTip(QPoint(90, 90), a.Hour, 45), hourTip);
}

void TestGamesRules::answerText_data() {
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("mins");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightFor0_5");
    QTest::newRow("as the answer is written") << "0"
                                              << "5"
                                              << "0:5" << true;
    QTest::newRow("empty hours count as 0") << ""
                                            << "5"
                                            << "0:5" << true;
    QTest::newRow("blanks are trimmed") << " 0 "
                                        << " 5"
                                        << "0:5" << true;
    QTest::newRow("00 is not 0") << "00"
                                 << "5"
                                 << "00:5" << false;
    QTest::newRow("05 is not 5") << "0"
                                 << "05"
                                 << "0:05" << false;
    QTest::newRow("both empty") << ""
                                << ""
                                << "0:0" << false;
}

void TestGamesRules::answerText() {
    QFETCH(QString, hours);
    QFETCH(QString, mins);
    QFETCH(QString, text);
    QFETCH(bool, rightFor0_5);
    QCOMPARE(TimeAnswerText(hours, mins), text);
    QCOMPARE(TimeAnswerText(hours, mins) == QStringLiteral("0:5"), rightFor0_5);
}

// ---- Calculation table ---------------------------------------------------

void TestGamesRules::calcRows() {
    RandSeed(7);
    int seen[3] = {};
    QSet<int> sums, firstsOver10;
    for (int i = 0; i < 30000; ++i) {
        const TCalcRow r = DrawCalcRow();
        QVERIFY(r.Operator >= 0 && r.Operator <= 2);
        ++seen[r.Operator];
        switch (r.Operator) {
        case 0:
            QVERIFY(r.First >= 0 && r.First <= 15 && r.Second >= 0 && r.Second <= 15);
            QCOMPARE(r.Result, r.First + r.Second);
            sums << r.Result;
            break;
        case 1:
            QVERIFY(r.First >= 5 && r.First <= 20);
            QVERIFY(r.Second >= 0 && r.Second < r.First);
            QCOMPARE(r.Result, r.First - r.Second);
            QVERIFY(r.Result >= 1 && r.Result <= 20);
            break;
        default:
            QVERIFY(r.First >= 1 && r.First <= 15);
            QVERIFY(r.Second >= 1 && r.Second <= (r.First > 10 ? 5 : 10));
            QCOMPARE(r.Result, r.First * r.Second);
            if (r.First > 10)
                firstsOver10 << r.First;
        }
    }
    // Every operator comes up, and the whole range of each is reached.
    for (int n : seen)
        QVERIFY(n > 9000);
    QCOMPARE(sums.size(), 31);
    QCOMPARE(firstsOver10.size(), 5);
    QCOMPARE(CalcOperatorText(0), QStringLiteral("+"));
    QCOMPARE(CalcOperatorText(1), QStringLiteral("-"));
    QCOMPARE(CalcOperatorText(2), QStringLiteral("×"));
}

void TestGamesRules::answerNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("blank is 0") << "" << 0;
    QTest::newRow("spaces only") << "  " << 0;
    QTest::newRow("trimmed") << " 12 " << 12;
    QTest::newRow("three digits") << "100" << 100;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("not a number") << "1a" << 0;
}

void TestGamesRules::answerNumber() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(AnswerNumber(text), number);
}

// ---- Sudoku --------------------------------------------------------------

void TestGamesRules::solver_data() {
    QTest::addColumn<QString>("puzzle");
    QTest::addColumn<int>("solutions"); // counted up to 2
    const QString solved = Stored(QString::fromLatin1(kRows));
    QTest::newRow("classic puzzle") << Puzzle(QString::fromLatin1(kClassicMask)) << 1;
    QTest::newRow("already solved") << solved << 1;
    QTest::newRow("empty board") << QString(81, u'.') << 2;
    // 6 and 7 of rows 1 and 4, columns 4 and 5, can change places: two boards.
    QString twoWays = QString::fromLatin1(kRows);
    for (int i : {3, 4, 30, 31})
        twoWays[i] = u'.';
    QTest::newRow("a swappable rectangle") << Stored(twoWays) << 2;
    QString rowClash = Puzzle(QString::fromLatin1(kClassicMask));
    rowClash[SudokuCell(0, 8)] = u'5'; // a second 5 in the top row
    QTest::newRow("digit twice in a row") << rowClash << 0;
    QString boxClash(81, u'.');
    boxClash[SudokuCell(0, 0)] = u'4';
    boxClash[SudokuCell(2, 2)] = u'4';
    QTest::newRow("digit twice in a box") << boxClash << 0;
    QString columnClash(81, u'.');
    columnClash[SudokuCell(0, 4)] = u'9';
    columnClash[SudokuCell(8, 4)] = u'9';
    QTest::newRow("digit twice in a column") << columnClash << 0;
    QString noWay = Puzzle(QString::fromLatin1(kClassicMask));
    noWay[SudokuCell(0, 2)] = u'1'; // allowed where it stands, but leaves no solution
    QTest::newRow("no solution") << noWay << 0;
    QTest::newRow("too short") << solved.left(80) << 0;
    QTest::newRow("zero is no digit") << QString(solved).replace(u'5', u'0') << 0;
}

void TestGamesRules::solver() {
    QFETCH(QString, puzzle);
    QFETCH(int, solutions);
    QString solution;
    QCOMPARE(CountSudokuSolutions(puzzle, 2, &solution), solutions);
    if (solutions == 0)
        return;
    QVERIFY(IsSudokuSolution(solution));
    QVERIFY(IsPlayableSudoku(puzzle, solution));
    if (solutions == 1)
        QCOMPARE(solution, Stored(QString::fromLatin1(kRows)));
}

void TestGamesRules::cellOrder() {
    // Stored column by column: cells 1-9 (indexes 0-8) fill the leftmost
    // column from the top, cell 10 starts the second column.
    QCOMPARE(SudokuCell(0, 0), 0);
    QCOMPARE(SudokuCell(8, 0), 8);
    QCOMPARE(SudokuCell(0, 1), 9);
    QCOMPARE(SudokuCell(8, 8), 80);
    for (int k = 0; k < kSudokuCells; ++k)
        QCOMPARE(SudokuCell(SudokuRow(k), SudokuColumn(k)), k);
    const QString stored = Stored(QString::fromLatin1(kRows));
    QCOMPARE(stored.left(9), QStringLiteral("561847923")); // the first column
    QVERIFY(IsSudokuSolution(stored));
    QVERIFY(!IsSudokuSolution(QString::fromLatin1(kRows).replace(u'9', u'.')));
    // A given that disagrees with the solution cannot be played.
    QString wrongGiven = Puzzle(QString::fromLatin1(kClassicMask));
    wrongGiven[SudokuCell(0, 0)] = u'6';
    QVERIFY(!IsPlayableSudoku(wrongGiven, stored));
    QCOMPARE(SudokuGivens(Puzzle(QString::fromLatin1(kClassicMask))), 30);
}

// ---- Delivered content ---------------------------------------------------

void TestGamesRules::deliveredPuzzles() {
    const QList<TStoredRow> rows = ReadTable(appPath, QStringLiteral("sodoko"), "Sodoko", "Solve");
    QVERIFY2(rows.size() >= 300, qPrintable(QString::number(rows.size())));
    QSet<QString> puzzles;
    int previous = 81, fewest = 81, most = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString &puzzle = rows[i].A;
        const QString &solve = rows[i].B;
        const QString where = QStringLiteral("puzzle %1").arg(i + 1);
        QVERIFY2(IsPlayableSudoku(puzzle, solve), qPrintable(where));
        QString solution;
        QVERIFY2(CountSudokuSolutions(puzzle, 2, &solution) == 1, qPrintable(where));
        QCOMPARE(solution, solve);
        const int givens = SudokuGivens(puzzle);
        QVERIFY2(givens >= 24 && givens <= 36, qPrintable(where));
        QVERIFY2(givens <= previous, qPrintable(where)); // from easy to hard
        previous = givens;
        fewest = qMin(fewest, givens);
        most = qMax(most, givens);
        QVERIFY2(!puzzles.contains(puzzle), qPrintable(where));
        puzzles << puzzle;
    }
    QCOMPARE(most, 36);
    QCOMPARE(fewest, 24);
}

void TestGamesRules::generatorWritesTheDeliveredFile() {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("puzzles.txt"));
    QCOMPARE(QProcess::execute(QStringLiteral(TIZBIN_SUDOKU_GEN), {file}), 0);
    QFile made(file), delivered(QStringLiteral(TIZBIN_CONTENT_DIR "/sudoku/puzzles.txt"));
    QVERIFY(made.open(QIODevice::ReadOnly) && delivered.open(QIODevice::ReadOnly));
    QVERIFY(made.readAll() == delivered.readAll());
}

void TestGamesRules::deliveredPairs() {
    const QList<TStoredRow> rows = ReadTable(appPath, QStringLiteral("Emla"), "Sahih", "Qalat");
    QVERIFY2(rows.size() >= 300, qPrintable(QString::number(rows.size())));
    // Every line of the file that is not a note became a row.
    QFile file(QStringLiteral(TIZBIN_CONTENT_DIR "/emla/pairs.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    int lines = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            ++lines;
    QCOMPARE(rows.size(), lines);

    QSet<QString> correct, pairs;
    for (const TStoredRow &r : rows)
        correct << r.A;
    QCOMPARE(correct.size(), rows.size()); // no word twice
    const QChar arabicYeh(0x064A), arabicKaf(0x0643);
    for (const TStoredRow &r : rows) {
        const QString where = r.A + u'/' + r.B;
        for (const QString &w : {r.A, r.B}) {
            QVERIFY2(!w.isEmpty() && w == w.trimmed(), qPrintable(where));
            QVERIFY2(!w.contains(arabicYeh) && !w.contains(arabicKaf), qPrintable(where));
            QVERIFY2(!w.startsWith(QChar(0x200C)) && !w.endsWith(QChar(0x200C)), qPrintable(where));
        }
        QVERIFY2(r.A != r.B, qPrintable(where));
        // A wrong form that is the correct form of another pair is a real word.
        QVERIFY2(!correct.contains(r.B), qPrintable(where));
        QVERIFY2(!pairs.contains(where), qPrintable(where));
        pairs << where;
    }
}

void TestGamesRules::badContentLines_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // empty: loads
    const QByteArray solve = Stored(QString::fromLatin1(kRows)).toLatin1();
    const QByteArray puzzle = Puzzle(QString::fromLatin1(kClassicMask)).toLatin1();
    QTest::newRow("puzzles with notes") << "sudoku/puzzles.txt"
                                        << "# note\n\n" + puzzle + ' ' + solve + "\r\n"
                                        << QString();
    QTest::newRow("puzzle of 80 cells") << "sudoku/puzzles.txt"
                                        << "# note\n" + puzzle.left(80) + ' ' + solve + "\n"
                                        << "سطر 2";
    QTest::newRow("no solution") << "sudoku/puzzles.txt" << puzzle + "\n"
                                 << "سطر 1";
    QByteArray wrongGiven = puzzle;
    wrongGiven[0] = wrongGiven[0] == '1' ? '2' : '1';
    QTest::newRow("given against the solution")
        << "sudoku/puzzles.txt" << puzzle + ' ' + solve + "\n" + wrongGiven + ' ' + solve + "\n"
        << "سطر 2";
    QTest::newRow("pairs with notes")
        << "emla/pairs.txt" << QStringLiteral("# یادداشت\nکتاب\tکطاب\n\nصبر\tسبر\n").toUtf8()
        << QString();
    QTest::newRow("pair without a tab")
        << "emla/pairs.txt" << QStringLiteral("کتاب\tکطاب\nصبر سبر\n").toUtf8() << "سطر 2";
    QTest::newRow("empty wrong form")
        << "emla/pairs.txt" << QStringLiteral("کتاب\t \n").toUtf8() << "سطر 1";
    QTest::newRow("the same form twice")
        << "emla/pairs.txt" << QStringLiteral("کتاب\tکتاب\n").toUtf8() << "سطر 1";
    QTest::newRow("missing file") << "" << QByteArray() << "خوانده نشد";
}

void TestGamesRules::badContentLines() {
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QTemporaryDir content;
    const bool sudoku = !file.startsWith(QStringLiteral("emla"));
    if (!file.isEmpty()) {
        QDir(content.path()).mkpath(QFileInfo(file).path());
        QFile f(content.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir data;
    TDbConnection db;
    db.ConnectionString =
        DatabaseConnectionString(MakeDataFolder(data) + QStringLiteral("Media/Acc.bnk"));
    db.Open();
    const QString table = sudoku ? QStringLiteral("sodoko") : QStringLiteral("Emla");
    db.Exec(QStringLiteral("DELETE FROM ") + table);
    QString raised;
    int loaded = -1;
    try {
        db.Transaction([&] {
            loaded =
                sudoku ? LoadSudokuPuzzles(db, content.path()) : LoadEmlaPairs(db, content.path());
        });
    } catch (const EDatabaseError &e) {
        raised = e.Message;
    }
    TDbStatement count(db, QStringLiteral("SELECT count(*) FROM ") + table);
    QVERIFY(count.Step());
    if (error.isEmpty()) {
        QVERIFY2(raised.isEmpty(), qPrintable(raised));
        QCOMPARE(count.ColumnInt64(0), qint64(loaded));
        QCOMPARE(loaded, sudoku ? 1 : 2);
    } else {
        QVERIFY2(raised.contains(error), qPrintable(raised));
        QCOMPARE(count.ColumnInt64(0), qint64(0)); // nothing half-loaded
    }
}

QTEST_GUILESS_MAIN(TestGamesRules)
#include "tst_games_rules.moc"
