// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object. An exception cannot travel through Qt's event
// loop, so the one place that catches what escapes any handler is notify():
// it writes the failure to the log and the program goes on.

#include <QApplication>

#include <functional>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Called with the message of every exception a handler let escape.
    std::function<void(const QString &)> OnException;
};

// The program body: the command line (tizbin --help), start-up, login,
// message loop. Returns the exit code.
int RunProgram(int argc, char **argv);
// Everything after the application object, with the program folder given,
// and the data folder asked for on the command line (empty: the Media
// folder beside the program, else the user's own, src/data/DataFolder.h).
// Ends with 1, having told the user why, when the data folder is taken by
// another running copy, cannot be written or cannot be laid out; the
// database is not touched then.
// server: a class server's libpq URI to work with (empty: the data folder's
// database); a server that does not answer may be tried again or the run
// ends with 1.
int StartUp(TApplication &app, const QString &programFolder, const QString &dataFolder = QString(),
            const QString &server = QString());
