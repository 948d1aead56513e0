// SPDX-License-Identifier: GPL-3.0-or-later
// What a result chart keeps of many results: points, labels and ticks.

#include "TestSupport.h"
#include "common/ChartRules.h"

#include <QTest>

#include <cmath>

class TestChartRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitTestEnvironment(); }
    void reduceKeepsFewPoints();
    void reduceKeepsEveryPeak();
    void labelPositions_data();
    void labelPositions();
    void roundAxis_data();
    void roundAxis();
};

void TestChartRules::reduceKeepsFewPoints() {
    const QVector<double> v{210, 260, 305};
    QCOMPARE(ReducePoints(v, 10),
             (QVector<QPointF>{QPointF(0, 210), QPointF(1, 260), QPointF(2, 305)}));
    QVERIFY(ReducePoints({}, 10).isEmpty());
}

void TestChartRules::reduceKeepsEveryPeak() {
    // 10 000 results on a plot of 400 points: the count is bounded, x stays in
    // row order, and a single high result is never lost.
    QVector<double> v(10000, 200);
    v[7777] = 1500;
    v[9999] = 900;
    const QVector<QPointF> p = ReducePoints(v, 400);
    QCOMPARE(p.size(), 400);
    for (int i = 1; i < p.size(); ++i)
        QVERIFY(p[i].x() > p[i - 1].x());
    QVERIFY(p.contains(QPointF(7777, 1500)));
    QCOMPARE(p.last(), QPointF(9999, 900));
    QCOMPARE(p.first().x(), 0.0);
}

void TestChartRules::labelPositions_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("room");
    QTest::addColumn<QVector<int>>("positions");
    QTest::newRow("all fit") << 3 << 6 << QVector<int>{0, 1, 2};
    QTest::newRow("one result") << 1 << 6 << QVector<int>{0};
    QTest::newRow("none") << 0 << 6 << QVector<int>{};
    QTest::newRow("two on one day") << 2 << 6 << QVector<int>{0, 1};
    QTest::newRow("thinned") << 10 << 4 << QVector<int>{0, 3, 6, 9};
    // The first and the last result are labelled, the rest spread between.
    QTest::newRow("thinned, ends kept") << 64 << 6 << QVector<int>{0, 13, 25, 38, 50, 63};
    QTest::newRow("many") << 10000 << 5 << QVector<int>{0, 2500, 5000, 7499, 9999};
    QTest::newRow("room for one") << 5 << 1 << QVector<int>{0};
}

void TestChartRules::labelPositions() {
    QFETCH(int, count);
    QFETCH(int, room);
    QFETCH(QVector<int>, positions);
    QCOMPARE(LabelPositions(count, room), positions);
}

void TestChartRules::roundAxis_data() {
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("ticks");
    QTest::newRow("speeds up to 305") << 305.0 << 400.0 << 5;
    QTest::newRow("speeds up to 251") << 251.0 << 300.0 << 7;
    QTest::newRow("exactly on a step") << 250.0 << 250.0 << 6;
    QTest::newRow("ten answers") << 10.0 << 10.0 << 6;
    QTest::newRow("seven answers") << 7.0 << 8.0 << 5;
    QTest::newRow("nothing yet") << 0.0 << 1.0 << 2;
    QTest::newRow("fast reader") << 1706.0 << 2000.0 << 5;
}

void TestChartRules::roundAxis() {
    QFETCH(double, max);
    QFETCH(double, top);
    QFETCH(int, ticks);
    const TValueAxisTicks t = RoundValueAxis(max);
    QCOMPARE(t.Top, top);
    QCOMPARE(t.TickCount, ticks);
    QVERIFY(t.Top >= max);
    // Every tick a round number: 1, 2 or 5 times a power of ten.
    const double mantissa = t.Step / std::pow(10.0, std::floor(std::log10(t.Step)));
    QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0) ||
                 qFuzzyCompare(mantissa, 5.0),
             qPrintable(QString::number(t.Step)));
}

QTEST_GUILESS_MAIN(TestChartRules)
#include "tst_chart_rules.moc"
