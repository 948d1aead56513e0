// SPDX-License-Identifier: GPL-3.0-or-later
// Books are normal input: how the program holds up with large texts. Each
// case runs in a process of its own against a fresh data folder:
//
//   summaries-5   the book summaries open a 5 MB text ("بازکردن ")
//   summaries-50  the same with a 50 MB text
//   start-5       "شروع" on the opened 5 MB text: the moving letters
//   start-50      the same on the 50 MB text
//   exercise-50   the practice menu's moving letters on a 50 MB exercise text
//   help-20       the help viewer showing a 20 MB help document
//
// For each: the longest time the window's thread did not answer (a timer
// that should fire every 2 ms notes the longest gap between its firings),
// the process's peak memory above what it held just before, and the time
// the operation took; for "شروع", the time until the instruction screen is
// up and until the first word is on the surface after it.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tizbin-bench-large-text          all cases
//   QT_QPA_PLATFORM=offscreen build/tizbin-bench-large-text start-50                one case

#include "ProcMemory.h"
#include "aids/FHelp_.h"
#include "aids/FKholase_.h"
#include "app/Forms.h"
#include "common/Paths.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "data/Connection.h"
#include "data/DataModule1_.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Notes the longest gap between the firings of a 2 ms timer on the
// window's thread: how long the window could not have answered a click.
class THeartbeat : public QObject {
public:
    THeartbeat() {
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    void Start() {
        clock.start();
        last = 0;
        longest = 0;
        timer.start(2);
    }
    double LongestMs() {
        timer.stop();
        return std::max(longest, clock.nsecsElapsed() - last) / 1e6;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
};

// A Persian book of about `megabytes`, from the comprehension texts.
QByteArray Book(int megabytes) {
    QByteArray source;
    const QDir dir(QStringLiteral(TIZBIN_CONTENT_DIR "/comprehension"));
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            source += f.readAll().split('%').value(0);
    }
    QByteArray book;
    book.reserve(qsizetype(megabytes) << 20);
    while (book.size() < (qsizetype(megabytes) << 20))
        book += source;
    book.truncate(qsizetype(megabytes) << 20);
    return book;
}

// A help document of about `megabytes`: the delivered one's body again and again.
QByteArray HelpDocument(int megabytes) {
    QFile f(QStringLiteral(TIZBIN_CONTENT_DIR "/help/Help.rtf"));
    f.open(QIODevice::ReadOnly);
    const QByteArray rtf = f.readAll();
    const qsizetype body = rtf.indexOf("\\pard"), end = rtf.lastIndexOf('}');
    QByteArray out = rtf.left(body);
    while (out.size() < (qsizetype(megabytes) << 20))
        out += rtf.mid(body, end - body) + "\\par ";
    return out + "}";
}

QString WriteFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// Calls action on the next modal window that opens.
void WhenModal(std::function<void(QWidget *)> action) {
    auto *poll = new QTimer(qApp);
    QWidget *before = QApplication::activeModalWidget();
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == before)
            return;
        poll->deleteLater();
        poll->stop();
        action(w);
    });
    poll->start(1);
}

struct TFigures {
    double BlockMs = 0, PeakMb = 0, Ms = 0, ToInstructionMs = -1, ToFirstWordMs = -1;
    double FileMb = 0;
};

void OpenInSummaries(const QString &path) {
    WhenModal([path](QWidget *w) {
        auto *dlg = qobject_cast<QFileDialog *>(w);
        dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(dlg)->accept();
    });
    FKholase->sBitBtn1Click();
}

// Runs the moving letters that "شروع" starts for five seconds of exercise,
// noting when the instruction screen and the first word come.
// The instruction screen is answered at once. A progress window that comes
// before it (a book read for more than half a second) is let be.
void AnswerInstruction(TFigures &f, const QElapsedTimer &clock) {
    WhenModal([&f, &clock](QWidget *w) {
        if (w->objectName() == QStringLiteral("ProgressDialog")) {
            AnswerInstruction(f, clock);
            return;
        }
        f.ToInstructionMs = clock.nsecsElapsed() / 1e6;
        QTest::keyClick(w, Qt::Key_Space);
    });
}

void RunStart(const std::function<void()> &start, TFigures &f, const QElapsedTimer &clock) {
    AnswerInstruction(f, clock);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (f.ToFirstWordMs < 0 && FDisplay->LabelText->isVisible() &&
            !FDisplay->LabelText->text().isEmpty())
            f.ToFirstWordMs = clock.nsecsElapsed() / 1e6;
        // Five seconds of it, then the surface is left as Esc leaves it.
        if (f.ToFirstWordMs >= 0 && clock.nsecsElapsed() / 1e6 > f.ToFirstWordMs + 5000)
            FDisplay->Close();
    });
    watch.start(1);
    start();
}

int RunCase(const QString &name) {
    QTemporaryDir dir;
    QProcess mk;
    mk.start(QStringLiteral(TIZBIN_MKDATA), {QStringLiteral(TIZBIN_CONTENT_DIR), dir.path()});
    mk.waitForFinished(120000);
    if (mk.exitCode() != 0) {
        std::fprintf(stderr, "tizbin-mkdata failed\n");
        return 1;
    }
    InitAppPath(dir.path() + u'/');
    ApplyTheme(*qApp);
    DataModule1 = new TDataModule1();
    CreateForms();
    DataModule1->Connect(AppPath);
    DataModule1->ADOTableUsers_->Append();
    DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("سنجش"));
    DataModule1->ADOTableUsers_->Post();

    const int mb = name.section(u'-', 1).toInt();
    const QString book = WriteFile(dir.filePath(QStringLiteral("book.txt")),
                                   name.startsWith(QStringLiteral("help")) ? QByteArray() : Book(mb));
    TFigures f;
    f.FileMb = mb;
    THeartbeat beat;
    QElapsedTimer clock;
    if (name.startsWith(QStringLiteral("start"))) {
        FKholase->Show();
        OpenInSummaries(book);
        FKholase->sSpinEditSpeed->setValue(600);
        FKholase->sSpinEditTime->setValue(60);
    } else if (name.startsWith(QStringLiteral("exercise"))) {
        const QByteArray bytes = Book(mb);
        for (int i = 1; i <= 28; ++i)
            WriteFile(MediaPath(QStringLiteral("media\\text\\Text%1.txt").arg(i)), bytes);
    } else if (name.startsWith(QStringLiteral("help"))) {
        TDbStatement st(DataModule1->ADOConnection1,
                        QStringLiteral("UPDATE DOC SET File = ? WHERE Name = 'Help'"));
        st.BindAll({HelpDocument(mb)});
        st.Step();
        DataModule1->ADOTableDOC->Requery();
    } else {
        FKholase->Show();
    }
    QApplication::processEvents();
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    beat.Start();
    clock.start();
    if (name.startsWith(QStringLiteral("summaries"))) {
        OpenInSummaries(book);
    } else if (name.startsWith(QStringLiteral("start"))) {
        RunStart([] { FKholase->sBitBtn3Click(); }, f, clock);
    } else if (name.startsWith(QStringLiteral("exercise"))) {
        FDisplay->Show();
        RunStart([] { FDisplay->ShowHoroofDarHarkat(600, 60); }, f, clock);
        FDisplay->Close();
    } else if (name.startsWith(QStringLiteral("help"))) {
        FHelp->Kind = QStringLiteral("help");
        FHelp->Show();
    }
    f.Ms = clock.nsecsElapsed() / 1e6;
    // The window goes on laying out what it shows: a second more counts too.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    f.BlockMs = beat.LongestMs();
    f.PeakMb = (StatusKb("VmHWM:") - before) / 1024.0;
    bool ok = true;
    if (name.startsWith(QStringLiteral("summaries")))
        ok = FKholase->Text().size() > 0;
    if (name.startsWith(QStringLiteral("help")))
        ok = FHelp->RichEdit1->document()->characterCount() > 1000;
    std::printf("%-12s file=%3.0f MB block_max=%6.1f ms peak=%6.1f MB (%.2fx file) took=%7.1f ms",
                qPrintable(name), f.FileMb, f.BlockMs, f.PeakMb, f.PeakMb / f.FileMb, f.Ms);
    if (f.ToInstructionMs >= 0)
        std::printf(" to_instruction=%.1f ms to_first_word=%.1f ms", f.ToInstructionMs,
                    f.ToFirstWordMs);
    std::printf("%s\n", ok ? "" : " FAILED");
    std::fflush(stdout);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setQuitOnLastWindowClosed(false);
    qputenv("TIZBIN_MUTE", "1");
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty())
        return RunCase(args.first());
    std::printf("platform=%s cores=%d\n", qPrintable(QGuiApplication::platformName()),
                QThread::idealThreadCount());
    std::fflush(stdout);
    int failed = 0;
    for (const char *c :
         {"summaries-5", "summaries-50", "start-5", "start-50", "exercise-50", "help-20"}) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(c)});
        one.waitForFinished(-1);
        failed += one.exitCode() != 0;
    }
    return failed ? 1 : 0;
}
