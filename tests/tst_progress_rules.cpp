// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a learner's progress: effective speed, stored dates back to
// their days, the practice calendar and its streaks, the figures and their
// change over 30 days, CSV fields.

#include "common/UtilityFuncs.h"
#include "progress/ProgressRules.h"

#include <QTest>

class TestProgressRules : public QObject {
    Q_OBJECT
private slots:
    void effectiveSpeed_data();
    void effectiveSpeed();
    void usualQuestionCount_data();
    void usualQuestionCount();
    void dateIndex_data();
    void dateIndex();
    void dateIndexEveryDay();
    void streaks_data();
    void streaks();
    void calendarMonths();
    void calendarDays();
    void calendarOddDays();
    void figures_data();
    void figures();
    void csvField_data();
    void csvField();
    void csvDocument();
};

void TestProgressRules::effectiveSpeed_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("effective");
    QTest::addColumn<int>("percent");
    QTest::newRow("none right") << 300 << 0 << 10 << 0 << 0;
    QTest::newRow("all right") << 300 << 10 << 10 << 300 << 100;
    QTest::newRow("0 words per minute") << 0 << 7 << 10 << 0 << 70;
    QTest::newRow("seven of ten") << 260 << 7 << 10 << 182 << 70;
    // The same answers of a text with fewer questions understand more of it.
    QTest::newRow("four of five") << 300 << 4 << 5 << 240 << 80;
    QTest::newRow("four of ten") << 300 << 4 << 10 << 120 << 40;
    QTest::newRow("nine of twelve, a half up to even") << 250 << 9 << 12 << 188 << 75;
    QTest::newRow("a half down to even") << 125 << 1 << 2 << 62 << 50;
    QTest::newRow("a half up to even") << 375 << 1 << 2 << 188 << 50;
    QTest::newRow("one of three") << 301 << 1 << 3 << 100 << 33;
    QTest::newRow("two of three") << 301 << 2 << 3 << 201 << 67;
    QTest::newRow("more right than questions") << 300 << 12 << 10 << 300 << 100;
    QTest::newRow("no questions") << 300 << 3 << 0 << 0 << 0;
    QTest::newRow("a fast reader") << 1706 << 9 << 10 << 1535 << 90;
}

void TestProgressRules::effectiveSpeed() {
    QFETCH(int, speed);
    QFETCH(int, correct);
    QFETCH(int, questions);
    QFETCH(int, effective);
    QFETCH(int, percent);
    QCOMPARE(EffectiveSpeed(speed, correct, questions), effective);
    QCOMPARE(ComprehensionPercent(correct, questions), percent);
}

void TestProgressRules::usualQuestionCount_data() {
    QTest::addColumn<QVector<int>>("perText");
    QTest::addColumn<int>("usual");
    QTest::newRow("no texts") << QVector<int>{} << 10;
    QTest::newRow("all ten") << QVector<int>{10, 10, 10} << 10;
    QTest::newRow("most of eight") << QVector<int>{8, 10, 8, 12, 8} << 8;
    QTest::newRow("a tie takes the larger") << QVector<int>{5, 12, 5, 12} << 12;
}

void TestProgressRules::usualQuestionCount() {
    QFETCH(QVector<int>, perText);
    QFETCH(int, usual);
    QCOMPARE(UsualQuestionCount(perText), usual);
}

void TestProgressRules::dateIndex_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("day");
    const QDate june2024(2024, 6, 1);
    QTest::newRow("today") << june2024 << GetPersianDate(june2024) << june2024;
    QTest::newRow("new year") << june2024 << "03/01/01" << QDate(2024, 3, 20);
    QTest::newRow("an Esfand of 30 days") << QDate(2017, 3, 22) << "95/12/30" << QDate(2017, 3, 20);
    QTest::newRow("no 30 Esfand in 1402") << june2024 << "02/12/30" << QDate();
    QTest::newRow("last century") << june2024 << "99/12/29" << QDate(2021, 3, 19);
    QTest::newRow("still to come") << june2024 << "03/05/01" << QDate();
    QTest::newRow("not a date") << june2024 << "today" << QDate();
}

void TestProgressRules::dateIndex() {
    QFETCH(QDate, today);
    QFETCH(QString, stored);
    QFETCH(QDate, day);
    TPersianDateIndex index(today);
    QCOMPARE(index.Find(stored), day);
    // Asked again, after the index has walked further for another date.
    index.Find(QStringLiteral("not a date either"));
    QCOMPARE(index.Find(stored), day);
}

void TestProgressRules::dateIndexEveryDay() {
    // Every day of 99 years, leap years of both calendars among them, comes
    // back from its stored date; where the rule gives two days in a row one
    // date (31 December 2028 and 1 January 2029), the later of them.
    const QDate today(2037, 12, 31);
    TPersianDateIndex index(today);
    int twice = 0;
    for (QDate d = today.addDays(-99 * 365); d <= today; d = d.addDays(1)) {
        const QString text = GetPersianDate(d);
        const QDate found = index.Find(text);
        const bool sameAsNext = d < today && GetPersianDate(d.addDays(1)) == text;
        twice += sameAsNext;
        if (found != (sameAsNext ? d.addDays(1) : d))
            QFAIL(qPrintable(d.toString(Qt::ISODate) + u' ' + text));
    }
    QVERIFY(twice > 0); // 2028, 2032 and 2036 among them
}

void TestProgressRules::streaks_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("practised");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("longest");
    // 31 Shahrivar 1402 is 22 September 2023.
    QTest::newRow("across a month of 31 days")
        << QDate(2023, 9, 24) << QStringList{"02/06/30", "02/06/31", "02/07/01", "02/07/02"} << 4
        << 4;
    // Mehr has 30 days: a 31st cannot bridge anything.
    QTest::newRow("across a month of 30 days")
        << QDate(2023, 10, 23) << QStringList{"02/07/29", "02/07/30", "02/07/31", "02/08/01"} << 3
        << 3;
    // 1402 ends on 29 Esfand; 1395 on 30 Esfand.
    QTest::newRow("across a year of 29 Esfand")
        << QDate(2024, 3, 21) << QStringList{"02/12/28", "02/12/29", "03/01/01", "03/01/02"} << 4
        << 4;
    QTest::newRow("across a year of 30 Esfand")
        << QDate(2017, 3, 22) << QStringList{"95/12/29", "95/12/30", "96/01/01", "96/01/02"} << 4
        << 4;
    QTest::newRow("a missing 30 Esfand breaks it")
        << QDate(2017, 3, 22) << QStringList{"95/12/28", "95/12/29", "96/01/01", "96/01/02"} << 2
        << 2;
    QTest::newRow("today not yet")
        << QDate(2023, 10, 23) << QStringList{"02/07/29", "02/07/30"} << 2 << 2;
    QTest::newRow("yesterday missed")
        << QDate(2023, 10, 24) << QStringList{"02/07/29", "02/07/30"} << 0 << 2;
    QTest::newRow("the longest was earlier")
        << QDate(2023, 10, 24) << QStringList{"02/06/01", "02/06/02", "02/06/03", "02/06/04",
                                              "02/06/05", "02/08/01", "02/08/02"}
        << 2 << 5;
    QTest::newRow("a day still to come")
        << QDate(2023, 10, 24) << QStringList{"02/08/02", "02/08/03"} << 1 << 1;
    // 31 December 2028 and 1 January 2029 are both 07/10/11; 1 January 2030
    // is 08/10/12, no day is 08/10/11. Neither breaks a streak of days.
    QTest::newRow("one date for two days")
        << QDate(2029, 1, 2) << QStringList{"07/10/10", "07/10/11", "07/10/12"} << 4 << 4;
    QTest::newRow("a date no day has")
        << QDate(2030, 1, 2) << QStringList{"08/10/09", "08/10/10", "08/10/12", "08/10/13"} << 4
        << 4;
    QTest::newRow("none") << QDate(2023, 10, 24) << QStringList{} << 0 << 0;
}

void TestProgressRules::streaks() {
    QFETCH(QDate, today);
    QFETCH(QStringList, practised);
    QFETCH(int, current);
    QFETCH(int, longest);
    TPersianDateIndex index(today);
    const TStreaks s = PracticeStreaks(QSet<QString>(practised.cbegin(), practised.cend()), index);
    QCOMPARE(s.Current, current);
    QCOMPARE(s.Longest, longest);
}

void TestProgressRules::calendarMonths() {
    // 4 May 2024 is 15 Ordibehesht 1403: the calendar runs from Khordad 1402.
    TPersianDateIndex index(QDate(2024, 5, 4));
    const TPracticeCalendar cal = BuildCalendar({}, index);
    QCOMPARE(cal.Today.Text, QStringLiteral("03/02/15"));
    QCOMPARE(cal.Today.Year, 1403);
    QCOMPARE(cal.Months.size(), 12);
    QStringList shape;
    for (const TCalendarMonth &m : cal.Months) {
        shape << QStringLiteral("%1/%2:%3").arg(m.Year).arg(m.Month).arg(m.Days.size());
        for (int d = 0; d < m.Days.size(); ++d) {
            QCOMPARE(m.Days[d].Day.Day, d + 1);
            QCOMPARE(m.Days[d].Day.Month, m.Month);
            if (d > 0)
                QCOMPARE(m.Days[d - 1].Day.Date.daysTo(m.Days[d].Day.Date), 1);
        }
    }
    QCOMPARE(shape.join(u' '),
             QStringLiteral("1402/3:31 1402/4:31 1402/5:31 1402/6:31 1402/7:30 1402/8:30 "
                            "1402/9:30 1402/10:30 1402/11:30 1402/12:29 1403/1:31 1403/2:31"));
    QCOMPARE(cal.Months.first().Days.first().Day.Date, QDate(2023, 5, 22));
    // The rest of this month is still to come.
    int future = 0;
    for (const TCalendarDay &d : cal.Months.last().Days)
        future += d.Future;
    QCOMPARE(future, 31 - 15);
}

void TestProgressRules::calendarDays() {
    TPersianDateIndex index(QDate(2024, 5, 4));
    const int exercise = int(TPracticeKind::Exercise), game = int(TPracticeKind::Game);
    const QVector<TSessionRow> sessions{
        {1, "03/02/15", "08:00:00", exercise, 7, 600, 0, 0},
        {2, "03/02/15", "09:00:00", game, kSudokuGame, 300, 0, 0},
        {3, "03/02/15", "21:00:00", exercise, 7, 120, 0, 0},
        {4, "03/02/14", "21:00:00", int(TPracticeKind::Lesson), 3, 2700, 0, 0},
        {5, "03/02/20", "10:00:00", exercise, 0, 900, 0, 0}, // still to come: a clock set wrong
        {6, "02/02/31", "10:00:00", exercise, 0, 900, 0, 0}, // before the months shown
    };
    const TPracticeCalendar cal = BuildCalendar(sessions, index);
    const TCalendarMonth &now = cal.Months.last();
    const TCalendarDay &today = now.Days[14];
    QCOMPARE(today.Seconds, 1020);
    QCOMPARE(PracticeLevel(today.Seconds), 2);
    QCOMPARE(today.What.size(), 2);
    QCOMPARE(today.What[0].Name, QStringLiteral("حروف در حرکت"));
    QCOMPARE(today.What[0].Sessions, 2);
    QCOMPARE(today.What[0].Seconds, 720);
    QCOMPARE(DayToolTip(today), QStringLiteral("۱۵ اردیبهشت ۱۴۰۳\nتمرین: ۱۷ دقیقه\n"
                                               "حروف در حرکت: ۲ بار، ۱۲ دقیقه\n"
                                               "جدول سودوکو: ۵ دقیقه"));
    QCOMPARE(PracticeLevel(now.Days[13].Seconds), 4);
    QCOMPARE(now.Days[19].Seconds, 0);
    QVERIFY(now.Days[19].Future);
    QCOMPARE(cal.DaysPractised, 2);
    QCOMPARE(cal.Seconds, 1020 + 2700);
    QCOMPARE(cal.Streaks.Current, 2);
    QCOMPARE(cal.Streaks.Longest, 2);
}

void TestProgressRules::calendarOddDays() {
    // Dey 1407 has two days dated 11 and Dey 1408 none: one cell a number.
    TPersianDateIndex index(QDate(2030, 1, 15));
    const TPracticeCalendar cal = BuildCalendar({}, index, 13);
    int deys = 0;
    for (const TCalendarMonth &m : cal.Months) {
        if (m.Month != 10)
            continue;
        ++deys;
        QCOMPARE(m.Days.size(), 30);
        for (int d = 0; d < m.Days.size(); ++d)
            QCOMPARE(m.Days[d].Day.Day, d + 1);
        const TCalendarDay &eleventh = m.Days[10];
        if (m.Year == 1407)
            QCOMPARE(eleventh.Day.Date, QDate(2029, 1, 1));
        else
            QVERIFY(!eleventh.Day.Date.isValid());
    }
    QCOMPARE(deys, 2);
    QCOMPARE(cal.Months.last().Year, 1408);
    QCOMPARE(cal.Months.last().Month, 10);
}

void TestProgressRules::figures_data() {
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<int>("recent");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("lastBefore"); // -1: none
    QTest::addColumn<int>("average");
    QTest::addColumn<int>("averageBefore");
    // Today is 15 Ordibehesht 1403; its 30 days begin on 17 Farvardin.
    QTest::newRow("older and recent")
        << QStringList{"02/10/01", "02/11/01", "03/01/10", "03/01/16", "03/01/17", "03/02/15"}
        << QVector<int>{200, 240, 250, 260, 300, 320} << 2 << 320 << 260 << 274 << 238;
    QTest::newRow("all recent") << QStringList{"03/02/01", "03/02/15"} << QVector<int>{200, 300}
                                << 2 << 300 << -1 << 250 << -1;
    QTest::newRow("nothing recent") << QStringList{"02/10/01", "02/11/01"} << QVector<int>{200, 301}
                                    << 0 << 301 << 301 << 250 << 250;
    QTest::newRow("none") << QStringList{} << QVector<int>{} << 0 << -1 << -1 << -1 << -1;
}

void TestProgressRules::figures() {
    QFETCH(QStringList, dates);
    QFETCH(QVector<int>, values);
    QFETCH(int, recent);
    QFETCH(int, last);
    QFETCH(int, lastBefore);
    QFETCH(int, average);
    QFETCH(int, averageBefore);
    const QDate today(2024, 5, 4);
    QCOMPARE(RecentCount(dates, today), recent);
    const int n = int(values.size()), before = n - recent;
    auto v = [](const std::optional<int> &o) { return o ? *o : -1; };
    QCOMPARE(v(LastOf(values, n)), last);
    QCOMPARE(v(LastOf(values, before)), lastBefore);
    QCOMPARE(v(AverageOfLast(values, n)), average);
    QCOMPARE(v(AverageOfLast(values, before)), averageBefore);
    const TFigure f{LastOf(values, n), LastOf(values, before)};
    QCOMPARE(v(f.Change()), last >= 0 && lastBefore >= 0 ? last - lastBefore : -1);
}

void TestProgressRules::csvField_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "320"
                           << "320";
    QTest::newRow("Persian") << "حروف در حرکت"
                             << "حروف در حرکت";
    QTest::newRow("a comma") << "a,b"
                             << "\"a,b\"";
    QTest::newRow("a quote") << "say \"hi\""
                             << "\"say \"\"hi\"\"\"";
    QTest::newRow("a line break") << "a\nb"
                                  << "\"a\nb\"";
    QTest::newRow("a blank at an end") << " a"
                                       << "\" a\"";
    QTest::newRow("empty") << ""
                           << "";
}

void TestProgressRules::csvField() {
    QFETCH(QString, value);
    QFETCH(QString, field);
    QCOMPARE(CsvField(value), field);
}

void TestProgressRules::csvDocument() {
    const QByteArray doc = CsvDocument({{"نوع", "تاریخ"}, {"تمرین", "1403/02/15"}});
    QVERIFY(doc.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(doc.mid(3)), QStringLiteral("نوع,تاریخ\r\nتمرین,1403/02/15\r\n"));
}

QTEST_GUILESS_MAIN(TestProgressRules)
#include "tst_progress_rules.moc"
