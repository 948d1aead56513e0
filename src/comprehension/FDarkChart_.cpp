// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDarkChart_.h"

#include "data/DataModule1_.h"

TFDarkChart *FDarkChart = nullptr;

namespace {

TResultHistoryDesign Design() {
    const int w = 743, h = 436;
    TResultHistoryDesign d;
    d.Caption = QStringLiteral("نتایج و نمودار تست درک مطلب");
    d.ChartTitle = QStringLiteral("نمودار تست درک مطلب");
    d.Client = QSize(w, h);
    d.NameCaption = QRect(w - 8 - 90, 6, 90, 38);
    d.Name = QRect(w - 8 - 90 - 236, 6, 236, 38);
    d.Chart = QRect(8, 8, 393, 345);
    d.Grid = QRect(407, 49, 320, 305);
    d.Delete = QRect(w - 8 - 127, h - 8 - 65, 127, 65);
    d.Exit = QRect(8, h - 8 - 65, 121, 65);
    d.Table = DataModule1->ADOTableDarkChart;
    d.ValueField = QStringLiteral("CorrectCount");
    d.Columns = {{QStringLiteral("Date_"), QStringLiteral("تاریخ"), 58, {}},
                 {QStringLiteral("CorrectCount"), QStringLiteral("تعداد پاسخ صحیح"), 86, {}},
                 {QStringLiteral("Speed"), QStringLiteral("سرعت (کلمه در دقیقه)"), 120, {}}};
    return d;
}

} // namespace

TFDarkChart::TFDarkChart(QWidget *parent)
    : TResultHistoryForm(parent, QStringLiteral("FDarkChart"), Design()) {}
