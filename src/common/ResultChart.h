// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The area chart of a result history (reading speeds, comprehension scores):
// one value per result in stored order, labelled along the bottom by the
// result's date. Built once; every showing only replaces its data, so it
// draws the same however often it is shown, and its cost does not grow with
// the number of results beyond what the plot's width can show. It may carry a
// second value per result, drawn as a line against a value axis of its own at
// the right, and a goal drawn as a level line; a legend then names them.

#include <QChartView>
#include <QPointF>
#include <QStringList>
#include <QVector>

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;
class QValueAxis;

class TResultChart : public QChartView {
    Q_OBJECT
public:
    TResultChart(QWidget *parent, const QString &name, const QString &title);

    // One value per result and its label, in row order; with second, a second
    // value per result (SetSecondSeries names it).
    void SetData(const QVector<double> &values, const QStringList &labels,
                 const QVector<double> &second = {});
    // Names the area in a legend, shown at legendAt (which may stand for the
    // chart's title).
    void SetAreaName(const QString &areaName, Qt::Alignment legendAt = Qt::AlignBottom);
    // Names the area and a second series, which is drawn from then on.
    void SetSecondSeries(const QString &areaName, const QString &secondName);
    // A level across the plot on the area's axis, or on the second series'
    // axis; none when value is not above 0.
    void SetGoal(double value, const QString &name, bool onSecond = false);

    QAreaSeries *Series() const { return series; }
    QCategoryAxis *AxisX() const { return axisX; }
    QValueAxis *AxisY() const { return axisY; }
    QValueAxis *AxisY2() const { return axisY2; }
    QLineSeries *SecondSeries() const { return second; }
    QLineSeries *GoalSeries() const { return goal; }
    // The points drawn (at most about two per pixel of the plot's width).
    QList<QPointF> Points() const;
    QList<QPointF> SecondPoints() const;
    // The labels as given, one per result.
    QStringList Labels() const { return labels; }
    // The labels shown along the bottom, in order.
    QStringList AxisLabels() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Refresh();
    // Leaves room left of the first point for the first date, when the value
    // axis's labels do not.
    void FitFirstLabel();
    int PlotWidth() const;

    double leftPad = -1; // in results, left of the first

    QAreaSeries *series;
    QLineSeries *upper;
    QCategoryAxis *axisX;
    QValueAxis *axisY;
    QValueAxis *axisY2 = nullptr;
    QLineSeries *second = nullptr;
    QLineSeries *goal = nullptr;
    QVector<double> values;
    QVector<double> secondValues;
    QStringList labels;
    double goalValue = 0;
    Qt::Alignment legendAt = Qt::AlignBottom;
    bool goalOnSecond = false;
};
