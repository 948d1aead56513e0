// SPDX-License-Identifier: GPL-3.0-or-later
// «کتابخانهٔ من»: adding, renaming and removing books, every bad file
// refused with the library unchanged, and the place a user stopped kept
// and continued across exercises, readings and a restart.

#include "BookFixtures.h"
#include "TestSupport.h"
#include "aids/FKholase_.h"
#include "app/FLogin_.h"
#include "common/Paths.h"
#include "common/Timer.h"
#include "course/FKaheshMaksCheshmiMain_.h"
#include "course/FSPeedTestMainForm_.h"
#include "data/DataModule1_.h"
#include "display/FDisplay_.h"
#include "display/FWait_.h"
#include "library/FLibrary_.h"
#include "library/Library.h"
#include "speed/FSpeedTest_.h"
#include "speed/FTamrinTondKhani_.h"

#include <QDir>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// A book whose words say where they stand: «واژه1 واژه2 …».
QString NumberedWords(int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("واژه%1").arg(i);
    return words.join(u' ');
}

QStringList LibraryFiles() {
    return QDir(CurrentLibraryFolder()).entryList(QDir::Files);
}

// Runs the exercise that start begins: ticks times, then the clock to its
// end. Returns what each tick showed.
QStringList RunExercise(const std::function<void()> &start, int ticks) {
    QStringList shown;
    WhenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!FDisplay->Waiting())
            return;
        poll.stop();
        for (int i = 0; i < ticks; ++i) {
            FDisplay->TimerBallTimer();
            shown << FDisplay->LabelText->text().trimmed();
        }
        for (int left = FDisplay->FinishTime(); left > 0; --left)
            FDisplay->TimerZamanTimer();
    });
    poll.start(1);
    start();
    return shown;
}

// The practice settings window's exercise of that kind on the chosen text.
QStringList RunPractice(int kind, int ticks) {
    PracticeKind = std::uint8_t(kind);
    return RunExercise([] { FKaheshMaksCheshmiMain->sBitBtn1Click(); }, ticks);
}

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void addListsTheBook();
    void refused_data();
    void refused();
    void placeGoesOnAcrossExercises();
    void readingTakesTheNextPassage();
    void placeKeptAcrossARestart();
    void summariesRunTheBook();
    void courseKeepsProgramTexts();
    void renameAndRemove();
    void deletingTheUserDeletesTheLibrary();
    void buttonsOpenTheLibrary();

private:
    int AddText(const QString &name, const QString &text);
    QTemporaryDir dir;
    QTemporaryDir files;
    int book = 0;
};

void TestLibrary::initTestCase() {
    InitTestEnvironment();
    TTimer::ManualTicks = true;
    ConnectAsNewUser(dir, QStringLiteral("نگار"));
    FDisplay = new TFDisplay();
    FWait = new TFWait();
    FLibrary = new TFLibrary();
    FKaheshMaksCheshmiMain = new TFKaheshMaksCheshmiMain();
    FSPeedTestMainForm = new TFSPeedTestMainForm();
    FTamrinTondKhani = new TFTamrinTondKhani();
    FSpeedTest = new TFSpeedTest();
    FKholase = new TFKholase();
}

int TestLibrary::AddText(const QString &name, const QString &text) {
    const QString path = files.filePath(name);
    if (!WriteFile(path, text.toUtf8()))
        return 0;
    return FLibrary->AddBook(path);
}

void TestLibrary::addListsTheBook() {
    book = AddText(QStringLiteral("واژه‌های شمرده.txt"), NumberedWords(600));
    QVERIFY(book > 0);
    const std::optional<TLibraryBook> b = FindLibraryBook(book);
    QVERIFY(b);
    QCOMPARE(b->Title, QStringLiteral("واژه‌های شمرده"));
    QCOMPARE(b->Words, 600);
    QCOMPARE(b->Place, 0);
    QVERIFY(!b->LastRead.isValid());
    // Its own UTF-8 file in the user's folder: the original is not needed.
    QCOMPARE(LibraryFiles(), QStringList{b->FileName});
    QFile::remove(files.filePath(QStringLiteral("واژه‌های شمرده.txt")));
    QCOMPARE(*LoadLibraryText(*b, nullptr), NumberedWords(600));

    FLibrary->Show();
    QCOMPARE(FLibrary->Books->rowCount(), 1);
    QCOMPARE(FLibrary->Books->item(0, 0)->text(), QStringLiteral("واژه‌های شمرده"));
    QCOMPARE(FLibrary->Books->item(0, 1)->text(), QStringLiteral("۶۰۰"));
    QCOMPARE(FLibrary->Books->item(0, 2)->text(), QStringLiteral("۰٪"));
    QCOMPARE(FLibrary->Books->item(0, 3)->text(), QStringLiteral("هنوز خوانده نشده"));
    FLibrary->Close();
}

void TestLibrary::refused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("says");
    QTest::newRow("not what its name says")
        << "book.epub" << QByteArray("plain text") << 0LL << QStringLiteral("اما فایل");
    QTest::newRow("an encrypted PDF")
        << "locked.pdf" << MakeLockedPdf() << 0LL << QStringLiteral("رمز دارد");
    QTest::newRow("an image-only PDF")
        << "scan.pdf" << MakePictureOnlyPdf() << 0LL << QStringLiteral("تصویرند");
    QTest::newRow("an EPUB with DRM")
        << "drm.epub"
        << MakeEpub(QStringLiteral("قفل"), {QStringLiteral("<p>متن</p>")},
                    {{QStringLiteral("META-INF/rights.xml"), "<rights/>"}})
        << 0LL << QStringLiteral("قفل حق نشر");
    QTest::newRow("an empty file")
        << "empty.txt" << QByteArray() << 0LL << QStringLiteral("خالی است");
    QTest::newRow("200 MB") << "huge.txt" << QByteArray("x") << 200LL * 1024 * 1024
                            << QStringLiteral("۱۰۰ مگابایت");
}

void TestLibrary::refused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, says);
    const QString path = files.filePath(name);
    QVERIFY(WriteFile(path, bytes));
    if (size > 0)
        QVERIFY(QFile::resize(path, size));
    const int before = int(LibraryBooks().size());
    const QStringList stored = LibraryFiles();
    ModalSeen seen;
    AnswerModal(QStringLiteral("OK"), &seen);
    QCOMPARE(FLibrary->AddBook(path), 0);
    QVERIFY(seen.Opened);
    QVERIFY2(seen.Message.contains(says), qPrintable(seen.Message));
    QVERIFY2(seen.Message.contains(name), qPrintable(seen.Message));
    QVERIFY(seen.Message.startsWith(QStringLiteral("کتاب به کتابخانه افزوده نشد.")));
    QCOMPARE(int(LibraryBooks().size()), before);
    QCOMPARE(LibraryFiles(), stored);
    QFile::remove(path);
}

void TestLibrary::placeGoesOnAcrossExercises() {
    FKaheshMaksCheshmiMain->Show();
    FKaheshMaksCheshmiMain->TextChoice->SetBookKey(book);
    // Moving letters: five words, then the clock runs out.
    QCOMPARE(RunPractice(7, 5).last(), QStringLiteral("واژه1 واژه2 واژه3 واژه4 واژه5"));
    const QString text = NumberedWords(600);
    QCOMPARE(FindLibraryBook(book)->Place, text.indexOf(QStringLiteral("واژه6 ")));
    QVERIFY(FindLibraryBook(book)->LastRead.isValid());
    // The choice stays; the next exercise goes on from the sixth word.
    QCOMPARE(FKaheshMaksCheshmiMain->TextChoice->BookKey(), book);
    QCOMPARE(RunPractice(7, 1), QStringList{QStringLiteral("واژه6")});
    // Word groups of three, then rows of ten.
    QCOMPARE(RunPractice(6, 2), (QStringList{QStringLiteral("واژه7 واژه8 واژه9"),
                                             QStringLiteral("واژه10 واژه11 واژه12")}));
    QCOMPARE(RunPractice(8, 1).first().split(u' ').first(), QStringLiteral("واژه13"));
    QCOMPARE(FindLibraryBook(book)->Place, text.indexOf(QStringLiteral("واژه23 ")));
    FKaheshMaksCheshmiMain->Close();
}

void TestLibrary::readingTakesTheNextPassage() {
    const std::optional<TLibraryBook> before = FindLibraryBook(book);
    int words = 0;
    QString first;
    WhenModal([&](QWidget *) {
        FTamrinTondKhani->TextChoice->SetBookKey(book);
        FTamrinTondKhani->TextChoiceChange();
        words = TamrinState.WordCount;
        FTamrinTondKhani->Space();
        first = FTamrinTondKhani->Memo1->toPlainText().section(u' ', 0, 0);
        FTamrinTondKhani->Timer1Timer();
        FTamrinTondKhani->Space();
        FTamrinTondKhani->Close();
    });
    FSPeedTestMainForm->sBitBtnExitClick();
    QCOMPARE(first, QStringLiteral("واژه23"));
    QVERIFY(words >= 150 && words <= 199);
    const QString text = NumberedWords(600);
    QCOMPARE(FindLibraryBook(book)->Place, text.indexOf(QStringLiteral("واژه%1 ").arg(23 + words)));
    QVERIFY(FindLibraryBook(book)->Place > before->Place);
}

void TestLibrary::placeKeptAcrossARestart() {
    const qsizetype place = FindLibraryBook(book)->Place;
    const QString next = NumberedWords(600).mid(place).section(u' ', 0, 0);
    // The program closed and started again: a new connection to the file.
    const QVariant user = DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("ID")).Value();
    DataModule1->Disconnect();
    delete DataModule1;
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
    QCOMPARE(DataModule1->ADOTableUsers_->FieldByName(QStringLiteral("ID")).Value(), user);
    QCOMPARE(FindLibraryBook(book)->Place, place);
    FKaheshMaksCheshmiMain->Show();
    FKaheshMaksCheshmiMain->TextChoice->SetBookKey(book);
    QCOMPARE(RunPractice(7, 1), QStringList{next});
    FKaheshMaksCheshmiMain->Close();
}

void TestLibrary::summariesRunTheBook() {
    FKholase->Show();
    const int entry =
        int(FKholase->sComboBox1->findText(QStringLiteral("واژه‌های شمرده")));
    QCOMPARE(entry, 28); // after the program's 28 texts
    FKholase->sComboBox1->SetItemIndex(entry);
    FKholase->sComboBox1Change();
    QCOMPARE(FKholase->ShownBook(), book);
    QVERIFY(FKholase->sMemo1->isReadOnly());
    const qsizetype place = FindLibraryBook(book)->Place;
    const QString next = NumberedWords(600).mid(place).section(u' ', 0, 1);
    QCOMPARE(RunExercise([] { FKholase->sBitBtn3Click(); }, 2).last(), next);
    QVERIFY(FindLibraryBook(book)->Place > place);
    // A text of the user's own that is not in the library starts at its top
    // and keeps nothing.
    const qsizetype kept = FindLibraryBook(book)->Place;
    FKholase->sBitBtn2Click();
    FKholase->sMemo1->setPlainText(QStringLiteral("یک دو سه"));
    QCOMPARE(RunExercise([] { FKholase->sBitBtn3Click(); }, 1), QStringList{QStringLiteral("یک")});
    QCOMPARE(FindLibraryBook(book)->Place, kept);
    FKholase->Close();
}

void TestLibrary::courseKeepsProgramTexts() {
    // After a practice run on a book the surface reads the program's texts
    // again, as the course must.
    QCOMPARE(FDisplay->ExerciseBook, 0);
    const qsizetype place = FindLibraryBook(book)->Place;
    FDisplay->Show();
    const QStringList shown = RunExercise([] { FDisplay->ShowHoroofDarHarkat(600, 10); }, 1);
    if (FDisplay->isVisible())
        FDisplay->Close();
    QVERIFY(!shown.first().startsWith(QStringLiteral("واژه")));
    QCOMPARE(FindLibraryBook(book)->Place, place);
    // The course's speed test offers no choice of text.
    QVERIFY(!FSpeedTest->OfferTextChoice);
}

void TestLibrary::renameAndRemove() {
    const int other = AddText(QStringLiteral("دوم.txt"), PersianProse(300));
    QVERIFY(other > 0);
    FLibrary->Show();
    // The book read last is on top; one never read sorts by when it came.
    QCOMPARE(FLibrary->Books->item(0, 0)->data(Qt::UserRole).toInt(), other);
    FLibrary->SelectBook(book);
    WhenModal([](QWidget *w) {
        auto *ask = qobject_cast<QInputDialog *>(w);
        QVERIFY(ask);
        QCOMPARE(ask->layoutDirection(), Qt::RightToLeft);
        ask->setTextValue(QStringLiteral("  کتاب   شمارش  "));
        ask->accept();
    });
    FLibrary->BtnRenameClick();
    QCOMPARE(FindLibraryBook(book)->Title, QStringLiteral("کتاب شمارش"));

    // Removing asks; «خیر» keeps the book.
    FLibrary->SelectBook(other);
    const QString file = FindLibraryBook(other)->FileName;
    ModalSeen seen;
    AnswerModal(QStringLiteral("No"), &seen);
    FLibrary->BtnRemoveClick();
    QVERIFY(seen.Message.contains(QStringLiteral("دوم")));
    QVERIFY(FindLibraryBook(other));
    AnswerModal(QStringLiteral("Yes"));
    FLibrary->BtnRemoveClick();
    QVERIFY(!FindLibraryBook(other));
    QVERIFY(!LibraryFiles().contains(file));
    QCOMPARE(FLibrary->Books->rowCount(), 1);
    FLibrary->Close();
}

void TestLibrary::deletingTheUserDeletesTheLibrary() {
    TDbTable *users = DataModule1->ADOTableUsers_;
    users->Append();
    users->FieldByName(QStringLiteral("UserName")).SetValue(QStringLiteral("رفتنی"));
    users->Post();
    const QString folder = CurrentLibraryFolder();
    QVERIFY(AddText(QStringLiteral("او.txt"), PersianProse(200)) > 0);
    QCOMPARE(LibraryBooks().size(), 1); // this user's only
    QVERIFY(QFileInfo(folder).isDir());
    DataModule1->DeleteCurrentUser();
    QVERIFY(!QFileInfo::exists(folder));
    TDbQuery left(&DataModule1->ADOConnection1);
    left.SQL = QStringLiteral("SELECT COUNT(*) FROM \"Library\"");
    left.Open();
    QCOMPARE(left.ValueAt(0, 0).toInt(), 1); // the first user's book only
}

void TestLibrary::buttonsOpenTheLibrary() {
    for (QPushButton *button : {FKholase->BtnLibrary, FKaheshMaksCheshmiMain->BtnLibrary}) {
        QString title;
        WhenModal([&](QWidget *w) {
            title = w->windowTitle();
            w->close();
        });
        button->click();
        QCOMPARE(title, QStringLiteral("کتابخانهٔ من"));
    }
}

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
