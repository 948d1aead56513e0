// SPDX-License-Identifier: GPL-3.0-or-later
#include "FClass_.h"

#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"
#include "common/FileDialog.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>

TFClass *FClass = nullptr;

namespace {

// A cell that shows its number in Persian digits and sorts by the number;
// no number (a student who has not read yet) shows nothing and sorts first.
class TCell : public QTableWidgetItem {
public:
    TCell(const QString &shown, const QVariant &key) : QTableWidgetItem(PersianDigits(shown)) {
        setData(Qt::UserRole, key);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setTextAlignment(Qt::AlignCenter);
    }
    bool operator<(const QTableWidgetItem &other) const override {
        const QVariant a = data(Qt::UserRole), b = other.data(Qt::UserRole);
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return a.toString() < b.toString();
        return a.toLongLong() < b.toLongLong();
    }
};

TCell *Number(qint64 v) {
    return new TCell(v < 0 ? QString() : QString::number(v), v);
}

const QStringList kTitles{QStringLiteral("نام"),          QStringLiteral("درس دوره"),
                          QStringLiteral("آخرین سرعت"),   QStringLiteral("بهترین سرعت"),
                          QStringLiteral("آخرین درک مطلب"), QStringLiteral("جلسه‌های هفت روز"),
                          QStringLiteral("آخرین فعالیت")};

void Chart(TResultChart *chart, const QVector<TDatedValue> &history) {
    QVector<double> values;
    QStringList labels;
    for (const TDatedValue &v : history) {
        values << double(v.Value);
        labels << v.Date;
    }
    chart->SetData(values, labels);
}

} // namespace

TFClass::TFClass(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FClass"));
    setWindowTitle(QStringLiteral("کلاس من"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(760, 520);
    resize(960, 640);
    setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    KeyPreview = true;
    EscCloses = true;

    sLabelServer = new QLabel(this);
    sLabelServer->setObjectName(QStringLiteral("sLabelServer"));
    sLabelServer->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));

    GridClass = new QTableWidget(0, int(kTitles.size()), this);
    GridClass->setObjectName(QStringLiteral("GridClass"));
    GridClass->setHorizontalHeaderLabels(kTitles);
    GridClass->setFont(DesignFont(QStringLiteral("B Nazanin"), 17));
    GridClass->horizontalHeader()->setFont(DesignFont(QStringLiteral("B Nazanin"), 16, true));
    GridClass->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridClass->setSelectionMode(QAbstractItemView::SingleSelection);
    GridClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridClass->verticalHeader()->hide();
    // Column widths are set on resize: a stretching header that meets a
    // change of style before its window was ever shown makes sections
    // without end (the program's theme is set at every start).
    GridClass->setSortingEnabled(true);
    connect(GridClass, &QTableWidget::currentCellChanged, this,
            [this](int row) { ShowStudent(row); });

    ChartSpeed = new TResultChart(this, QStringLiteral("ChartSpeed"),
                                  QStringLiteral("سرعت خواندن (کلمه در دقیقه)"));
    ChartDark = new TResultChart(this, QStringLiteral("ChartDark"),
                                 QStringLiteral("درک مطلب (پاسخ درست)"));

    BtnRefresh = new TSkinButton(this, QStringLiteral("BtnRefresh"),
                                 QStringLiteral("به‌روز کردن"));
    BtnAdd = new TSkinButton(this, QStringLiteral("BtnAdd"), QStringLiteral("افزودن شاگرد"));
    BtnRemove = new TSkinButton(this, QStringLiteral("BtnRemove"), QStringLiteral("حذف شاگرد"));
    BtnCsv = new TSkinButton(this, QStringLiteral("BtnCsv"), QStringLiteral("خروجی CSV"));
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"));
    for (QPushButton *b : {BtnRefresh, BtnAdd, BtnRemove, BtnCsv, sBitBtn6})
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    connect(BtnRefresh, &QPushButton::clicked, this, &TFClass::BtnRefreshClick);
    connect(BtnAdd, &QPushButton::clicked, this, &TFClass::BtnAddClick);
    connect(BtnRemove, &QPushButton::clicked, this, &TFClass::BtnRemoveClick);
    connect(BtnCsv, &QPushButton::clicked, this, [this] { BtnCsvClick(); });
    connect(sBitBtn6, &QPushButton::clicked, this, &TFClass::sBitBtn6Click);

    CentreOnScreen();
}

void TFClass::resizeEvent(QResizeEvent *event) {
    TForm::resizeEvent(event);
    const int w = width(), h = height();
    const int buttons = 56, chartH = (h - 48 - buttons) * 2 / 5;
    Place(sLabelServer, 12, 6, w - 24, 36);
    Place(GridClass, 8, 46, w - 16, h - 46 - chartH - buttons - 12);
    const int columnWidth = (w - 40) / (int(kTitles.size()) + 1);
    GridClass->setColumnWidth(0, columnWidth * 2); // the name
    for (int c = 1; c < kTitles.size(); ++c)
        GridClass->setColumnWidth(c, columnWidth);
    // Right to left: the speeds on the right, comprehension on the left.
    Place(ChartSpeed, w / 2 + 4, h - chartH - buttons - 6, w / 2 - 12, chartH);
    Place(ChartDark, 8, h - chartH - buttons - 6, w / 2 - 12, chartH);
    int right = w - 8;
    for (QPushButton *b : {BtnRefresh, BtnAdd, BtnRemove, BtnCsv}) {
        Place(b, right - 150, h - buttons, 150, 46);
        right -= 158;
    }
    Place(sBitBtn6, 8, h - buttons, 121, 46);
}

void TFClass::FormShow() {
    const TDbConnection &c = DataModule1->ADOConnection1;
    sLabelServer->setText(QStringLiteral("سرور کلاس: ") + LtrIsolate(c.ServerName()));
    BtnRefreshClick();
}

void TFClass::BtnRefreshClick() {
    try {
        const QString since = GetPersianDate(QDate::currentDate().addDays(-6));
        rows = ClassSummary(DataModule1->ADOConnection1, since);
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("class list"), e.Message);
        PersianMessageDlg(QStringLiteral("فهرست کلاس خوانده نشد.") + u'\n' + e.Message, mbOK,
                          TMsgDlgType::mtError);
        rows.clear();
    }
    Fill();
}

void TFClass::Fill() {
    GridClass->setSortingEnabled(false);
    GridClass->clearContents();
    GridClass->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TStudentSummary &s = rows[r];
        auto *name = new TCell(s.Name, s.Name);
        name->setData(Qt::UserRole + 1, r); // the row of rows, whatever the sorting
        GridClass->setItem(r, 0, name);
        GridClass->setItem(r, 1, Number(s.Step));
        GridClass->setItem(r, 2, Number(s.LastSpeed));
        GridClass->setItem(r, 3, Number(s.BestSpeed));
        GridClass->setItem(r, 4, Number(s.LastCorrect));
        GridClass->setItem(r, 5, Number(s.Recent));
        GridClass->setItem(r, 6, new TCell(s.LastActivity, s.LastActivity));
    }
    GridClass->setSortingEnabled(true);
    if (!rows.isEmpty())
        GridClass->setCurrentCell(0, 0);
    else
        ShowStudent(-1);
}

void TFClass::ShowStudent(int gridRow) {
    QTableWidgetItem *name = gridRow >= 0 ? GridClass->item(gridRow, 0) : nullptr;
    if (!name) {
        ChartSpeed->SetData({}, {});
        ChartDark->SetData({}, {});
        return;
    }
    const TStudentSummary &s = rows[name->data(Qt::UserRole + 1).toInt()];
    try {
        Chart(ChartSpeed, StudentSpeeds(DataModule1->ADOConnection1, s.Id));
        Chart(ChartDark, StudentComprehension(DataModule1->ADOConnection1, s.Id));
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("class list"), e.Message);
    }
}

void TFClass::BtnAddClick() {
    QString name, password;
    if (!AskNewStudent(this, &name, &password))
        return;
    try {
        AddStudent(DataModule1->ADOConnection1, name, password);
    } catch (const EDatabaseError &e) {
        ReportNotSaved(QStringLiteral("شاگرد تازه"), e.Message);
        return;
    }
    BtnRefreshClick();
}

void TFClass::BtnRemoveClick() {
    QTableWidgetItem *item = GridClass->item(GridClass->currentRow(), 0);
    if (!item) {
        PersianMessageDlg(QStringLiteral("شاگردی جهت حذف انتخاب نشده است."), mbOK,
                          TMsgDlgType::mtInformation);
        return;
    }
    const TStudentSummary &s = rows[item->data(Qt::UserRole + 1).toInt()];
    if (PersianMessageDlg(QStringLiteral("آیا مایل به حذف «%1» و همهٔ نتیجه‌هایش هستید؟")
                              .arg(s.Name),
                          mbYes | mbNo, TMsgDlgType::mtConfirmation) != mrYes)
        return;
    try {
        DeleteStudent(DataModule1->ADOConnection1, s.Name);
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("remove student"), e.Message);
        PersianMessageDlg(QStringLiteral("شاگرد حذف نشد.") + u'\n' + e.Message, mbOK,
                          TMsgDlgType::mtError);
    }
    BtnRefreshClick();
}

bool TFClass::BtnCsvClick(const QString &given) {
    QString path = given;
    if (path.isEmpty()) {
        QFileDialog dlg(this, QStringLiteral("ذخیرهٔ فهرست کلاس"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        KeepCompletionsWithDialog(&dlg);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilter(QStringLiteral("CSV (*.csv)"));
        dlg.setDefaultSuffix(QStringLiteral("csv"));
        // Where the user keeps their documents, not wherever the program
        // happened to be started.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        dlg.setDirectory(folder);
        dlg.selectFile(QStringLiteral("کلاس-%1.csv")
                           .arg(GetPersianDate().replace(u'/', u'-')));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        path = dlg.selectedFiles().first();
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ClassCsv(rows)) < 0 || !f.commit()) {
        ReportNotSaved(QStringLiteral("فهرست کلاس"), f.errorString());
        return false;
    }
    return true;
}

// ---- the new student's dialog ---------------------------------------------

bool AskNewStudent(QWidget *parent, QString *name, QString *password) {
    TForm dlg(parent);
    dlg.SetUpFixedWindow(QStringLiteral("FNewStudent"), QStringLiteral("شاگرد تازه"), 420, 230);
    const QString labels[] = {QStringLiteral("نام : "), QStringLiteral("گذرواژه : "),
                              QStringLiteral("تکرار گذرواژه : ")};
    const char *const names[] = {"EditName", "EditPassword", "EditRepeat"};
    QLineEdit *edits[3];
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(labels[i], &dlg);
        l->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Place(l, 420 - 16 - 130, 16 + i * 50, 130, 40);
        edits[i] = new QLineEdit(&dlg);
        edits[i]->setObjectName(QString::fromLatin1(names[i]));
        edits[i]->setFont(DesignFont(QStringLiteral("B Nazanin"), 19));
        if (i > 0)
            edits[i]->setEchoMode(QLineEdit::Password);
        Place(edits[i], 16, 16 + i * 50, 420 - 32 - 140, 40);
    }
    auto *ok = new TSkinButton(&dlg, QStringLiteral("OK"), QStringLiteral("افزودن"));
    auto *cancel = new TSkinButton(&dlg, QStringLiteral("Cancel"), QStringLiteral("انصراف"));
    Place(ok, 420 - 16 - 120, 172, 120, 44);
    Place(cancel, 16, 172, 120, 44);
    dlg.SetButtonModalResult(cancel, mrCancel);
    dlg.DefaultButton = ok;
    dlg.CancelButton = cancel;
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
        const QString why =
            edits[0]->text().trimmed().isEmpty()   ? QStringLiteral("نامی نوشته نشده است.")
            : edits[1]->text().size() < 4          ? QStringLiteral("گذرواژه دست‌کم چهار نویسه باشد.")
            : edits[1]->text() != edits[2]->text() ? QStringLiteral("دو گذرواژه یکی نیستند.")
                                                   : QString();
        if (!why.isEmpty()) {
            PersianMessageDlg(why, mbOK, TMsgDlgType::mtInformation);
            return;
        }
        dlg.SetModalResult(mrOk);
    });
    edits[0]->setFocus();
    if (dlg.ShowModal() != mrOk)
        return false;
    *name = edits[0]->text().trimmed();
    *password = edits[1]->text();
    return true;
}
