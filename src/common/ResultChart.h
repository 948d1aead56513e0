// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The area chart of a result history (reading speeds, comprehension scores):
// one value per result in stored order, labelled along the bottom by the
// result's date. Built once; every showing only replaces its data, so it
// draws the same however often it is shown, and its cost does not grow with
// the number of results beyond what the plot's width can show.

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

    // One value per result and its label, in row order.
    void SetData(const QVector<double> &values, const QStringList &labels);

    QAreaSeries *Series() const { return series; }
    QCategoryAxis *AxisX() const { return axisX; }
    QValueAxis *AxisY() const { return axisY; }
    // The points drawn (at most about two per pixel of the plot's width).
    QList<QPointF> Points() const;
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
    QVector<double> values;
    QStringList labels;
};
