// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer and the main-menu buttons of the study aids: captions by
// Kind, the document found by its exact name in the real database, shown
// formatted and from its top, kept while the viewer stays open.

#include "TestSupport.h"
#include "aids/FHelp_.h"
#include "aids/FKholase_.h"
#include "aids/FLeitner_Main_.h"
#include "app/FMain_.h"
#include "app/Forms.h"
#include "common/Paths.h"
#include "common/Theme.h"
#include "data/Content.h"
#include "data/DataModule1_.h"

#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTextLayout>

namespace {

const QString kMissing = QStringLiteral("این راهنما در بانک اطلاعاتی برنامه پیدا نشد.");

QString FirstBlock() {
    return FHelp->RichEdit1->document()->firstBlock().text();
}

void ShowHelp(const QString &kind) {
    FHelp->Close();
    FHelp->Kind = kind;
    FHelp->Show();
}

void StoreDocument(const QString &name, const QByteArray &bytes) {
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("UPDATE DOC SET File = ? WHERE Name = ?"));
    st.BindAll({bytes, name});
    st.Step();
    DataModule1->ADOTableDOC->Requery();
}

void RenameDocument(const QString &from, const QString &to) {
    TDbStatement st(DataModule1->ADOConnection1,
                    QStringLiteral("UPDATE DOC SET Name = ? WHERE Name = ?"));
    st.BindAll({to, from});
    st.Step();
    DataModule1->ADOTableDOC->Requery();
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void documents_data();
    void documents();
    void missingDocument_data();
    void missingDocument();
    void shownFromTheTop();
    void keptWhileOpen();
    void escapeCloses();
    void exitHintCentred_data();
    void exitHintCentred();
    void menuButtons();
    void chistIsModal();
    void unreadableSourceKeepsDocuments();
    void unreadableDocument_data();
    void unreadableDocument();
    void listsIndentedFromTheRight();

private:
    QTemporaryDir dir;
};

void TestHelp::initTestCase() {
    InitTestEnvironment();
    InitAppPath(MakeDataFolder(dir));
    DataModule1 = new TDataModule1();
    CreateForms();
    DataModule1->Connect(AppPath);
}

void TestHelp::init() {
    CancelModalWatchers();
    FHelp->Close();
}

void TestHelp::documents_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("nokte100") << "nokte100" << QStringLiteral("100 نکته برای مــطالعه موفق")
                              << QStringLiteral("۱۰۰ نکته برای مطالعهٔ موفق");
    QTest::newRow("help") << "help" << QStringLiteral("راهنمای استفاده از نرم افزار")
                          << QStringLiteral(
                                 "راهنمای استفاده از نرم‌افزار");
    QTest::newRow("chist") << "chist" << QStringLiteral("تــندخــوانی چــــیست؟")
                           << QStringLiteral("تندخوانی چیست؟");
}

void TestHelp::documents() {
    QFETCH(QString, kind);
    ShowHelp(kind);
    QTEST(FHelp->windowTitle(), "caption");
    QTEST(FirstBlock(), "title");
    // Formatted as written: a large centred right-to-left title, bold phrases.
    const QTextBlock title = FHelp->RichEdit1->document()->firstBlock();
    QCOMPARE(title.blockFormat().layoutDirection(), Qt::RightToLeft);
    QCOMPARE(title.blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(title.charFormat().fontPointSize(), 20.0);
    bool bold = false;
    for (QTextBlock b = title; b.isValid() && !bold; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            bold |= it.fragment().charFormat().fontWeight() == QFont::Bold;
    QVERIFY(bold);
    QVERIFY(FHelp->RichEdit1->document()->blockCount() > 20);
    QVERIFY(FHelp->RichEdit1->isReadOnly());
}

void TestHelp::missingDocument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("rename"); // a document whose name is changed first
    QTest::addColumn<QString>("caption");
    QTest::newRow("key with a capital letter") << "Help"
                                               << "" << QStringLiteral("راهنما");
    QTest::newRow("unknown key") << "faq"
                                 << "" << QStringLiteral("راهنما");
    QTest::newRow("name differs in case") << "chist"
                                          << "CHIST" << QStringLiteral("تــندخــوانی چــــیست؟");
}

void TestHelp::missingDocument() {
    QFETCH(QString, kind);
    QFETCH(QString, rename);
    FHelp->setWindowTitle(QStringLiteral("راهنما"));
    if (!rename.isEmpty())
        RenameDocument(rename, rename.toLower());
    ShowHelp(kind);
    if (!rename.isEmpty())
        RenameDocument(rename.toLower(), rename);
    // A key that matches none keeps the caption; either way no other
    // document is shown in place of the missing one.
    QTEST(FHelp->windowTitle(), "caption");
    QCOMPARE(FHelp->RichEdit1->toPlainText(), kMissing);
}

void TestHelp::shownFromTheTop() {
    ShowHelp(QStringLiteral("nokte100"));
    QScrollBar *bar = FHelp->RichEdit1->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(FHelp->RichEdit1->textCursor().position(), 0);
    bar->setValue(bar->maximum());
    FHelp->RichEdit1->moveCursor(QTextCursor::End);
    ShowHelp(QStringLiteral("nokte100"));
    QCOMPARE(bar->value(), 0);
    QCOMPARE(FHelp->RichEdit1->textCursor().position(), 0);
}

void TestHelp::keptWhileOpen() {
    ShowHelp(QStringLiteral("help"));
    const QString text = FHelp->RichEdit1->toPlainText();
    FHelp->Kind = QStringLiteral("nokte100");
    FHelp->Show(); // already visible: only comes to the front
    QCOMPARE(FHelp->windowTitle(), QStringLiteral("راهنمای استفاده از نرم افزار"));
    QCOMPARE(FHelp->RichEdit1->toPlainText(), text);
}

void TestHelp::escapeCloses() {
    ShowHelp(QStringLiteral("chist"));
    QTest::keyClick(FHelp->RichEdit1, Qt::Key_Escape);
    QVERIFY(!FHelp->isVisible());
}

void TestHelp::exitHintCentred_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size") << QSize(629, 378);
    QTest::newRow("wider") << QSize(1001, 600);
    QTest::newRow("narrower") << QSize(500, 300);
}

void TestHelp::exitHintCentred() {
    QFETCH(QSize, size);
    ShowHelp(QStringLiteral("help"));
    FHelp->resize(size);
    QCOMPARE(FHelp->sPanel1->size(), QSize(252, 52));
    QCOMPARE(FHelp->sPanel1->x(), size.width() / 2 - 252 / 2);
    QCOMPARE(FHelp->sPanel1->geometry().bottom() + 1, size.height() - 2);
    QCOMPARE(FHelp->LabelExit->text(), QStringLiteral("جهت خروج               را بفشارید"));
    // The document fills the window above the hint.
    QCOMPARE(FHelp->RichEdit1->width(), size.width());
    QVERIFY(FHelp->RichEdit1->geometry().bottom() < FHelp->sPanel1->y());
}

void TestHelp::menuButtons() {
    FMain->Show();
    QTest::mouseClick(FMain->sBitBtn1, Qt::LeftButton);
    QVERIFY(FHelp->isVisible());
    QCOMPARE(FHelp->windowTitle(), QStringLiteral("راهنمای استفاده از نرم افزار"));
    QCOMPARE(FirstBlock(),
             QStringLiteral("راهنمای استفاده از نرم‌افزار"));
    // Another help button while the viewer is open: the key changes, the
    // document does not.
    QTest::mouseClick(FMain->sBitBtn14, Qt::LeftButton);
    QCOMPARE(FHelp->Kind, QStringLiteral("nokte100"));
    QCOMPARE(FirstBlock(),
             QStringLiteral("راهنمای استفاده از نرم‌افزار"));
    QTest::mouseClick(FMain->sBitBtnExit, Qt::LeftButton);
    QCOMPARE(FHelp->Kind, QStringLiteral("chist"));
    QCOMPARE(FirstBlock(),
             QStringLiteral("راهنمای استفاده از نرم‌افزار"));
    QVERIFY(!FHelp->IsModalShowing());
    FHelp->Close();
    QTest::mouseClick(FMain->sBitBtn14, Qt::LeftButton);
    QCOMPARE(FirstBlock(), QStringLiteral("۱۰۰ نکته برای مطالعهٔ موفق"));
    FHelp->Close();

    QTest::mouseClick(FMain->sBitBtn15, Qt::LeftButton);
    QVERIFY(FKholase->isVisible());
    FKholase->Close();
    QTest::mouseClick(FMain->sBitBtn4, Qt::LeftButton);
    QVERIFY(FLeitner_Main->isVisible());
    FLeitner_Main->Close();
}

void TestHelp::chistIsModal() {
    FMain->Show();
    bool modal = false;
    QString caption, title;
    WhenModal([&](QWidget *w) {
        modal = w == FHelp && FHelp->IsModalShowing();
        caption = FHelp->windowTitle();
        title = FirstBlock();
        QTest::keyClick(FHelp, Qt::Key_Escape);
    });
    QTest::mouseClick(FMain->sBitBtnExit, Qt::LeftButton);
    QVERIFY(modal);
    QCOMPARE(caption, QStringLiteral("تــندخــوانی چــــیست؟"));
    QCOMPARE(title, QStringLiteral("تندخوانی چیست؟"));
    QVERIFY(!FHelp->isVisible());
}

void TestHelp::unreadableSourceKeepsDocuments() {
    QTemporaryDir content;
    QDir().mkpath(content.filePath(QStringLiteral("help")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             RefreshContent(DataModule1->ADOConnection1, content.path()));
    DataModule1->ADOTableDOC->Requery();
    QCOMPARE(DataModule1->ADOTableDOC->RecordCount(), 3);
}

void TestHelp::unreadableDocument_data() {
    // A document that cannot be read says so, in place of garbage or an
    // empty page; one read in part shows that part and says the rest is out.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("page");    // the first line shown
    QTest::addColumn<QString>("warning"); // told over it; empty: nothing told
    const QString unreadable = QStringLiteral("این راهنما خوانده نشد: ");
    QTest::newRow("not rich text")
        << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
        << unreadable + QStringLiteral("پروندهٔ آن متن غنی (RTF) نیست.") << QString();
    QTest::newRow("no text in it") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\par}")
                                   << unreadable + QStringLiteral("متنی در آن پیدا نشد.")
                                   << QString();
    const QByteArray deep = QByteArray(5000, '{') + "deep" + QByteArray(5000, '}');
    QTest::newRow("nothing but nesting")
        << QByteArray("{\\rtf1 ") + deep + "}" << unreadable + QStringLiteral("متنی در آن پیدا نشد.")
        << QString();
    QTest::newRow("nested too deep in part")
        << QByteArray("{\\rtf1 {\\pard shallow\\par}") + deep + "}" << QStringLiteral("shallow")
        << QStringLiteral("بخشی از این راهنما خوانده نشد");
}

void TestHelp::unreadableDocument() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, page);
    QFETCH(QString, warning);
    const QByteArray kept = [] {
        TDbStatement st(DataModule1->ADOConnection1,
                        QStringLiteral("SELECT File FROM DOC WHERE Name = 'Help'"));
        st.Step();
        return st.Column(0).toByteArray();
    }();
    StoreDocument(QStringLiteral("Help"), bytes);
    ModalSeen seen;
    if (!warning.isEmpty())
        AnswerModal(QStringLiteral("OK"), &seen);
    ShowHelp(QStringLiteral("help"));
    StoreDocument(QStringLiteral("Help"), kept);
    QCOMPARE(FirstBlock(), page);
    QCOMPARE(seen.Opened, !warning.isEmpty());
    QVERIFY2(seen.Message.startsWith(warning), qPrintable(seen.Message));
}

void TestHelp::listsIndentedFromTheRight() {
    // A list item stands in from the right edge, where a right-to-left line
    // starts, further than the paragraph before it.
    ShowHelp(QStringLiteral("help"));
    FHelp->resize(629, 378);
    QTextBrowser *view = FHelp->RichEdit1;
    QTextDocument *doc = view->document();
    QTextBlock item = doc->firstBlock();
    while (item.isValid() && !item.text().startsWith(QStringLiteral("۱.")))
        item = item.next();
    QVERIFY(item.isValid());
    const QTextBlock paragraph = item.previous();
    // The rightmost ink of a block's first line, in the viewport.
    auto inkRight = [&](const QTextBlock &b) {
        view->verticalScrollBar()->setValue(
            int(doc->documentLayout()->blockBoundingRect(paragraph).top()) - 10);
        const QImage img = view->viewport()->grab().toImage();
        const QRectF r = doc->documentLayout()->blockBoundingRect(b).translated(
            0, -view->verticalScrollBar()->value());
        const QTextLine first = b.layout()->lineAt(0);
        int right = -1;
        for (int y = int(r.top() + first.y()); y < int(r.top() + first.y() + first.height()); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (y >= 0 && y < img.height() && qGray(img.pixel(x, y)) < 128)
                    right = std::max(right, x);
        return right;
    };
    const int paragraphRight = inkRight(paragraph), itemRight = inkRight(item);
    QVERIFY2(itemRight > 0 && itemRight < paragraphRight - 15,
             qPrintable(QStringLiteral("paragraph to %1, list item to %2")
                            .arg(paragraphRight)
                            .arg(itemRight)));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
