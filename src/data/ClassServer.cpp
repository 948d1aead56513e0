// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassServer.h"

#include "Connection.h"
#include "Engine.h"

namespace {

const QStringList &ContentTablesRead() {
    static const QStringList t{QStringLiteral("darktext"), QStringLiteral("darkques"),
                               QStringLiteral("sodoko"), QStringLiteral("emla"),
                               QStringLiteral("doc"), QStringLiteral("tizbin_version")};
    return t;
}

void RequireServer(const TDbConnection &c) {
    if (c.Store() != TDbStore::Server)
        throw EDatabaseError(QStringLiteral("این کار فقط در سرور کلاس شدنی است."));
}

QString Verifier(TDbConnection &c, const QString &name, const QString &password) {
    if (name.trimmed().isEmpty() || name.size() > 63)
        throw EDatabaseError(QStringLiteral("نام کاربر خالی یا بیش از اندازه بلند است."));
    if (password.size() < 4)
        throw EDatabaseError(QStringLiteral("گذرواژه دست‌کم چهار نویسه باشد."));
    return QString::fromUtf8(c.Engine()->PasswordVerifier(name, password));
}

} // namespace

const QStringList &UserTables() {
    static const QStringList t{QStringLiteral("Users_"),          QStringLiteral("SpeedRecord"),
                               QStringLiteral("DarkChart"),       QStringLiteral("Leitner"),
                               QStringLiteral("PracticeSession"), QStringLiteral("UserGoal"),
                               QStringLiteral("Library")};
    return t;
}

const QStringList &ResultTables() {
    static const QStringList t{QStringLiteral("SpeedRecord"), QStringLiteral("DarkChart"),
                               QStringLiteral("PracticeSession")};
    return t;
}

namespace {
// The tables of a student's rows as an SQL array, Users_ last: what
// removing a student deletes, in that order.
QString StudentTablesArray() {
    QStringList t = UserTables().mid(1);
    t << UserTables().first();
    for (QString &name : t)
        name = u'\'' + name.toLower() + u'\'';
    return QStringLiteral("ARRAY[") + t.join(QStringLiteral(", ")) + u']';
}
} // namespace

void InitClass(TDbConnection &c) {
    RequireServer(c);
    c.Transaction([&] {
        c.Exec(QStringLiteral(
            "DO $$ BEGIN "
            "IF to_regrole('tizbin_student') IS NULL THEN CREATE ROLE tizbin_student NOLOGIN; "
            "END IF; "
            "IF to_regrole('tizbin_teacher') IS NULL THEN CREATE ROLE tizbin_teacher NOLOGIN; "
            "END IF; END $$"));
        for (const QString &t : UserTables()) {
            const QString table = t.toLower();
            // Every row belongs to the role that wrote it; the server fills
            // it in, so no seat can write a row as someone else.
            c.Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS owner_role name NOT NULL "
                                  "DEFAULT current_user")
                       .arg(table));
            c.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_owner ON %1 (owner_role)").arg(table));
            c.Exec(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table));
            c.Exec(QStringLiteral("DROP POLICY IF EXISTS tizbin_own ON %1").arg(table));
            c.Exec(QStringLiteral("CREATE POLICY tizbin_own ON %1 TO tizbin_student "
                                  "USING (owner_role = current_user) "
                                  "WITH CHECK (owner_role = current_user)")
                       .arg(table));
            c.Exec(QStringLiteral("DROP POLICY IF EXISTS tizbin_class ON %1").arg(table));
            c.Exec(QStringLiteral("CREATE POLICY tizbin_class ON %1 TO tizbin_teacher "
                                  "USING (true) WITH CHECK (true)")
                       .arg(table));
        }
        // What the teacher's list probes for each student (ClassSummary).
        for (const char *index :
             {"speedrecord (id, key)", "speedrecord (id, speed)", "speedrecord (id, date_)",
              "darkchart (id, key)", "darkchart (id, date_)", "practicesession (id, date_)"}) {
            const QString on = QString::fromLatin1(index);
            QString name = on;
            name.remove(u'(').remove(u')').replace(QStringLiteral(", "), QStringLiteral("_"));
            name.replace(u' ', u'_');
            c.Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tizbin_%1 ON %2").arg(name, on));
        }
        // Each result is written once, however often a seat sends it again.
        for (const QString &t : ResultTables())
            c.Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS uid uuid UNIQUE")
                       .arg(t.toLower()));

        c.Exec(QStringLiteral("GRANT USAGE ON SCHEMA public TO tizbin_student, tizbin_teacher"));
        c.Exec(QStringLiteral("GRANT SELECT ON %1 TO tizbin_student, tizbin_teacher")
                   .arg(ContentTablesRead().join(QStringLiteral(", "))));
        // A student's own row: their progress (and name) only; adding and
        // removing users is the teacher's.
        c.Exec(QStringLiteral("GRANT SELECT, UPDATE (username, step_) ON users_ TO tizbin_student"));
        c.Exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON users_ TO tizbin_teacher"));
        // The rest of a user's tables: their rows are the student's own.
        const QString own = UserTables().mid(1).join(QStringLiteral(", ")).toLower();
        c.Exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 "
                              "TO tizbin_student, tizbin_teacher")
                   .arg(own));

        c.Exec(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public "
                              "TO tizbin_student, tizbin_teacher"));
        // Who else is in the class is not a student's to read.
        c.Exec(QStringLiteral("REVOKE SELECT ON pg_catalog.pg_roles, pg_catalog.pg_user, "
                              "pg_catalog.pg_auth_members, pg_catalog.pg_group FROM PUBLIC"));

        c.Exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION tizbin_add_student(student text, verifier text) "
            "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp "
            "AS $$ BEGIN "
            "IF NOT pg_has_role(session_user, 'tizbin_teacher', 'member') THEN "
            "RAISE EXCEPTION 'only a teacher adds students' USING ERRCODE = '42501'; END IF; "
            "EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE tizbin_student', "
            "student, verifier); "
            "INSERT INTO users_ (username, owner_role) VALUES (student, student); "
            "END $$"));
        c.Exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION tizbin_delete_student(student text) "
            "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp "
            "AS $$ DECLARE t text; BEGIN "
            "IF NOT pg_has_role(session_user, 'tizbin_teacher', 'member') THEN "
            "RAISE EXCEPTION 'only a teacher removes students' USING ERRCODE = '42501'; END IF; "
            "IF to_regrole(quote_ident(student)) IS NULL "
            "OR NOT pg_has_role(student, 'tizbin_student', 'member') "
            "OR pg_has_role(student, 'tizbin_teacher', 'member') THEN "
            "RAISE EXCEPTION 'not a student of this class' USING ERRCODE = '42501'; END IF; "
            "FOREACH t IN ARRAY %1 LOOP "
            "EXECUTE format('DELETE FROM %I WHERE owner_role = %L', t, student); END LOOP; "
            "EXECUTE format('DROP ROLE %I', student); "
            "END $$")
                   .arg(StudentTablesArray()));
        c.Exec(QStringLiteral("REVOKE ALL ON FUNCTION tizbin_add_student(text, text), "
                              "tizbin_delete_student(text) FROM PUBLIC"));
        c.Exec(QStringLiteral("GRANT EXECUTE ON FUNCTION tizbin_add_student(text, text), "
                              "tizbin_delete_student(text) TO tizbin_teacher"));
    });
}

void AddStudent(TDbConnection &c, const QString &name, const QString &password) {
    RequireServer(c);
    TDbStatement st(c, QStringLiteral("SELECT tizbin_add_student(?, ?)"));
    st.BindAll({name, Verifier(c, name, password)});
    st.Step();
}

void AddTeacher(TDbConnection &c, const QString &name, const QString &password) {
    RequireServer(c);
    const QString verifier = Verifier(c, name, password);
    c.Transaction([&] {
        TDbStatement role(c, QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN "
                                            "ROLE tizbin_teacher', ?::text, ?::text)"));
        role.BindAll({name, verifier});
        role.Step();
        c.Exec(role.Column(0).toString());
        TDbStatement row(c, QStringLiteral("INSERT INTO users_ (username, owner_role) "
                                           "VALUES (?, ?)"));
        row.BindAll({name, name});
        row.Step();
    });
}

void DeleteStudent(TDbConnection &c, const QString &name) {
    RequireServer(c);
    TDbStatement st(c, QStringLiteral("SELECT tizbin_delete_student(?)"));
    st.BindAll({name});
    st.Step();
}

bool IsClass(TDbConnection &c) {
    if (c.Store() != TDbStore::Server)
        return false;
    TDbStatement st(c, QStringLiteral("SELECT to_regrole('tizbin_teacher') IS NOT NULL"));
    return st.Step() && st.Column(0).toLongLong() != 0;
}

bool IsTeacher(TDbConnection &c) {
    if (!IsClass(c))
        return false;
    TDbStatement st(c, QStringLiteral("SELECT pg_has_role(current_user, 'tizbin_teacher', "
                                      "'member')"));
    return st.Step() && st.Column(0).toLongLong() != 0;
}

QVector<TStudentSummary> ClassSummary(TDbConnection &c, const QString &since) {
    RequireServer(c);
    // The students are the users whose role is in the student group
    // (teachers practise too). For each, a few probes of the class's indexes
    // (InitClass) rather than a pass over every result of the class. Sessions
    // are the practice recorded; a student with none recorded (results from
    // before practice was) counts their results instead.
    TDbStatement st(
        c,
        QStringLiteral(
            "WITH st AS (SELECT id, username, step_ FROM users_ "
            "WHERE pg_has_role(owner_role, 'tizbin_student', 'member')) "
            "SELECT st.id, st.username, coalesce(st.step_, 0), "
            "coalesce((SELECT speed FROM speedrecord WHERE id = st.id ORDER BY key DESC LIMIT 1), "
            "-1), "
            "coalesce((SELECT max(speed) FROM speedrecord WHERE id = st.id), -1), "
            "coalesce((SELECT correctcount FROM darkchart WHERE id = st.id ORDER BY key DESC "
            "LIMIT 1), -1), "
            "CASE WHEN EXISTS (SELECT 1 FROM practicesession WHERE id = st.id) "
            "THEN (SELECT count(*) FROM practicesession WHERE id = st.id AND date_ >= ?) "
            "ELSE (SELECT count(*) FROM speedrecord WHERE id = st.id AND date_ >= ?) + "
            "(SELECT count(*) FROM darkchart WHERE id = st.id AND date_ >= ?) END, "
            "coalesce(greatest((SELECT max(date_) FROM speedrecord WHERE id = st.id), "
            "(SELECT max(date_) FROM darkchart WHERE id = st.id), "
            "(SELECT max(date_) FROM practicesession WHERE id = st.id)), '') "
            "FROM st ORDER BY st.username"));
    st.BindAll({since, since, since});
    QVector<TStudentSummary> out;
    while (st.Step())
        out.append({st.ColumnInt64(0), st.Column(1).toString(), int(st.ColumnInt64(2)),
                    st.ColumnInt64(3), st.ColumnInt64(4), st.ColumnInt64(5),
                    int(st.ColumnInt64(6)), st.Column(7).toString()});
    return out;
}

namespace {
QVector<TDatedValue> History(TDbConnection &c, const QString &sql, qint64 userId) {
    TDbStatement st(c, sql);
    st.BindAll({userId});
    QVector<TDatedValue> out;
    while (st.Step())
        out.append({st.Column(0).toString(), st.ColumnInt64(1)});
    return out;
}

QString CsvCell(const QString &v) {
    if (!v.contains(u',') && !v.contains(u'"') && !v.contains(u'\n'))
        return v;
    QString q = v;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}
} // namespace

QVector<TDatedValue> StudentSpeeds(TDbConnection &c, qint64 userId) {
    return History(c, QStringLiteral("SELECT Date_, Speed FROM SpeedRecord WHERE ID = ? ORDER BY Key"),
                   userId);
}

QVector<TDatedValue> StudentComprehension(TDbConnection &c, qint64 userId) {
    return History(
        c, QStringLiteral("SELECT Date_, CorrectCount FROM DarkChart WHERE ID = ? ORDER BY Key"),
        userId);
}

QByteArray ClassCsv(const QVector<TStudentSummary> &rows) {
    const auto number = [](qint64 v) { return v < 0 ? QString() : QString::number(v); };
    QStringList lines{QStringLiteral("نام,درس دوره,آخرین سرعت,بهترین سرعت,آخرین درک مطلب,"
                                     "جلسه‌های تمرین هفت روز اخیر,آخرین فعالیت")};
    for (const TStudentSummary &r : rows)
        lines << QStringList{CsvCell(r.Name),         QString::number(r.Step),
                             number(r.LastSpeed),     number(r.BestSpeed),
                             number(r.LastCorrect),   QString::number(r.Recent),
                             CsvCell(r.LastActivity)}
                     .join(u',');
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}
