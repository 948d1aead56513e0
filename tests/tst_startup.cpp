// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up against the data folder: one copy of the program per folder, a
// folder that cannot be written, a database another program is saving to,
// and the window pictures that cannot be loaded.

#include "TestSupport.h"
#include "app/Application.h"
#include "app/FLogin_.h"
#include "app/FMain_.h"
#include "common/ErrorLog.h"
#include "common/Paths.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/Connection.h"
#include "data/DataFolderLock.h"
#include "data/DataModule1_.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QPixmapCache>
#include <QProcess>
#include <QTest>
#include <QTextLayout>

#include <unistd.h>

namespace {

QString MediaFolder(const QString &app) {
    return QDir::toNativeSeparators(app + QStringLiteral("Media"));
}

// The data folder below dir made readable by everyone and writable by its
// owner only, so that an ordinary user may read and write the database file
// but make no new file beside it.
void MakeFolderReadOnly(const QTemporaryDir &dir, const QString &app) {
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                     QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(dir.path(), all | QFileDevice::WriteOwner);
    QFile::setPermissions(app + QStringLiteral("Media"), all);
    QFile::setPermissions(app + QStringLiteral("Media/Acc.bnk"), all | QFileDevice::WriteOwner |
                                                                     QFileDevice::WriteGroup |
                                                                     QFileDevice::WriteOther);
}

// Whether the characters from..to-1 of text stand from left to right when
// text is laid out as one right-to-left line, as the message box shows it.
bool ReadsLeftToRight(const QString &text, qsizetype from, qsizetype to) {
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    // The cursor positions between those characters move rightwards. (The
    // positions at the ends of the run are shared with its neighbours.)
    qreal previous = -1;
    for (qsizetype i = from + 1; i < to; ++i) {
        const qreal x = line.cursorToX(int(i));
        if (x <= previous)
            return false;
        previous = x;
    }
    return true;
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitTestEnvironment(); }
    void cleanup();

    void missingWindowPictureLoggedOnce();
    void secondCopyRefused();
    void halfMadeLockFile_data();
    void halfMadeLockFile();
    void unwritableFolderRefused();
    void portableFolderKeepsPermissions();
    void databaseBusyAtStart_data();
    void databaseBusyAtStart();
    void deadRunsLockNotReplaceable();
    void diskFullAtStart();
    void engineReasonInPersian_data();
    void engineReasonInPersian();
    void logInTheDataFolder();
};

void TestStartUp::cleanup() {
    CancelModalWatchers();
    SetLogFolder(QString());
    delete FMain;
    FMain = nullptr;
    delete DataModule1;
    DataModule1 = nullptr;
}

void TestStartUp::missingWindowPictureLoggedOnce() {
    QTemporaryDir dir;
    InitAppPath(MakeDataFolder(dir, true));
    QVERIFY(QFile::remove(MediaPath(QStringLiteral("Media/ui/esc.png"))));
    QFile::remove(ErrorLogPath());
    QPixmapCache::clear();
    QVERIFY(UiPixmap(QStringLiteral("esc.png")).isNull());
    QPixmapCache::clear(); // as if the cache had let it go
    QVERIFY(UiPixmap(QStringLiteral("esc.png")).isNull());
    QVERIFY(!UiPixmap(QStringLiteral("menu.png")).isNull());
    QFile log(ErrorLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QCOMPARE(text.count(QStringLiteral("esc.png")), 1);
    QVERIFY(!text.contains(QStringLiteral("menu.png")));
}

void TestStartUp::secondCopyRefused() {
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    QProcess running;
    QVERIFY(StartDataFolderHolder(running, app));

    // The second start says so and ends before the database is touched: in
    // a window, and in one line on the terminal it was started from.
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    int result = 0;
    QString terminal;
    {
        TCapturedStderr err;
        result = StartUp(*static_cast<TApplication *>(qApp), app);
        terminal = err.Text();
    }
    QCOMPARE(result, 1);
    QVERIFY(seen.Opened);
    QCOMPARE(seen.Title, MessageDlgTitle(TMsgDlgType::mtInformation));
    QCOMPARE(seen.Message, AlreadyRunningMessage(MediaFolder(app)));
    QVERIFY2(terminal.split(u'\n').contains(
                 QStringLiteral("tizbin: برنامه هم‌اکنون باز است؛ با "
                                "همان پنجرهٔ باز کار کنید. "
                                "پوشهٔ داده‌های آن: ") +
                 MediaFolder(app)),
             qPrintable(terminal));
    QVERIFY(!DataModule1);
    QVERIFY(!FMain);

    // A run that was killed leaves its lock file behind; the next start
    // takes it over, and then holds it against a further copy.
    running.kill();
    QVERIFY(running.waitForFinished());
    TDataFolderLock next(app);
    QVERIFY(QFile::exists(next.LockFileName()));
    QVERIFY(next.TryLock());
    TDataFolderLock further(app);
    QVERIFY(!further.TryLock());
    QVERIFY(further.HeldElsewhere());
}

void TestStartUp::halfMadeLockFile_data() {
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("makerRuns");
    QTest::addColumn<bool>("taken");
    QTest::newRow("left empty by a run killed while making it") << true << false << true;
    QTest::newRow("being made at this moment") << false << false << false;
    QTest::newRow("its maker still runs") << true << true << false;
}

void TestStartUp::halfMadeLockFile() {
    // A run killed between making its lock file and writing its process into
    // it leaves an empty file that names no one.
    QFETCH(bool, old);
    QFETCH(bool, makerRuns);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    TDataFolderLock lock(app);
    QProcess maker;
    if (makerRuns)
        QVERIFY(StartDataFolderHolder(maker, app));
    QFile file(lock.LockFileName());
    QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    if (old)
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
    file.close();
    const bool got = lock.TryLock();
    maker.kill();
    maker.waitForFinished();
    QCOMPARE(got, taken);
    QCOMPARE(lock.HeldElsewhere(), !taken);
}

void TestStartUp::unwritableFolderRefused() {
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    MakeFolderReadOnly(dir, app);
    ModalSeen seen;
    int result = 0;
    QString terminal;
    {
        TOrdinaryUser user;
        if (!user.Ok())
            QSKIP("cannot check permissions as an ordinary user here");
        AnswerModal(QStringLiteral("OK"), &seen);
        TCapturedStderr err;
        result = StartUp(*static_cast<TApplication *>(qApp), app);
        terminal = err.Text();
    }
    QFile::setPermissions(app + QStringLiteral("Media"),
                          QFile::permissions(app + QStringLiteral("Media")) |
                              QFileDevice::WriteOwner);
    QCOMPARE(result, 1);
    QCOMPARE(seen.Title, MessageDlgTitle(TMsgDlgType::mtError));
    QCOMPARE(seen.Message, FolderNotWritableMessage(MediaFolder(app)));
    QVERIFY(!DataModule1);
    QVERIFY2(terminal.contains(
                 QStringLiteral("tizbin: پوشهٔ داده‌ها نوشتنی نیست؛ ")),
             qPrintable(terminal));
    QVERIFY2(terminal.endsWith(u' ' + MediaFolder(app) + u'\n'), qPrintable(terminal));
    // The folder's path reads from left to right, its leading "/" first.
    const QString lastLine = seen.Message.section(u'\n', -1);
    const qsizetype at = lastLine.indexOf(MediaFolder(app));
    QVERIFY(at >= 0);
    QVERIFY(ReadsLeftToRight(lastLine, at, at + MediaFolder(app).size()));
}

void TestStartUp::portableFolderKeepsPermissions() {
    // A folder beside the program, shared on purpose: the run leaves its
    // permissions as its owner gave them.
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir, true);
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::WriteGroup | QFileDevice::ReadOther;
    const auto sharedFolder =
        shared | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QString media = app + QStringLiteral("Media");
    const QString db = media + QStringLiteral("/Acc.bnk");
    QVERIFY(QFile::setPermissions(media, sharedFolder));
    QVERIFY(QFile::setPermissions(db, shared));
    WhenModal([](QWidget *login) {
        QTest::mouseClick(login->findChild<QAbstractButton *>(QStringLiteral("sBitBtn2")),
                          Qt::LeftButton);
    });
    QCOMPARE(StartUp(*static_cast<TApplication *>(qApp), app), 0);
    const auto mode = [](const QString &path) {
        return QFile::permissions(path) &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    QCOMPARE(mode(media), sharedFolder);
    QCOMPARE(mode(db), shared);
}

void TestStartUp::databaseBusyAtStart_data() {
    QTest::addColumn<QString>("begin");
    QTest::addColumn<bool>("released");
    QTest::newRow("write transaction, goes while waiting") << "BEGIN IMMEDIATE" << true;
    QTest::newRow("commit under way, goes while waiting") << "BEGIN EXCLUSIVE" << true;
    QTest::newRow("write transaction, outlasts the wait") << "BEGIN IMMEDIATE" << false;
    QTest::newRow("commit under way, outlasts the wait") << "BEGIN EXCLUSIVE" << false;
}

void TestStartUp::databaseBusyAtStart() {
    QFETCH(QString, begin);
    QFETCH(bool, released);
    QTemporaryDir dir;
    InitAppPath(MakeDataFolder(dir));
    DataModule1 = new TDataModule1();
    FMain = new TFMain();
    TLockHolder other(AppPath + QStringLiteral("Media/Acc.bnk"), begin);
    bool waited = false;
    DataModule1->ADOConnection1.OnLockWait = [&] {
        waited = true;
        if (released)
            other.Release();
    };
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    QString terminal;
    {
        TCapturedStderr err;
        FMain->InitDB(); // what creating the login dialog does
        terminal = err.Text();
    }
    QVERIFY(waited);
    // A start that ends here says why on the terminal too, in one line.
    QCOMPARE(terminal.startsWith(QStringLiteral("tizbin: خطا : ")), !released);
    QCOMPARE(terminal.count(u'\n'), released ? 0 : 1);
    QCOMPARE(seen.Opened, !released);
    QCOMPARE(FMain->DatabaseFailed(), !released);
    QCOMPARE(DataModule1->ADOConnection1.Connected(), released);
    if (released) {
        for (TDbTable *t : DataModule1->Tables())
            QVERIFY(t->Active());
        return;
    }
    // Neither damage nor a wrong key: another program has it.
    QVERIFY2(seen.Message.startsWith(QStringLiteral("خطا : \n") + DatabaseInUseMessage()),
             qPrintable(seen.Message));
    QVERIFY(!seen.Message.contains(QStringLiteral("خراب")));
    QVERIFY(!seen.Message.contains(QStringLiteral("کلید")));
    QCOMPARE(LeftToRightOutsideIsolates(seen.Message), QString());
}

void TestStartUp::deadRunsLockNotReplaceable() {
    // A run that was killed left its lock; this folder can no longer be
    // written, so the lock cannot be replaced. That is what the user is told,
    // not that the program is open already.
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    QProcess killed;
    QVERIFY(StartDataFolderHolder(killed, app));
    killed.kill();
    QVERIFY(killed.waitForFinished());
    MakeFolderReadOnly(dir, app);
    // The user of the folder made that lock and may read it; the ordinary
    // user standing in for them here is another one.
    QFile::setPermissions(TDataFolderLock(app).LockFileName(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadOther);
    ModalSeen seen;
    int result = 0;
    {
        TOrdinaryUser user;
        if (!user.Ok())
            QSKIP("cannot check permissions as an ordinary user here");
        AnswerModal(QStringLiteral("OK"), &seen);
        result = StartUp(*static_cast<TApplication *>(qApp), app);
    }
    QFile::setPermissions(app + QStringLiteral("Media"),
                          QFile::permissions(app + QStringLiteral("Media")) |
                              QFileDevice::WriteOwner);
    QCOMPARE(result, 1);
    QCOMPARE(seen.Message, FolderNotWritableMessage(MediaFolder(app)));
    QCOMPARE(seen.Title, MessageDlgTitle(TMsgDlgType::mtError));
    QVERIFY(!DataModule1);
}

void TestStartUp::diskFullAtStart() {
    // A full disk still takes an empty file: only writing into it fails.
    // The user is told the disk is full, not that the folder is read-only.
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (geteuid() != 0 ||
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=4m"), QStringLiteral("tmpfs"), dir.path()}) != 0)
        QSKIP("a small file system of its own needs the superuser's mount");
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path}); }
    } unmount{dir.path()};
    QCOMPARE(RunMkData({QStringLiteral("--db-only"), QStringLiteral(TIZBIN_CONTENT_DIR), dir.path()}),
             0);
    const QString app = dir.path() + u'/';
    {
        QFile fill(app + QStringLiteral("fill"));
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    QVERIFY(DiskFull(app));
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    QCOMPARE(StartUp(*static_cast<TApplication *>(qApp), app), 1);
    QCOMPARE(seen.Message, DiskFullMessage(MediaFolder(app)));
    QVERIFY(!DataModule1);
}

void TestStartUp::engineReasonInPersian_data() {
    QTest::addColumn<QByteArray>("bytes"); // what the database file holds
    QTest::addColumn<QString>("reason");
    QTest::newRow("damaged") << QByteArray(8192, '\x5a')
                             << QStringLiteral("(فایل خراب است یا بانک اطلاعاتی نیست)");
    QTest::newRow("a text file") << QByteArray("just some words\n")
                                 << QStringLiteral("(فایل خراب است یا بانک اطلاعاتی نیست)");
}

void TestStartUp::engineReasonInPersian() {
    // The engine's reason reaches the user in Persian, in the program's own
    // message box, Persian to its button; its English words go to the log.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    InitAppPath(MakeDataFolder(dir));
    {
        QFile db(AppPath + QStringLiteral("Media/Acc.bnk"));
        QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
        db.write(bytes);
    }
    DataModule1 = new TDataModule1();
    FMain = new TFMain();
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    FMain->InitDB();
    QVERIFY(FMain->DatabaseFailed());
    QVERIFY2(seen.Message.startsWith(QStringLiteral("خطا : \n")), qPrintable(seen.Message));
    QVERIFY2(seen.Message.endsWith(reason), qPrintable(seen.Message));
    QCOMPARE(LeftToRightOutsideIsolates(seen.Message), QString());
    QCOMPARE(seen.Title, MessageDlgTitle(TMsgDlgType::mtError));
    QCOMPARE(seen.Buttons.size(), 1);
    QVERIFY2(!seen.Buttons[0].section(u'=', 1).contains(QStringLiteral("OK")),
             qPrintable(seen.Buttons[0]));
    QFile log(ErrorLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("is not a database"));
}

void TestStartUp::logInTheDataFolder() {
    // A run logs into the data folder it holds, readable by its owner only;
    // a long log starts afresh and keeps the one before.
    QTemporaryDir dir;
    const QString app = MakeDataFolder(dir);
    QFile::remove(app + QStringLiteral("Media/Acc.bnk")); // so that start-up fails and logs
    AnswerModal(QStringLiteral("OK"));
    QCOMPARE(StartUp(*static_cast<TApplication *>(qApp), app), 1);
    const QString log = app + QStringLiteral("Media/tizbin.log");
    QCOMPARE(ErrorLogPath(), log);
    QVERIFY(QFile::exists(log));
    QCOMPARE(QFile::permissions(log) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qint64 before = QFileInfo(log).size();
    QVERIFY(before > 0);
    LogError(QStringLiteral("test"), QString(kLogBytes, u'x'));
    QVERIFY(QFileInfo(log).size() > kLogBytes);
    LogError(QStringLiteral("test"), QStringLiteral("after"));
    QVERIFY(QFileInfo(log).size() < 1000);
    QVERIFY(QFileInfo(log + QStringLiteral(".1")).size() > kLogBytes);
    delete FLogin;
    FLogin = nullptr;
}

int main(int argc, char **argv) {
    if (const int held = HoldDataFolderIfAsked(argc, argv); held >= 0)
        return held;
    TApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    TestStartUp t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"
