// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultChart.h"

#include "ChartRules.h"
#include "Theme.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

TResultChart::TResultChart(QWidget *parent, const QString &name, const QString &title)
    : QChartView(parent) {
    setObjectName(name);
    setRenderHint(QPainter::Antialiasing);
    // Results run left to right in time, whatever the window's direction.
    setLayoutDirection(Qt::LeftToRight);

    auto *chart = new QChart();
    chart->setTitle(title);
    chart->setTitleFont(DesignFont(QStringLiteral("Tahoma"), 13));
    chart->legend()->hide();
    chart->setBackgroundBrush(QBrush([] {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, QColor(234, 234, 234));
        g.setColorAt(1, Qt::white);
        return g;
    }()));
    chart->setMargins(QMargins(4, 4, 8, 4));

    upper = new QLineSeries(chart);
    series = new QAreaSeries(upper);
    series->setObjectName(QStringLiteral("Series1"));
    series->setPointLabelsVisible(false);
    series->setColor(QColor(70, 130, 210, 200));
    series->setBorderColor(QColor(30, 80, 160));
    chart->addSeries(series);

    axisX = new QCategoryAxis(chart);
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX->setLabelsFont(DesignFont(QStringLiteral("Tahoma"), 10));
    axisX->setTruncateLabels(false);
    axisX->setLinePenColor(Qt::darkGray);
    axisX->setGridLineColor(Qt::lightGray);
    axisY = new QValueAxis(chart);
    // Whole numbers of any size: "%d" would show a stored value of 2^31 or
    // more cut to 32 bits (the axis hands it a 64-bit integer).
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    axisY->setLabelsFont(DesignFont(QStringLiteral("Tahoma"), 10));
    axisY->setLinePenColor(Qt::darkGray);
    axisY->setGridLineColor(Qt::lightGray);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    setChart(chart);
    // The room left of the plot is known once the chart is laid out.
    connect(chart, &QChart::plotAreaChanged, this, &TResultChart::FitFirstLabel);
    SetData({}, {});
}

void TResultChart::SetData(const QVector<double> &newValues, const QStringList &newLabels) {
    values = newValues;
    labels = newLabels;
    Refresh();
}

int TResultChart::PlotWidth() const {
    const QRectF plot = chart()->plotArea();
    // Before the first layout the plot is not known; the view's width less the
    // value axis is close enough.
    return plot.width() > 10 ? int(plot.width()) : std::max(50, width() - 70);
}

void TResultChart::Refresh() {
    const int n = int(values.size());
    // The last date is centred under the last point, at the plot's right
    // edge: the chart leaves room for its right half.
    const int lastHalf =
        QFontMetrics(axisX->labelsFont()).horizontalAdvance(labels.value(n - 1)) / 2;
    const QMargins margins(4, 4, std::max(8, lastHalf + 4), 4);
    if (chart()->margins() != margins)
        chart()->setMargins(margins);
    const int plot = PlotWidth();

    upper->replace(ReducePoints(values, 2 * plot).toList());
    // A single result would be an area of no width: show it as a point.
    series->setPointsVisible(n == 1);
    // Without points the area would still draw its border down the left edge.
    series->setVisible(n > 0);

    // Bottom axis: as many date labels as fit side by side, evenly spread.
    for (const QString &l : axisX->categoriesLabels())
        axisX->remove(l);
    const QFontMetrics fm(axisX->labelsFont());
    int widest = 0;
    for (int i : LabelPositions(n, 64))
        widest = std::max(widest, fm.horizontalAdvance(labels.value(i)));
    const int room = std::max(1, plot / std::max(1, widest + 14));
    const QVector<int> at = LabelPositions(n, room);
    QStringList shown;
    for (int i : at) {
        // The axis needs distinct labels: a date shown twice gets invisible marks.
        QString text = labels.value(i);
        while (shown.contains(text))
            text += QChar(0x200B);
        shown << text;
        axisX->append(text, i);
    }
    axisX->setStartValue(n == 1 ? -0.5 : 0);
    leftPad = -1;
    FitFirstLabel();

    const double top = n ? *std::max_element(values.cbegin(), values.cend()) : 0;
    const TValueAxisTicks ticks = RoundValueAxis(std::max(top, 10.0));
    axisY->setRange(0, ticks.Top);
    axisY->setTickCount(ticks.TickCount);
}

void TResultChart::FitFirstLabel() {
    const int n = int(values.size());
    double pad = 0;
    if (n >= 2) {
        // The first date is centred under the first point, at the plot's left
        // edge, over the value axis's labels; the chart hides it if it would
        // stick out further left than they reach. The plot then starts as far
        // right of the value axis as it must.
        const QRectF plot = chart()->plotArea();
        qreal left = 0, top = 0, right = 0, bottom = 0;
        if (chart()->layout())
            chart()->layout()->getContentsMargins(&left, &top, &right, &bottom);
        const double room = plot.left() - chart()->margins().left() - left;
        const double half =
            QFontMetricsF(axisX->labelsFont()).horizontalAdvance(labels.value(0)) / 2;
        const double need = std::max(0.0, half + 2 - room);
        const double width = PlotWidth();
        pad = need > 0 && width > need ? need * (n - 1) / (width - need) : 0;
    }
    if (std::abs(pad - leftPad) < 1e-9)
        return;
    leftPad = pad;
    axisX->setRange(n <= 1 ? -0.5 : -pad, n <= 1 ? 0.5 : n - 1);
}

QList<QPointF> TResultChart::Points() const {
    return upper->points();
}

QStringList TResultChart::AxisLabels() const {
    QStringList out;
    for (QString l : axisX->categoriesLabels())
        out << l.remove(QChar(0x200B));
    return out;
}

void TResultChart::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    Refresh();
}
