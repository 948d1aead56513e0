// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressReport.h"

#include "ProgressPaint.h"
#include "common/ResultChart.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace {

// The page is laid out in the units of a 96-dpi screen: an A4 page is about
// 794 x 1123 of them, and the cards and the calendar are drawn at the sizes
// the window gives them.
constexpr double kUnitsPerInch = 96;
constexpr double kMargin = 40;

const QColor kInk(29, 47, 74);
const QColor kMuted(95, 110, 130);

QString Fa(int n) {
    return PersianDigits(QString::number(n));
}

// A chart drawn for the page: made at the size it is printed, off the screen,
// so that its labels are laid out for that size.
std::unique_ptr<TResultChart> PageChart(const QString &title, const QSizeF &size) {
    auto chart = std::make_unique<TResultChart>(nullptr, QStringLiteral("ReportChart"), title);
    chart->setAttribute(Qt::WA_DontShowOnScreen);
    chart->resize(size.toSize());
    chart->show();
    return chart;
}

void RenderChart(QPainter &p, TResultChart *chart, const QRectF &target) {
    // The chart lays itself out in posted layout requests once its data is
    // in; nothing else waiting in the queue need run first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    chart->render(&p, target, chart->viewport()->rect());
}

void Footer(QPainter &p, const QRectF &page, int n, int of) {
    p.setPen(kMuted);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 13));
    DrawRtl(p, QRectF(kMargin, page.bottom() - kMargin + 6, page.width() - 2 * kMargin, 22),
            ProgramName() + QStringLiteral("، گزارش پیشرفت، صفحهٔ ") + Fa(n) +
                QStringLiteral(" از ") + Fa(of),
            Qt::AlignHCenter | Qt::AlignVCenter);
}

// What was practised in the calendar's months, in two columns of rows: its
// name, how many times, how long; as many as the room takes.
void PracticeTable(QPainter &p, const QRectF &room, const TPracticeCalendar &cal) {
    const QVector<TPractised> all = PracticeSummary(cal);
    if (all.isEmpty())
        return;
    p.setPen(kInk);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 18, true));
    DrawRtl(p, QRectF(room.left(), room.top(), room.width(), 28),
            QStringLiteral("تمرین‌ها در این دوازده ماه"));
    const double rowHeight = 24, gap = 24, top = room.top() + 32;
    const int perColumn = std::max(0, int((room.bottom() - top) / rowHeight));
    const double column = (room.width() - gap) / 2;
    const QFont font = DesignFont(QStringLiteral("B Nazanin"), 15);
    for (int i = 0; i < all.size() && i < 2 * perColumn; ++i) {
        const double right = room.right() - (i / perColumn) * (column + gap);
        const QRectF row(right - column, top + (i % perColumn) * rowHeight, column, rowHeight);
        if (i % perColumn % 2 == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(233, 240, 250));
            p.drawRect(row);
        }
        p.setFont(font);
        p.setPen(kInk);
        DrawRtl(p, row.adjusted(0, 0, -6, 0), all[i].Name);
        DrawRtl(p, QRectF(row.left() + 96, row.top(), 90, row.height()),
                Fa(all[i].Sessions) + QStringLiteral(" بار"));
        DrawRtl(p, QRectF(row.left() + 6, row.top(), 90, row.height()),
                DurationWords(all[i].Seconds));
    }
}

// Page 1: who, when, the three figures, the goals, the calendar and what
// was practised.
void FirstPage(QPainter &p, const QRectF &page, const TProgressData &data, TPersianDateIndex &index,
               const TProgressFigures &figures, const TPracticeCalendar &cal) {
    const double left = kMargin, width = page.width() - 2 * kMargin;
    double y = kMargin;
    p.setPen(QColor(30, 80, 160));
    p.setFont(DesignFont(QStringLiteral("B Titr"), 28, true));
    DrawRtl(p, QRectF(left, y, width, 48), QStringLiteral("گزارش پیشرفت تندخوانی"));
    p.setPen(kMuted);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 18, true));
    DrawRtl(p, QRectF(left, y, width, 48), ProgramName(), Qt::AlignLeft | Qt::AlignVCenter);
    y += 54;

    p.setPen(kInk);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    DrawRtl(p, QRectF(left, y, width, 30), QStringLiteral("نام: ") + data.UserName);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 17));
    DrawRtl(p, QRectF(left, y, width, 30),
            QStringLiteral("تاریخ گزارش: ") + PersianDateWords(PersianDay(index.Today())),
            Qt::AlignLeft | Qt::AlignVCenter);
    y += 30;
    DrawRtl(p, QRectF(left, y, width, 30),
            QStringLiteral("دوره: ") + ReportPeriod(data, index) + QStringLiteral("؛ ") +
                Fa(int(data.Speeds.size())) + QStringLiteral(" سرعت خواندن، ") +
                Fa(int(data.Comprehension.size())) + QStringLiteral(" تست درک مطلب، ") +
                Fa(int(data.Sessions.size())) + QStringLiteral(" جلسهٔ تمرین"));
    y += 40;

    const QVector<TCardText> cards = FigureCards(figures);
    const double gap = 10, cardWidth = (width - 2 * gap) / 3;
    for (int i = 0; i < cards.size(); ++i)
        PaintCard(p, QRectF(left + width - (i + 1) * cardWidth - i * gap, y, cardWidth, 128),
                  cards[i]);
    y += 128 + 22;

    p.setPen(kInk);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 18, true));
    DrawRtl(p, QRectF(left, y, width, 28), QStringLiteral("هدف‌ها"));
    y += 32;
    const QVector<TGoalLine> goals = GoalLines(data.Goals, figures);
    if (goals.isEmpty()) {
        p.setFont(DesignFont(QStringLiteral("B Nazanin"), 16));
        p.setPen(kMuted);
        DrawRtl(p, QRectF(left, y, width, 26), QStringLiteral("هدفی ثبت نشده است."));
        y += 30;
    }
    for (const TGoalLine &g : goals) {
        PaintGoalLine(p, QRectF(left, y, width, 38), g,
                      DesignFont(QStringLiteral("B Nazanin"), 16, true));
        y += 44;
    }
    if (!goals.isEmpty()) {
        p.setFont(DesignFont(QStringLiteral("B Nazanin"), 14));
        p.setPen(kMuted);
        DrawRtl(p, QRectF(left, y, width, 22), GoalsNote());
        y += 24;
    }
    y += 16;

    const QRectF calendar(left, y, width, 12 * 24 + 28 + 28 + 4);
    PaintCalendar(p, calendar, cal);
    y = CalendarGeometry(calendar, cal).Streaks.bottom() + 22;
    PracticeTable(p, QRectF(left, y, width, page.bottom() - kMargin - y), cal);
}

// Page 2: the charts of the reading speeds and of the effective speeds.
void SecondPage(QPainter &p, const QRectF &page, const TProgressData &data) {
    const double left = kMargin, width = page.width() - 2 * kMargin;
    double y = kMargin;
    p.setPen(QColor(30, 80, 160));
    p.setFont(DesignFont(QStringLiteral("B Titr"), 24, true));
    DrawRtl(p, QRectF(left, y, width, 44), QStringLiteral("نمودارها"));
    y += 56;

    const QSizeF size(width, 440);
    QVector<double> values;
    QStringList labels;
    for (const TSpeedRow &s : data.Speeds) {
        values << s.Speed;
        labels << s.Date;
    }
    const auto speeds = PageChart(QStringLiteral("سرعت خواندن (کلمه در دقیقه)"), size);
    speeds->SetAreaName(QStringLiteral("سرعت خواندن"));
    speeds->SetData(values, labels);
    if (data.Goals.Speed > 0)
        speeds->SetGoal(data.Goals.Speed, QStringLiteral("هدف: ") + Fa(data.Goals.Speed));
    RenderChart(p, speeds.get(), QRectF(QPointF(left, y), size));
    y += size.height() + 24;

    values.clear();
    labels.clear();
    for (const TComprehensionRow &c : data.Comprehension) {
        values << c.Effective;
        labels << c.Date;
    }
    const auto effective =
        PageChart(QStringLiteral("سرعت مؤثر (کلمه در دقیقه، با درک مطلب)"), size);
    effective->SetAreaName(QStringLiteral("سرعت مؤثر"));
    effective->SetData(values, labels);
    if (data.Goals.Effective() > 0)
        effective->SetGoal(data.Goals.Effective(),
                           QStringLiteral("هدف: ") + Fa(data.Goals.Effective()));
    RenderChart(p, effective.get(), QRectF(QPointF(left, y), size));
}

} // namespace

QByteArray ProgressCsv(const TProgressData &data, TPersianDateIndex &index) {
    return CsvDocument(CsvRecords(data, index));
}

QString ReportPeriod(const TProgressData &data, TPersianDateIndex &index) {
    QDate first = index.Today();
    auto consider = [&](const QString &stored) {
        const QDate d = index.Find(stored);
        if (d.isValid() && d < first)
            first = d;
    };
    for (const TSpeedRow &s : data.Speeds)
        consider(s.Date);
    for (const TComprehensionRow &c : data.Comprehension)
        consider(c.Date);
    for (const TSessionRow &s : data.Sessions)
        consider(s.Date);
    return QStringLiteral("از ") + PersianDateWords(PersianDay(first)) + QStringLiteral(" تا ") +
           PersianDateWords(PersianDay(index.Today()));
}

bool WriteProgressReport(QIODevice *device, const TProgressData &data, TPersianDateIndex &index,
                         QString *why) {
    const TProgressFigures figures = Figures(data, index.Today());
    const TPracticeCalendar cal = BuildCalendar(data.Sessions, index);

    QPdfWriter pdf(device);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("گزارش پیشرفت ") + data.UserName);
    pdf.setCreator(ProgramName());
    QPainter p;
    if (!p.begin(&pdf)) {
        if (why)
            *why = QStringLiteral("نوشتن PDF آغاز نشد.");
        return false;
    }
    const double scale = pdf.resolution() / kUnitsPerInch;
    p.scale(scale, scale);
    p.setLayoutDirection(Qt::RightToLeft);
    const QRectF page(0, 0, pdf.width() / scale, pdf.height() / scale);

    FirstPage(p, page, data, index, figures, cal);
    Footer(p, page, 1, 2);
    pdf.newPage();
    SecondPage(p, page, data);
    Footer(p, page, 2, 2);
    if (!p.end()) {
        if (why)
            *why = QStringLiteral("نوشتن PDF به پایان نرسید.");
        return false;
    }
    return true;
}
