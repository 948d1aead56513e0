// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbText.h"

#include "data/DataSet.h"

#include <QFontMetrics>

TDbText::TDbText(QWidget *parent, const QString &name, TDataSource *s, const QString &f)
    : TGlowLabel(parent, name), source(s), field(f) {
    connect(source->DataSet, &TDataSet::DataChanged, this, &TDbText::Refresh);
    Refresh();
}

void TDbText::SetFitFont(const QFont &font, int minSize) {
    fitFont = font;
    minPixelSize = minSize;
    Fit();
}

void TDbText::Refresh() {
    TDataSet *ds = source->DataSet;
    const int i = ds->FieldIndex(field);
    setText(ds->Active() && ds->RecNo() > 0 && i >= 0 ? ds->FieldByName(field).AsString()
                                                      : QString());
    Fit();
}

void TDbText::Fit() {
    if (minPixelSize <= 0)
        return;
    QFont f = fitFont;
    const QRect room = contentsRect();
    const int flags = Qt::TextWordWrap | int(alignment());
    while (f.pixelSize() > minPixelSize &&
           QFontMetrics(f).boundingRect(room, flags, text()).height() > room.height())
        f.setPixelSize(f.pixelSize() - 1);
    setFont(f);
}
