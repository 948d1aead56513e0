// SPDX-License-Identifier: GPL-3.0-or-later
#include "Background.h"

#include "Theme.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

int BackgroundProgressDelayMs = 500;

bool RunInBackground(QWidget *parent, const QString &what,
                     const std::function<void(TProgress &)> &work) {
    TProgress progress;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();

    // First the work alone: most of it ends well within this, and a click
    // meanwhile waits rather than starting something else halfway.
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
    patience.start(BackgroundProgressDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!thread->isFinished()) {
        QProgressDialog dialog(what, QStringLiteral("انصراف"), 0, 1000, parent);
        dialog.setObjectName(QStringLiteral("ProgressDialog"));
        dialog.setWindowTitle(QStringLiteral("تیزبین"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setLayoutDirection(Qt::RightToLeft);
        dialog.setFont(DesignFont(QStringLiteral("Tahoma"), 13));
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setMinimumWidth(360);
        QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
            progress.Cancel();
            dialog.setLabelText(QStringLiteral("در حال توقف…"));
        });
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { dialog.setValue(progress.Permille()); });
        ticker.start(50);
        dialog.setValue(progress.Permille());
        dialog.show();
        if (!thread->isFinished())
            loop.exec();
    }
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
    return !progress.Cancelled();
}
