// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbGrid.h"

#include "data/DataSet.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

TDbGridModel::TDbGridModel(TDataSet *dataSet, QVector<TDbGridColumn> cols, QObject *parent)
    : QAbstractTableModel(parent), ds(dataSet), columns(std::move(cols)) {
    for (const TDbGridColumn &c : columns)
        fieldIndex << ds->FieldIndex(c.Field);
    connect(ds, &TDataSet::RowsChanged, this, &TDbGridModel::Reload);
    connect(ds, &QObject::destroyed, this, &TDbGridModel::Reload);
}

void TDbGridModel::Reload() {
    beginResetModel();
    ++resets;
    endResetModel();
}

int TDbGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || !ds || !ds->Active() ? 0 : ds->RecordCount();
}

int TDbGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant TDbGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TDbGridColumn &c = columns[index.column()];
    if (c.Computed)
        return c.Computed(index.row(), role);
    const QVariant v = ds->ValueAt(index.row(), fieldIndex[index.column()]);
    if (c.Show) {
        const QVariant shown = c.Show(v, role);
        if (shown.isValid() || role != Qt::DisplayRole)
            return shown;
    }
    return role == Qt::DisplayRole ? v : QVariant();
}

QVariant TDbGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= columns.size())
        return {};
    return columns[section].Title;
}

TDbGrid::TDbGrid(QWidget *parent, const QString &name, TDataSet *dataSet,
                 QVector<TDbGridColumn> columns)
    : QTableView(parent), ds(dataSet) {
    setObjectName(name);
    dbModel = new TDbGridModel(dataSet, std::move(columns), this);
    setModel(dbModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FitColumns();
    // The selected row is the current row of the dataset.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (ds && i.isValid() && i.row() < ds->RecordCount() && i.row() + 1 != ds->RecNo())
                    ds->SetRecNo(i.row() + 1);
            });
    // After a reset (rows added or deleted) the selection follows the cursor,
    // and the grid stays where the user had scrolled it: after a deletion the
    // row that took the deleted one's place is selected where it was.
    connect(dbModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keptScroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    });
    connect(dbModel, &QAbstractItemModel::modelReset, this, [this] {
        if (!isVisible()) {
            // Nothing on show to keep (the program may be ending).
            SelectCurrent();
            return;
        }
        updateGeometries(); // the scroll ranges of the new rows
        horizontalScrollBar()->setValue(keptScroll.x());
        verticalScrollBar()->setValue(keptScroll.y());
        SelectCurrent(false);
    });
}

void TDbGrid::FitColumns() {
    // A column is as wide as designed, but never narrower than its title: the
    // Persian fonts that stand in for the designed ones run wider.
    const QFontMetrics fm(horizontalHeader()->font());
    for (int i = 0; i < dbModel->Columns().size(); ++i) {
        const TDbGridColumn &c = dbModel->Columns()[i];
        setColumnWidth(i, std::max(c.Width, fm.horizontalAdvance(c.Title) + 12));
    }
}

void TDbGrid::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitColumns();
}

void TDbGrid::SelectCurrent(bool scroll) {
    const int row = ds ? ds->RecNo() - 1 : -1;
    if (row < 0) {
        clearSelection();
        return;
    }
    const QModelIndex i = dbModel->index(row, 0);
    // A view scrolls to its new current row by itself unless told not to.
    const bool wasAutoScroll = hasAutoScroll();
    setAutoScroll(scroll && wasAutoScroll);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    setAutoScroll(wasAutoScroll);
    if (scroll)
        scrollTo(i);
}
