// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only grid over the visible rows of a dataset, one column per field,
// whose selected row is the dataset's current row. It is reset only when the
// rows change, not when the cursor moves, so a selection survives a move.

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include <functional>

class TDataSet;

struct TDbGridColumn {
    QString Field;
    QString Title;
    int Width = 0;
    // Optional: what the cell shows for a role instead of the stored value
    // (an invalid QVariant falls back to the stored value for the display role).
    std::function<QVariant(const QVariant &value, int role)> Show;
    // Optional: a column of no field of its own, computed from the row (its
    // view position, 0-based) for a role.
    std::function<QVariant(int row, int role)> Computed = {};
};

class TDbGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDbGridModel(TDataSet *dataSet, QVector<TDbGridColumn> columns, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    const QVector<TDbGridColumn> &Columns() const { return columns; }
    // How many times the rows were read again (a reset).
    int Resets() const { return resets; }

private:
    void Reload();

    // A grid may outlive its table (a data module deleted under windows
    // that stay): it has no rows then.
    QPointer<TDataSet> ds;
    QVector<TDbGridColumn> columns;
    QVector<int> fieldIndex;
    int resets = 0;
};

class TDbGrid : public QTableView {
    Q_OBJECT
public:
    TDbGrid(QWidget *parent, const QString &name, TDataSet *dataSet,
            QVector<TDbGridColumn> columns);
    TDbGridModel *Model() const { return dbModel; }
    // Selects the dataset's current row (none when it has no rows) and, with
    // scroll, scrolls to it.
    void SelectCurrent(bool scroll = true);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FitColumns();
    QPointer<TDataSet> ds;
    TDbGridModel *dbModel;
    QPoint keptScroll; // across a reset
};
