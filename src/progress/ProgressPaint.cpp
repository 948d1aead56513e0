// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressPaint.h"

#include "common/ChartRules.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <algorithm>

namespace {

// Writes n in decimal and turns its digits into Persian ones, the form every number on the cards,
// calendar and goal lines takes.
QString Fa(int n) {
    return PersianDigits(QString::number(n));
}

// Persian per cent: "۸۰٪".
QString Percent(int n) {
    // U+066A, the Arabic per cent sign, follows the digits.
    return Fa(n) + QChar(0x066A);
}

// kUp and kDown colour a rising or falling trend and a reached goal; kMuted is used for secondary
// text and an unchanged trend.
const QColor kInk(29, 47, 74);
const QColor kMuted(95, 110, 130);
const QColor kUp(20, 130, 60);
const QColor kDown(190, 40, 40);
const QColor kEdge(91, 134, 191);

// The change of a figure over the last 30 days, in words.
void SetChange(TCardText &card, const TFigure &fig, const QString &unit) {
    // A figure with no current value leaves the card's Change and Trend as they were.
    if (!fig.Now)
        return;
    const std::optional<int> change = fig.Change();
    // When Change gives no value, the card says that all results fall within the last 30 days, and
    // no trend is set.
    if (!change) {
        card.Change =
            QStringLiteral("همهٔ نتیجه‌ها از ۳۰ روز گذشته‌اند");
        return;
    }
    if (*change == 0) {
        card.Change = QStringLiteral("بدون تغییر نسبت به ۳۰ روز پیش");
        return;
    }
    // Trend only takes a sign, and PaintCard uses it to pick the colour. Example: a change of -7
    // reads as the down arrow, then 7 in Persian digits, the unit and the comparison with 30 days
    // ago.
    card.Trend = *change > 0 ? 1 : -1;
    card.Change = (*change > 0 ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) +
                  Fa(std::abs(*change)) + unit + QStringLiteral(" نسبت به ۳۰ روز پیش");
}

} // namespace

void DrawRtl(QPainter &p, const QRectF &rect, const QString &text, Qt::Alignment align, bool wrap) {
    // Left and right as they stand on the page: without AlignAbsolute a
    // right-to-left text would take "right" for its start, the left edge.
    QTextOption o(align | Qt::AlignAbsolute);
    o.setTextDirection(Qt::RightToLeft);
    o.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.drawText(rect, text, o);
}

// Returns three cards in the fixed order speed, comprehension, effective speed; a missing value is
// shown as a dash, and the second line says what is lacking.
QVector<TCardText> FigureCards(const TProgressFigures &f) {
    const QString none = QStringLiteral("—");
    TCardText speed;
    speed.Title = QStringLiteral("سرعت خواندن");
    speed.Value = f.Speed.Now ? Fa(*f.Speed.Now) : none;
    speed.Unit = QStringLiteral("کلمه در دقیقه");
    speed.Line = f.BestSpeed ? QStringLiteral("بهترین: ") + Fa(*f.BestSpeed)
                             : QStringLiteral("هنوز سرعتی ثبت نشده است");
    SetChange(speed, f.Speed, QString());

    TCardText comprehension;
    comprehension.Title = QStringLiteral("درک مطلب");
    comprehension.Value = f.LastPercent ? Percent(*f.LastPercent) : none;
    comprehension.Unit = QStringLiteral("آخرین تست");
    comprehension.Line = f.AveragePercent.Now ? QStringLiteral("میانگین پنج تست آخر: ") +
                                                    Percent(*f.AveragePercent.Now)
                                              : QStringLiteral("هنوز تست درک مطلبی ثبت نشده است");
    // The comprehension change follows the average of recent results, not the last one, in per
    // cent points.
    SetChange(comprehension, f.AveragePercent, QStringLiteral(" درصد"));

    TCardText effective;
    effective.Title = QStringLiteral("سرعت مؤثر");
    effective.Value = f.LastEffective ? Fa(*f.LastEffective) : none;
    effective.Unit = QStringLiteral("کلمه در دقیقه، با درک مطلب");
    effective.Line = f.AverageEffective.Now
                         ? QStringLiteral("میانگین پنج تست آخر: ") + Fa(*f.AverageEffective.Now)
                         : QStringLiteral("سرعت × درصد پاسخ‌های صحیح");
    SetChange(effective, f.AverageEffective, QString());
    return {speed, comprehension, effective};
}

void PaintCard(QPainter &p, const QRectF &r, const TCardText &card) {
    // The painter's state is saved and restored so that the caller's pen, brush and font are left
    // as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(226, 237, 250));
    p.setPen(QPen(kEdge, 1.2));
    p.setBrush(g);
    // The rectangle is inset by half the 1.2 pen width so that the border stays inside r.
    p.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), 9, 9);

    // Laid out for a card 128 high, and grown or shrunk with it.
    const double k = r.height() / 128.0;
    const QRectF in = r.adjusted(12 * k, 6 * k, -12 * k, -6 * k);
    auto font = [&](const char *family, double px, bool bold) {
        // Every font size scales with the card and is rounded, never going below 6. Example: a
        // card 64 high gives k = 0.5 and a title size of int(19 × 0.5 + 0.5), which is 10.
        return DesignFont(QString::fromLatin1(family), std::max(6, int(px * k + 0.5)), bold);
    };
    p.setPen(kInk);
    p.setFont(font("B Nazanin", 19, true));
    DrawRtl(p, QRectF(in.left(), in.top(), in.width(), 26 * k), card.Title);

    const QFont big = font("B Titr", 30, true);
    const QRectF valueRow(in.left(), in.top() + 26 * k, in.width(), 46 * k);
    p.setFont(big);
    p.setPen(QColor(30, 80, 160));
    // The value is measured so it can sit flush right; the unit takes the rest of the row to its
    // left, less an 8 × k gap, and is dropped 6 × k to sit lower beside the larger figure.
    const double valueWidth = QFontMetricsF(big).horizontalAdvance(card.Value) + 4;
    DrawRtl(p, QRectF(valueRow.right() - valueWidth, valueRow.top(), valueWidth, valueRow.height()),
            card.Value);
    p.setFont(font("B Nazanin", 15, false));
    p.setPen(kMuted);
    DrawRtl(p,
            QRectF(valueRow.left(), valueRow.top() + 6 * k, valueRow.width() - valueWidth - 8 * k,
                   valueRow.height()),
            card.Unit);

    p.setFont(font("B Nazanin", 16, false));
    p.setPen(kInk);
    DrawRtl(p, QRectF(in.left(), in.top() + 72 * k, in.width(), 22 * k), card.Line);
    p.setFont(font("B Nazanin", 15, true));
    // Change is green when the trend rose, red when it fell and muted otherwise.
    p.setPen(card.Trend > 0 ? kUp : card.Trend < 0 ? kDown : kMuted);
    DrawRtl(p, QRectF(in.left(), in.top() + 94 * k, in.width(), 22 * k), card.Change);
    p.restore();
}

// ---- The calendar ----------------------------------------------------------

QColor LevelColor(int level) {
    // Five shades run from no practice to the most; the level is clamped, so anything below 0 or
    // above 4 uses an end shade.
    static const QColor colors[] = {QColor(226, 230, 236), QColor(172, 226, 178),
                                    QColor(102, 196, 120), QColor(46, 150, 78), QColor(22, 98, 50)};
    return colors[std::clamp(level, 0, 4)];
}

// Gives the current streak, the longest streak, then days practised and total time, separated by
// spaced dots.
QString StreaksText(const TPracticeCalendar &cal) {
    const QString dot = QStringLiteral("    •    ");
    return QStringLiteral("روزهای پیاپی تمرین: ") + Fa(cal.Streaks.Current) +
           QStringLiteral(" روز") + dot + QStringLiteral("طولانی‌ترین: ") +
           Fa(cal.Streaks.Longest) + QStringLiteral(" روز") + dot + Fa(cal.DaysPractised) +
           QStringLiteral(" روز تمرین در این دوازده ماه، ") + DurationWords(cal.Seconds);
}

namespace {

// Fixed pixel sizes for the title row, the streak row below the grid, the month-label column at
// the right, and the gap around each day cell.
constexpr double kTitleHeight = 28;
constexpr double kStreakHeight = 28;
constexpr double kLabelWidth = 104;
constexpr double kGap = 2;

} // namespace

TCalendarGeometry CalendarGeometry(const QRectF &area, const TPracticeCalendar &cal) {
    TCalendarGeometry g;
    const int months = int(cal.Months.size());
    const double byWidth = (area.width() - kLabelWidth - 6) / 31.0;
    const double byHeight =
        (area.height() - kTitleHeight - kStreakHeight - 4) / std::max(1, months);
    // The step is the pitch of one day: small enough for 31 days across and every month down,
    // floored to whole pixels and at least 4. Example: an area of 800 × 500 with 12 months gives
    // 22.26 and 36.67, so the step is 22 and cells are 20.
    const double step = std::max(4.0, std::floor(std::min(byWidth, byHeight)));
    const double cell = step - kGap;
    g.Title = QRectF(area.left(), area.top(), area.width(), kTitleHeight);
    // The legend shares the title's row, taking its left 190 pixels.
    g.Legend = QRectF(area.left(), area.top(), 190, kTitleHeight);
    // Right to left: the month's name at the right edge, its first day next
    // to it, its last day furthest left.
    const double firstRight = area.right() - kLabelWidth - 6;
    double y = area.top() + kTitleHeight;
    for (const TCalendarMonth &m : cal.Months) {
        g.MonthLabels << QRectF(area.right() - kLabelWidth, y, kLabelWidth, step);
        QVector<QRectF> cells;
        for (int d = 1; d <= m.Days.size(); ++d)
            cells << QRectF(firstRight - d * step + kGap, y + kGap / 2, cell, cell);
        g.Cells << cells;
        y += step;
    }
    g.Streaks = QRectF(area.left(), y + 4, area.width(), kStreakHeight);
    return g;
}

void PaintCalendar(QPainter &p, const QRectF &area, const TPracticeCalendar &cal) {
    const TCalendarGeometry g = CalendarGeometry(area, cal);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kInk);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 17, true));
    DrawRtl(p, g.Title, QStringLiteral("تقویم تمرین، دوازده ماه گذشته"));

    // Legend, right to left: less, the five levels, more.
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 14));
    const double box = 12;
    const QRectF legend = g.Legend;
    // The legend is laid out right to left from its right edge: the "less" label, five boxes 15
    // pixels apart, then the "more" label 44 pixels left of the last box.
    double x = legend.right() - 36;
    p.setPen(kMuted);
    DrawRtl(p, QRectF(x, legend.top(), 36, legend.height()), QStringLiteral("کمتر"));
    for (int level = 0; level <= 4; ++level) {
        x -= box + 3;
        p.setPen(Qt::NoPen);
        p.setBrush(LevelColor(level));
        p.drawRoundedRect(QRectF(x, legend.center().y() - box / 2, box, box), 2, 2);
    }
    p.setPen(kMuted);
    DrawRtl(p, QRectF(x - 44, legend.top(), 40, legend.height()), QStringLiteral("بیشتر"));

    for (int i = 0; i < cal.Months.size(); ++i) {
        const TCalendarMonth &m = cal.Months[i];
        // The last month is the current one, and its label is bold.
        const bool current = i == cal.Months.size() - 1;
        p.setPen(kInk);
        p.setFont(DesignFont(QStringLiteral("B Nazanin"), 14, current));
        DrawRtl(p, g.MonthLabels[i],
                PersianMonthName(m.Month) + u' ' + PersianDigits(QString::number(m.Year)));
        for (int d = 0; d < m.Days.size(); ++d) {
            const TCalendarDay &day = m.Days[d];
            const QRectF c = g.Cells[i][d];
            // Square cells: a year of rounded ones costs the window a third
            // of its opening.
            if (day.Future) {
                p.setPen(QPen(QColor(205, 212, 222), 0.8));
                p.setBrush(Qt::NoBrush);
                p.drawRect(c);
            } else {
                p.fillRect(c, LevelColor(PracticeLevel(day.Seconds)));
            }
            // Today is ringed in red one pixel outside its cell, drawn after the fill so it stays
            // on top.
            if (day.Day.Date == cal.Today.Date) {
                p.setPen(QPen(QColor(200, 40, 40), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(c.adjusted(-1, -1, 1, 1), 3, 3);
            }
        }
    }
    p.setPen(kInk);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 15, true));
    DrawRtl(p, g.Streaks, StreaksText(cal));
    p.restore();
}

// ---- Charts ------------------------------------------------------------------

void PaintAreaChart(QPainter &p, const QRectF &r, const TAreaChart &c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(r.topLeft(), r.bottomLeft());
    back.setColorAt(0, QColor(234, 234, 234));
    back.setColorAt(1, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(r, 6, 6);

    p.setPen(kInk);
    p.setFont(DesignFont(QStringLiteral("B Nazanin"), 17, true));
    DrawRtl(p, QRectF(r.left(), r.top() + 6, r.width(), 28), c.Title, Qt::AlignCenter);

    // The legend along the bottom, right to left: the area, then the goal.
    const QFont legendFont = DesignFont(QStringLiteral("B Nazanin"), 15);
    const QFontMetricsF lm(legendFont);
    const double box = 12, legendY = r.bottom() - 28;
    auto entryWidth = [&](const QString &t) { return box + 6 + lm.horizontalAdvance(t); };
    const bool goal = c.Goal > 0;
    // The legend's full width is measured first so the entries can be centred: x starts at the
    // centre plus half that width, and each entry moves it left by its box, 6 pixels, its text and
    // a 24-pixel gap.
    const double legendWidth = entryWidth(c.Name) + (goal ? 24 + entryWidth(c.GoalName) : 0);
    double x = r.center().x() + legendWidth / 2;
    p.setFont(legendFont);
    auto entry = [&](const QString &text, const QColor &color, bool line) {
        x -= box;
        if (line) {
            p.setPen(QPen(color, 2, Qt::DashLine));
            p.drawLine(QPointF(x, legendY + 12), QPointF(x + box, legendY + 12));
        } else {
            p.setPen(QPen(QColor(30, 80, 160), 1));
            p.setBrush(QColor(70, 130, 210));
            p.drawRect(QRectF(x, legendY + 6, box, box));
        }
        x -= 6;
        const double w = lm.horizontalAdvance(text);
        p.setPen(kInk);
        DrawRtl(p, QRectF(x - w - 2, legendY, w + 4, 24), text);
        x -= w + 24;
    };
    entry(c.Name, QColor(70, 130, 210), false);
    if (goal)
        entry(c.GoalName, QColor(200, 30, 60), true);

    // The plot: values up from 0 on the left axis, results left to right in time.
    const QFont axisFont = DesignFont(QStringLiteral("Tahoma"), 11);
    const QFontMetricsF am(axisFont);
    const int n = int(c.Values.size());
    // The scale reaches the largest value, the goal and at least 10, so an empty or all-zero chart
    // still has axes and the goal line stays inside.
    double top = n ? *std::max_element(c.Values.cbegin(), c.Values.cend()) : 0;
    top = std::max({top, double(c.Goal), 10.0});
    const TValueAxisTicks ticks = RoundValueAxis(top);
    const double labelRoom = am.horizontalAdvance(QString::number(int(ticks.Top))) + 10;
    // 44 pixels are kept above the plot for the title, and 28 between the plot and the legend for
    // the date labels; the left margin fits the label of the top tick value.
    const QRectF plot(r.left() + labelRoom + 8, r.top() + 44, r.width() - labelRoom - 8 - 24,
                      legendY - 28 - (r.top() + 44));
    // With one value or none, the x range is -1 to 1, so index 0 falls in the middle of the plot;
    // otherwise indexes 0 to n - 1 span the full width.
    const double lastX = n <= 1 ? 1.0 : n - 1.0, firstX = n <= 1 ? -1.0 : 0.0;
    auto at = [&](double i, double v) {
        return QPointF(plot.left() + (i - firstX) / (lastX - firstX) * plot.width(),
                       plot.bottom() - v / ticks.Top * plot.height());
    };
    p.setFont(axisFont);
    for (int t = 0; t < ticks.TickCount; ++t) {
        const double v = t * ticks.Step;
        const double y = plot.bottom() - v / ticks.Top * plot.height();
        p.setPen(QPen(t == 0 ? Qt::darkGray : Qt::lightGray, t == 0 ? 1.2 : 0.8));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kMuted);
        p.drawText(QRectF(r.left(), y - 9, labelRoom, 18), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(int(v)));
    }
    p.setPen(QPen(Qt::darkGray, 1.2));
    p.drawLine(plot.topLeft(), plot.bottomLeft());

    // Dates along the bottom: as many as fit side by side.
    double widest = 0;
    // The widest date is found among the positions LabelPositions picks for 64, and then as many
    // labels as fit with 14 pixels between them are placed. Example: a plot 600 wide with dates 50
    // wide has room for 9.
    for (int i : LabelPositions(n, 64))
        widest = std::max(widest, am.horizontalAdvance(c.Labels.value(i)));
    const int room = std::max(1, int(plot.width() / (widest + 14)));
    for (int i : LabelPositions(n, room)) {
        const QPointF foot = at(i, 0);
        p.setPen(QPen(Qt::lightGray, 0.8));
        p.drawLine(QPointF(foot.x(), plot.top()), foot);
        p.setPen(kMuted);
        p.drawText(QRectF(foot.x() - widest, plot.bottom() + 4, 2 * widest, 18),
                   Qt::AlignHCenter | Qt::AlignTop, c.Labels.value(i));
    }

    // A single value is drawn as a dot, since an area needs two points.
    if (n == 1) {
        p.setPen(QPen(QColor(30, 80, 160), 1.2));
        p.setBrush(QColor(70, 130, 210));
        p.drawEllipse(at(0, c.Values[0]), 4, 4);
    } else if (n > 1) {
        // ReducePoints is asked for about two points per pixel of width; the polygon is closed
        // down to the baseline at the first and last x so it fills under the line.
        const QVector<QPointF> points = ReducePoints(c.Values, int(2 * plot.width()));
        QPolygonF area;
        area << at(points.first().x(), 0);
        for (const QPointF &pt : points)
            area << at(pt.x(), pt.y());
        area << at(points.last().x(), 0);
        p.setPen(QPen(QColor(30, 80, 160), 1.2));
        p.setBrush(QColor(70, 130, 210, 200));
        p.drawPolygon(area);
    }
    // The goal line is drawn after the area so the area never hides it.
    if (goal) {
        p.setPen(QPen(QColor(200, 30, 60), 1.8, Qt::DashLine));
        const double y = at(0, c.Goal).y();
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.restore();
}

// ---- Goals -------------------------------------------------------------------

QVector<TGoalLine> GoalLines(const TGoals &goals, const TProgressFigures &f) {
    // Adds one line for each goal that is set, in the order speed, comprehension, effective; the
    // effective goal appears only when TGoals::Effective gives a positive value.
    QVector<TGoalLine> out;
    auto line = [&](const QString &what, std::optional<int> now, int goal, auto show,
                    const QString &unitLeft, const QString &none) {
        TGoalLine l;
        // With no current figure, the line only states the goal and that nothing is recorded yet,
        // leaving Share and Reached at the TGoalLine defaults.
        if (!now) {
            l.Text = what + QStringLiteral(": هدف ") + show(goal) + QStringLiteral("؛ ") + none;
            out << l;
            return;
        }
        // Share is the fraction of the goal reached, clamped to 0..1. Example: 240 against a goal
        // of 300 gives 0.8, and the text says 60 words remain.
        l.Share = goal > 0 ? std::clamp(double(*now) / goal, 0.0, 1.0) : 0;
        l.Reached = *now >= goal;
        l.Text = what + QStringLiteral(": ") + show(*now) + QStringLiteral(" از ") + show(goal);
        l.Text += l.Reached ? QStringLiteral("؛ به هدف رسیده‌اید")
                            : QStringLiteral("؛ ") + Fa(goal - *now) + unitLeft +
                                  QStringLiteral(" مانده");
        out << l;
    };
    // Speed is judged by the last result and the other two by the averages of recent tests, as
    // GoalsNote tells the user.
    if (goals.Speed > 0)
        line(QStringLiteral("سرعت خواندن"), f.Speed.Now, goals.Speed, Fa, QStringLiteral(" کلمه"),
             QStringLiteral("هنوز سرعتی ثبت نشده"));
    if (goals.Comprehension > 0)
        line(QStringLiteral("درک مطلب"), f.AveragePercent.Now, goals.Comprehension, Percent,
             QStringLiteral(" درصد"), QStringLiteral("هنوز تستی ثبت نشده"));
    if (goals.Effective() > 0)
        line(QStringLiteral("سرعت مؤثر"), f.AverageEffective.Now, goals.Effective(), Fa,
             QStringLiteral(" کلمه"), QStringLiteral("هنوز تستی ثبت نشده"));
    return out;
}

QString GoalsNote() {
    return QStringLiteral("سرعت: آخرین نتیجه؛ درک مطلب و سرعت مؤثر: میانگین پنج تست آخر");
}

void PaintGoalLine(QPainter &p, const QRectF &r, const TGoalLine &line, const QFont &font) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setPen(line.Reached ? kUp : kInk);
    // The text takes the top 62% of the row, and the bar sits under it, 22% high but never under 4
    // pixels.
    const QRectF text(r.left(), r.top(), r.width(), r.height() * 0.62);
    DrawRtl(p, text, line.Text);
    const QRectF bar(r.left(), text.bottom() + 1, r.width(), std::max(4.0, r.height() * 0.22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 222, 234));
    p.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    // With no share nothing is filled; otherwise the fill grows from the right edge, so a share of
    // 0.8 on a bar 200 wide covers its right 160 pixels, green once the goal is reached.
    if (line.Share > 0) {
        // Filled from the right, as the text reads.
        const double w = bar.width() * line.Share;
        p.setBrush(line.Reached ? kUp : QColor(62, 127, 207));
        p.drawRoundedRect(QRectF(bar.right() - w, bar.top(), w, bar.height()), bar.height() / 2,
                          bar.height() / 2);
    }
    p.restore();
}
