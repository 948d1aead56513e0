// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "common/Paths.h"
#include "data/Connection.h"
#include "data/DataModule1_.h"
#include "data/DataFolderLock.h"
#include "data/DataSet.h"
#include "data/Schema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <future>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

int RunMkData(const QStringList &args, QString *output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TIZBIN_MKDATA), args);
    p.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString MakeDataFolder(const QTemporaryDir &dir, bool withMedia) {
    QStringList args;
    if (!withMedia)
        args << QStringLiteral("--db-only");
    args << QStringLiteral(TIZBIN_CONTENT_DIR) << dir.path();
    QString out;
    const int rc = RunMkData(args, &out);
    if (rc != 0)
        qFatal("tizbin-mkdata failed (%d): %s", rc, qPrintable(out));
    return dir.path() + u'/';
}

void ConnectAsNewUser(const QTemporaryDir &dir, const QString &name) {
    InitAppPath(MakeDataFolder(dir, true));
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
    DataModule1->ADOTableUsers_->Append();
    DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("UserName")).SetValue(name);
    DataModule1->ADOTableUsers_->Post();
}

namespace {
QObject *Watchers() {
    static QObject *parent = new QObject(qApp);
    return parent;
}
} // namespace

void CancelModalWatchers() {
    for (QTimer *t : Watchers()->findChildren<QTimer *>())
        delete t;
}

void WhenModal(std::function<void(QWidget *)> action) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer(Watchers());
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [=]() {
        QWidget *now = QApplication::activeModalWidget();
        if (now && now != before.data() && now->isVisible()) {
            timer->stop();
            timer->setParent(nullptr); // no longer a pending watcher
            timer->deleteLater();
            action(now);
        } else if (++*tries > 2000) {
            timer->stop();
            timer->deleteLater();
            qWarning("no modal window opened");
        }
    });
    timer->start(5);
}

namespace {
void Record(QWidget *w, ModalSeen *seen) {
    if (!seen)
        return;
    seen->Opened = true;
    seen->Title = w->windowTitle();
    if (auto *m = w->findChild<QLabel *>(QStringLiteral("Message")))
        seen->Message = m->text();
    seen->Buttons.clear();
    for (auto *b : w->findChildren<QAbstractButton *>())
        seen->Buttons << b->objectName() + u'=' + b->text();
}
} // namespace

void AnswerModal(const QString &buttonName, ModalSeen *seen) {
    WhenModal([=](QWidget *w) {
        Record(w, seen);
        auto *b = w->findChild<QAbstractButton *>(buttonName);
        if (!b) {
            qWarning("modal window has no button %s", qPrintable(buttonName));
            w->close();
            return;
        }
        QTest::mouseClick(b, Qt::LeftButton);
    });
}

void AnswerModalKey(int key, ModalSeen *seen) {
    WhenModal([=](QWidget *w) {
        Record(w, seen);
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != w)
            target = w;
        QTest::keyClick(target, Qt::Key(key));
    });
}

void InitTestEnvironment() {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TIZBIN_MUTE", "1");
}

void UseOffscreenScreen(const QSize &size) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    // The platform reads its screens from a file named in its options; the
    // file lives as long as the program.
    static QTemporaryFile file(QDir::temp().filePath(QStringLiteral("tizbin-screen-XXXXXX.json")));
    if (!file.open())
        qFatal("cannot write the offscreen platform's screen file");
    const QJsonObject screen{{QStringLiteral("name"), QString()},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), size.width()},
                             {QStringLiteral("height"), size.height()},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1}};
    file.write(
        QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
    file.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
}

bool StartDataFolderHolder(QProcess &child, const QString &appPath) {
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold-data-folder"), appPath});
    return child.waitForReadyRead(30000) && child.readLine().trimmed() == "held";
}

int HoldDataFolderIfAsked(int argc, char **argv) {
    if (argc != 3 || qstrcmp(argv[1], "--hold-data-folder") != 0)
        return -1;
    QCoreApplication app(argc, argv);
    TDataFolderLock lock(QString::fromLocal8Bit(argv[2]));
    if (!lock.TryLock())
        return 3;
    std::puts("held");
    std::fflush(stdout);
    std::getchar(); // until killed
    return 0;
}

void TypeText(QWidget *widget, const QString &text) {
    for (const QChar ch : text) {
        const int key = ch == u' '           ? int(Qt::Key_Space)
                        : ch.unicode() < 128 ? int(ch.toUpper().unicode())
                                             : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

void WriteAllTexts(const QByteArray &bytes) {
    QDir().mkpath(MediaPath(QStringLiteral("media")) + QStringLiteral("/text"));
    for (int i = 1; i <= 28; ++i) {
        QFile f(MediaPath(QStringLiteral("media\\text\\Text%1.txt").arg(i)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        f.write(bytes);
    }
}

TLockHolder::TLockHolder(const QString &dbFile, const QString &begin) {
    std::promise<QString> held;
    std::future<QString> ready = held.get_future();
    thread = std::thread([this, dbFile, begin, held = std::move(held)]() mutable {
        TDbConnection c;
        try {
            c.ConnectionString = DatabaseConnectionString(dbFile);
            c.Open();
            c.Exec(begin);
        } catch (const EDatabaseError &e) {
            held.set_value(e.Message);
            return;
        }
        held.set_value(QString());
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [this] { return release; });
        try {
            c.Exec(QStringLiteral("ROLLBACK"));
        } catch (const EDatabaseError &) {
            // closing the connection lets go of the lock as well
        }
    });
    const QString error = ready.get();
    if (!error.isEmpty())
        qFatal("the lock was not taken: %s", qPrintable(error));
}

TLockHolder::~TLockHolder() {
    Release();
    thread.join();
}

void TLockHolder::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
}

namespace {
constexpr uid_t kNobody = 65534;
}

TOrdinaryUser::TOrdinaryUser() {
    if (geteuid() != 0) {
        ok = true;
        return;
    }
    // The file-system ids are this thread's own; setting them away from 0
    // also drops the superuser's right to pass permission checks.
    setfsgid(kNobody);
    setfsuid(kNobody);
    switched = true;
    ok = setfsuid(uid_t(-1)) == kNobody;
}

TOrdinaryUser::~TOrdinaryUser() {
    if (switched) {
        setfsuid(0);
        setfsgid(0);
    }
}

QString LeftToRightOutsideIsolates(const QString &message) {
    QString out;
    int depth = 0;
    for (const QChar ch : message) {
        if (ch.unicode() >= 0x2066 && ch.unicode() <= 0x2068)
            ++depth;
        else if (ch.unicode() == 0x2069)
            depth = std::max(0, depth - 1);
        else if (depth == 0 && (ch.script() == QChar::Script_Latin || ch == u'/' || ch == u'\\'))
            out += ch;
    }
    return out;
}

TCapturedStderr::TCapturedStderr() {
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    const int file = ::open(QFile::encodeName(dir.filePath(QStringLiteral("stderr"))).constData(),
                            O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved < 0 || file < 0 || dup2(file, STDERR_FILENO) < 0)
        qFatal("cannot capture the standard error");
    ::close(file);
}

TCapturedStderr::~TCapturedStderr() {
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    ::close(saved);
}

QString TCapturedStderr::Text() const {
    std::fflush(stderr);
    QFile f(dir.filePath(QStringLiteral("stderr")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
