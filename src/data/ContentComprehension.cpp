// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentComprehension.h"

#include "Schema.h"

#include "Connection.h"
#include "DataSet.h"
#include "common/TextFiles.h"

#include <QDir>
#include <QFile>

namespace {

// The longest question or choice the table takes.
constexpr int kMaxLength = 255;

[[noreturn]] void Fault(const QString &fileName, int line, const QString &what) {
    throw EDatabaseError(QStringLiteral("%1، سطر %2: %3").arg(fileName).arg(line).arg(what));
}

// A question being read, with the line it starts on.
struct Pending {
    TComprehensionQuestion Q;
    int Line = 0;
};

void CheckQuestion(const Pending &p, const QString &fileName) {
    const TComprehensionQuestion &q = p.Q;
    if (q.Choices.size() != 4) {
        const QString count = QStringLiteral("این سؤال %1 گزینه دارد.").arg(q.Choices.size());
        Fault(fileName, p.Line,
              QStringLiteral("هر سؤال چهار گزینه می‌خواهد؛ ") + count);
    }
    if (q.Answer == 0)
        Fault(fileName, p.Line, QStringLiteral("گزینهٔ درست این سؤال با * مشخص نشده است."));
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const QString same =
                QStringLiteral("گزینه‌های %1 و %2").arg(i + 1).arg(j + 1);
            if (q.Choices[i] == q.Choices[j])
                Fault(fileName, p.Line,
                      same + QStringLiteral(" این سؤال یکسان‌اند."));
        }
}

// The marker a line of questions starts with (?, - or *, then a blank), or
// nothing.
QChar Marker(const QString &line) {
    if (line.size() < 2 || !line.at(1).isSpace())
        return {};
    const QChar m = line.at(0);
    return m == u'?' || m == u'-' || m == u'*' ? m : QChar();
}

// The text of a line after its one-character marker, or a fault when empty
// or too long for its column.
QString AfterMarker(const QString &line, const QString &fileName, int lineNo) {
    const QString rest = line.mid(1).trimmed();
    if (rest.isEmpty())
        Fault(fileName, lineNo, QStringLiteral("پس از نشانه، متنی نیامده است."));
    if (rest.size() > kMaxLength)
        Fault(fileName, lineNo, QStringLiteral("این سطر بیش از %1 نویسه است.").arg(kMaxLength));
    return rest;
}

} // namespace

TComprehensionText ParseComprehension(const QString &source, const QString &fileName) {
    QString normalised = source;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normalised.split(u'\n');

    int separator = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() != QStringLiteral("%%"))
            continue;
        if (separator >= 0)
            Fault(fileName, i + 1, QStringLiteral("جداکنندهٔ %% بیش از یک بار آمده است."));
        separator = i;
    }
    if (separator < 0)
        Fault(fileName, int(lines.size()), QStringLiteral("جداکنندهٔ %% پیدا نشد."));

    TComprehensionText out;
    // A paragraph may be written on several lines; a blank line ends it.
    QStringList paragraphs, current;
    for (int i = 0; i <= separator; ++i) {
        const QString line = i < separator ? lines[i].trimmed() : QString();
        if (!line.isEmpty()) {
            current << line;
        } else if (!current.isEmpty()) {
            paragraphs << current.join(u' ');
            current.clear();
        }
    }
    if (paragraphs.isEmpty())
        Fault(fileName, 1, QStringLiteral("متن خالی است."));
    // Stored as the reading box shows it: lines end in CR LF, the line end the
    // texts have always been stored with (the word count treats it as any
    // other blank), and an empty line sets each paragraph apart, since the
    // box has no paragraph spacing of its own.
    out.Text = paragraphs.join(QStringLiteral("\r\n\r\n"));

    Pending pending;
    bool open = false;
    const auto finish = [&] {
        if (!open)
            return;
        CheckQuestion(pending, fileName);
        out.Questions << pending.Q;
        open = false;
    };
    for (int i = separator + 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int lineNo = i + 1;
        const QChar marker = Marker(line);
        if (line.isEmpty()) {
            finish();
        } else if (marker == u'?') {
            finish();
            pending = Pending{{AfterMarker(line, fileName, lineNo), {}, 0}, lineNo};
            open = true;
        } else if (marker == u'-' || marker == u'*') {
            if (!open)
                Fault(fileName, lineNo,
                      QStringLiteral("گزینه‌ای بی‌سؤال آمده است."));
            if (pending.Q.Choices.size() == 4)
                Fault(fileName, lineNo, QStringLiteral("سؤال بیش از چهار گزینه دارد."));
            pending.Q.Choices << AfterMarker(line, fileName, lineNo);
            if (marker == u'*') {
                if (pending.Q.Answer != 0)
                    Fault(fileName, lineNo,
                          QStringLiteral("این سؤال بیش از یک گزینهٔ درست (*) دارد."));
                pending.Q.Answer = int(pending.Q.Choices.size());
            }
        } else {
            Fault(fileName, lineNo,
                  QStringLiteral("سطر باید با ? (سؤال)، - (گزینهٔ نادرست) یا * (گزینهٔ درست) "
                                 "و یک فاصله آغاز شود."));
        }
    }
    finish();
    if (out.Questions.isEmpty())
        Fault(fileName, separator + 1, QStringLiteral("پس از %% هیچ سؤالی نیامده است."));
    return out;
}

void LoadComprehension(TDbConnection &db, const QString &contentDir) {
    const QDir dir(contentDir + QStringLiteral("/comprehension"));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw EDatabaseError(QStringLiteral("هیچ متن درک مطلبی در %1 پیدا نشد.").arg(dir.path()));

    QVector<TComprehensionText> texts;
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("فایل %1 باز نشد.").arg(f.fileName()));
        texts << ParseComprehension(DecodeText(f.readAll()),
                                    QStringLiteral("comprehension/") + name);
    }

    const QVector<TFieldDef> &textFields = SchemaTable(QStringLiteral("DarkText")).Fields;
    TDbStatement ques(db, QStringLiteral("INSERT INTO DarkQues (ID, IdxQues, Ques, Choice1, "
                                         "Choice2, Choice3, Choice4, Answer) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TComprehensionText &t : texts) {
        // The text's ID is its row's id in either store.
        const qint64 id =
            db.Insert(QStringLiteral("DarkText"), textFields, {QStringLiteral("Text_")}, {t.Text});
        for (int i = 0; i < t.Questions.size(); ++i) {
            const TComprehensionQuestion &q = t.Questions[i];
            ques.BindAll({id, i + 1, q.Ques, q.Choices[0], q.Choices[1], q.Choices[2], q.Choices[3],
                          q.Answer});
            ques.Step();
            ques.Reset();
        }
    }
}
