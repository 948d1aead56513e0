// SPDX-License-Identifier: GPL-3.0-or-later
// The book summaries window: its list of library texts, opening a file,
// clearing, the read-only and editable states, the number boxes, and the
// moving letters exercise over the window's own text.

#include "MessageLog.h"
#include "TestSupport.h"
#include "aids/FKholase_.h"
#include "app/FLogin_.h"
#include "common/Background.h"
#include "common/Paths.h"
#include "common/TextFiles.h"
#include "common/TextView.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// The columns of a widget's picture that hold ink (darker than mid grey).
QPair<int, int> InkColumns(QWidget *w) {
    const QImage img = w->grab().toImage();
    // first starts at the width and last at -1, so a picture with no ink returns {width, -1},
    // where first is greater than last. For example, a single dark pixel at x 350 gives {350,
    // 350}.
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Entry index i of the list loads the file for k = i + 1, so Choose(6) is expected to give
// LibraryText(7).
QString LibraryText(int k) {
    return QStringLiteral("متن شمارهٔ %1 کتابخانه").arg(k);
}

void WriteLibrary() {
    // Writes Text1.txt to Text28.txt, one for each of the 28 entries that list() expects. Truncate
    // replaces any earlier content.
    for (int k = 1; k <= 28; ++k) {
        QFile f(MediaPath(QStringLiteral("media\\text\\Text%1.txt").arg(k)));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(LibraryText(k).toUtf8());
    }
}

// Chooses entry index of the list as a click in its drop-down does.
void Choose(int index) {
    FKholase->sComboBox1->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction, so
    // the signal is emitted by hand to run the window's handler.
    emit FKholase->sComboBox1->activated(index);
}

// Returns the entry texts in order. An empty list means the window emptied its drop-down, as
// clearing or opening a file does.
QStringList Entries() {
    QStringList out;
    for (int i = 0; i < FKholase->sComboBox1->count(); ++i)
        out << FKholase->sComboBox1->itemText(i);
    return out;
}

// The file dialog that opens next: choose path, or cancel with an empty one.
void AnswerFileDialog(const QString &path, QStringList *filters = nullptr) {
    // The watcher answers the next modal window. Anything that is not a file dialog is closed, so
    // the click that opened it can return.
    WhenModal([=](QWidget *w) {
        auto *dlg = qobject_cast<QFileDialog *>(w);
        if (!dlg) {
            w->close();
            return;
        }
        // The dialog's filters are copied out through the caller's list, which must still exist
        // when the dialog appears during the caller's click.
        if (filters)
            *filters = dlg->nameFilters();
        if (path.isEmpty()) {
            // An empty path cancels, which openCancelled relies on to leave the window unchanged.
            dlg->reject();
        } else {
            // Typed into its file name box, then its open button. Typing
            // there takes away the list's selection (the file opened last),
            // which the dialog does only while the box has the focus: a busy
            // machine may not have given it yet.
            auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (auto *list = dlg->findChild<QAbstractItemView *>(QStringLiteral("listView")))
                list->clearSelection();
            name->setText(path);
            static_cast<QDialog *>(dlg)->accept();
        }
    });
}

} // namespace

class TestKholase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void list();
    void libraryText();
    void missingLibraryText();
    void openFile_data();
    void openFile();
    void openCancelled();
    void standardDialogsInPersian();
    void clear();
    void blankTextRefused_data();
    void blankTextRefused();
    void numberBoxes_data();
    void numberBoxes();
    void runOverOwnText();
    void leaveWithEsc();
    void typedEntryMatches_data();
    void typedEntryMatches();
    void bookInTheView();
    void boxIsRightToLeft();
    void progressWindowCancels();
    void backgroundFailureIsRaised();

private:
    // Holds the data folder that the application path points to; the library texts are written
    // under it.
    QTemporaryDir dir;
    // Holds the files the tests open through the dialog: summary.txt and book.txt.
    QTemporaryDir files;
};

void TestKholase::initTestCase() {
    InitTestEnvironment();
    // Set before any window is built. The exercise tests then call the display's timer slots
    // themselves rather than waiting for real ticks.
    TTimer::ManualTicks = true;
    InitAppPath(MakeDataFolder(dir, true));
    // The library files are written after the application path is set and before the summaries
    // window exists, so its list can find all 28.
    WriteLibrary();
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
    FDisplay = new TFDisplay();
    FWait = new TFWait();
    FKholase = new TFKholase();
}

void TestKholase::init() {
    // Drops any watcher a previous test left unanswered. Closing and showing again then gives each
    // test a window with its list refilled and no entry chosen.
    CancelModalWatchers();
    FKholase->Close();
    FKholase->Show();
}

void TestKholase::list() {
    QCOMPARE(FKholase->windowTitle(), QStringLiteral("خلاصه کتب"));
    QCOMPARE(FKholase->size(), QSize(770, 433));
    QStringList expected;
    for (int k = 1; k <= 28; ++k)
        expected << QStringLiteral("متن ") + PersianDigits(QString::number(k));
    QCOMPARE(Entries(), expected);
    QCOMPARE(FKholase->sComboBox1->ItemIndex(), -1);
    QCOMPARE(FKholase->sLabel1->text(),
             QStringLiteral("انتخاب متن های موجود در کتابخانه نرم افزار"));
    QCOMPARE(FKholase->sBitBtn1->text(), QStringLiteral("بازکردن "));
}

void TestKholase::libraryText() {
    Choose(6);
    QCOMPARE(FKholase->sMemo1->toPlainText(), LibraryText(7));
    QVERIFY(FKholase->sMemo1->isReadOnly());
    // Typing something that names no entry leaves none chosen: editable again.
    FKholase->sComboBox1->lineEdit()->selectAll();
    TypeText(FKholase->sComboBox1->lineEdit(), QStringLiteral("x"));
    QVERIFY(!FKholase->sMemo1->isReadOnly());
    QCOMPARE(FKholase->sMemo1->toPlainText(), LibraryText(7));
    // Text and state stay when the window is shown again; the list is refilled.
    Choose(1);
    FKholase->Close();
    FKholase->Show();
    QCOMPARE(FKholase->sMemo1->toPlainText(), LibraryText(2));
    QVERIFY(FKholase->sMemo1->isReadOnly());
    QCOMPARE(Entries().size(), 28);
    QCOMPARE(FKholase->sComboBox1->ItemIndex(), -1);
}

void TestKholase::missingLibraryText() {
    // The clear action also empties the list, so the window is shown again to get the 28 entries
    // back before choosing one.
    FKholase->sBitBtn2Click();
    FKholase->Close();
    FKholase->Show();
    FKholase->sMemo1->setPlainText(QStringLiteral("نوشتهٔ خودم"));
    const QString path = MediaPath(QStringLiteral("media\\text\\Text9.txt"));
    // Text9.txt is moved away so that entry index 8 cannot be read.
    QVERIFY(QFile::rename(path, path + QStringLiteral(".away")));
    TMessageLog log;
    Choose(8);
    // The file is put back before any compare, so a failing compare cannot leave it missing for
    // later tests.
    QVERIFY(QFile::rename(path + QStringLiteral(".away"), path));
    QCOMPARE(log.Messages.size(), 1);
    QVERIFY(log.Messages[0].startsWith(QStringLiteral("متن خوانده نشد")));
    QCOMPARE(FKholase->sMemo1->toPlainText(), QStringLiteral("نوشتهٔ خودم"));
    // A failed read leaves the box's own text in place and keeps it editable.
    QVERIFY(!FKholase->sMemo1->isReadOnly());
}

void TestKholase::openFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8") << QStringLiteral("خلاصهٔ کتاب").toUtf8();
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + QStringLiteral("خلاصهٔ کتاب").toUtf8();
    // The bytes are not UTF-8. openFile only checks that the box shows DecodeText of the same
    // bytes and that the result contains the word.
    QTest::newRow("Windows-1256") << QByteArray("\xce\xe1\xc7\xd5\xe5 \x98\xca\xc7\xc8");
}

void TestKholase::openFile() {
    QFETCH(QByteArray, bytes);
    // Choosing a library text first makes the box read-only, so the test can see that opening a
    // file makes it editable again.
    Choose(2);
    QVERIFY(FKholase->sMemo1->isReadOnly());
    const QString path = files.filePath(QStringLiteral("summary.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QStringList filters;
    // The answer is set up before the click, because the click does not return while the modal
    // dialog is open.
    AnswerFileDialog(path, &filters);
    QTest::mouseClick(FKholase->sBitBtn1, Qt::LeftButton);
    // The dialog is offered exactly one filter, with this exact text.
    QCOMPARE(filters, QStringList{QStringLiteral("Text Files(*.txt)")});
    QCOMPARE(FKholase->sMemo1->toPlainText(), DecodeText(bytes));
    QVERIFY(FKholase->sMemo1->toPlainText().contains(QStringLiteral("کتاب")));
    QVERIFY(!FKholase->sMemo1->isReadOnly());
    QVERIFY(Entries().isEmpty()); // until the window is shown again
}

void TestKholase::openCancelled() {
    Choose(3);
    AnswerFileDialog(QString());
    QTest::mouseClick(FKholase->sBitBtn1, Qt::LeftButton);
    QCOMPARE(FKholase->sMemo1->toPlainText(), LibraryText(4));
    QVERIFY(FKholase->sMemo1->isReadOnly());
    QCOMPARE(Entries().size(), 28);
}

void TestKholase::standardDialogsInPersian() {
    // The toolkit's own words, as the program loads them at start-up: the
    // file dialog and the copy and paste menu of a text box are Persian and
    // right to left.
    QVERIFY(LoadQtTranslations());
    QStringList buttons, labels;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    WhenModal([&](QWidget *w) {
        direction = w->layoutDirection();
        if (auto *box = w->findChild<QDialogButtonBox *>())
            for (QAbstractButton *b : box->buttons())
                buttons << b->text().remove(u'&'); // the keyboard mnemonic
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto *label = w->findChild<QLabel *>(QLatin1String(name)))
                labels << label->text().remove(u'&');
        // Closing the dialog lets the click on the open button return.
        w->close();
    });
    QTest::mouseClick(FKholase->sBitBtn1, Qt::LeftButton);
    QCOMPARE(buttons, (QStringList{QStringLiteral("بازکردن"), QStringLiteral("انصراف")}));
    QCOMPARE(labels, (QStringList{QStringLiteral("جستجو در:"), QStringLiteral("نام پرونده:"),
                                  QStringLiteral("پرونده‌هایی از نوع:")}));
    QCOMPARE(direction, Qt::RightToLeft);

    // The text is read-only here: copying and choosing all are what it offers.
    std::unique_ptr<QMenu> menu(FKholase->sMemo1->createStandardContextMenu());
    QStringList actions;
    for (QAction *a : menu->actions())
        actions << a->text().section(u'\t', 0, 0).remove(u'&');
    QVERIFY2(actions.contains(QStringLiteral("کپی")), qPrintable(actions.join(u' ')));
    QVERIFY2(actions.contains(QStringLiteral("انتخاب همه")), qPrintable(actions.join(u' ')));
    QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
}

void TestKholase::clear() {
    Choose(4);
    // Clicking the clear button empties the text and the list and makes the box editable, so the
    // typing that follows must take.
    QTest::mouseClick(FKholase->sBitBtn2, Qt::LeftButton);
    QVERIFY(FKholase->sMemo1->toPlainText().isEmpty());
    QVERIFY(!FKholase->sMemo1->isReadOnly());
    QVERIFY(Entries().isEmpty());
    TypeText(FKholase->sMemo1, QStringLiteral("متن من"));
    QCOMPARE(FKholase->sMemo1->toPlainText(), QStringLiteral("متن من"));
}

void TestKholase::blankTextRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    // Text made only of spaces, tabs and line breaks counts as blank, just like empty text.
    QTest::newRow("spaces and line breaks") << "  \n\t \r\n ";
}

void TestKholase::blankTextRefused() {
    QFETCH(QString, text);
    FKholase->sBitBtn2Click();
    FKholase->sMemo1->setPlainText(text);
    TMessageLog log;
    // sBitBtn3Click returns false when it refuses. It shows one error with its title and never
    // shows the display window.
    QVERIFY(!FKholase->sBitBtn3Click());
    QCOMPARE(log.Messages, QStringList{QStringLiteral("متنی جهت نمایش وجود ندارد.")});
    QCOMPARE(log.Titles, QStringList{QStringLiteral("   خطا")});
    QVERIFY(!FDisplay->isVisible());
}

void TestKholase::numberBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    // The rows give the clamped range of each box: speed 100 to 5000, time 10 to 10000.
    QTest::newRow("speed below its range") << "sSpinEditSpeed"
                                           << "20" << 100;
    QTest::newRow("speed above") << "sSpinEditSpeed"
                                 << "7000" << 5000;
    QTest::newRow("speed within") << "sSpinEditSpeed"
                                  << "350" << 350;
    QTest::newRow("time above") << "sSpinEditTime"
                                << "20000" << 10000;
    QTest::newRow("time below") << "sSpinEditTime"
                                << "5" << 10;
    // An emptied box becomes the minimum, 10, not the 11 it held before editing.
    QTest::newRow("time emptied") << "sSpinEditTime"
                                  << "" << 10;
}

void TestKholase::numberBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    auto *spin = FKholase->Find<TSpinEdit>(box);
    // Starting at minimum + 1 makes a value clamped to the minimum differ from the starting value.
    spin->setValue(spin->minimum() + 1);
    auto *edit = spin->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    // While typing, the box keeps any number, even one outside the range, and may show it in
    // Persian digits. It is clamped only when focus leaves.
    QCOMPARE(LatinDigits(edit->text()), typed); // any number may be typed
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The focus-out event is sent directly instead of moving focus, which makes the box settle its
    // value.
    QApplication::sendEvent(spin, &out);
    QTEST(spin->value(), "value");
    QCOMPARE(edit->text(), PersianDigits(QString::number(spin->value())));
}

void TestKholase::runOverOwnText() {
    FKholase->sBitBtn2Click();
    const QString text = QStringLiteral("  یک دو، سه\nچهار \"پنج شش\" هفت  ");
    FKholase->sMemo1->setPlainText(text);
    FKholase->sSpinEditSpeed->setValue(600);
    FKholase->sSpinEditTime->setValue(12);
    // The instruction screen that comes up first is passed with Space.
    WhenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); }); // the instruction screen
    int kind = -1, interval = 0, finish = 0;
    QStringList words, lines;
    bool summariesBehind = false;
    QTimer poll;
    // The poll runs every millisecond inside the event loop of sBitBtn3Click. It waits until the
    // display is waiting and an exercise exists, then stops itself so its body runs once.
    connect(&poll, &QTimer::timeout, [&] {
        if (!FDisplay->Waiting() || !ActiveHoroofDarHarkat)
            return;
        poll.stop();
        kind = ExerciseKind;
        interval = FDisplay->TimerBall->Interval();
        finish = FDisplay->FinishTime();
        words = WordList(ActiveHoroofDarHarkat->Words.Text());
        summariesBehind = FKholase->isVisible() && FDisplay->isVisible();
        for (int i = 0; i < 3; ++i) {
            // Each ball tick adds one more word to the line, giving " یک", then " یک دو،", then "
            // یک دو، سه".
            FDisplay->TimerBallTimer();
            lines << FDisplay->LabelText->text();
        }
        // Twelve ticks of the time timer match the finish time of 12 and end the exercise, so
        // sBitBtn3Click returns true.
        for (int i = 0; i < 12; ++i)
            FDisplay->TimerZamanTimer();
    });
    poll.start(1);
    QVERIFY(FKholase->sBitBtn3Click());
    QCOMPARE(kind, 7);
    QCOMPARE(interval, 100); // 60000 div 600
    QCOMPARE(finish, 12);
    // The exercise words are those that WordList finds in the box's text, with the leading and
    // trailing spaces and the quotes handled as WordList handles them.
    QCOMPARE(words, WordList(text));
    QCOMPARE(lines, (QStringList{QStringLiteral(" یک"), QStringLiteral(" یک دو،"),
                                 QStringLiteral(" یک دو، سه")}));
    // During the exercise both windows were visible at once. Afterwards only the summaries window
    // remains, with its text unchanged.
    QVERIFY(summariesBehind);
    QVERIFY(!FDisplay->isVisible());
    QVERIFY(FKholase->isVisible());
    QCOMPARE(FKholase->sMemo1->toPlainText(), text);
}

void TestKholase::leaveWithEsc() {
    FKholase->sBitBtn2Click();
    FKholase->sMemo1->setPlainText(QStringLiteral("متن کوتاه برای تمرین"));
    WhenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); });
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (!FDisplay->Waiting())
            return;
        poll.stop();
        FDisplay->TimerBallTimer();
        // Esc after one tick leaves the exercise early, so sBitBtn3Click returns false and the
        // active exercise is cleared to null.
        QTest::keyClick(FDisplay, Qt::Key_Escape);
    });
    poll.start(1);
    QVERIFY(!FKholase->sBitBtn3Click());
    QVERIFY(!FDisplay->isVisible());
    QVERIFY(FKholase->isVisible());
    QVERIFY(!ActiveHoroofDarHarkat);
    // Esc in the summaries window closes it.
    QTest::keyClick(FKholase->sMemo1, Qt::Key_Escape);
    QVERIFY(!FKholase->isVisible());
}

void TestKholase::typedEntryMatches_data() {
    // The entries show Persian digits; a digit typed on either keyboard finds
    // its entry, and choosing it loads that text.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("text");
    QTest::newRow("Persian digits") << QStringLiteral("متن ۱۲") << 12;
    QTest::newRow("Latin digits") << QStringLiteral("متن 27") << 27;
}

void TestKholase::typedEntryMatches() {
    QFETCH(QString, typed);
    QFETCH(int, text);
    FKholase->sComboBox1->SetText(QString());
    TypeText(FKholase->sComboBox1->lineEdit(), typed);
    // A typed entry selects its index, text - 1. For example, "متن 27" in Latin digits gives index
    // 26 and loads Text27.
    QCOMPARE(FKholase->sComboBox1->ItemIndex(), text - 1);
    QCOMPARE(FKholase->sMemo1->toPlainText(), LibraryText(text));
}

void TestKholase::bookInTheView() {
    // A whole book is shown by a view that lays out only the screen's worth,
    // and the exercise runs over that very text, not a copy of it.
    QString book;
    // Lines are added until the book reaches 1,200,000 characters. Each line ends in \r\n, so the
    // view has one piece per line.
    for (int i = 0; book.size() < 1200000; ++i)
        book += QStringLiteral("بند %1 از کتاب، با چند واژهٔ دیگر در پی آن.\r\n").arg(i);
    const QString path = files.filePath(QStringLiteral("book.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(book.toUtf8());
    f.close();
    AnswerFileDialog(path);
    QTest::mouseClick(FKholase->sBitBtn1, Qt::LeftButton);
    QVERIFY(FKholase->ShowsBook());
    QVERIFY(FKholase->sMemo1View->isVisible());
    QVERIFY(!FKholase->sMemo1->isVisible());
    QCOMPARE(FKholase->sMemo1->toPlainText(), QString()); // the box holds nothing of it
    QCOMPARE(FKholase->Text(), book);
    QVERIFY(FKholase->sMemo1View->ShownText().startsWith(QStringLiteral("بند 0 از کتاب")));
    QCOMPARE(FKholase->sMemo1View->PieceCount(), int(book.count(u'\n')));
    const auto [left, right] = InkColumns(FKholase->sMemo1View->viewport());
    // The rightmost ink must lie within 40 pixels of the viewport's right edge, so the book is
    // drawn right to left.
    QVERIFY2(right > FKholase->sMemo1View->viewport()->width() - 40, qPrintable(QString::number(right)));

    // The keys scroll it; the top piece moves on.
    QTest::keyClick(FKholase->sMemo1View, Qt::Key_PageDown);
    // PageDown moves the top piece past 0, and End makes the last piece the top one.
    QVERIFY(FKholase->sMemo1View->TopPiece() > 0);
    QTest::keyClick(FKholase->sMemo1View, Qt::Key_End);
    QCOMPARE(FKholase->sMemo1View->TopPiece(), FKholase->sMemo1View->PieceCount() - 1);

    FKholase->sSpinEditSpeed->setValue(600);
    FKholase->sSpinEditTime->setValue(10);
    WhenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); });
    bool shared = false;
    QString first;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (!FDisplay->Waiting() || !ActiveHoroofDarHarkat)
            return;
        poll.stop();
        // The data pointers are compared, so shared is true only when the exercise uses the same
        // string buffer as the book or the view, not a copy.
        shared = ActiveHoroofDarHarkat->Words.Text().constData() == book.constData() ||
                 ActiveHoroofDarHarkat->Words.Text().constData() ==
                     FKholase->sMemo1View->Text().constData();
        FDisplay->TimerBallTimer();
        first = FDisplay->LabelText->text();
        // Ten ticks match the finish time of 10 and end the exercise.
        for (int i = 0; i < 10; ++i)
            FDisplay->TimerZamanTimer();
    });
    poll.start(1);
    QVERIFY(FKholase->sBitBtn3Click());
    QVERIFY(shared);
    QCOMPARE(first, QStringLiteral(" بند"));

    // Cleared, the box is back and takes typing.
    QTest::mouseClick(FKholase->sBitBtn2, Qt::LeftButton);
    QVERIFY(!FKholase->ShowsBook());
    QVERIFY(FKholase->sMemo1->isVisible());
    QVERIFY(FKholase->sMemo1View->Text().isEmpty());
}

void TestKholase::boxIsRightToLeft() {
    // Persian in the box stands against its right edge, however it came:
    // typed, from a file, or a library text chosen after an exercise ran.
    auto check = [](const char *how) {
        QPlainTextEdit *box = FKholase->sMemo1;
        const auto [left, right] = InkColumns(box->viewport());
        // The ink must reach within 40 pixels of the right edge and begin past the middle of the
        // viewport, so short Persian text sits against the right edge.
        QVERIFY2(right > box->viewport()->width() - 40 && left > box->viewport()->width() / 2,
                 qPrintable(QStringLiteral("%1: ink from %2 to %3")
                                .arg(QLatin1String(how))
                                .arg(left)
                                .arg(right)));
        QCOMPARE(box->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    };
    FKholase->sBitBtn2Click();
    TypeText(FKholase->sMemo1, QStringLiteral("متن من"));
    check("typed");
    // The whole exercise test is run as a plain call so that a library text is then chosen after
    // an exercise has run. It clears the box itself first.
    runOverOwnText();
    Choose(6);
    check("library text after an exercise");
}

void TestKholase::progressWindowCancels() {
    // A delay of 0 shows the progress window at once. The delay goes back to 500 after the run so
    // later tests keep it.
    BackgroundProgressDelayMs = 0;
    QString label, cancel;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    WhenModal([&](QWidget *w) {
        direction = w->layoutDirection();
        if (auto *l = w->findChild<QLabel *>())
            label = l->text();
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible()) {
                cancel = b->text();
                // Each visible button is clicked and its text recorded; the check below expects
                // its text to be انصراف.
                b->click();
            }
    });
    const bool done = RunInBackground(FKholase, QStringLiteral("در حال خواندن متن…"), [](TProgress &p) {
        // The work only ends when it is cancelled, so the run can finish only through the cancel
        // button.
        while (!p.Cancelled())
            QThread::msleep(1); // stands for a book that takes long to read
    });
    BackgroundProgressDelayMs = 500;
    // A cancelled run returns false, and the window it ran over stays visible.
    QVERIFY(!done);
    QCOMPARE(cancel, QStringLiteral("انصراف"));
    QCOMPARE(label, QStringLiteral("در حال خواندن متن…"));
    QCOMPARE(direction, Qt::RightToLeft);
    QVERIFY(FKholase->isVisible());
}

void TestKholase::backgroundFailureIsRaised() {
    try {
        // An exception thrown by the work reaches the caller with the same message. QFAIL runs
        // only if nothing was thrown.
        RunInBackground(FKholase, QString(), [](TProgress &) {
            throw std::runtime_error("no such file");
        });
        QFAIL("not raised");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("no such file"));
    }
}

// The slots run in declaration order. boxIsRightToLeft calls runOverOwnText again itself rather
// than relying on that order.
QTEST_MAIN(TestKholase)
#include "tst_kholase.moc"
