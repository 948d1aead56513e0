// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label bound to one field of a data source: it shows that field of the
// current row and follows the row as the cursor moves (nothing when there is
// no current row). It stops following while the dataset's controls are
// disabled and catches up when they are enabled again.

#include "Theme.h"

class TDataSource;

class TDbText : public TGlowLabel {
    Q_OBJECT
public:
    TDbText(QWidget *parent, const QString &name, TDataSource *source, const QString &field);

    // The font the text is drawn in when it fits. A word-wrapped text too
    // long for the label is drawn smaller, down to minPixelSize, rather than
    // cut off.
    void SetFitFont(const QFont &font, int minPixelSize);

    // Shows the field of the current row again.
    void Refresh();

private:
    void Fit();

    TDataSource *source;
    QString field;
    QFont fitFont;
    int minPixelSize = 0;
};
