// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "FLogin_.h"
#include "ClassSettings.h"
#include "FMain_.h"
#include "Forms.h"
#include "common/ErrorLog.h"
#include "common/Form.h"
#include "common/Paths.h"
#include "common/PersianKeyboard.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DataFolderLock.h"
#include "data/DataModule1_.h"
#include "data/DataSet.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void NameProgram() {
    // No organisation: the user's data folder and the log are
    // ~/.local/share/tizbin, one folder to find and to back up.
    QCoreApplication::setApplicationName(QStringLiteral("tizbin"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
}

// The command line, as tizbin --help describes it.
struct TCommandLine {
    QCommandLineParser Parser;
    QCommandLineOption Help = Parser.addHelpOption();
    QCommandLineOption Version = Parser.addVersionOption();
    QCommandLineOption Data{QStringLiteral("data"),
                            QStringLiteral("Keep the database, the texts, the pictures and the "
                                           "sounds in DIR/Media instead. DIR must be a folder "
                                           "that exists."),
                            QStringLiteral("DIR")};
    QCommandLineOption Create{QStringLiteral("create"),
                              QStringLiteral("With --data: make DIR when there is no such "
                                             "folder, as a new data folder.")};
    QCommandLineOption Server{QStringLiteral("server"),
                              QStringLiteral("Work with a class server: a PostgreSQL database "
                                             "given as a libpq connection URI, such as "
                                             "postgresql://host/dbname. Remembered for the next "
                                             "starts once a login succeeds."),
                              QStringLiteral("URI")};
    QCommandLineOption Local{QStringLiteral("local"),
                             QStringLiteral("Forget the remembered class server and keep the "
                                            "results in the data folder, as without a class.")};

    TCommandLine() {
        Parser.setApplicationDescription(QStringLiteral(
            "Tizbin (تیزبین), a speed-reading trainer for Persian readers.\n\n"
            "Its data folder is the Media folder beside the program when there is one (a build "
            "folder, a portable copy); otherwise each user has one in ~/.local/share/tizbin, "
            "laid out from the installed content at the first start."));
        Parser.addOption(Data);
        Parser.addOption(Create);
        Parser.addOption(Server);
        Parser.addOption(Local);
    }
};

// While the application object is made: the toolkit's complaints about the
// display it tries are held back, and a display it cannot open ends the run
// with one line and status 1 rather than an abort.
struct TKeptMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};
QtMessageHandler outerHandler = nullptr;
QList<TKeptMessage> keptMessages;

QString NoDisplayLine() {
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return QStringLiteral("no display to open its windows on (DISPLAY is not set); run it on a "
                              "desktop, or under xvfb-run");
    return QStringLiteral("cannot open its windows on the display%1; run it on a desktop, or "
                          "under xvfb-run")
        .arg(display.isEmpty() ? QString() : u' ' + display);
}

void WhileOpeningDisplay(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        TellTerminal(NoDisplayLine());
        std::_Exit(1);
    }
    const QByteArray category(context.category ? context.category : "");
    if (category.startsWith("qt.qpa")) {
        keptMessages.append({type, category, text});
        return;
    }
    if (outerHandler)
        outerHandler(type, context, text);
}

// The display opened: what was held back is said after all.
void DisplayOpened() {
    qInstallMessageHandler(outerHandler);
    for (const TKeptMessage &m : std::exchange(keptMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.Category.constData());
        if (outerHandler)
            outerHandler(m.Type, context, m.Text);
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
    NameProgram();
    // The window belongs to the desktop entry of this name (Wayland asks).
    setDesktopFileName(ProgramId());
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString msg = CurrentExceptionMessage();
        if (OnException)
            OnException(msg);
        else
            LogError(QStringLiteral("handler"), msg);
        return false;
    }
}

int RunProgram(int argc, char **argv) {
    // Before anything is written: a folder --create makes, the log.
    KeepNewFilesPrivate();
    // --help and --version answer before the application object exists: it
    // needs a display, and the terminal asking may have none.
    TCommandLine commandLine;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser &parser = commandLine.Parser;
    // The toolkit's own options (-platform, -style ...) are not known yet,
    // so only a value missing after --data is an error already.
    if (!parser.parse(arguments) && parser.unknownOptionNames().isEmpty()) {
        std::fprintf(stderr, "tizbin: %s\n", qPrintable(parser.errorText()));
        return 1;
    }
    const bool helpAll = parser.isSet(QStringLiteral("help-all"));
    if (parser.isSet(commandLine.Help) || parser.isSet(commandLine.Version) || helpAll) {
        QCoreApplication terminal(argc, argv);
        NameProgram();
        // Each prints and ends the process.
        if (parser.isSet(commandLine.Version))
            parser.showVersion();
        if (helpAll)
            parser.process(terminal);
        parser.showHelp();
    }
    // Relative to where the program was started, before the current
    // directory moves. Told on the terminal: the one who typed it is there.
    QString dataFolder = parser.value(commandLine.Data);
    if (!dataFolder.isEmpty())
        dataFolder = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    const QString dataProblem = CheckRequestedDataFolder(dataFolder, parser.isSet(commandLine.Data),
                                                         parser.isSet(commandLine.Create));
    if (!dataProblem.isEmpty()) {
        TellTerminal(dataProblem);
        return 1;
    }
    if (parser.isSet(commandLine.Server) && parser.value(commandLine.Server).trimmed().isEmpty()) {
        TellTerminal(QStringLiteral("--server needs the class server's URI, such as "
                                    "postgresql://host/dbname"));
        return 1;
    }
    if (parser.isSet(commandLine.Server) && parser.isSet(commandLine.Local)) {
        TellTerminal(QStringLiteral("--server and --local cannot go together"));
        return 1;
    }
    // 1. The application object.
    outerHandler = qInstallMessageHandler(WhileOpeningDisplay);
    TApplication app(argc, argv);
    DisplayOpened();
    // The toolkit has taken its own options (-platform, -style ...) by now;
    // anything else unknown is told on the terminal and ends the run.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "tizbin: unexpected argument '%s'\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 1;
    }
    // The class server: given now, else the one remembered, unless --local.
    if (parser.isSet(commandLine.Local))
        ForgetServer();
    const QString server = parser.isSet(commandLine.Server) ? parser.value(commandLine.Server)
                           : parser.isSet(commandLine.Local) ? QString()
                                                             : RememberedServer();
    return StartUp(app, QCoreApplication::applicationDirPath(), dataFolder, server);
}

namespace {

// Tells the user why the program cannot start, on the screen and on the
// terminal, and keeps it in the log.
int Refuse(const QString &message, TMsgDlgType type = TMsgDlgType::mtError) {
    LogError(QStringLiteral("start-up"), message);
    TellTerminal(message);
    PersianMessageDlg(message, mbOK, type);
    return 1;
}

} // namespace

namespace {

// A class server that does not answer: the user may try again (the network
// back, the server started) or end the run. False: end it.
bool WaitForServer(const QString &uri) {
    while (true) {
        const int answers = ServerAnswers(uri);
        if (answers > 0)
            return true;
        const QString server = LtrIsolate(ShownServerName(uri));
        if (answers < 0) {
            Refuse(QStringLiteral("نشانی سرور کلاس درست نیست:") + u'\n' + server);
            return false;
        }
        const QString told = QStringLiteral("سرور کلاس پاسخ نمی‌دهد:") + u'\n' + server + u'\n' +
                             QStringLiteral("اتصال شبکه را ببینید یا از مسئول سرور بپرسید. "
                                            "دوباره امتحان شود؟");
        LogError(QStringLiteral("start-up"), told);
        if (PersianMessageDlg(told, mbRetry | mbCancel, TMsgDlgType::mtWarning) != mrRetry) {
            TellTerminal(QStringLiteral("the class server does not answer: ") +
                         ShownServerName(uri));
            return false;
        }
    }
}

} // namespace

int StartUp(TApplication &app, const QString &programFolder, const QString &dataFolder,
            const QString &server) {
    // Once more for a run that starts here, as the tests' do.
    KeepNewFilesPrivate();
    // 2. Right to left, and Persian letters in right-to-left text boxes;
    // the toolkit's own dialogs and menus in Persian.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    LoadQtTranslations();
    TPersianKeyboard::Install();
    // 3. The main window has its own task-bar button as any top-level window.
    // 4. The data folder becomes AppPath and the current directory: the
    // program's folder when a Media folder stands beside the executable,
    // else the folder given with --data, else the user's own. A folder laid
    // out from the installed content is made first, so that it can be locked
    // before anything goes into it.
    const TDataFolderChoice data = ChooseDataFolder(programFolder, dataFolder);
    const QString installed =
        data.BesideProgram ? QString() : InstalledContentFolder(programFolder);
    const QString mediaFolder = ResolvePath(data.Folder, QStringLiteral("Media"));
    if (!installed.isEmpty() && !QDir().mkpath(mediaFolder))
        return Refuse(CannotWriteMessage(mediaFolder));
    InitAppPath(data.Folder);
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyTheme(app);
    // One copy of the program per data folder, settled before anything
    // touches the database; the lock is held until the run ends.
    TDataFolderLock folderLock(AppPath);
    if (!folderLock.TryLock())
        return Refuse(folderLock.Message(), folderLock.HeldElsewhere() ? TMsgDlgType::mtInformation
                                                                       : TMsgDlgType::mtError);
    // The folder is this run's: so is its log.
    SetLogFolder(ResolvePath(AppPath, QStringLiteral("Media")));
    // The user's data folder: laid out at its first start, and brought up
    // to date when a newer package has brought new content. Its files are
    // the user's alone, also those an older program left readable by
    // everyone; a portable folder beside the program keeps the permissions
    // its owner gave it.
    if (!installed.isEmpty()) {
        try {
            PrepareDataFolder(installed, AppPath);
        } catch (const EDatabaseError &e) {
            return Refuse(e.Message);
        }
        const QStringList open = MakePrivate(dataFolder.isEmpty() ? data.Folder : mediaFolder);
        if (!open.isEmpty())
            LogError(QStringLiteral("start-up"),
                     QStringLiteral("readable by others, permissions not changed: ") +
                         open.join(QStringLiteral(", ")));
    }
    QApplication::setWindowIcon(
        QIcon::fromTheme(ProgramId(), QIcon(MediaPath(QStringLiteral("Media/ui/icon.png")))));
    // 5. The data module: nothing is connected yet. A seat of a class makes
    // sure its server answers before the windows come.
    if (!server.isEmpty() && !WaitForServer(server))
        return 1;
    DataModule1 = new TDataModule1(&app);
    DataModule1->ServerUri = server;
    // A result the class server could not take waits on this computer. The
    // practice session that goes with it waits too, without a word of its
    // own: the user is told once, of the result they saw.
    DataModule1->ADOConnection1.OnQueued = [](const QString &table) {
        if (table.compare(QStringLiteral("PracticeSession"), Qt::CaseInsensitive) == 0)
            return;
        PersianMessageDlg(QStringLiteral("اتصال به سرور کلاس برقرار نیست. نتیجه در همین رایانه "
                                         "نگه داشته شد و با برگشتن اتصال به سرور فرستاده "
                                         "می‌شود."),
                          mbOK, TMsgDlgType::mtInformation);
    };
    // The database is closed when the run ends, while the toolkit still runs:
    // closing tells the bound views, which start timers, and after the
    // application object is gone no thread could run them.
    struct TCloseDatabase {
        ~TCloseDatabase() {
            if (DataModule1)
                DataModule1->Disconnect();
        }
    } closeDatabase;
    // 6. Every window, the main menu first.
    CreateForms();
    app.OnException = [](const QString &msg) { FMain->ApplicationEvents1Exception(msg); };
    // 7. The login dialog last; creating it opens the database.
    FLogin = new TFLogin();
    // 8. Only a login that ends with OK runs the main menu.
    if (FLogin->ShowModal() != mrOk)
        return FMain->DatabaseFailed() ? 1 : 0;
    FMain->Show();
    // 9. The message loop ends when the main menu closes.
    return app.exec();
}
