// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressReport.h"

#include "ProgressPaint.h"
#include "common/Background.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <functional>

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

// Draws the page number line centred in the bottom margin: its box starts 6 units below where the
// content area ends, so content that stops at page.bottom() - kMargin never meets it.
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
    // The summary comes sorted by seconds, largest first, so when the room runs out it is the
    // least-practised rows that are left off; with nothing practised not even the heading is
    // drawn.
    const QVector<TPractised> all = PracticeSummary(cal);
    if (all.isEmpty())
        return;
    p.setPen(kInk);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 18, true));
    DrawRtl(p, QRectF(room.left(), room.top(), room.width(), 28),
            QStringLiteral("تمرین‌ها در این دوازده ماه"));
    const double rowHeight = 24, gap = 24, top = room.top() + 32;
    // How many rows fit below the heading, never less than 0; when it is 0 the loop bound 2 *
    // perColumn is 0 too, so the divisions by perColumn below are never reached.
    const int perColumn = std::max(0, int((room.bottom() - top) / rowHeight));
    const double column = (room.width() - gap) / 2;
    const QFont font = DesignFont(QStringLiteral("B Nazanin"), 15);
    for (int i = 0; i < all.size() && i < 2 * perColumn; ++i) {
        // Rows fill the right column first, then the left one, as the page reads right to left:
        // with perColumn 10, row 13 goes in the left column, 4th row down.
        const double right = room.right() - (i / perColumn) * (column + gap);
        const QRectF row(right - column, top + (i % perColumn) * rowHeight, column, rowHeight);
        // Shades every other row within each column, counting from its top, so both columns start
        // with a shaded row.
        if (i % perColumn % 2 == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(233, 240, 250));
            p.drawRect(row);
        }
        p.setFont(font);
        p.setPen(kInk);
        DrawRtl(p, row.adjusted(0, 0, -6, 0), all[i].Name);
        // The count sits in a 90-wide box 96 units in from the row's left edge, and the duration
        // in the leftmost 90, while the name runs right-aligned across the whole row.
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
    // Drawn in the same box as the title but aligned left, so the program name shares the title's
    // line on the opposite side.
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
    // With no goal set, a line says so and the note on how goals are measured is left out.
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

    // 348 units in all: twelve rows of 24 and 60 more.
    const QRectF calendar(left, y, width, 12 * 24 + 28 + 28 + 4);
    PaintCalendar(p, calendar, cal);
    // The table starts below the streaks line where CalendarGeometry puts it, not at the bottom of
    // the area given, so it follows whatever height the calendar actually used.
    y = CalendarGeometry(calendar, cal).Streaks.bottom() + 22;
    // The table gets everything down to the bottom margin, which the footer uses.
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

    TAreaChart speeds;
    speeds.Title = QStringLiteral("سرعت خواندن (کلمه در دقیقه)");
    speeds.Name = QStringLiteral("سرعت خواندن");
    for (const TSpeedRow &s : data.Speeds) {
        speeds.Values << s.Speed;
        speeds.Labels << s.Date;
    }
    // When Goal is not above 0 the chart draws no goal line, though GoalName is still built.
    speeds.Goal = data.Goals.Speed;
    speeds.GoalName = QStringLiteral("هدف: ") + Fa(speeds.Goal);
    // Heading and two 440-unit charts end at y = 1040, before the bottom margin at about 1082.6 on
    // A4.
    PaintAreaChart(p, QRectF(left, y, width, 440), speeds);
    y += 440 + 24;

    TAreaChart effective;
    effective.Title = QStringLiteral("سرعت مؤثر (کلمه در دقیقه، با درک مطلب)");
    effective.Name = QStringLiteral("سرعت مؤثر");
    for (const TComprehensionRow &c : data.Comprehension) {
        effective.Values << c.Effective;
        effective.Labels << c.Date;
    }
    effective.Goal = data.Goals.Effective();
    effective.GoalName = QStringLiteral("هدف: ") + Fa(effective.Goal);
    PaintAreaChart(p, QRectF(left, y, width, 440), effective);
}

// Runs write on a thread of its own into the file at path through a
// QSaveFile, so that the file is there whole or not at all.
bool WriteWhole(QWidget *parent, const QString &path, const QString &what,
                const std::function<QString(QIODevice *)> &write, QString *why) {
    // written becomes true only once commit has succeeded, so a failed write, a cancel or an error
    // returned by write all leave it false.
    bool written = false;
    QString error;
    // The lambda takes path, write and the results by reference; it runs on the background thread,
    // and they outlive the call.
    const bool done = RunInBackground(parent, what, [&](TProgress &progress) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            error = f.errorString();
            return;
        }
        error = write(&f);
        // cancelWriting drops the temporary file, so an existing file at path keeps its old
        // contents.
        if (!error.isEmpty() || progress.Cancelled()) {
            f.cancelWriting();
            return;
        }
        if (!f.commit()) {
            error = f.errorString();
            return;
        }
        written = true;
    });
    if (why) {
        why->clear();
        // why is filled only when the run finished without writing; in any other case it is left
        // empty.
        if (done && !written) {
            // In Persian first; the system's own words after it.
            const QString folder = QFileInfo(path).absolutePath();
            *why = !QFileInfo(folder).isDir()
                       ? QStringLiteral("این پوشه نیست.")
                       : QStringLiteral("در این پوشه نمی‌توان نوشت.");
            if (!error.isEmpty())
                *why += u'\n' + LtrIsolate(error);
        }
    }
    return written;
}

} // namespace

QByteArray ProgressCsv(const TProgressData &data, TPersianDateIndex &index) {
    return CsvDocument(CsvRecords(data, index));
}

QString ReportPeriod(const TProgressData &data, TPersianDateIndex &index) {
    // The period starts today and only moves back for dates Find can place; dates it cannot read
    // are skipped, and with no data the period is today to today.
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

bool WriteProgressCsv(QWidget *parent, const QString &path, const TProgressData &data,
                      const QDate &today, QString *why) {
    return WriteWhole(
        parent, path, QStringLiteral("در حال نوشتن فایل CSV…"),
        [&](QIODevice *file) {
            // Each run builds its own index on the worker thread, as Find fills a cache as it
            // goes.
            TPersianDateIndex index(today);
            const QByteArray bytes = ProgressCsv(data, index);
            // A short write counts as failure, and the device's error becomes the reason.
            return file->write(bytes) == bytes.size() ? QString() : file->errorString();
        },
        why);
}

bool WriteProgressReport(QWidget *parent, const QString &path, const TProgressData &data,
                         const QDate &today, QString *why) {
    return WriteWhole(
        parent, path, QStringLiteral("در حال نوشتن گزارش…"),
        [&](QIODevice *file) -> QString {
            TPersianDateIndex index(today);
            const TProgressFigures figures = Figures(data, today);
            const TPracticeCalendar cal = BuildCalendar(data.Sessions, index);
            // The PDF goes straight into the QSaveFile, so it is committed only if painting ends
            // cleanly.
            QPdfWriter pdf(file);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setResolution(300);
            pdf.setTitle(QStringLiteral("گزارش پیشرفت ") + data.UserName);
            pdf.setCreator(ProgramName());
            QPainter p;
            if (!p.begin(&pdf))
                return QStringLiteral("PDF writer did not start");
            // At 300 dpi one layout unit is 300 / 96 = 3.125 device pixels, so the page is laid
            // out at screen sizes.
            const double scale = pdf.resolution() / kUnitsPerInch;
            p.scale(scale, scale);
            p.setLayoutDirection(Qt::RightToLeft);
            // The page in layout units: A4's 2480 x 3508 pixels at 300 dpi become about 793.6 x
            // 1122.6.
            const QRectF page(0, 0, pdf.width() / scale, pdf.height() / scale);
            FirstPage(p, page, data, index, figures, cal);
            Footer(p, page, 1, 2);
            // Each footer is drawn after its page's content and before newPage, which moves on to
            // the second page.
            pdf.newPage();
            SecondPage(p, page, data);
            Footer(p, page, 2, 2);
            // end() finishes the PDF; if it fails, the device's error becomes the reason and
            // nothing is committed.
            if (!p.end())
                return file->errorString();
            return QString();
        },
        why);
}
