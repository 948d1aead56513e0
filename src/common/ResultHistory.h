// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of a result history (reading speeds, comprehension scores): the
// current user's name, an area chart of one value per result labelled by its
// date, a grid of the results, deletion of the selected result, and exit.
// The two histories differ only in their table, columns, texts and places.

#include "DbGrid.h"
#include "Form.h"

#include <QRect>

#include <functional>

class QAreaSeries;
class QTimer;
class TDbTable;
class TGlowLabel;
class TResultChart;
class TSkinButton;

struct TResultHistoryDesign {
    QString Caption;
    QString ChartTitle;
    QSize Client;
    bool Resizable = false;
    QRect NameCaption; // "نام کاربر : "
    QRect Name;
    QRect Chart;
    QRect Grid;
    QRect Delete;
    QRect Exit;
    TDbTable *Table = nullptr;
    QString ValueField; // what the chart shows
    QVector<TDbGridColumn> Columns;
    // Optional: a second value of each row (by its view position), charted as
    // a line against an axis of its own, and a legend naming both.
    QString AreaName;
    QString SecondName;
    std::function<double(int row)> SecondValue;
    // Optional: called before the chart and the grid are drawn anew, to read
    // again what the computed values need.
    std::function<void()> BeforeBind;
};

class TResultHistoryForm : public TForm {
    Q_OBJECT
public:
    TResultHistoryForm(QWidget *parent, const QString &name, const TResultHistoryDesign &design);

    TResultChart *DBChart1;
    QAreaSeries *Series1;
    TDbGrid *sDBGrid1;
    TGlowLabel *sLabelFX5;
    TGlowLabel *sDBTextFX1;
    TSkinButton *sBitBtn6;
    TSkinButton *sBitBtn1;

    // "حذف امتیاز": deletes the selected result at once. The button then rests
    // for a double-click's time, so that a double click deletes one result.
    void sBitBtn1Click();
    void DeleteRestTimer();
    // Draws the chart from the visible rows.
    void Bind();

    // The chart's points and the date of every result, in row order.
    QList<QPointF> ChartPoints() const;
    QStringList ChartLabels() const;

protected:
    void FormShow() override;

private:
    TDbTable *table;
    QString valueField;
    QTimer *deleteRest;
    std::function<double(int row)> secondValue;
    std::function<void()> beforeBind;
};
