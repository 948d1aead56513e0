// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer: one of the stored help documents, chosen by Kind, shown
// formatted and from its top. Esc closes it.

#include "common/Form.h"

class QFrame;
class QLabel;
class QTextBrowser;
class QTextDocument;
class TGlowLabel;

class TFHelp : public TForm {
    Q_OBJECT
public:
    explicit TFHelp(QWidget *parent = nullptr);

    QTextBrowser *RichEdit1;
    QFrame *sPanel1;
    TGlowLabel *LabelExit;
    QLabel *Image1;

    // "nokte100", "help" or "chist": which document the next showing loads.
    QString Kind;

    void FormResize();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Load(const QByteArray &rtf);
    // A page that says why there is no document to show.
    void ShowPage(const QString &notice);
    void Present(QTextDocument *doc);
};

extern TFHelp *FHelp;
