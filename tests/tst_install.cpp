// SPDX-License-Identifier: GPL-3.0-or-later
// The installed program: what cmake --install puts where, the menu entry and
// the AppStream metadata as the desktop's own validators read them, the
// Debian package's dependencies, the command line on a terminal, and the
// start from an installed prefix, which lays out the user's data folder from
// the installed content and brings it up to date when that content changes.

#include "TestSupport.h"
#include "app/Application.h"
#include "app/FLogin_.h"
#include "common/Paths.h"
#include "common/PersianMessageDlg.h"
#include "common/UtilityFuncs.h"
#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DataFolderLock.h"
#include "data/DataModule1_.h"
#include "data/DataSet.h"
#include "data/Schema.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct TRun {
    int Code = -1; // -1: it did not start or did not end normally
    QString Out, Err;
};

TRun Run(const QString &program, const QStringList &args,
         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    TRun r;
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.Code = p.exitCode();
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The files below folder as sorted paths relative to it.
QStringList FilesBelow(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray Hash(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

bool CopyTree(const QString &from, const QString &to) {
    for (const QString &name : FilesBelow(from)) {
        QDir().mkpath(QFileInfo(to + u'/' + name).absolutePath());
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    return true;
}

int Rows(const QString &dbFile, const QString &table) {
    TDbConnection db;
    db.ConnectionString = DatabaseConnectionString(dbFile);
    db.Open();
    TDbStatement st(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    st.Step();
    return int(st.ColumnInt64(0));
}

void Exec(const QString &dbFile, const QString &sql) {
    TDbConnection db;
    db.ConnectionString = DatabaseConnectionString(dbFile);
    db.Open();
    db.Exec(sql);
}

// The value of key in the [Desktop Entry] group of a desktop file.
QString DesktopValue(const QString &file, const QString &key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QString();
}

// The text of every element with the given name, in order, and of the
// attribute attr instead when it is given.
QStringList XmlValues(const QString &file, const QString &element, const QString &attr = {}) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&f);
    QStringList values;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == element)
            values << (attr.isEmpty() ? xml.readElementText(QXmlStreamReader::IncludeChildElements)
                                      : xml.attributes().value(attr).toString());
    }
    return values;
}

// The environment of a terminal with no display at all.
QProcessEnvironment NoDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

const QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther | QFileDevice::ExeOther;

// Every folder and file below folder, itself included, that the group or
// others may use at all.
QStringList OpenToOthers(const QString &folder) {
    QStringList open;
    if (QFileInfo(folder).permissions() & kOthers)
        open << folder;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).permissions() & kOthers)
            open << path;
    }
    return open;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void installedTree();
    void menuEntryAndMetadataValid_data();
    void menuEntryAndMetadataValid();
    void namesAgree();
    void debianPackage();
    void terminal_data();
    void terminal();
    void dataFolderChoice_data();
    void dataFolderChoice();
    void newContentReachesUserFolder_data();
    void newContentReachesUserFolder();
    void userFolderIsTheInstalledFolder();
    void userFolderHeldByAnotherCopy();
    void userFolderNotWritable();
    void firstStartFromInstalledPrefix();
    void olderFolderMadePrivate_data();
    void olderFolderMadePrivate();

private:
    QTemporaryDir prefix;
    // A data folder the data tool lays out from the same sources, beside a
    // program of the build folder.
    QTemporaryDir portable;
    QString Installed(const QString &path = {}) const {
        return prefix.path() + QStringLiteral("/share/tizbin") + path;
    }
    QString Bin() const { return prefix.path() + QStringLiteral("/bin"); }
};

void TestInstall::initTestCase() {
    InitTestEnvironment();
    const TRun install = Run(QStringLiteral(TIZBIN_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(TIZBIN_BUILD_DIR),
                              QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(install.Code == 0, qPrintable(install.Out + install.Err));
    MakeDataFolder(portable, true);
}

void TestInstall::cleanup() {
    CancelModalWatchers();
}

void TestInstall::installedTree() {
    // Everything a user's data folder is laid out from, and nothing else:
    // no database (each user gets one), no notes for editors.
    const QString id = ProgramId();
    QStringList expected{QStringLiteral("bin/tizbin"), QStringLiteral("bin/tizbin-mkdata"),
                         QStringLiteral("share/applications/%1.desktop").arg(id),
                         QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id),
                         QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(id),
                         QStringLiteral("share/man/man1/tizbin.1"),
                         QStringLiteral("share/man/man1/tizbin-mkdata.1")};
    for (int size : kIconSizes)
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
    const QString content = QStringLiteral(TIZBIN_CONTENT_DIR);
    for (const char *sub : {"text", "comprehension", "sudoku", "emla"})
        for (const QString &name : QDir(content + u'/' + QLatin1String(sub))
                                       .entryList({QStringLiteral("*.txt")}, QDir::Files))
            expected << QStringLiteral("share/tizbin/content/%1/%2").arg(QLatin1String(sub), name);
    for (const QString &name :
         QDir(content + QStringLiteral("/help")).entryList({QStringLiteral("*.rtf")}, QDir::Files))
        expected << QStringLiteral("share/tizbin/content/help/") + name;
    // The pictures and sounds of a data folder the data tool lays out.
    for (const QString &name : FilesBelow(portable.path() + QStringLiteral("/Media")))
        if (name.contains(u'/') && !name.startsWith(QStringLiteral("text/")))
            expected << QStringLiteral("share/tizbin/generated/") + name;
    expected.sort();
    QCOMPARE(FilesBelow(prefix.path()), expected);

    QVERIFY(QFileInfo(Bin() + QStringLiteral("/tizbin")).isExecutable());
    for (int size : kIconSizes) {
        const QImage icon(QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png")
                              .arg(prefix.path())
                              .arg(size)
                              .arg(id));
        QCOMPARE(icon.size(), QSize(size, size));
    }
}

void TestInstall::menuEntryAndMetadataValid_data() {
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("menu entry") << "desktop-file-validate" << QStringList()
                                << "share/applications/" + ProgramId() + ".desktop";
    QTest::newRow("AppStream") << "appstreamcli" << QStringList{"validate", "--no-net"}
                               << "share/metainfo/" + ProgramId() + ".metainfo.xml";
    // As lintian checks a manual page: the formatter's warnings go to stderr.
    for (const char *page : {"tizbin.1", "tizbin-mkdata.1"})
        QTest::newRow(page) << "man"
                            << QStringList{"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z"}
                            << QStringLiteral("share/man/man1/") + QLatin1String(page);
}

void TestInstall::menuEntryAndMetadataValid() {
    QFETCH(QString, validator);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QString program = QStandardPaths::findExecutable(validator);
    if (program.isEmpty())
        QFAIL(qPrintable(validator + " is not installed (scripts/setup.sh installs it)"));
    const TRun check = Run(program, arguments << prefix.path() + u'/' + file);
    QVERIFY2(check.Code == 0, qPrintable(check.Out + check.Err));
    // The menu entry's validator names hints too; there are none.
    if (validator == "desktop-file-validate")
        QVERIFY2(check.Out.isEmpty(), qPrintable(check.Out));
    if (validator == "man") {
        QVERIFY2(check.Err.isEmpty(), qPrintable(check.Err));
        QVERIFY(!check.Out.isEmpty());
    }
}

void TestInstall::namesAgree() {
    // The desktop finds the icon, the metadata and the running window by the
    // same id and names.
    const QString id = ProgramId();
    const QString desktop =
        prefix.path() + QStringLiteral("/share/applications/%1.desktop").arg(id);
    QCOMPARE(DesktopValue(desktop, QStringLiteral("Icon")), id);
    QCOMPARE(DesktopValue(desktop, QStringLiteral("Exec")), QStringLiteral("tizbin"));
    QCOMPARE(DesktopValue(desktop, QStringLiteral("Name[fa]")), ProgramName());
    QCOMPARE(DesktopValue(desktop, QStringLiteral("Categories")), QStringLiteral("Education;Qt;"));
    // On X11 the toolkit names the window's class after the application.
    QCOMPARE(DesktopValue(desktop, QStringLiteral("StartupWMClass")),
             QCoreApplication::applicationName());

    const QString metainfo =
        prefix.path() + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(id);
    QCOMPARE(XmlValues(metainfo, QStringLiteral("id")), QStringList{id});
    QCOMPARE(XmlValues(metainfo, QStringLiteral("launchable")), QStringList{id + ".desktop"});
    QCOMPARE(XmlValues(metainfo, QStringLiteral("binary")), QStringList{"tizbin"});
    const QStringList releases =
        XmlValues(metainfo, QStringLiteral("release"), QStringLiteral("version"));
    QVERIFY(!releases.isEmpty());
    QCOMPARE(releases.first(), ProgramVersion());
    // Every screenshot is one of the README's.
    for (const QString &url : XmlValues(metainfo, QStringLiteral("image"))) {
        const QString name = url.section(u'/', -1);
        QVERIFY2(QFile::exists(QStringLiteral(TIZBIN_SOURCE_DIR "/docs/screenshots/") + name),
                 qPrintable(url));
    }
}

void TestInstall::debianPackage() {
    // The package that scripts/package.sh builds with dpkg-buildpackage: its
    // version is the program's, and it depends on the libraries the program
    // links (dpkg-shlibdeps, as dh_shlibdeps runs it) and, by name, on what
    // nothing links: the fonts and the toolkit's Persian translations.
    const QString debian = QStringLiteral(TIZBIN_SOURCE_DIR "/debian");
    const TRun version = Run(QStringLiteral("dpkg-parsechangelog"),
                             {QStringLiteral("-l"), debian + QStringLiteral("/changelog"),
                              QStringLiteral("-S"), QStringLiteral("Version")});
    QCOMPARE(version.Code, 0);
    QCOMPARE(version.Out.trimmed(), ProgramVersion());

    QFile control(debian + QStringLiteral("/control"));
    QVERIFY(control.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(control.readAll());
    const qsizetype at = text.indexOf(QStringLiteral("\nPackage: tizbin\n"));
    QVERIFY(at > 0);
    QString depends = text.mid(text.indexOf(QStringLiteral("\nDepends:"), at) + 9);
    depends = depends.left(depends.indexOf(QStringLiteral("\nDescription:"))).simplified();
    for (const char *dependency : {"${shlibs:Depends}", "${misc:Depends}", "fonts-farsiweb",
                                   "fonts-noto-core", "fonts-dejavu-core", "qt6-translations-l10n"})
        QVERIFY2(depends.contains(QLatin1String(dependency)), dependency);

    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("debian")));
    QVERIFY(QFile::copy(debian + QStringLiteral("/control"),
                        work.path() + QStringLiteral("/debian/control")));
    QProcess shlibdeps;
    shlibdeps.setWorkingDirectory(work.path());
    shlibdeps.start(
        QStringLiteral("dpkg-shlibdeps"),
        {QStringLiteral("-O"), QStringLiteral("-e") + Bin() + QStringLiteral("/tizbin")});
    QVERIFY(shlibdeps.waitForFinished(120000));
    const QString libraries = QString::fromUtf8(shlibdeps.readAllStandardOutput());
    QVERIFY2(shlibdeps.exitCode() == 0, qPrintable(shlibdeps.readAllStandardError()));
    for (const char *library : {"libqt6widgets6", "libqt6charts6", "libqt6multimedia6",
                                "libsqlcipher0", "libpoppler-qt6-3", "libzip4", "libc6"})
        QVERIFY2(libraries.contains(QLatin1String(library)), library);
}

void TestInstall::terminal_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // "none", "offscreen" or "unreachable"
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // --help and --version need no display.
    QTest::newRow("version") << QStringList{"--version"} << "none" << 0
                             << "tizbin " + ProgramVersion() + "\n"
                             << QString();
    QTest::newRow("help") << QStringList{"--help"} << "none" << 0 << "--data <DIR>" << QString();
    QTest::newRow("help, short") << QStringList{"-h"} << "none" << 0 << "--version" << QString();
    QTest::newRow("no folder after --data")
        << QStringList{"--data"} << "none" << 1 << QString() << "Missing value after '--data'";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << "offscreen" << 1 << QString() << "Unknown option 'bogus'";
    QTest::newRow("a file") << QStringList{"book.txt"} << "offscreen" << 1 << QString()
                            << "unexpected argument 'book.txt'";
    // --data: refused before the toolkit starts, in one line; %file is a
    // file, %none a path where nothing is.
    QTest::newRow("--data=") << QStringList{"--data="} << "none" << 1 << QString()
                             << "tizbin: --data needs a folder: --data DIR\n";
    QTest::newRow("--data a file") << QStringList{"--data", "%file"} << "none" << 1 << QString()
                                   << "tizbin: --data: '%file' is not a folder\n";
    QTest::newRow("--data a mistyped folder")
        << QStringList{"--data", "%none"} << "none" << 1 << QString()
        << "tizbin: --data: there is no folder '%none'; add --create to make a new data folder "
           "there\n";
    QTest::newRow("--create alone") << QStringList{"--create"} << "none" << 1 << QString()
                                    << "tizbin: --create goes with --data DIR: it makes DIR "
                                       "when there is none\n";
    QTest::newRow("--create below a file")
        << QStringList{"--data", "%file/sub", "--create"} << "none" << 1 << QString()
        << "tizbin: --data: cannot make '%file/sub': '%file' is not a folder\n";
    // Made, then no display to go on with.
    QTest::newRow("--data --create, no display")
        << QStringList{"--create", "--data=%none"} << "none" << 1 << QString()
        << "tizbin: no display to open its windows on (DISPLAY is not set); run it on a desktop, "
           "or under xvfb-run\n";
    QTest::newRow("no display") << QStringList() << "none" << 1 << QString()
                                << "tizbin: no display to open its windows on (DISPLAY is not "
                                   "set); run it on a desktop, or under xvfb-run\n";
    QTest::newRow("a display that cannot be opened")
        << QStringList() << "unreachable" << 1 << QString()
        << "tizbin: cannot open its windows on the display :97; run it on a desktop, or under "
           "xvfb-run\n";
}

void TestInstall::terminal() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.txt"));
    const QString none = dir.filePath(QStringLiteral("mistyped/tizbin"));
    QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    for (QString *s : {&err})
        s->replace(QStringLiteral("%file"), file).replace(QStringLiteral("%none"), none);
    for (QString &a : arguments)
        a.replace(QStringLiteral("%file"), file).replace(QStringLiteral("%none"), none);
    QProcessEnvironment env = NoDisplay();
    if (display == "offscreen")
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else if (display == "unreachable")
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    const TRun run = Run(Bin() + QStringLiteral("/tizbin"), arguments, env);
    QVERIFY2(run.Code == code, qPrintable(QString::number(run.Code) + run.Out + run.Err));
    if (out.endsWith(u'\n'))
        QCOMPARE(run.Out, out);
    else
        QVERIFY2(run.Out.contains(out), qPrintable(run.Out));
    // The whole of it when it is a line of ours.
    if (err.endsWith(u'\n'))
        QCOMPARE(run.Err, err);
    else
        QVERIFY2(run.Err.contains(err), qPrintable(run.Err));
    // Only --create makes a folder, and only the user may look into it.
    const bool made =
        arguments.contains(QStringLiteral("--create")) && arguments.join(u' ').contains(none);
    QCOMPARE(QFileInfo(none).isDir(), made);
    if (made)
        QCOMPARE(QFileInfo(none).permissions() & kOthers, QFileDevice::Permissions());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("mistyped"))) || made);
}

void TestInstall::dataFolderChoice_data() {
    QTest::addColumn<QString>("beside"); // the folder beside the program, if any
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("chosen"); // "program", "requested" or "user"
    QTest::newRow("Media beside the program") << "Media" << QString() << "program";
    QTest::newRow("media beside, in another case") << "media" << QString() << "program";
    QTest::newRow("nothing beside") << QString() << QString() << "user";
    QTest::newRow("another folder beside") << "Texts" << QString() << "user";
    QTest::newRow("--data") << QString() << "elsewhere"
                            << "requested";
    QTest::newRow("--data wins over Media beside") << "Media"
                                                   << "elsewhere"
                                                   << "requested";
}

void TestInstall::dataFolderChoice() {
    QFETCH(QString, beside);
    QFETCH(QString, requested);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(program));
    if (!beside.isEmpty())
        QVERIFY(QDir(program).mkdir(beside));
    const QString asked = requested.isEmpty() ? QString() : dir.path() + u'/' + requested;
    const TDataFolderChoice choice = ChooseDataFolder(program + u'/', asked);
    const QString expected =
        chosen == "program"     ? program
        : chosen == "requested" ? asked
                                : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(choice.Folder, expected);
    QCOMPARE(choice.BesideProgram, chosen == "program");
    // A build folder has no installed content to lay anything out from.
    QCOMPARE(InstalledContentFolder(program), QString());
    QCOMPARE(InstalledContentFolder(Bin()), Installed());
}

void TestInstall::newContentReachesUserFolder_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("laidOut");
    QTest::addColumn<int>("users");
    QTest::newRow("nothing changed") << "none" << false << 1;
    QTest::newRow("a newer package's word pairs") << "pairs" << true << 1;
    QTest::newRow("a newer package's picture") << "picture" << true << 1;
    QTest::newRow("a picture removed from the data folder") << "removed" << true << 1;
    QTest::newRow("content refreshed by the data tool") << "mkdata" << true << 1;
    QTest::newRow("the database removed") << "database" << true << 0;
}

void TestInstall::newContentReachesUserFolder() {
    QFETCH(QString, change);
    QFETCH(bool, laidOut);
    QFETCH(int, users);
    QTemporaryDir installedCopy, data;
    const QString installed = installedCopy.path();
    QVERIFY(CopyTree(Installed(), installed));
    const QString media = data.path() + QStringLiteral("/Media");
    const QString db = media + QStringLiteral("/Acc.bnk");

    QVERIFY(PrepareDataFolder(installed, data.path()));
    QCOMPARE(Rows(db, QStringLiteral("Users_")), 0);
    const int pairs = Rows(db, QStringLiteral("Emla"));
    QVERIFY(pairs > 0);
    // A user with a result and a card; and a pair taken away, which only a
    // refresh of the content brings back.
    Exec(db, QStringLiteral("INSERT INTO Users_ (UserName, Step_) VALUES ('کاربر', 3)"));
    Exec(db, QStringLiteral("INSERT INTO SpeedRecord (ID, Date_, Speed) VALUES (1, '05/09/21', "
                            "420)"));
    Exec(db, QStringLiteral("INSERT INTO Leitner (Ques, Answer, Level) VALUES ('س', 'ج', 2)"));
    Exec(db, QStringLiteral("DELETE FROM Emla WHERE ID = (SELECT min(ID) FROM Emla)"));

    int newPairs = pairs;
    if (change == "pairs") {
        QFile f(installed + QStringLiteral("/content/emla/pairs.txt"));
        QVERIFY(f.open(QIODevice::Append));
        f.write(QStringLiteral("\nاضطراب\tاظطراب\n").toUtf8());
        ++newPairs;
    } else if (change == "picture") {
        QVERIFY(QFile::remove(installed + QStringLiteral("/generated/pic64/1.png")));
        QVERIFY(QFile::copy(installed + QStringLiteral("/generated/pic64/2.png"),
                            installed + QStringLiteral("/generated/pic64/1.png")));
    } else if (change == "removed") {
        QVERIFY(QFile::remove(media + QStringLiteral("/pic64/3.png")));
    } else if (change == "mkdata") {
        QCOMPARE(RunMkData({QStringLiteral("--db-only"), QStringLiteral(TIZBIN_CONTENT_DIR),
                            data.path()}),
                 0);
        QVERIFY(!QFile::exists(ContentStampFile(media)));
    } else if (change == "database") {
        QVERIFY(QFile::remove(db));
    }

    QCOMPARE(PrepareDataFolder(installed, data.path()), laidOut);
    QCOMPARE(Rows(db, QStringLiteral("Emla")), laidOut ? newPairs : pairs - 1);
    QCOMPARE(Rows(db, QStringLiteral("Users_")), users);
    QCOMPARE(Rows(db, QStringLiteral("SpeedRecord")), users);
    QCOMPARE(Rows(db, QStringLiteral("Leitner")), users);
    // The folder now holds exactly what is installed.
    for (const QString &name : FilesBelow(installed + QStringLiteral("/generated")))
        QVERIFY2(Hash(media + u'/' + name) ==
                     Hash(installed + QStringLiteral("/generated/") + name),
                 qPrintable(name));
    QFile stamp(ContentStampFile(media));
    QVERIFY(stamp.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(stamp.readAll()).trimmed(), ContentStamp(installed));
}

void TestInstall::userFolderIsTheInstalledFolder() {
    // Installed with --prefix ~/.local, the content goes to
    // ~/.local/share/tizbin, which is the user's data folder too: the two
    // live side by side, and the user's files do not count as new content.
    QTemporaryDir share;
    QVERIFY(CopyTree(Installed(), share.path()));
    const QStringList installed = FilesBelow(share.path());
    QVERIFY(PrepareDataFolder(share.path(), share.path()));
    QVERIFY(QFile::exists(share.path() + QStringLiteral("/Media/Acc.bnk")));
    QVERIFY(QFile::exists(share.path() + QStringLiteral("/Media/pic64/1.png")));
    QVERIFY(!PrepareDataFolder(share.path(), share.path()));
    for (const QString &name : installed)
        QVERIFY2(Hash(share.path() + u'/' + name) == Hash(Installed(u'/' + name)),
                 qPrintable(name));
}

void TestInstall::userFolderHeldByAnotherCopy() {
    // The lock is taken before the first start lays anything out: a copy
    // already running on the folder keeps this one from touching it.
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("Media")));
    QProcess running;
    QVERIFY(StartDataFolderHolder(running, data.path() + u'/'));
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    const int result = StartUp(*static_cast<TApplication *>(qApp), Bin(), data.path());
    running.kill();
    running.waitForFinished();
    QCOMPARE(result, 1);
    QCOMPARE(seen.Message, AlreadyRunningMessage(QDir::toNativeSeparators(data.path() + "/Media")));
    QCOMPARE(FilesBelow(data.path()), QStringList{"Media/tizbin.lock"});
    QVERIFY(!DataModule1);
}

void TestInstall::userFolderNotWritable() {
    QTemporaryDir dir;
    const QString locked = dir.path() + QStringLiteral("/locked");
    QVERIFY(QDir().mkdir(locked));
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(dir.path(), readable | QFileDevice::WriteOwner);
    QFile::setPermissions(locked, readable);
    ModalSeen seen;
    int result = 0;
    {
        TOrdinaryUser user;
        if (!user.Ok())
            QSKIP("cannot check permissions as an ordinary user here");
        AnswerModal(QStringLiteral("OK"), &seen);
        result = StartUp(*static_cast<TApplication *>(qApp), Bin(), locked + "/tizbin");
    }
    QCOMPARE(result, 1);
    QCOMPARE(seen.Title, MessageDlgTitle(TMsgDlgType::mtError));
    QCOMPARE(seen.Message, FolderNotWritableMessage(locked + "/tizbin/Media"));
    QVERIFY(!QFileInfo::exists(locked + "/tizbin"));
    QVERIFY(!DataModule1);
}

void TestInstall::firstStartFromInstalledPrefix() {
    // No Media beside bin/tizbin: the user's own folder is laid out, locked
    // while the program runs, and its database opened.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/Media")));
    bool lockedWhileRunning = false, noUsers = false, connected = false;
    WhenModal([&](QWidget *login) {
        lockedWhileRunning = !TDataFolderLock(user + u'/').TryLock();
        noUsers = FLogin->sComboBox1->count() == 0;
        connected = DataModule1->ADOConnection1.FileName() == DatabaseFilePath(user + u'/');
        QTest::mouseClick(login->findChild<QAbstractButton *>(QStringLiteral("sBitBtn2")),
                          Qt::LeftButton);
    });
    QCOMPARE(StartUp(*static_cast<TApplication *>(qApp), Bin()), 0);
    QCOMPARE(AppPath, user + u'/');
    QVERIFY(lockedWhileRunning);
    QVERIFY(noUsers);
    QVERIFY(connected);
    delete DataModule1;
    DataModule1 = nullptr;
    // No one else may read, or even look into, what was laid out: the
    // folder, the database, the texts, the pictures.
    QCOMPARE(OpenToOthers(user), QStringList());
    QVERIFY(QFileInfo(DatabaseFilePath(user + u'/')).isReadable());

    // The same folder the data tool lays out from the same sources: the same
    // texts, pictures and sounds, and the same content in the database.
    const QString laidOut = user + QStringLiteral("/Media");
    const QString made = portable.path() + QStringLiteral("/Media");
    // The lock went with the run.
    QStringList expected = FilesBelow(made);
    expected << QStringLiteral("content.stamp");
    expected.sort();
    QCOMPARE(FilesBelow(laidOut), expected);
    for (const QString &name : FilesBelow(made))
        if (name != QStringLiteral("Acc.bnk"))
            QVERIFY2(Hash(laidOut + u'/' + name) == Hash(made + u'/' + name), qPrintable(name));
    const QString db = laidOut + QStringLiteral("/Acc.bnk");
    for (const TTableDef &table : SchemaTables())
        QCOMPARE(Rows(db, table.Name), Rows(made + QStringLiteral("/Acc.bnk"), table.Name));
    TDbConnection conn;
    conn.ConnectionString = DatabaseConnectionString(db);
    conn.Open();
    QCOMPARE(conn.UserVersion(), SchemaVersion());
}

void TestInstall::olderFolderMadePrivate_data() {
    QTest::addColumn<bool>("own"); // the user's own folder, else one given with --data
    QTest::newRow("the user's own folder") << true;
    QTest::newRow("a folder given with --data") << false;
}

void TestInstall::olderFolderMadePrivate() {
    // An older program laid the folder out readable by everyone; the next
    // start mends it. A folder given with --data is the user's choice: its
    // Media folder is mended, the folder itself left as it is.
    QFETCH(bool, own);
    QTemporaryDir given;
    const QString folder =
        own ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : given.path();
    PrepareDataFolder(Installed(), folder); // false when an earlier test laid it out
    const auto file = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther;
    const auto dir = file | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(folder, dir));
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY(QFile::setPermissions(path, QFileInfo(path).isDir() ? dir : file));
    }
    QVERIFY(!OpenToOthers(folder + QStringLiteral("/Media")).isEmpty());

    WhenModal([](QWidget *login) {
        QTest::mouseClick(login->findChild<QAbstractButton *>(QStringLiteral("sBitBtn2")),
                          Qt::LeftButton);
    });
    QCOMPARE(StartUp(*static_cast<TApplication *>(qApp), Bin(), own ? QString() : folder), 0);
    delete DataModule1;
    DataModule1 = nullptr;
    QCOMPARE(OpenToOthers(folder + QStringLiteral("/Media")), QStringList());
    QCOMPARE(OpenToOthers(folder).isEmpty(), own);
}

int main(int argc, char **argv) {
    if (const int held = HoldDataFolderIfAsked(argc, argv); held >= 0)
        return held;
    // The user's folders of this run: a home of its own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    TApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    TestInstall t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_install.moc"
