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
// For the installed tree, the drawings alone:
//
//   tizbin-mkdata [--media DIR] [--icons DIR]
//
// --media draws the pictures and sounds into DIR (pic64/, ui/, sound/);
// --icons writes the program's icon into the icon theme folder DIR.

#include "common/Paths.h"
#include "common/UtilityFuncs.h"
#include "data/DataFolder.h"
#include "data/DataSet.h"
#include "media_gen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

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
                         "       tizbin-mkdata [--media DIR] [--icons DIR]\n");
    return 2;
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
    bool force = false, dbOnly = false;
    QString drawMedia, drawIcons;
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
        else
            paths << a;
    }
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
