// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbControls.h"

#include "data/DataSet.h"

namespace {

QString FieldText(TDataSource *source, const QString &field) {
    TDataSet *ds = source->DataSet;
    if (!ds->Active() || ds->FieldIndex(field) < 0)
        return QString();
    return ds->FieldByName(field).AsString();
}

} // namespace

TDBText::TDBText(QWidget *parent, const QString &name, TDataSource *s, const QString &f)
    : QLabel(parent), source(s), field(f) {
    setObjectName(name);
    // A card may hold anything, markup included: it is shown as typed.
    setTextFormat(Qt::PlainText);
    connect(source->DataSet, &TDataSet::DataChanged, this, &TDBText::Refresh);
    Refresh();
}

void TDBText::Refresh() {
    setText(FieldText(source, field));
}

TDBEdit::TDBEdit(QWidget *parent, const QString &name, TDataSource *s, const QString &f)
    : QLineEdit(parent), source(s), field(f) {
    setObjectName(name);
    for (const TFieldDef &def : source->DataSet->Fields())
        if (def.Name.compare(field, Qt::CaseInsensitive) == 0 && def.Type == TFieldType::String)
            setMaxLength(def.Size);
    connect(source->DataSet, &TDataSet::DataChanged, this, &TDBEdit::Refresh);
    // What the user types goes into the row at once, so that a refresh
    // caused by another field never takes it back.
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::UpdateRecord);
    Refresh();
}

void TDBEdit::Refresh() {
    const QString t = FieldText(source, field);
    if (t != text())
        setText(t);
}

void TDBEdit::UpdateRecord() {
    TDataSet *ds = source->DataSet;
    if (ds->State() == TDataSetState::Browse)
        ds->Edit();
    ds->FieldByName(field).SetValue(text());
}
