// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers every message box the program opens while it lives, and keeps
// what each one said, so that a test can run a whole chain of windows and
// then look at the messages in order.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

class TMessageLog : public QObject {
    Q_OBJECT
public:
    TMessageLog();
    QStringList Messages;
    QStringList Titles;
    // The buttons to press in boxes that ask Yes or No, in order; "Yes" once
    // the list is used up.
    QStringList Answers;

private:
    void Poll();
    QTimer timer;
    QPointer<QWidget> handled;
};

// Calls action after every showing of window, once its own event loop runs.
class TShowWatcher : public QObject {
    Q_OBJECT
public:
    TShowWatcher(QWidget *window, std::function<void(int showing)> action);
    ~TShowWatcher() override;
    int Showings = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window;
    std::function<void(int)> action;
};
