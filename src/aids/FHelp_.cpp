// SPDX-License-Identifier: GPL-3.0-or-later
#include "FHelp_.h"

#include "RtfReader.h"
#include "common/Background.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "data/DataModule1_.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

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

// A page of its own in place of a document that cannot be shown.
void ShowNotice(QTextDocument *doc, const QString &notice) {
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
    c.insertText(notice, cf);
}

const char *const kMissing = "این راهنما در بانک اطلاعاتی برنامه پیدا نشد.";
const char *const kUnreadable = "این راهنما خوانده نشد: ";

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
    QByteArray rtf;
    try {
        if (!LocateDocument(name)) {
            LogError(QStringLiteral("help document"),
                     QStringLiteral("no document for \"%1\"").arg(Kind));
            return ShowPage(QString::fromUtf8(kMissing));
        }
        rtf = DataModule1->ADOTableDOC->FieldByName(QStringLiteral("File")).AsBytes();
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("help document"), e.Message);
        return ShowPage(QString::fromUtf8(kMissing));
    }
    Load(rtf);
}

void TFHelp::ShowPage(const QString &notice) {
    auto *doc = new QTextDocument(RichEdit1);
    doc->setDefaultFont(RichEdit1->font());
    doc->setDocumentMargin(12);
    ShowNotice(doc, notice);
    Present(doc);
}

void TFHelp::Present(QTextDocument *doc) {
    // The viewer deletes the document it showed before, its child.
    RichEdit1->setDocument(doc);
    RichEdit1->moveCursor(QTextCursor::Start);
    RichEdit1->verticalScrollBar()->setValue(0);
}

void TFHelp::Load(const QByteArray &rtf) {
    // A document is read and laid into a text document of its own off the
    // window's thread; the viewer takes it when it is whole. A large one
    // therefore never holds the window, and the viewer lays out only the
    // part it shows first, the rest a little at a time.
    const QFont font = RichEdit1->font();
    QThread *const home = thread();
    TRtfDocument parsed;
    QTextDocument *doc = nullptr;
    bool done = false;
    const auto work = [&](TProgress &p) {
        parsed = ParseRtf(rtf, &p);
        if (parsed.Stopped || !parsed.IsRtf)
            return;
        auto *d = new QTextDocument;
        d->setDefaultFont(font);
        d->setDocumentMargin(12);
        if (!RtfToTextDocument(parsed, d, &p)) {
            delete d;
            return;
        }
        d->moveToThread(home);
        doc = d;
    };
    try {
        // The delivered documents are a few pages: read where asked.
        if (rtf.size() <= kReadInPlaceBytes * 4) {
            TProgress inPlace;
            work(inPlace);
            done = true;
        } else {
            done = RunInBackground(this, QStringLiteral("در حال آماده کردن راهنما…"), work);
        }
    } catch (const std::exception &e) {
        LogError(QStringLiteral("help document"), QString::fromUtf8(e.what()));
    }
    if (!done) {
        delete doc;
        // The user chose not to wait: the viewer goes, as Esc would take it.
        QMetaObject::invokeMethod(this, &TFHelp::Close, Qt::QueuedConnection);
        return ShowPage(QString());
    }
    if (!parsed.IsRtf || !doc || doc->toPlainText().trimmed().isEmpty()) {
        delete doc;
        const QString why = !parsed.IsRtf ? QStringLiteral("پروندهٔ آن متن غنی (RTF) نیست.")
                                          : QStringLiteral("متنی در آن پیدا نشد.");
        LogError(QStringLiteral("help document"), QStringLiteral("\"%1\" unreadable").arg(Kind));
        return ShowPage(QString::fromUtf8(kUnreadable) + why);
    }
    doc->setParent(RichEdit1);
    Present(doc);
    if (parsed.TooDeep) {
        LogError(QStringLiteral("help document"),
                 QStringLiteral("\"%1\" nested too deep; the deepest parts left out").arg(Kind));
        PersianMessageDlg(QStringLiteral("بخشی از این راهنما خوانده نشد و نشان داده نمی‌شود: "
                                         "لایه‌های آن بیش از اندازه تو در تو است."),
                          mbOK, TMsgDlgType::mtWarning);
    }
}
