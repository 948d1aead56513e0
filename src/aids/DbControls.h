// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label and an edit box that follow one field of a data source's current
// row, as the card forms need them.

#include <QLabel>
#include <QLineEdit>

class TDataSource;

// Shows the field of the current row as plain text.
class TDBText : public QLabel {
    Q_OBJECT
public:
    TDBText(QWidget *parent, const QString &name, TDataSource *source, const QString &field);
    // Reads the field again.
    void Refresh();

private:
    TDataSource *source;
    QString field;
};

// Shows the field of the current row (or of the row being appended) and
// writes what the user types into it (putting the row into edit state if it
// is not); the text goes to the file when the row is posted. At most the
// field's size in characters.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    TDBEdit(QWidget *parent, const QString &name, TDataSource *source, const QString &field);
    void Refresh();
    void UpdateRecord();

private:
    TDataSource *source;
    QString field;
};
