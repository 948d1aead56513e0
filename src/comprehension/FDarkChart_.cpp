// SPDX-License-Identifier: GPL-3.0-or-later
#include "FDarkChart_.h"

#include "data/DataModule1_.h"
#include "progress/ProgressData.h"

TFDarkChart *FDarkChart = nullptr;

namespace {

// How many questions each result's text had, read again whenever the results
// are drawn.
TQuestionCounts &Counts() {
    static TQuestionCounts counts;
    return counts;
}

// The effective speed of the result in row (its view position).
int Effective(int row) {
    const TDbTable *t = DataModule1->ADOTableDarkChart;
    auto at = [&](const char *field) {
        return t->ValueAt(row, t->FieldIndex(QString::fromLatin1(field))).toInt();
    };
    return EffectiveSpeed(at("Speed"), at("CorrectCount"), Counts().Of(at("Key")));
}

TResultHistoryDesign Design() {
    const int w = 823, h = 436;
    TResultHistoryDesign d;
    d.Caption = QStringLiteral("نتایج و نمودار تست درک مطلب");
    d.ChartTitle = QStringLiteral("نمودار تست درک مطلب");
    d.Client = QSize(w, h);
    d.NameCaption = QRect(w - 8 - 90, 6, 90, 38);
    d.Name = QRect(w - 8 - 90 - 236, 6, 236, 38);
    d.Chart = QRect(8, 8, 393, 345);
    d.Grid = QRect(407, 49, 400, 305);
    d.Delete = QRect(w - 8 - 127, h - 8 - 65, 127, 65);
    d.Exit = QRect(8, h - 8 - 65, 121, 65);
    d.Table = DataModule1->ADOTableDarkChart;
    d.ValueField = QStringLiteral("CorrectCount");
    TDbGridColumn effective{QString(), QStringLiteral("سرعت مؤثر"), 80, {}};
    effective.Computed = [](int row, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return Effective(row);
        return {};
    };
    d.Columns = {{QStringLiteral("Date_"), QStringLiteral("تاریخ"), 58, {}},
                 {QStringLiteral("CorrectCount"), QStringLiteral("تعداد پاسخ صحیح"), 86, {}},
                 {QStringLiteral("Speed"), QStringLiteral("سرعت (کلمه در دقیقه)"), 120, {}},
                 effective};
    // Speed and understanding together: words per minute understood.
    d.AreaName = QStringLiteral("تعداد پاسخ صحیح");
    d.SecondName = QStringLiteral("سرعت مؤثر (کلمه در دقیقه)");
    d.SecondValue = [](int row) { return double(Effective(row)); };
    d.BeforeBind = [] { Counts().Read(*DataModule1); };
    return d;
}

} // namespace

TFDarkChart::TFDarkChart(QWidget *parent)
    : TResultHistoryForm(parent, QStringLiteral("FDarkChart"), Design()) {}
