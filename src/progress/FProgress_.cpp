// SPDX-License-Identifier: GPL-3.0-or-later
#include "FProgress_.h"

#include "ProgressReport.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"
#include "common/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolTip>

// The form's global instance pointer; it starts null, and no code in this file sets it.
TFProgress *FProgress = nullptr;

namespace {

// Design client size, passed to SetClientSize; the card width is also derived from kWidth.
constexpr int kWidth = 1000, kHeight = 720;

// Formats n in decimal, then passes it through PersianDigits; used for the goal labels on both
// charts.
QString Fa(int n) {
    return PersianDigits(QString::number(n));
}

// The label is owned by parent through Qt's parent ownership, so callers may place it and drop the
// pointer, as the unit captions beside the spin boxes are.
QLabel *Caption(QWidget *parent, const QString &text, int px, bool bold = false) {
    auto *l = new QLabel(text, parent);
    l->setFont(DesignFont(QStringLiteral("B Nazanin"), px, bold));
    return l;
}

// Places w at a design position measured from its parent's right edge, as a
// right-to-left window reads.
void PlaceFromRight(QWidget *w, int right, int top, int width, int height) {
    // Example: parent width 1000, right 8, width 90 gives x = 1000 − 8 − 90 = 902. The parent's
    // width is read now, so the parent must already have its final size: the constructor calls
    // SetClientSize, and places PanelGoals, before placing their children.
    Place(w, w->parentWidget()->width() - right - width, top, width, height);
}

} // namespace

// ---- TFigureCardView --------------------------------------------------------

TFigureCardView::TFigureCardView(QWidget *parent, const QString &name) : QWidget(parent) {
    setObjectName(name);
}

void TFigureCardView::SetCard(const TCardText &c) {
    card = c;
    // The card is painted, not built from child labels, so the accessible name joins title and
    // value for screen readers.
    setAccessibleName(c.Title + u' ' + c.Value);
    update();
}

void TFigureCardView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Draws whatever SetCard last stored, or a default TCardText before the first SetCard, across
    // the whole widget rect.
    PaintCard(p, QRectF(rect()), card);
}

// ---- TPracticeCalendarView -------------------------------------------------

TPracticeCalendarView::TPracticeCalendarView(QWidget *parent, const QString &name)
    : QWidget(parent) {
    setObjectName(name);
    // Turns on move events without a button held.
    setMouseTracking(true);
}

void TPracticeCalendarView::SetCalendar(const TPracticeCalendar &calendar) {
    cal = calendar;
    update();
}

const TCalendarDay *TPracticeCalendarView::DayAt(const QPointF &pos) const {
    // The geometry is recomputed from the current size and calendar on each call, so it follows
    // resizes. Cells[m][d] parallels cal.Months[m].Days[d]. Each cell is grown by one pixel on
    // every side so a pointer on the gap between cells still hits a day. The returned pointer
    // points into cal and lasts only until the next SetCalendar.
    const TCalendarGeometry g = CalendarGeometry(QRectF(rect()), cal);
    for (int m = 0; m < g.Cells.size(); ++m)
        for (int d = 0; d < g.Cells[m].size(); ++d)
            if (g.Cells[m][d].adjusted(-1, -1, 1, 1).contains(pos))
                return &cal.Months[m].Days[d];
    // Null when pos is in no cell, such as a header or a gap wider than the one-pixel margin.
    return nullptr;
}

QRectF TPracticeCalendarView::DayRect(const QDate &date) const {
    const TCalendarGeometry g = CalendarGeometry(QRectF(rect()), cal);
    // Walks the calendar rather than the geometry and indexes g.Cells with the same m and d,
    // relying on both having the same shape.
    for (int m = 0; m < cal.Months.size(); ++m)
        for (int d = 0; d < cal.Months[m].Days.size(); ++d)
            if (cal.Months[m].Days[d].Day.Date == date)
                return g.Cells[m][d];
    // An empty rect when the date is not on the calendar.
    return {};
}

bool TPracticeCalendarView::event(QEvent *e) {
    // On a day, shows its DayToolTip text with the day's cell as the tip's area, so Qt hides the
    // tip once the pointer leaves that cell. Elsewhere, hides any tip. It returns true either way,
    // so QWidget's own tool tip handling never runs.
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        if (const TCalendarDay *day = DayAt(help->pos()))
            QToolTip::showText(help->globalPos(), DayToolTip(*day), this,
                               DayRect(day->Day.Date).toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void TPracticeCalendarView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    PaintCalendar(p, QRectF(rect()), cal);
}

// ---- TGoalsView -------------------------------------------------------------

TGoalsView::TGoalsView(QWidget *parent, const QString &name) : QWidget(parent) {
    setObjectName(name);
}

void TGoalsView::SetLines(const QVector<TGoalLine> &l) {
    lines = l;
    update();
}

void TGoalsView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QFont font = DesignFont(QStringLiteral("B Nazanin"), 15, true);
    // With no goals, an invitation to set speed and comprehension goals fills the view from the
    // top right instead of the rows.
    if (lines.isEmpty()) {
        p.setFont(DesignFont(QStringLiteral("B Nazanin"), 15));
        p.setPen(QColor(95, 110, 130));
        const QString none =
            QStringLiteral("هدفی ثبت نشده است.") + u' ' +
            QStringLiteral(
                "سرعت و درک مطلبی را که می‌خواهید به آن برسید "
                "ثبت "
                "کنید.");
        DrawRtl(p, QRectF(0, 0, width(), height()), none, Qt::AlignRight | Qt::AlignTop, true);
        return;
    }
    // Each row gets an equal share of the height above the 22-pixel note, capped at 38. In the
    // 140-pixel view, 2 lines give min(38, 59) = 38 and 4 lines give 29.5. Rows are drawn 3 pixels
    // short of their share to leave a gap. lines is not empty here, so there is no division by
    // zero.
    const double note = 22, h = std::min(38.0, (height() - note) / lines.size());
    for (int i = 0; i < lines.size(); ++i)
        PaintGoalLine(p, QRectF(0, i * h, width(), h - 3), lines[i], font);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 13));
    p.setPen(QColor(95, 110, 130));
    DrawRtl(p, QRectF(0, height() - note, width(), note), GoalsNote());
}

// ---- TFProgress -------------------------------------------------------------

TFProgress::TFProgress(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FProgress"));
    setWindowTitle(QStringLiteral("پیشرفت من"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Must come before any PlaceFromRight on the form, since that reads the form's width.
    SetClientSize(kWidth, kHeight);
    setFont(DesignFontPt(QStringLiteral("Tahoma"), 8));
    KeyPreview = true;
    EscCloses = true;

    sLabelFX5 = new TGlowLabel(this, QStringLiteral("sLabelFX5"));
    sLabelFX5->setText(QStringLiteral("نام کاربر : "));
    sLabelFX5->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    sLabelFX5->SetGlow(QColor(120, 170, 255), 2);
    PlaceFromRight(sLabelFX5, 8, 6, 90, 38);
    sDBTextFX1 = new TGlowLabel(this, QStringLiteral("sDBTextFX1"));
    sDBTextFX1->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    sDBTextFX1->SetGlow(QColor(255, 255, 121), 2);
    // The right offset 8 + 90 puts the name just left of the 90-wide caption, with no gap.
    PlaceFromRight(sDBTextFX1, 8 + 90, 6, 380, 38);
    LblToday = new TGlowLabel(this, QStringLiteral("LblToday"));
    LblToday->setFont(DesignFont(QStringLiteral("B Nazanin"), 17, true));
    // AlignAbsolute keeps the date at the left even when the layout is right to left.
    LblToday->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    Place(LblToday, 10, 6, 420, 38);

    // (1000 − 20 for the margins − 16 for two 8-pixel gaps) / 3 = 321. Right offsets are 10 + i ×
    // 329: 10, 339 and 668. The third card's left edge is 1000 − 668 − 321 = 11, one pixel off the
    // margin because 964 / 3 truncates.
    const int cardWidth = (kWidth - 20 - 16) / 3;
    // Pointers to the fields let one loop create and assign all three cards.
    TFigureCardView **cards[] = {&CardSpeed, &CardComprehension, &CardEffective};
    const char *cardNames[] = {"CardSpeed", "CardComprehension", "CardEffective"};
    for (int i = 0; i < 3; ++i) {
        *cards[i] = new TFigureCardView(this, QString::fromLatin1(cardNames[i]));
        PlaceFromRight(*cards[i], 10 + i * (cardWidth + 8), 48, cardWidth, 112);
    }

    Calendar = new TPracticeCalendarView(this, QStringLiteral("Calendar"));
    // The calendar's left edge is 1000 − 10 − 636 = 354. The goals panel spans 10 to 346, leaving
    // an 8-pixel gap.
    PlaceFromRight(Calendar, 10, 170, 636, 262);

    PanelGoals = new QFrame(this);
    PanelGoals->setObjectName(QStringLiteral("PanelGoals"));
    PanelGoals->setProperty("skinSection", QStringLiteral("PANEL"));
    // Placed before its children, because PlaceFromRight inside the panel measures from its
    // 336-pixel width.
    Place(PanelGoals, 10, 168, 336, 264);
    QLabel *goalsTitle = Caption(PanelGoals, QStringLiteral("هدف‌های من"), 18, true);
    PlaceFromRight(goalsTitle, 10, 4, 180, 32);
    BtnGoal = new TSkinButton(PanelGoals, QStringLiteral("BtnGoal"), QStringLiteral("ثبت هدف"));
    BtnGoal->setFont(DesignFont(QStringLiteral("B Nazanin"), 17, true));
    BtnGoal->setFocusPolicy(Qt::NoFocus);
    Place(BtnGoal, 10, 6, 110, 32);
    QLabel *speedCaption = Caption(PanelGoals, QStringLiteral("سرعت خواندن:"), 16);
    PlaceFromRight(speedCaption, 10, 42, 100, 32);
    SpinGoalSpeed = new TSpinEdit(PanelGoals, QStringLiteral("SpinGoalSpeed"), 50, 3000, 400);
    SpinGoalSpeed->setFont(DesignFont(QStringLiteral("B Nazanin"), 17, true));
    SpinGoalSpeed->setSingleStep(10);
    PlaceFromRight(SpinGoalSpeed, 116, 42, 88, 32);
    PlaceFromRight(Caption(PanelGoals, QStringLiteral("کلمه در دقیقه"), 16), 212, 42, 110, 32);
    QLabel *comprehensionCaption = Caption(PanelGoals, QStringLiteral("درک مطلب:"), 16);
    PlaceFromRight(comprehensionCaption, 10, 78, 100, 32);
    SpinGoalComprehension =
        new TSpinEdit(PanelGoals, QStringLiteral("SpinGoalComprehension"), 10, 100, 70);
    SpinGoalComprehension->setFont(DesignFont(QStringLiteral("B Nazanin"), 17, true));
    SpinGoalComprehension->setSingleStep(5);
    PlaceFromRight(SpinGoalComprehension, 116, 78, 88, 32);
    PlaceFromRight(Caption(PanelGoals, QStringLiteral("درصد"), 16), 212, 78, 110, 32);
    Goals = new TGoalsView(PanelGoals, QStringLiteral("Goals"));
    PlaceFromRight(Goals, 10, 118, 316, 140);

    // No titles: the legends above the plots name what they show.
    ChartSpeed = new TResultChart(this, QStringLiteral("ChartSpeed"), QString());
    ChartSpeed->SetAreaName(QStringLiteral("سرعت خواندن (کلمه در دقیقه)"), Qt::AlignTop);
    // Both charts share the same row and size: the speed chart spans 504 to 990 and the effective
    // chart spans 10 to 496, an 8-pixel gap apart.
    PlaceFromRight(ChartSpeed, 10, 440, 486, 224);
    ChartEffective = new TResultChart(this, QStringLiteral("ChartEffective"), QString());
    ChartEffective->SetAreaName(QStringLiteral("سرعت مؤثر (کلمه در دقیقه، با درک مطلب)"),
                                Qt::AlignTop);
    Place(ChartEffective, 10, 440, 486, 224);

    BtnCsv = new TSkinButton(this, QStringLiteral("BtnCsv"), QStringLiteral("خروجی CSV"));
    BtnPdf = new TSkinButton(this, QStringLiteral("BtnPdf"), QStringLiteral("گزارش PDF"));
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"));
    for (QPushButton *b : {BtnCsv, BtnPdf, sBitBtn6}) {
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
        // NoFocus stops a click on these buttons from taking keyboard focus within the form.
        b->setFocusPolicy(Qt::NoFocus);
    }
    PlaceFromRight(BtnCsv, 10, 670, 150, 44);
    // The right offset 168 = 10 + 150 + 8 puts the PDF button just left of the CSV button, 8
    // pixels apart. The exit button sits at the left edge.
    PlaceFromRight(BtnPdf, 10 + 150 + 8, 670, 150, 44);
    Place(sBitBtn6, 10, 670, 121, 44);
    connect(BtnGoal, &QPushButton::clicked, this, &TFProgress::BtnGoalClick);
    connect(BtnCsv, &QPushButton::clicked, this, &TFProgress::BtnCsvClick);
    connect(BtnPdf, &QPushButton::clicked, this, &TFProgress::BtnPdfClick);
    connect(sBitBtn6, &QPushButton::clicked, this, &TForm::Close);

    // Our own dialog, as the book summaries' is: the same on every desktop,
    // right to left, modal over this window.
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    KeepCompletionsWithDialog(SaveDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);

    // A result or a session stored while the window is open shows at once.
    for (TDataSet *t : {static_cast<TDataSet *>(DataModule1->ADOTableSpeedRecord),
                        static_cast<TDataSet *>(DataModule1->ADOTableDarkChart),
                        static_cast<TDataSet *>(DataModule1->ADOTablePracticeSession),
                        static_cast<TDataSet *>(DataModule1->ADOTableUserGoal)})
        connect(t, &TDataSet::RowsChanged, this, &TFProgress::RefreshLater);
    CentreOnScreen();
}

void TFProgress::FormShow() {
    // RefreshLater ignores changes while the window is hidden, so every showing reads the data
    // again.
    Refresh();
}

void TFProgress::RefreshLater() {
    // A hidden window skips the refresh, since FormShow will refresh it. While one refresh is
    // pending, further changes are dropped. A zero-time single shot runs once control returns to
    // the event loop, so a burst of row changes costs a single Refresh.
    if (!isVisible() || refreshPosted)
        return;
    refreshPosted = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before Refresh runs, so a change made during or after it posts another refresh.
        refreshPosted = false;
        // The window may have been hidden between posting and running.
        if (isVisible())
            Refresh();
    });
}

void TFProgress::Refresh() {
    // Reads everything from the data module again. The figures are computed against today in the
    // Persian date index.
    data = ReadProgress(*DataModule1);
    TPersianDateIndex index(QDate::currentDate());
    figures = Figures(data, index.Today());
    sDBTextFX1->setText(data.UserName);
    LblToday->setText(QStringLiteral("امروز: ") + PersianDateWords(PersianDay(index.Today())));

    const QVector<TCardText> cards = FigureCards(figures);
    // cards[0], cards[1] and cards[2] are read without a size check, so FigureCards must return at
    // least three, in the order speed, comprehension, effective.
    CardSpeed->SetCard(cards[0]);
    CardComprehension->SetCard(cards[1]);
    CardEffective->SetCard(cards[2]);
    Calendar->SetCalendar(BuildCalendar(data.Sessions, index));

    // Only a stored goal above zero moves a spin box; with no goal, the boxes keep their current
    // values.
    if (data.Goals.Speed > 0)
        SpinGoalSpeed->setValue(data.Goals.Speed);
    if (data.Goals.Comprehension > 0)
        SpinGoalComprehension->setValue(data.Goals.Comprehension);
    Goals->SetLines(GoalLines(data.Goals, figures));

    // Values and labels are built in step, one entry per speed row, each labelled with the row's
    // date.
    QVector<double> values;
    QStringList labels;
    values.reserve(data.Speeds.size());
    labels.reserve(data.Speeds.size());
    for (const TSpeedRow &s : data.Speeds) {
        values << s.Speed;
        labels << s.Date;
    }
    // The goal first: a goal that changed is drawn with the data, not before it.
    ChartSpeed->SetGoal(data.Goals.Speed, QStringLiteral("هدف: ") + Fa(data.Goals.Speed));
    ChartSpeed->SetData(values, labels);
    // The buffers are reused for the effective-speed chart.
    values.clear();
    labels.clear();
    for (const TComprehensionRow &c : data.Comprehension) {
        values << c.Effective;
        labels << c.Date;
    }
    ChartEffective->SetGoal(data.Goals.Effective(),
                            QStringLiteral("هدف: ") + Fa(data.Goals.Effective()));
    ChartEffective->SetData(values, labels);
}

void TFProgress::BtnGoalClick() {
    TDbTable *t = DataModule1->ADOTableUserGoal;
    // Both values are read before the table is touched.
    const int speed = SpinGoalSpeed->value(), comprehension = SpinGoalComprehension->value();
    try {
        // One row a user: the goals are changed in it once it is there.
        if (t->IsEmpty()) {
            t->Append();
        } else {
            t->Last();
            t->Edit();
        }
        t->FieldByName(QStringLiteral("GoalSpeed")).SetValue(speed);
        t->FieldByName(QStringLiteral("GoalComprehension")).SetValue(comprehension);
        t->Post();
    } catch (const EDatabaseError &e) {
        // Cancels the pending Append or Edit, so the table is not left in edit mode. No refresh
        // follows a failed save.
        t->Cancel();
        ReportNotSaved(QStringLiteral("هدف‌ها"), e.Message);
        return;
    }
    Refresh();
}

QString TFProgress::AskFileName(const QString &suffix, const QString &filter) {
    // Uses the Documents folder, falling back to the home folder when that location is unknown or
    // does not exist.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Characters barred on common file systems and control characters below 32 become '-'. For
    // example, a user name "a/b" gives the base "پیشرفت a-b".
    QString base = QStringLiteral("پیشرفت ") + data.UserName.trimmed();
    // A name that can be a file's name on any disk.
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : base)
        if (unsafe.contains(c) || c.unicode() < 32)
            c = u'-';
    // The one dialog is reused for both exports, so the filter and default suffix are set on each
    // call. The suffix is added when the chosen name has none.
    SaveDialog->setNameFilter(filter);
    SaveDialog->setDefaultSuffix(suffix);
    SaveDialog->setDirectory(folder);
    // Trimmed again because an empty user name leaves a trailing space after "پیشرفت".
    SaveDialog->selectFile(base.trimmed() + u'.' + suffix);
    // An empty result means cancelled, and the callers then do nothing.
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return {};
    return SaveDialog->selectedFiles().first();
}

void TFProgress::BtnCsvClick() {
    const QString path = AskFileName(QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"));
    // Only success is shown here; ExportCsv reports its own failures.
    if (!path.isEmpty() && ExportCsv(path))
        PersianMessageDlg(
            QStringLiteral("همهٔ نتیجه‌ها در این فایل ذخیره شد:") +
                u'\n' + LtrIsolate(QDir::toNativeSeparators(path)),
            mbOK, TMsgDlgType::mtInformation);
}

void TFProgress::BtnPdfClick() {
    const QString path = AskFileName(QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty() && ExportPdf(path))
        PersianMessageDlg(QStringLiteral("گزارش در این فایل ذخیره شد:") + u'\n' +
                              LtrIsolate(QDir::toNativeSeparators(path)),
                          mbOK, TMsgDlgType::mtInformation);
}

namespace {

// Tells why a file was not written, and logs it.
void NotWritten(const QString &what, const QString &path, const QString &why) {
    LogError(QStringLiteral("export"), path + QStringLiteral(": ") + why);
    // The path is wrapped in LtrIsolate so a Latin path reads correctly inside the Persian
    // message.
    PersianMessageDlg(what + QStringLiteral(" نوشته نشد:") + u'\n' +
                          LtrIsolate(QDir::toNativeSeparators(path)) + u'\n' + why,
                      mbOK, TMsgDlgType::mtError);
}

} // namespace

bool TFProgress::ExportCsv(const QString &path) {
    QString why;
    // Reads the rows afresh instead of using the cached data, so the file matches the database
    // even if no refresh has run.
    if (WriteProgressCsv(this, path, ReadProgress(*DataModule1), QDate::currentDate(), &why))
        return true;
    // An empty reason means the writer gave no cause, such as a cancel, so no message is shown.
    if (!why.isEmpty())
        NotWritten(QStringLiteral("فایل CSV"), path, why);
    return false;
}

bool TFProgress::ExportPdf(const QString &path) {
    QString why;
    if (WriteProgressReport(this, path, ReadProgress(*DataModule1), QDate::currentDate(), &why))
        return true;
    if (!why.isEmpty())
        NotWritten(QStringLiteral("گزارش PDF"), path, why);
    return false;
}
