// SPDX-License-Identifier: GPL-3.0-or-later
#include "Schema.h"

#include "Connection.h"
#include "Engine.h"
#include "common/UtilityFuncs.h"

#include <QStringList>

#include <functional>

namespace {

using FT = TFieldType;

TFieldDef Text(const char *name, int size) {
    return {QString::fromLatin1(name), FT::String, size};
}
TFieldDef Col(const char *name, FT type) {
    return {QString::fromLatin1(name), type, 0};
}

} // namespace

QString CreateTableSql(const TDbConnection &c, const TTableDef &t) {
    QStringList cols;
    if (const QString id = c.Engine()->RowIdColumnSql(t.Fields); !id.isEmpty())
        cols << id;
    for (const TFieldDef &f : t.Fields)
        cols << c.ColumnSql(f);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2)")
        .arg(t.Name, cols.join(QStringLiteral(", ")));
}

namespace {

// The tables of the first version: the first nine of SchemaTables().
constexpr int kVersion1Tables = 9;

// Step 1: the nine tables and the indexes the detail links read by. Tables
// that came later are made by their own steps, so that each step makes what
// it says whatever the steps after it add.
void CreateVersion1(TDbConnection &c) {
    for (const TTableDef &t : SchemaTables().mid(0, kVersion1Tables))
        c.Exec(CreateTableSql(c, t));
    c.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS SpeedRecord_ID ON SpeedRecord(ID)"));
    c.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS DarkQues_ID ON DarkQues(ID)"));
    c.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS DarkChart_ID ON DarkChart(ID)"));
}

// Step 2: what a learner's progress is kept in: the practice sessions and the
// goals of each user.
void CreateVersion2(TDbConnection &c) {
    c.Exec(CreateTableSql(c, SchemaTable(QStringLiteral("PracticeSession"))));
    c.Exec(CreateTableSql(c, SchemaTable(QStringLiteral("UserGoal"))));
    c.Exec(QStringLiteral("CREATE INDEX PracticeSession_ID ON PracticeSession(ID)"));
    c.Exec(QStringLiteral("CREATE INDEX UserGoal_ID ON UserGoal(ID)"));
}

// Step 3: the user's library, one row per book of their own.
void CreateVersion3(TDbConnection &c) {
    c.Exec(CreateTableSql(c, SchemaTable(QStringLiteral("Library"))));
    c.Exec(QStringLiteral("CREATE INDEX Library_ID ON \"Library\" (\"ID\")"));
}

const QVector<std::function<void(TDbConnection &)>> &UpgradeSteps() {
    static const QVector<std::function<void(TDbConnection &)>> steps{CreateVersion1, CreateVersion2,
                                                                     CreateVersion3};
    return steps;
}

} // namespace

const QVector<TTableDef> &SchemaTables() {
    static const QVector<TTableDef> tables{
        {QStringLiteral("Users_"),
         {Col("ID", FT::AutoInc), Text("UserName", 255), Col("Step_", FT::Integer)}},
        {QStringLiteral("SpeedRecord"),
         {Col("ID", FT::Integer), Col("Key", FT::AutoInc), Text("Date_", 255),
          Col("Speed", FT::Integer), Col("IsTestFlag", FT::Boolean)}},
        {QStringLiteral("DarkText"), {Col("ID", FT::AutoInc), Col("Text_", FT::Memo)}},
        {QStringLiteral("DarkQues"),
         {Col("ID", FT::Integer), Col("IdxQues", FT::Integer), Text("Ques", 255),
          Text("Choice1", 255), Text("Choice2", 255), Text("Choice3", 255), Text("Choice4", 255),
          Col("Answer", FT::Integer)}},
        {QStringLiteral("DarkChart"),
         {Col("ID", FT::Integer), Col("Key", FT::AutoInc), Text("Date_", 255),
          Col("CorrectCount", FT::Integer), Col("Speed", FT::Integer)}},
        {QStringLiteral("sodoko"), {Col("ID", FT::AutoInc), Text("Sodoko", 81), Text("Solve", 81)}},
        {QStringLiteral("Emla"), {Col("ID", FT::AutoInc), Text("Sahih", 255), Text("Qalat", 255)}},
        {QStringLiteral("Leitner"),
         {Col("ID", FT::AutoInc), Text("Ques", 255), Text("Answer", 255),
          Col("Level", FT::SmallInt), Col("RevNed", FT::Boolean)}},
        {QStringLiteral("DOC"), {Col("ID", FT::AutoInc), Text("Name", 100), Col("File", FT::Blob)}},
        // One row per exercise, lesson, test or game a user practised, when
        // it ended (src/data/DESIGN.md).
        {QStringLiteral("PracticeSession"),
         {Col("ID", FT::Integer), Col("Key", FT::AutoInc), Text("Date_", 255), Text("Time_", 8),
          Col("Kind", FT::SmallInt), Col("Item", FT::SmallInt), Col("Seconds", FT::Integer),
          Col("ResultKey", FT::Integer), Col("Questions", FT::SmallInt)}},
        // A user's goals: reading speed in words per minute, comprehension in
        // per cent. At most one row per user.
        {QStringLiteral("UserGoal"),
         {Col("ID", FT::Integer), Col("Key", FT::AutoInc), Col("GoalSpeed", FT::Integer),
          Col("GoalComprehension", FT::SmallInt)}},
        // A user's own books: the text is a file of the user's library folder
        // (FileName); Place is where they stopped, in characters of it;
        // LastRead and Added are local times as yyyy-MM-ddTHH:mm:ss, which
        // sort as they read.
        {QStringLiteral("Library"),
         {Col("ID", FT::Integer), Col("Key", FT::AutoInc), Text("Title", 255),
          Text("FileName", 255), Col("Words", FT::Integer), Col("Chars", FT::Integer),
          Col("Place", FT::Integer), Text("LastRead", 19), Text("Added", 19)}},
    };
    return tables;
}

const TTableDef &SchemaTable(const QString &name) {
    for (const TTableDef &t : SchemaTables())
        if (t.Name == name)
            return t;
    throw EDatabaseError(QStringLiteral("جدول «%1» ناشناخته است.").arg(LtrIsolate(name)));
}

int SchemaVersion() {
    return int(UpgradeSteps().size());
}

namespace {
void RefuseNewer(int have) {
    if (have > SchemaVersion())
        throw EDatabaseError(
            QStringLiteral(
                "این بانک اطلاعاتی را نسخهٔ تازه‌تری از "
                "برنامه "
                "نوشته "
                "است (نسخهٔ %1)؛ "
                "لطفاً برنامه را به‌روز کنید.")
                .arg(have),
            TDbFailure::NewerSchema);
}
} // namespace

void CheckSchema(TDbConnection &connection) {
    const int have = connection.UserVersion();
    RefuseNewer(have);
    if (have < SchemaVersion())
        throw EDatabaseError(
            QStringLiteral("بانک اطلاعاتی سرور کلاس هنوز برای این نسخهٔ برنامه آماده نشده است "
                           "(نسخهٔ %1 به جای %2)؛ مسئول سرور باید آن را با tizbin-mkdata "
                           "به‌روز کند.")
                .arg(have)
                .arg(SchemaVersion()));
}

void UpgradeSchema(TDbConnection &connection) {
    const int have = connection.UserVersion();
    RefuseNewer(have);
    for (int v = have + 1; v <= SchemaVersion(); ++v) {
        connection.Transaction([&] {
            UpgradeSteps()[v - 1](connection);
            connection.SetUserVersion(v);
        });
    }
}

QString DatabaseKey() {
    return QStringLiteral("630915");
}

QString DatabaseConnectionString(const QString &fileName) {
    return QStringLiteral("Data Source=") + fileName + QStringLiteral(";Key=") + DatabaseKey();
}
