// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressData.h"

#include "data/DataModule1_.h"

namespace {

// Reads the columns of every visible row of a table by name; each name is
// looked up once, not once a row.
class TColumns {
public:
    explicit TColumns(const TDbTable *t) : table(t) {}
    // An inactive table counts as having no rows, so every loop over Rows() below reads nothing
    // from it.
    int Rows() const { return table->Active() ? table->RecordCount() : 0; }
    QVariant At(int row, const char *field) const {
        // operator[] inserts 0 for a name not yet seen, which is why the hash holds index + 1: 0
        // means unresolved, and a field at index 3 is stored as 4 and read back as ValueAt(row,
        // 3). The key is the pointer rather than the text, so the same name at two addresses is
        // resolved once for each.
        int &index = indexes[field];
        if (index == 0)
            index = table->FieldIndex(QString::fromLatin1(field)) + 1;
        return table->ValueAt(row, index - 1);
    }
    int Int(int row, const char *field) const { return At(row, field).toInt(); }
    QString Text(int row, const char *field) const { return At(row, field).toString(); }

private:
    const TDbTable *table;
    mutable QHash<const char *, int> indexes; // the field's index + 1
};

// How many questions each comprehension text has, for the results that do
// not say which text they were of.
QVector<int> QuestionsPerText(TDataModule1 &dm) {
    QVector<int> counts;
    // Without a connection no query is run and the list comes back empty.
    if (!dm.ADOConnection1.Connected())
        return counts;
    TDbQuery q(&dm.ADOConnection1);
    // One count per text ID; the counts carry no ID, so their order does not matter to
    // UsualQuestionCount, which is all they are used for here.
    q.SQL = QStringLiteral("SELECT COUNT(*) FROM DarkQues GROUP BY ID");
    q.Open();
    for (int i = 0; i < q.RecordCount(); ++i)
        counts << q.ValueAt(i, 0).toInt();
    return counts;
}

} // namespace

QHash<int, int> RecordedQuestionCounts(const QVector<TSessionRow> &sessions) {
    QHash<int, int> counts;
    // Only comprehension-test sessions that name both a result and a positive question count are
    // kept; if two sessions name the same result, the later one in the vector wins, since insert
    // replaces.
    for (const TSessionRow &s : sessions)
        if (s.Kind == int(TPracticeKind::Test) && s.Item == kComprehensionTest && s.ResultKey > 0 &&
            s.Questions > 0)
            counts.insert(s.ResultKey, s.Questions);
    return counts;
}

int UsualQuestionCount(TDataModule1 &dm) {
    return UsualQuestionCount(QuestionsPerText(dm));
}

// Builds session rows from comprehension-test rows only, filling just the four fields
// RecordedQuestionCounts looks at, then replaces the default usual count of 10 with one read from
// the questions table.
void TQuestionCounts::Read(TDataModule1 &dm) {
    QVector<TSessionRow> sessions;
    const TColumns t(dm.ADOTablePracticeSession);
    for (int r = 0; r < t.Rows(); ++r)
        if (t.Int(r, "Kind") == int(TPracticeKind::Test) && t.Int(r, "Item") == kComprehensionTest)
            sessions.append({0, QString(), QString(), t.Int(r, "Kind"), t.Int(r, "Item"), 0,
                             t.Int(r, "ResultKey"), t.Int(r, "Questions")});
    recorded = RecordedQuestionCounts(sessions);
    usual = UsualQuestionCount(dm);
}

TProgressData ReadProgress(TDataModule1 &dm) {
    TProgressData d;
    TDbTable *users = dm.ADOTableUsers_;
    // The name is read only when the users table is open and positioned on a record; otherwise
    // UserName stays empty.
    if (users->Active() && users->RecNo() > 0)
        d.UserName = users->FieldByName(QStringLiteral("UserName")).AsString();

    const TColumns speeds(dm.ADOTableSpeedRecord);
    d.Speeds.reserve(speeds.Rows());
    // IsTestFlag is read as a 64-bit integer, and any nonzero value counts as a test.
    for (int r = 0; r < speeds.Rows(); ++r)
        d.Speeds.append({speeds.Int(r, "Key"), speeds.Text(r, "Date_"), speeds.Int(r, "Speed"),
                         speeds.At(r, "IsTestFlag").toLongLong() != 0});

    const TColumns sessions(dm.ADOTablePracticeSession);
    d.Sessions.reserve(sessions.Rows());
    for (int r = 0; r < sessions.Rows(); ++r)
        d.Sessions.append({sessions.Int(r, "Key"), sessions.Text(r, "Date_"),
                           sessions.Text(r, "Time_"), sessions.Int(r, "Kind"),
                           sessions.Int(r, "Item"), sessions.Int(r, "Seconds"),
                           sessions.Int(r, "ResultKey"), sessions.Int(r, "Questions")});

    // Recorded counts are keyed by the result's Key, which is matched against each DarkChart row's
    // Key below.
    const QHash<int, int> recorded = RecordedQuestionCounts(d.Sessions);
    const TColumns results(dm.ADOTableDarkChart);
    int usual = -1; // read only when a result needs it
    d.Comprehension.reserve(results.Rows());
    for (int r = 0; r < results.Rows(); ++r) {
        TComprehensionRow c;
        c.Key = results.Int(r, "Key");
        c.Date = results.Text(r, "Date_");
        c.Correct = results.Int(r, "CorrectCount");
        c.Speed = results.Int(r, "Speed");
        c.Questions = recorded.value(c.Key);
        // A result that no session recorded falls back to the usual count, which is queried at
        // most once and only when needed. Example: keys 5 and 7 with recorded {5: 12} give result
        // 5 twelve questions, and result 7 triggers the single query.
        if (c.Questions <= 0) {
            if (usual < 0)
                usual = UsualQuestionCount(dm);
            c.Questions = usual;
        }
        c.Percent = ComprehensionPercent(c.Correct, c.Questions);
        c.Effective = EffectiveSpeed(c.Speed, c.Correct, c.Questions);
        d.Comprehension.append(c);
    }

    const TColumns goals(dm.ADOTableUserGoal);
    // The last row of the goal table holds the goals in force; with no rows both stay 0, meaning
    // none is set.
    if (const int n = goals.Rows(); n > 0) {
        d.Goals.Speed = goals.Int(n - 1, "GoalSpeed");
        d.Goals.Comprehension = goals.Int(n - 1, "GoalComprehension");
    }
    return d;
}

TProgressFigures Figures(const TProgressData &data, const QDate &today) {
    TProgressFigures f;
    QVector<int> speeds;
    QStringList dates;
    for (const TSpeedRow &s : data.Speeds) {
        speeds << s.Speed;
        dates << s.Date;
    }
    int n = int(speeds.size());
    // Rows are oldest first, so taking away the recent ones leaves the count of those from before
    // the last 30 days. Example: 8 speeds with 3 recent give before = 5, and the earlier figure is
    // the fifth speed.
    int before = n - RecentCount(dates, today);
    f.Speed = {LastOf(speeds, n), LastOf(speeds, before)};
    f.BestSpeed = BestOf(speeds, n);

    QVector<int> percents, effective;
    // dates is reused for the comprehension results so that it lines up, index for index, with
    // percents and effective.
    dates.clear();
    for (const TComprehensionRow &c : data.Comprehension) {
        percents << c.Percent;
        effective << c.Effective;
        dates << c.Date;
    }
    n = int(percents.size());
    before = n - RecentCount(dates, today);
    f.LastPercent = LastOf(percents, n);
    f.AveragePercent = {AverageOfLast(percents, n), AverageOfLast(percents, before)};
    f.LastEffective = LastOf(effective, n);
    f.AverageEffective = {AverageOfLast(effective, n), AverageOfLast(effective, before)};
    return f;
}

// Eleven columns; every record that CsvRecords builds must supply exactly eleven fields in this
// order, blanks included.
QStringList CsvTitles() {
    return {QStringLiteral("نوع"),
            QStringLiteral("تاریخ"),
            QStringLiteral("ساعت"),
            QStringLiteral("سرعت (کلمه در دقیقه)"),
            QStringLiteral("آزمون"),
            QStringLiteral("پاسخ صحیح"),
            QStringLiteral("تعداد پرسش‌ها"),
            QStringLiteral("درک مطلب (درصد)"),
            QStringLiteral("سرعت مؤثر (کلمه در دقیقه)"),
            QStringLiteral("تمرین"),
            QStringLiteral("مدت (ثانیه)")};
}

QVector<QStringList> CsvRecords(const TProgressData &data, TPersianDateIndex &index) {
    // The year in full where the stored date names a day; as stored otherwise.
    auto date = [&](const QString &stored) {
        const QDate d = index.Find(stored);
        return d.isValid() ? PersianDateFull(PersianDay(d)) : stored;
    };
    // The titles are the first record, which is why the reserve counts one more than the rows.
    QVector<QStringList> out{CsvTitles()};
    out.reserve(1 + data.Speeds.size() + data.Comprehension.size() + data.Sessions.size());
    // Reading speeds fill only the type, date, speed and test yes/no columns.
    for (const TSpeedRow &s : data.Speeds)
        out.append({QStringLiteral("سرعت خواندن"), date(s.Date), QString(),
                    QString::number(s.Speed),
                    s.IsTest ? QStringLiteral("بله") : QStringLiteral("خیر"), QString(), QString(),
                    QString(), QString(), QString(), QString()});
    for (const TComprehensionRow &c : data.Comprehension)
        out.append({QStringLiteral("درک مطلب"), date(c.Date), QString(), QString::number(c.Speed),
                    QString(), QString::number(c.Correct), QString::number(c.Questions),
                    QString::number(c.Percent), QString::number(c.Effective), QString(),
                    QString()});
    // Only sessions carry a time of day, the practice name and a length in seconds.
    for (const TSessionRow &s : data.Sessions)
        out.append({QStringLiteral("تمرین"), date(s.Date), s.Time, QString(), QString(), QString(),
                    QString(), QString(), QString(), PracticeName(s.Kind, s.Item),
                    QString::number(s.Seconds)});
    return out;
}
