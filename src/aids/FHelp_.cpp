// SPDX-License-Identifier: GPL-3.0-or-later
#include "FHelp_.h"

#include "RtfReader.h"
#include "common/ErrorLog.h"
#include "common/Theme.h"
#include "data/DataModule1_.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCursor>

TFHelp *FHelp = nullptr;

namespace {

struct THelpKind {
    const char *Kind;
    const char *Caption;
    const char *Name; // DOC.Name
};

// Tried in this order; keys and names are compared exactly.
const THelpKind kKinds[] = {
    {"nokte100", "100 نکته برای مــطالعه موفق", "Nokte100"},
    {"help", "راهنمای استفاده از نرم افزار", "Help"},
    {"chist", "تــندخــوانی چــــیست؟", "CHIST"},
};

constexpr int kPanelHeight = 52;

// The DOC record named name made current; false when there is none.
bool LocateDocument(const QString &name) {
    TDbTable *docs = DataModule1->ADOTableDOC;
    if (name.isEmpty() || !docs->Active())
        return false;
    for (docs->First(); !docs->Eof(); docs->Next())
        if (docs->FieldByName(QStringLiteral("Name")).AsString() == name)
            return true;
    return false;
}

void ShowMissing(QTextDocument *doc) {
    doc->clear();
    QTextCursor c(doc);
    QTextBlockFormat bf;
    bf.setLayoutDirection(Qt::RightToLeft);
    bf.setAlignment(Qt::AlignHCenter);
    bf.setTopMargin(24);
    c.setBlockFormat(bf);
    QTextCharFormat cf;
    cf.setFontFamilies({QStringLiteral("B Nazanin")});
    cf.setFontPointSize(14);
    c.insertText(QStringLiteral("این راهنما در بانک اطلاعاتی برنامه پیدا نشد."), cf);
}

} // namespace

TFHelp::TFHelp(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("راهنما"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(320, 200);
    resize(629, 378);
    KeyPreview = true;
    EscCloses = true;

    RichEdit1 = new QTextBrowser(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setReadOnly(true);
    RichEdit1->setOpenLinks(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    RichEdit1->document()->setDocumentMargin(12);

    sPanel1 = MakeExitHint(this, &LabelExit, &Image1);

    CentreOnScreen();
}

void TFHelp::resizeEvent(QResizeEvent *event) {
    TForm::resizeEvent(event);
    FormResize();
}

void TFHelp::FormResize() {
    Place(RichEdit1, 0, 0, width(), height() - kPanelHeight - 4);
    sPanel1->move(width() / 2 - sPanel1->width() / 2, height() - kPanelHeight - 2);
}

void TFHelp::FormShow() {
    QString name;
    for (const THelpKind &k : kKinds) {
        if (Kind == QLatin1String(k.Kind)) {
            setWindowTitle(QString::fromUtf8(k.Caption));
            name = QString::fromLatin1(k.Name);
            break;
        }
    }
    QTextDocument *doc = RichEdit1->document();
    try {
        if (LocateDocument(name))
            LoadRtf(DataModule1->ADOTableDOC->FieldByName(QStringLiteral("File")).AsBytes(), doc);
        else {
            LogError(QStringLiteral("help document"),
                     QStringLiteral("no document for \"%1\"").arg(Kind));
            ShowMissing(doc);
        }
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("help document"), e.Message);
        ShowMissing(doc);
    }
    RichEdit1->moveCursor(QTextCursor::Start);
    RichEdit1->verticalScrollBar()->setValue(0);
}
