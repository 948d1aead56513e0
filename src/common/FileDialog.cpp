// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QTimer>

namespace {

class TCompletionsKeeper : public QObject {
public:
    explicit TCompletionsKeeper(QFileDialog *dialog) : QObject(dialog), dialog(dialog) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == dialog) {
            if (event->type() == QEvent::Show)
                Watch();
            else if (event->type() == QEvent::Hide)
                HidePopups();
            return false;
        }
        // A list shown for a dialog that is no longer on screen goes at once.
        if (event->type() == QEvent::Show && !dialog->isVisible()) {
            auto *popup = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, popup, &QWidget::hide);
        }
        return false;
    }

private:
    void Watch() {
        for (QCompleter *c : dialog->findChildren<QCompleter *>())
            if (QAbstractItemView *popup = c->popup(); popup && !watched.contains(popup)) {
                popup->installEventFilter(this);
                watched << popup;
            }
    }
    void HidePopups() {
        for (QCompleter *c : dialog->findChildren<QCompleter *>())
            if (c->popup())
                c->popup()->hide();
    }

    QFileDialog *dialog;
    QList<QObject *> watched;
};

} // namespace

void KeepCompletionsWithDialog(QFileDialog *dialog) {
    new TCompletionsKeeper(dialog);
}
