// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

TMessageLog::TMessageLog() {
    connect(&timer, &QTimer::timeout, this, &TMessageLog::Poll);
    timer.start(2);
}

void TMessageLog::Poll() {
    QWidget *w = QApplication::activeModalWidget();
    if (!w || w == handled.data() || !w->isVisible() ||
        w->objectName() != QStringLiteral("PersianMessageDlg"))
        return;
    handled = w;
    auto *message = w->findChild<QLabel *>(QStringLiteral("Message"));
    Messages << (message ? message->text() : QString());
    Titles << w->windowTitle();
    QString button = QStringLiteral("OK");
    if (w->findChild<QAbstractButton *>(QStringLiteral("Yes")))
        button = Answers.isEmpty() ? QStringLiteral("Yes") : Answers.takeFirst();
    if (auto *b = w->findChild<QAbstractButton *>(button))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        w->close();
}

TShowWatcher::TShowWatcher(QWidget *w, std::function<void(int)> a) : window(w), action(a) {
    window->installEventFilter(this);
}

TShowWatcher::~TShowWatcher() {
    if (window)
        window->removeEventFilter(this);
}

bool TShowWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window && event->type() == QEvent::Show) {
        const int n = ++Showings;
        QTimer::singleShot(0, this, [this, n] { action(n); });
    }
    return false;
}
