// SPDX-License-Identifier: GPL-3.0-or-later
#include "FSpeedChart_.h"

#include "data/DataModule1_.h"

#include <QColor>

TFSpeedChart *FSpeedChart = nullptr;

namespace {

TResultHistoryDesign Design() {
    const int w = 773, h = 425;
    TResultHistoryDesign d;
    d.Caption = QStringLiteral("نمودار سرعت مطالعه");
    d.ChartTitle = QStringLiteral("نمودار سرعت مطالعه");
    d.Client = QSize(w, h);
    d.Resizable = true;
    d.NameCaption = QRect(w - 8 - 100, 6, 100, 32);
    d.Name = QRect(w - 8 - 100 - 236, 6, 236, 32);
    d.Chart = QRect(8, 4, 393, 345);
    d.Grid = QRect(w - 8 - 358, 44, 358, 305);
    d.Delete = QRect(w - 8 - 127, h - 8 - 65, 127, 65);
    d.Exit = QRect(8, h - 8 - 65, 121, 65);
    d.Table = DataModule1->ADOTableSpeedRecord;
    d.ValueField = QStringLiteral("Speed");
    TDbGridColumn test{QStringLiteral("IsTestFlag"), QStringLiteral("تست "), 91,
                       [](const QVariant &v, int role) -> QVariant {
                           const bool isTest = v.toLongLong() != 0;
                           if (role == Qt::DisplayRole)
                               return isTest ? QStringLiteral("می باشد")
                                             : QStringLiteral("نمی باشد");
                           if (role == Qt::BackgroundRole)
                               return QColor(isTest ? Qt::yellow : Qt::white);
                           return {};
                       }};
    d.Columns = {{QStringLiteral("Date_"), QStringLiteral("تاریخ"), 120, {}},
                 {QStringLiteral("Speed"), QStringLiteral("سرعت (کلمه در دقیقه)"), 120, {}},
                 test};
    return d;
}

} // namespace

TFSpeedChart::TFSpeedChart(QWidget *parent)
    : TResultHistoryForm(parent, QStringLiteral("FSpeedChart"), Design()) {}
