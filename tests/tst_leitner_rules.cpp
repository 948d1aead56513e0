// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the Leitner box against a real database: counts, which cards
// a pass takes and in what order, the release, where an answered card goes
// and how an answer is judged.

#include "LeitnerCards.h"
#include "TestSupport.h"
#include "aids/LeitnerRules.h"
#include "common/Paths.h"

#include <QTest>

class TestLeitnerRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { ClearCards(); }
    void counts();
    void reviewNeeded_data();
    void reviewNeeded();
    void release();
    void reviewSets_data();
    void reviewSets();
    void nextBoxFull_data();
    void nextBoxFull();
    void outcome_data();
    void outcome();
    void writeOutcome();
    void answerMatches_data();
    void answerMatches();

private:
    QTemporaryDir dir;
    TDbQuery *query() { return DataModule1->ADOQueryLeitner; }
};

void TestLeitnerRules::initTestCase() {
    InitTestEnvironment();
    InitAppPath(MakeDataFolder(dir));
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
}

void TestLeitnerRules::counts() {
    AddCards(1, false, 3);
    AddCards(1, true, 2);
    AddCards(2, false, 4);
    AddCards(5, false, 1);
    AddCards(6, false, 7); // learned: in no box
    TBoxCounts counts;
    counts.fill(-1);
    CountCards(query(), counts);
    QCOMPARE(counts, (TBoxCounts{0, 5, 4, 0, 0, 1}));
}

void TestLeitnerRules::reviewNeeded_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("revNed");
    QTest::addColumn<bool>("needed");
    QTest::newRow("released in box 1") << 1 << true << true;
    QTest::newRow("new in box 1") << 1 << false << false;
    QTest::newRow("box 2, whatever its flag") << 2 << true << false;
    QTest::newRow("learned") << 6 << true << false;
}

void TestLeitnerRules::reviewNeeded() {
    QFETCH(int, level);
    QFETCH(bool, revNed);
    QVERIFY(!ReviewNeeded(query()));
    AddCards(level, revNed, 1);
    QTEST(ReviewNeeded(query()), "needed");
}

void TestLeitnerRules::release() {
    AddCards(1, false, 3);
    AddCards(1, true, 1, 10);
    AddCards(2, false, 2, 20);
    OpenNewCards(query());
    QCOMPARE(query()->RecordCount(), 3);
    QCOMPARE(ReleaseNewCards(query()), 3);
    OpenNewCards(query());
    QVERIFY(query()->IsEmpty());
    for (const TCard &c : Cards())
        QCOMPARE(c.RevNed, c.Level == 1); // box 2 untouched
    QCOMPARE(ReleaseNewCards(query()), 0);
}

void TestLeitnerRules::reviewSets_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("box 1: released only") << 1 << QStringList{"q2", "q5"};
    QTest::newRow("box 2") << 2 << QStringList{"q3"};
    QTest::newRow("box 3: every card, whatever its flag") << 3 << QStringList{"q1", "q4", "q6"};
    QTest::newRow("box 5: none") << 5 << QStringList{};
}

void TestLeitnerRules::reviewSets() {
    QFETCH(int, box);
    AddCard("q1", "a", 3, false);
    AddCard("q2", "a", 1, true);
    AddCard("q3", "a", 2, false);
    AddCard("q4", "a", 3, true);
    AddCard("q5", "a", 1, true);
    AddCard("q6", "a", 3, false);
    AddCard("q7", "a", 1, false);
    AddCard("q8", "a", 6, false);
    TDbQuery *set = DataModule1->ADOQueryLeitnerRev;
    OpenReviewSet(set, box);
    QStringList seen;
    qint64 lastId = 0;
    for (set->First(); !set->Eof(); set->Next()) {
        const qint64 id = set->FieldByName(QStringLiteral("ID")).Value().toLongLong();
        QVERIFY(id > lastId); // ascending ID
        lastId = id;
        seen << set->FieldByName(QStringLiteral("Ques")).AsString();
        // The set is a snapshot: a card moved away stays in it.
        WriteOutcome(query(), id, Outcome(box, true));
    }
    QTEST(seen, "questions");
}

void TestLeitnerRules::nextBoxFull_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("nextCount");
    QTest::addColumn<bool>("full");
    QTest::newRow("box 1, box 2 at 199") << 1 << 199 << false;
    QTest::newRow("box 1, box 2 at 200") << 1 << 200 << true;
    QTest::newRow("box 2, box 3 at 500") << 2 << 500 << true;
    QTest::newRow("box 3, box 4 at 799") << 3 << 799 << false;
    QTest::newRow("box 3, box 4 at 800") << 3 << 800 << true;
    QTest::newRow("box 4, box 5 at 1400") << 4 << 1400 << true;
    QTest::newRow("box 5 has no next box") << 5 << 100000 << false;
}

void TestLeitnerRules::nextBoxFull() {
    QFETCH(int, box);
    QFETCH(int, nextCount);
    TBoxCounts counts{};
    if (box < 5)
        counts[box + 1] = nextCount;
    else
        counts.fill(nextCount);
    QTEST(NextBoxFull(box, counts), "full");
}

void TestLeitnerRules::outcome_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<int>("newLevel");
    QTest::addColumn<bool>("revNed");
    QTest::newRow("right in box 1") << 1 << true << 2 << false;
    QTest::newRow("right in box 5: learned") << 5 << true << 6 << false;
    QTest::newRow("wrong in box 4") << 4 << false << 1 << true;
    QTest::newRow("wrong in box 1") << 1 << false << 1 << true;
}

void TestLeitnerRules::outcome() {
    QFETCH(int, level);
    QFETCH(bool, correct);
    const TCardOutcome o = Outcome(level, correct);
    QTEST(o.Level, "newLevel");
    QTEST(o.RevNed, "revNed");
}

void TestLeitnerRules::writeOutcome() {
    const qint64 id = AddCard("q", "a", 4, false);
    WriteOutcome(query(), id, Outcome(4, false));
    QCOMPARE(Card(id).Level, 1);
    QVERIFY(Card(id).RevNed);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, WriteOutcome(query(), id + 100, {2, false}));
}

void TestLeitnerRules::answerMatches_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "dog"
                          << "dog" << true;
    QTest::newRow("typed with blanks around") << " dog "
                                              << "dog" << true;
    QTest::newRow("stored with a blank at its end") << "dog"
                                                    << "dog " << true;
    QTest::newRow("stored with a tab before") << "dog"
                                              << "\tdog" << true;
    QTest::newRow("case differs") << "Dog"
                                  << "dog" << false;
    QTest::newRow("inner blank differs") << "ice cream"
                                         << "ice  cream" << false;
    QTest::newRow("Persian") << QStringLiteral(" کتاب‌ها")
                             << QStringLiteral("کتاب‌ها") << true;
    QTest::newRow("Arabic yeh is another letter")
        << QStringLiteral("علي") << QStringLiteral("علی") << false;
}

void TestLeitnerRules::answerMatches() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QTEST(AnswerMatches(typed, stored), "matches");
}

QTEST_GUILESS_MAIN(TestLeitnerRules)
#include "tst_leitner_rules.moc"
