// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out the data folder beside the executable from content/:
//
//   tizbin-mkdata [--force] [--db-only] CONTENT_DIR APP_DIR
//
// APP_DIR/Media/Acc.bnk  the encrypted database: schema and delivered content
// APP_DIR/Media/text     the exercise texts
// APP_DIR/Media/pic64, Media/ui, Media/sound   pictures and sounds, drawn here
//
// An existing database keeps every user row: its schema is brought up to date
// and only the delivered content tables are refreshed. --force starts the
// database afresh (all users and results are lost). The database and the
// texts are made by the same code an installed program lays out a user's
// data folder with (src/data/DataFolder.h).
//
// A class server (a PostgreSQL database, given as a libpq connection URI with
// the rights of its owner):
//
//   tizbin-mkdata --server URI [CONTENT_DIR]     schema and content; users and results kept
//   tizbin-mkdata --server URI --init-class      roles, row security, the teacher's functions
//   tizbin-mkdata --server URI --add-student NAME
//   tizbin-mkdata --server URI --add-teacher NAME
//
// A new user's password is read from the terminal (twice, not shown) or, when
// the standard input is not a terminal, from its first line. It goes to the
// server only as a SCRAM verifier.
//
// For the installed tree, the drawings alone:
//
//   tizbin-mkdata [--media DIR] [--icons DIR]
//
// --media draws the pictures and sounds into DIR (pic64/, ui/, sound/);
// --icons writes the program's icon into the icon theme folder DIR.

#include "common/Paths.h"
#include "common/UtilityFuncs.h"
#include "data/ClassServer.h"
#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DataModule1_.h"
#include "data/DataSet.h"
#include "media_gen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

void Say(const QString &s) {
    std::fprintf(stdout, "%s\n", qPrintable(s));
}

int Fail(const QString &error) {
    std::fprintf(stderr, "tizbin-mkdata: %s\n", qPrintable(error));
    return 1;
}

int Usage() {
    std::fprintf(stderr, "usage: tizbin-mkdata [--force] [--db-only] CONTENT_DIR APP_DIR\n"
                         "       tizbin-mkdata --server URI [CONTENT_DIR]\n"
                         "       tizbin-mkdata --server URI --init-class\n"
                         "       tizbin-mkdata --server URI --add-student NAME | --add-teacher NAME\n"
                         "       tizbin-mkdata [--media DIR] [--icons DIR]\n");
    return 2;
}

// A line of the standard input; on a terminal, asked for without echo.
QString ReadSecret(const char *prompt) {
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    return QString::fromLocal8Bit(line.c_str());
}

QString NewPassword() {
    const QString first = ReadSecret("password: ");
    if (isatty(STDIN_FILENO) && ReadSecret("again: ") != first)
        throw EDatabaseError(QStringLiteral("the two passwords differ"));
    return first;
}

int Server(const QString &uri, const QString &contentDir, bool initClass, const QString &student,
           const QString &teacher) {
    try {
        if (initClass || !student.isEmpty() || !teacher.isEmpty()) {
            TDbConnection db;
            db.ConnectionString = ServerConnectionString(uri, QString(), QString());
            db.Open();
            if (initClass) {
                InitClass(db);
                Say(QStringLiteral("class: roles, row security and functions set up"));
            }
            if (!student.isEmpty()) {
                AddStudent(db, student, NewPassword());
                Say(QStringLiteral("student added: ") + student);
            }
            if (!teacher.isEmpty()) {
                AddTeacher(db, teacher, NewPassword());
                Say(QStringLiteral("teacher added: ") + teacher);
            }
            return 0;
        }
        const int version = UpdateServerDatabase(uri, contentDir);
        Say(QStringLiteral("server database: content refreshed (schema %1)").arg(version));
        return 0;
    } catch (const EDatabaseError &e) {
        return Fail(e.Message);
    }
}

// The pictures, sounds and icons of the installed tree.
int Draw(const QString &mediaDir, const QString &iconDir) {
    QString error;
    if (!mediaDir.isEmpty()) {
        if (!QDir().mkpath(mediaDir) || !GenerateMedia(mediaDir, &error))
            return Fail(error.isEmpty() ? QStringLiteral("cannot create ") + mediaDir : error);
        Say(QStringLiteral("media: ") + mediaDir);
    }
    if (!iconDir.isEmpty()) {
        if (!GenerateIcons(iconDir, ProgramId(), &error))
            return Fail(error);
        Say(QStringLiteral("icons: ") + iconDir);
    }
    return 0;
}

int Run(const QStringList &args) {
    bool force = false, dbOnly = false, initClass = false;
    QString drawMedia, drawIcons, server, student, teacher;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QStringLiteral("--force"))
            force = true;
        else if (a == QStringLiteral("--db-only"))
            dbOnly = true;
        else if ((a == QStringLiteral("--media") || a == QStringLiteral("--icons")) &&
                 i + 1 < args.size())
            (a == QStringLiteral("--media") ? drawMedia : drawIcons) = args[++i];
        else if (a == QStringLiteral("--server") && i + 1 < args.size())
            server = args[++i];
        else if (a == QStringLiteral("--init-class"))
            initClass = true;
        else if (a == QStringLiteral("--add-student") && i + 1 < args.size())
            student = args[++i];
        else if (a == QStringLiteral("--add-teacher") && i + 1 < args.size())
            teacher = args[++i];
        else if (a.startsWith(QStringLiteral("--")))
            return Usage();
        else
            paths << a;
    }
    if (!server.isEmpty()) {
        const bool classWork = initClass || !student.isEmpty() || !teacher.isEmpty();
        if (force || dbOnly || paths.size() > (classWork ? 0 : 1))
            return Usage();
        // The content an installed data tool was delivered with, unless named.
        QString content = paths.isEmpty() ? QString() : QFileInfo(paths[0]).absoluteFilePath();
        if (content.isEmpty() && !classWork) {
            const QString installed = InstalledContentFolder(QCoreApplication::applicationDirPath());
            if (installed.isEmpty())
                return Fail(QStringLiteral("no installed content here: give CONTENT_DIR"));
            content = installed + QStringLiteral("/content");
        }
        return Server(server, content, initClass, student, teacher);
    }
    if (!student.isEmpty() || !teacher.isEmpty() || initClass)
        return Usage();
    if (!drawMedia.isEmpty() || !drawIcons.isEmpty())
        return paths.isEmpty() && !force && !dbOnly ? Draw(drawMedia, drawIcons) : Usage();
    if (paths.size() != 2)
        return Usage();
    const QString contentDir = QFileInfo(paths[0]).absoluteFilePath();
    const QString appDir = QFileInfo(paths[1]).absoluteFilePath();
    // One folder holds the database and the media, whatever case a path uses.
    QString mediaDir = ResolvePath(appDir, QStringLiteral("Media"));
    if (!QFileInfo(mediaDir).isDir())
        mediaDir = appDir + QStringLiteral("/Media");
    QDir().mkpath(mediaDir);

    const QString dbFile = mediaDir + QStringLiteral("/Acc.bnk");
    if (force && QFile::remove(dbFile))
        Say(QStringLiteral("database: removed (--force)"));
    try {
        const TDatabaseUpdate done = UpdateDatabase(dbFile, contentDir);
        Say(QStringLiteral("database: %1 (schema %2)")
                .arg(done.Created ? QStringLiteral("created")
                                  : QStringLiteral("kept, content refreshed"))
                .arg(done.SchemaVersion));
        if (dbOnly)
            return 0;
        Say(QStringLiteral("texts: %1").arg(CopyExerciseTexts(contentDir, mediaDir)));
    } catch (const EDatabaseError &e) {
        return Fail(e.Message);
    }
    QString error;
    if (!GenerateMedia(mediaDir, &error))
        return Fail(error);
    Say(QStringLiteral("media: %1").arg(QDir(appDir).relativeFilePath(mediaDir)));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return Run(app.arguments().mid(1));
}
