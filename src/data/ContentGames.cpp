// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentGames.h"

#include "Connection.h"
#include "DataSet.h"
#include "common/UtilityFuncs.h"
#include "games/Sudoku.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>

namespace {

// The lines of a content file that are not notes, each with its line number.
void ForEachLine(const QString &path,
                 const std::function<void(const QString &line, int number)> &take) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(
            QStringLiteral("فایل «%1» خوانده نشد: %2")
                .arg(LtrIsolate(QDir::toNativeSeparators(path)), LtrIsolate(file.errorString())));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        take(line, i + 1);
    }
}

[[noreturn]] void BadLine(const QString &path, int number, const QString &why) {
    throw EDatabaseError(QStringLiteral("سطر %1 فایل «%2» درست نیست: %3")
                             .arg(number)
                             .arg(LtrIsolate(QDir::toNativeSeparators(path)), why));
}

void Insert(TDbConnection &db, const QString &sql, const QVariantList &values) {
    TDbStatement st(db, sql);
    st.BindAll(values);
    st.Step();
}

} // namespace

int LoadSudokuPuzzles(TDbConnection &db, const QString &contentDir) {
    const QString path = contentDir + QStringLiteral("/sudoku/puzzles.txt");
    int count = 0;
    ForEachLine(path, [&](const QString &line, int number) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 2)
            BadLine(path, number, QStringLiteral("جدول و پاسخ آن باید با یک فاصله جدا شوند."));
        if (!IsPlayableSudoku(parts[0], parts[1]))
            BadLine(path, number,
                    QStringLiteral("جدول و پاسخ باید هر کدام ۸۱ نویسه باشند و پاسخ کامل باشد و "
                                   "با خانه‌های داده‌شده بخواند."));
        Insert(db, QStringLiteral("INSERT INTO sodoko (Sodoko, Solve) VALUES (?, ?)"),
               {parts[0], parts[1]});
        ++count;
    });
    return count;
}

int LoadEmlaPairs(TDbConnection &db, const QString &contentDir) {
    const QString path = contentDir + QStringLiteral("/emla/pairs.txt");
    int count = 0;
    ForEachLine(path, [&](const QString &line, int number) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() != 2)
            BadLine(path, number, QStringLiteral("املای درست و نادرست باید با یک Tab جدا شوند."));
        const QString sahih = parts[0].trimmed();
        const QString qalat = parts[1].trimmed();
        if (sahih.isEmpty() || qalat.isEmpty() || sahih == qalat)
            BadLine(path, number, QStringLiteral("دو املای ناهمسان و ناتهی لازم است."));
        if (sahih.size() > 255 || qalat.size() > 255)
            BadLine(path, number, QStringLiteral("املا نباید بیش از ۲۵۵ نویسه باشد."));
        Insert(db, QStringLiteral("INSERT INTO Emla (Sahih, Qalat) VALUES (?, ?)"), {sahih, qalat});
        ++count;
    });
    return count;
}
