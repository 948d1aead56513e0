// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultHistory.h"

#include "ErrorLog.h"
#include "PersianMessageDlg.h"
#include "ResultChart.h"
#include "Theme.h"
#include "data/DataModule1_.h"

#include <QApplication>
#include <QTimer>

TResultHistoryForm::TResultHistoryForm(QWidget *parent, const QString &name,
                                       const TResultHistoryDesign &d)
    : TForm(parent), table(d.Table), valueField(d.ValueField), secondValue(d.SecondValue),
      beforeBind(d.BeforeBind) {
    setObjectName(name);
    setWindowTitle(d.Caption);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (d.Resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (d.Resizable)
        resize(d.Client);
    else
        SetClientSize(d.Client.width(), d.Client.height());
    setFont(DesignFontPt(QStringLiteral("Tahoma"), 8));

    sLabelFX5 = new TGlowLabel(this, QStringLiteral("sLabelFX5"));
    sLabelFX5->setText(QStringLiteral("نام کاربر : "));
    sLabelFX5->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    sLabelFX5->SetGlow(QColor(120, 170, 255), 2);
    sLabelFX5->setGeometry(d.NameCaption);
    sDBTextFX1 = new TGlowLabel(this, QStringLiteral("sDBTextFX1"));
    sDBTextFX1->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    sDBTextFX1->SetGlow(QColor(255, 255, 121), 2);
    sDBTextFX1->setGeometry(d.Name);

    DBChart1 = new TResultChart(this, QStringLiteral("DBChart1"), d.ChartTitle);
    DBChart1->setGeometry(d.Chart);
    Series1 = DBChart1->Series();
    if (secondValue)
        DBChart1->SetSecondSeries(d.AreaName, d.SecondName);

    sDBGrid1 = new TDbGrid(this, QStringLiteral("sDBGrid1"), table, d.Columns);
    sDBGrid1->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    sDBGrid1->setStyleSheet(QStringLiteral("QTableView { background: rgb(232, 255, 255); }"));
    sDBGrid1->setGeometry(d.Grid);

    sBitBtn1 = new TSkinButton(this, QStringLiteral("sBitBtn1"), QStringLiteral("حذف امتیاز"));
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"));
    for (TSkinButton *b : {sBitBtn1, sBitBtn6}) {
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
        b->setFocusPolicy(Qt::NoFocus);
    }
    sBitBtn1->setGeometry(d.Delete);
    sBitBtn6->setGeometry(d.Exit);
    connect(sBitBtn1, &QPushButton::clicked, this, &TResultHistoryForm::sBitBtn1Click);
    connect(sBitBtn6, &QPushButton::clicked, this, &TForm::Close);

    deleteRest = new QTimer(this);
    deleteRest->setObjectName(QStringLiteral("DeleteRest"));
    deleteRest->setSingleShot(true);
    connect(deleteRest, &QTimer::timeout, this, &TResultHistoryForm::DeleteRestTimer);

    // The chart follows the rows: a result stored or deleted elsewhere shows
    // the next time it is drawn, and a deletion here at once.
    connect(table, &TDataSet::RowsChanged, this, [this] {
        if (isVisible())
            Bind();
    });
    CentreOnScreen();
}

void TResultHistoryForm::FormShow() {
    sDBTextFX1->setText(
        DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("UserName")).AsString());
    DeleteRestTimer();
    Bind();
    // The user sees which result "حذف امتیاز" would delete.
    sDBGrid1->SelectCurrent();
}

void TResultHistoryForm::Bind() {
    if (beforeBind)
        beforeBind();
    const int value = table->FieldIndex(valueField);
    const int date = table->FieldIndex(QStringLiteral("Date_"));
    const int n = table->Active() ? table->RecordCount() : 0;
    QVector<double> values, second;
    QStringList labels;
    values.reserve(n);
    labels.reserve(n);
    for (int i = 0; i < n; ++i) {
        values << table->ValueAt(i, value).toDouble();
        labels << table->ValueAt(i, date).toString();
        if (secondValue)
            second << secondValue(i);
    }
    DBChart1->SetData(values, labels, second);
    // A computed column follows what BeforeBind read.
    if (beforeBind)
        sDBGrid1->viewport()->update();
}

QList<QPointF> TResultHistoryForm::ChartPoints() const {
    return DBChart1->Points();
}

QStringList TResultHistoryForm::ChartLabels() const {
    return DBChart1->Labels();
}

void TResultHistoryForm::sBitBtn1Click() {
    if (!sBitBtn1->isEnabled() || !table->Active() || table->IsEmpty())
        return;
    const QModelIndex sel = sDBGrid1->currentIndex();
    if (sel.isValid() && sel.row() < table->RecordCount())
        table->SetRecNo(sel.row() + 1);
    try {
        table->Delete();
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("delete result"), e.Message);
        PersianMessageDlg(QStringLiteral("نتیجه حذف نشد.") + u'\n' + e.Message, mbOK,
                          TMsgDlgType::mtError);
        return;
    }
    sBitBtn1->setEnabled(false);
    deleteRest->start(QApplication::doubleClickInterval());
}

void TResultHistoryForm::DeleteRestTimer() {
    deleteRest->stop();
    sBitBtn1->setEnabled(true);
}
