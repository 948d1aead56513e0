// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the test programs share: a real data folder in a temporary directory,
// built by the same tool that builds the delivered one, and answering the
// modal window that a handler is about to open.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QWidget;

// Builds a data folder (database only, or with media) below dir; fails the
// test on error. Returns the folder with a trailing separator.
QString MakeDataFolder(const QTemporaryDir &dir, bool withMedia = false);

// Lays out a data folder with media below dir, makes it the program's,
// connects a new data module (DataModule1) to it and logs in as a new user
// of that name.
void ConnectAsNewUser(const QTemporaryDir &dir, const QString &name);

// Runs the data-folder tool with the given arguments; returns its exit code.
int RunMkData(const QStringList &args, QString *output = nullptr);

// When the next modal window opens (one that is not open now), calls action
// with it. Call before the code that opens it.
void WhenModal(std::function<void(QWidget *)> action);
// Forgets every watcher of WhenModal whose window never opened.
void CancelModalWatchers();
// Presses the button named name on the modal window that opens next, and
// records the window's title and the texts of its buttons and message.
struct ModalSeen {
    QString Title;
    QString Message;
    QStringList Buttons; // "Name=Caption" in child order
    bool Opened = false;
};
void AnswerModal(const QString &buttonName, ModalSeen *seen = nullptr);
// Sends a key to the modal window that opens next.
void AnswerModalKey(int key, ModalSeen *seen = nullptr);

// Every test program calls this first.
void InitTestEnvironment();

// main() of a test program calls this before its application exists: on the
// offscreen platform the screen is then of this size in logical pixels, as a
// user's is, instead of the platform's own 800 x 800.
void UseOffscreenScreen(const QSize &size);

// A running copy of the program, as far as its data folder goes: this test
// program started again as a child that holds the lock of the data folder
// below appPath until it is killed. Returns when the lock is held; false
// when the child could not take it.
bool StartDataFolderHolder(QProcess &child, const QString &appPath);
// main() of a test program that uses StartDataFolderHolder calls this
// first: in the child it holds the lock and never returns normally (it is
// killed); elsewhere it returns -1.
int HoldDataFolderIfAsked(int argc, char **argv);

// Types text into a widget key by key, as a keyboard whose layout already
// gives these characters would (works for Persian letters too).
void TypeText(QWidget *widget, const QString &text);

// Replaces all 28 exercise texts of the data folder at AppPath with bytes.
void WriteAllTexts(const QByteArray &bytes);

// The Latin letters and slashes of a Persian message that stand outside a
// directional isolate, where the bidirectional rules would move them.
QString LeftToRightOutsideIsolates(const QString &message);

// Another connection to a database file that holds a lock from its own
// thread, as another program in the middle of saving would: "BEGIN
// IMMEDIATE" holds the write lock (readers go on), "BEGIN EXCLUSIVE" keeps
// readers out too, as a commit under way does. The lock is taken when the
// constructor returns and goes at Release() or with the holder.
class TLockHolder {
public:
    TLockHolder(const QString &dbFile, const QString &begin);
    ~TLockHolder();
    TLockHolder(const TLockHolder &) = delete;
    TLockHolder &operator=(const TLockHolder &) = delete;
    // Callable from any thread, also from inside another connection's wait.
    void Release();

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

// While it lives, this thread's file accesses are checked as an ordinary
// user's ("nobody") when the test runs as the superuser, whom permissions
// do not bind; as an ordinary user it does nothing. Ok() is false when the
// switch could not be made (the test then skips).
class TOrdinaryUser {
public:
    TOrdinaryUser();
    ~TOrdinaryUser();
    TOrdinaryUser(const TOrdinaryUser &) = delete;
    TOrdinaryUser &operator=(const TOrdinaryUser &) = delete;
    bool Ok() const { return ok; }

private:
    bool switched = false;
    bool ok = false;
};

// While it lives, what the program writes to the standard error goes into a
// file instead of the terminal; Text() gives what was written so far.
class TCapturedStderr {
public:
    TCapturedStderr();
    ~TCapturedStderr();
    TCapturedStderr(const TCapturedStderr &) = delete;
    TCapturedStderr &operator=(const TCapturedStderr &) = delete;
    QString Text() const;

private:
    QTemporaryDir dir;
    int saved = -1;
};
