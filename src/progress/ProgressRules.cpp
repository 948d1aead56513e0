// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressRules.h"

#include "common/UtilityFuncs.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

// num / den to the nearest integer, a half going to the even neighbour;
// num >= 0, den > 0. In integers, so that no half is lost to rounding.
qint64 RoundHalfEven(qint64 num, qint64 den) {
    const qint64 q = num / den, r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        return q + 1;
    return q;
}

// The Persian digits of a number, as the windows show them.
QString Fa(qint64 n) {
    return PersianDigits(QString::number(n));
}

// A stored date is never more than this far back from today: two digits of
// year name one day per century.
constexpr int kMaxDaysBack = 99 * 365;

} // namespace

int EffectiveSpeed(int speed, int correct, int questions) {
    if (questions <= 0 || speed <= 0 || correct <= 0)
        return 0;
    return int(RoundHalfEven(qint64(speed) * std::min(correct, questions), questions));
}

int ComprehensionPercent(int correct, int questions) {
    if (questions <= 0 || correct <= 0)
        return 0;
    return int(RoundHalfEven(100 * qint64(std::min(correct, questions)), questions));
}

int UsualQuestionCount(const QVector<int> &questionsPerText) {
    QMap<int, int> times;
    for (int n : questionsPerText)
        if (n > 0)
            ++times[n];
    int best = 10, most = 0;
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        if (it.value() >= most) {
            best = it.key();
            most = it.value();
        }
    return best;
}

QString PracticeName(int kind, int item) {
    switch (TPracticeKind(kind)) {
    case TPracticeKind::Exercise: {
        static const char *const names[] = {"مسیر ستاره‌ای ۱",
                                            "مسیر ستاره‌ای ۲",
                                            "مسیر ستاره‌ای ۳",
                                            "مسیر ستاره‌ای ۴",
                                            "نقطهٔ مرکزی",
                                            "تصاویر متحرک",
                                            "کاهش مکث چشمی",
                                            "حروف در حرکت",
                                            "سطرهای کلمات"};
        if (item >= 0 && item <= 8)
            return QString::fromUtf8(names[item]);
        return QStringLiteral("تمرین");
    }
    case TPracticeKind::Lesson:
        return QStringLiteral("آموزش تندخوانی، جلسهٔ ") + Fa(item);
    case TPracticeKind::Test:
        switch (item) {
        case kSpeedTest:
            return QStringLiteral("آزمون سرعت خواندن");
        case kTimedReading:
            return QStringLiteral("تمرین تندخوانی");
        case kComprehensionTest:
            return QStringLiteral("تست درک مطلب");
        default:
            return QStringLiteral("آزمون");
        }
    case TPracticeKind::Game:
        switch (item) {
        case kEyeSpeedGame:
            return QStringLiteral("تست سرعت چشم");
        case kClockGame:
            return QStringLiteral("تفاوت زمانی ساعت‌ها");
        case kCalculationGame:
            return QStringLiteral("جعبهٔ محاسبات اعداد");
        case kSudokuGame:
            return QStringLiteral("جدول سودوکو");
        case kMisspelledGame:
            return QStringLiteral("تسلط غلط‌یابی");
        default:
            return QStringLiteral("بازی");
        }
    }
    return QStringLiteral("تمرین");
}

// ---- Persian dates ---------------------------------------------------------

QString PersianMonthName(int month) {
    static const char *const names[] = {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور",
                                        "مهر",     "آبان",     "آذر",   "دی",  "بهمن",  "اسفند"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

TPersianDay PersianDay(const QDate &date) {
    TPersianDay d;
    d.Date = date;
    d.Text = GetPersianDate(date);
    const QStringList parts = d.Text.split(u'/');
    if (parts.size() != 3)
        return d;
    const int yy = parts[0].toInt();
    d.Month = parts[1].toInt();
    d.Day = parts[2].toInt();
    // The Persian year began in March of the Gregorian year, or the one before.
    d.Year = date.year() - 622;
    if (d.Year % 100 != yy)
        d.Year = date.year() - 621;
    return d;
}

QString PersianDateWords(const TPersianDay &day) {
    return Fa(day.Day) + u' ' + PersianMonthName(day.Month) + u' ' + Fa(day.Year);
}

QString PersianDateFull(const TPersianDay &day) {
    return QStringLiteral("%1/%2/%3")
        .arg(day.Year)
        .arg(day.Month, 2, 10, QChar(u'0'))
        .arg(day.Day, 2, 10, QChar(u'0'));
}

TPersianDateIndex::TPersianDateIndex(const QDate &today)
    : today(today), todayPersian(PersianDay(today)) {}

QDate TPersianDateIndex::Find(const QString &text) {
    const auto found = days.constFind(text);
    if (found != days.cend())
        return *found;
    QDate day;
    const QStringList parts = text.split(u'/');
    bool ok[3] = {};
    const int yy = parts.value(0).toInt(&ok[0]), month = parts.value(1).toInt(&ok[1]),
              dayOfMonth = parts.value(2).toInt(&ok[2]);
    if (parts.size() == 3 && ok[0] && ok[1] && ok[2] && parts[0].size() == 2 && yy >= 0 &&
        month >= 1 && month <= 12 && dayOfMonth >= 1 && dayOfMonth <= 31) {
        // The latest year up to this one that ends in those two digits, and
        // the one a century before it, for a date later in the year than today.
        const int latest = todayPersian.Year - ((todayPersian.Year - yy) % 100 + 100) % 100;
        for (const int year : {latest, latest - 100}) {
            // Farvardin 1 falls on 20 or 21 March; six months of 31 days, then 30.
            const int offset = month <= 6 ? (month - 1) * 31 : 186 + (month - 7) * 30;
            const QDate estimate = QDate(year + 621, 3, 21).addDays(offset + dayOfMonth - 1);
            // The estimate is a day or two off at most; the date it has says
            // by how much when it is of the same month, and that day is tried
            // first. The latest day of the text is taken, as now and then the
            // rule gives one text to two days in a row.
            const TPersianDay guess = PersianDay(estimate);
            const int off = guess.Month == month ? std::clamp(dayOfMonth - guess.Day, -3, 3) : 0;
            for (const int k : {off, 3, 2, 1, 0, -1, -2, -3}) {
                const QDate d = estimate.addDays(k);
                if (d > today || GetPersianDate(d) != text)
                    continue;
                day = d;
                if (d.addDays(1) <= today && GetPersianDate(d.addDays(1)) == text)
                    day = d.addDays(1);
                break;
            }
            if (day.isValid() && day <= today)
                break;
            day = QDate();
        }
        if (day.isValid() && day.daysTo(today) > kMaxDaysBack)
            day = QDate();
    }
    days.insert(text, day);
    return day;
}

// ---- The practice calendar -----------------------------------------------

TStreaks PracticeStreaks(const QSet<QString> &practisedDates, TPersianDateIndex &index) {
    const QDate today = index.Today();
    QSet<QDate> days;
    for (const QString &t : practisedDates) {
        const QDate d = index.Find(t);
        if (!d.isValid() || d > today)
            continue;
        days.insert(d);
        // A text the rule gives to two days in a row (a Dey of the 2030s) was
        // practised on one of them; the streak counts both rather than break.
        if (GetPersianDate(d.addDays(-1)) == t)
            days.insert(d.addDays(-1));
    }
    TStreaks s;
    // A streak that reached yesterday is still going until today is over.
    QDate d = days.contains(today) ? today : today.addDays(-1);
    while (days.contains(d)) {
        ++s.Current;
        d = d.addDays(-1);
    }
    QVector<QDate> sorted(days.cbegin(), days.cend());
    std::sort(sorted.begin(), sorted.end());
    int run = 0;
    for (int i = 0; i < sorted.size(); ++i) {
        run = i > 0 && sorted[i - 1].daysTo(sorted[i]) == 1 ? run + 1 : 1;
        s.Longest = std::max(s.Longest, run);
    }
    return s;
}

TPracticeCalendar BuildCalendar(const QVector<TSessionRow> &sessions, TPersianDateIndex &index,
                                int months) {
    TPracticeCalendar cal;
    const QDate today = index.Today();
    cal.Today = PersianDay(today);

    // What was practised each day, by its stored date.
    QHash<QString, TCalendarDay> byDate;
    QSet<QString> practised;
    QHash<int, QString> names; // a few kinds of practice, thousands of sessions
    for (const TSessionRow &s : sessions) {
        TCalendarDay &day = byDate[s.Date];
        day.Seconds += s.Seconds;
        const int kindItem = s.Kind * 1000 + s.Item;
        auto known = names.constFind(kindItem);
        if (known == names.cend())
            known = names.insert(kindItem, PracticeName(s.Kind, s.Item));
        const QString &name = *known;
        auto it = std::find_if(day.What.begin(), day.What.end(),
                               [&](const TPractised &p) { return p.Name == name; });
        if (it == day.What.end())
            it = day.What.insert(day.What.end(), TPractised{name, 0, 0});
        ++it->Sessions;
        it->Seconds += s.Seconds;
        practised.insert(s.Date);
    }
    cal.Streaks = PracticeStreaks(practised, index);

    // The first month shown: months - 1 before today's.
    int firstYear = cal.Today.Year, firstMonth = cal.Today.Month - (months - 1);
    while (firstMonth < 1) {
        firstMonth += 12;
        --firstYear;
    }
    QVector<TPersianDay> days;
    for (QDate d = today;; d = d.addDays(-1)) {
        const TPersianDay p = PersianDay(d);
        if (p.Year * 12 + p.Month < firstYear * 12 + firstMonth)
            break;
        days.prepend(p);
    }
    for (QDate d = today.addDays(1);; d = d.addDays(1)) {
        const TPersianDay p = PersianDay(d);
        if (p.Month != cal.Today.Month)
            break;
        days.append(p);
    }
    for (const TPersianDay &p : days) {
        if (cal.Months.isEmpty() || cal.Months.last().Month != p.Month ||
            cal.Months.last().Year != p.Year)
            cal.Months.append(TCalendarMonth{p.Year, p.Month, {}});
        // One cell per day of the month, by its number: the rule now and then
        // gives two days one date (one cell, the later day's, as their
        // sessions share the date) and skips a number (a cell no day has).
        QVector<TCalendarDay> &cells = cal.Months.last().Days;
        if (!cells.isEmpty() && cells.last().Day.Day >= p.Day)
            cells.removeLast();
        while (cells.size() + 1 < p.Day) {
            TCalendarDay none;
            none.Day.Year = p.Year;
            none.Day.Month = p.Month;
            none.Day.Day = int(cells.size()) + 1;
            none.Future = p.Date > today;
            cells.append(none);
        }
        TCalendarDay day = byDate.value(p.Text);
        day.Day = p;
        day.Future = p.Date > today;
        if (day.Future) {
            day.Seconds = 0;
            day.What.clear();
        }
        cells.append(day);
    }
    for (const TCalendarMonth &m : cal.Months)
        for (const TCalendarDay &day : m.Days)
            if (day.Seconds > 0) {
                ++cal.DaysPractised;
                cal.Seconds += day.Seconds;
            }
    return cal;
}

QVector<TPractised> PracticeSummary(const TPracticeCalendar &cal) {
    QVector<TPractised> all;
    QHash<QString, int> at;
    for (const TCalendarMonth &m : cal.Months)
        for (const TCalendarDay &day : m.Days)
            for (const TPractised &p : day.What) {
                auto it = at.constFind(p.Name);
                if (it == at.cend()) {
                    it = at.insert(p.Name, int(all.size()));
                    all.append(TPractised{p.Name, 0, 0});
                }
                all[*it].Sessions += p.Sessions;
                all[*it].Seconds += p.Seconds;
            }
    std::stable_sort(all.begin(), all.end(), [](const TPractised &a, const TPractised &b) {
        return a.Seconds > b.Seconds;
    });
    return all;
}

int PracticeLevel(int seconds) {
    if (seconds <= 0)
        return 0;
    if (seconds < 10 * 60)
        return 1;
    if (seconds < 20 * 60)
        return 2;
    if (seconds < 40 * 60)
        return 3;
    return 4;
}

QString DurationWords(int seconds) {
    seconds = std::max(0, seconds);
    if (seconds < 60)
        return Fa(seconds) + QStringLiteral(" ثانیه");
    const int hours = seconds / 3600, minutes = seconds % 3600 / 60;
    if (hours == 0)
        return Fa(minutes) + QStringLiteral(" دقیقه");
    QString out = Fa(hours) + QStringLiteral(" ساعت");
    if (minutes > 0)
        out += QStringLiteral(" و ") + Fa(minutes) + QStringLiteral(" دقیقه");
    return out;
}

QString DayToolTip(const TCalendarDay &day) {
    QString tip = PersianDateWords(day.Day);
    if (day.Future)
        return tip;
    if (day.Seconds <= 0)
        return tip + u'\n' + QStringLiteral("بدون تمرین");
    tip += u'\n' + QStringLiteral("تمرین: ") + DurationWords(day.Seconds);
    for (const TPractised &p : day.What) {
        tip += u'\n' + p.Name + QStringLiteral(": ");
        if (p.Sessions > 1)
            tip += Fa(p.Sessions) + QStringLiteral(" بار، ");
        tip += DurationWords(p.Seconds);
    }
    return tip;
}

// ---- Figures ---------------------------------------------------------------

int RecentCount(const QStringList &dates, const QDate &today, int days) {
    QSet<QString> recent;
    for (int i = 0; i < days; ++i)
        recent.insert(GetPersianDate(today.addDays(-i)));
    int n = 0;
    for (int i = int(dates.size()) - 1; i >= 0 && recent.contains(dates[i]); --i)
        ++n;
    return n;
}

std::optional<int> LastOf(const QVector<int> &values, int n) {
    n = std::min(n, int(values.size()));
    if (n <= 0)
        return std::nullopt;
    return values[n - 1];
}

std::optional<int> BestOf(const QVector<int> &values, int n) {
    n = std::min(n, int(values.size()));
    if (n <= 0)
        return std::nullopt;
    return *std::max_element(values.cbegin(), values.cbegin() + n);
}

std::optional<int> AverageOfLast(const QVector<int> &values, int n, int k) {
    n = std::min(n, int(values.size()));
    if (n <= 0 || k <= 0)
        return std::nullopt;
    const int from = std::max(0, n - k);
    qint64 sum = 0;
    for (int i = from; i < n; ++i)
        sum += values[i];
    return int(std::nearbyint(double(sum) / double(n - from)));
}

// ---- CSV -------------------------------------------------------------------

QString CsvField(const QString &value) {
    const bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
                       value.contains(u'\r') ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quote)
        return value;
    QString v = value;
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QByteArray CsvDocument(const QVector<QStringList> &records) {
    QByteArray out("\xEF\xBB\xBF");
    for (const QStringList &r : records) {
        QStringList fields;
        fields.reserve(r.size());
        for (const QString &f : r)
            fields << CsvField(f);
        out += fields.join(u',').toUtf8();
        out += "\r\n";
    }
    return out;
}
