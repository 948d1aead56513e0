// SPDX-License-Identifier: GPL-3.0-or-later
// Persian letters from a Latin keyboard layout in right-to-left text boxes.

#include "TestSupport.h"
#include "common/Form.h"
#include "common/PersianKeyboard.h"

#include <QComboBox>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void toggleAndBadge();
    void fileNameTypedAsItIs();

private:
    // Built once in initTestCase and shared by every test function, so text left in a box carries
    // over to the next row unless it is cleared.
    TForm *form = nullptr;
};

void TestKeyboard::initTestCase() {
    InitTestEnvironment();
    // With the application right-to-left, each box inherits that direction unless it sets its own,
    // as the ltr box does below.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The mapping is installed before any box is built, so each box made below is subject to it.
    TPersianKeyboard::Install();
    form = new TForm();
    form->resize(400, 300);
    auto *rtl = new QLineEdit(form);
    rtl->setObjectName(QStringLiteral("rtl"));
    auto *ltr = new QLineEdit(form);
    ltr->setObjectName(QStringLiteral("ltr"));
    ltr->setLayoutDirection(Qt::LeftToRight);
    auto *digits = new QLineEdit(form);
    digits->setObjectName(QStringLiteral("digits"));
    // The validator accepts only 0 to 9999, and the digit-only row expects Latin digits to arrive
    // unchanged in this box.
    digits->setValidator(new QIntValidator(0, 9999, digits));
    auto *memo = new QTextEdit(form);
    memo->setObjectName(QStringLiteral("memo"));
    auto *combo = new QComboBox(form);
    combo->setObjectName(QStringLiteral("combo"));
    combo->setEditable(true);
    auto *spin = new QSpinBox(form);
    spin->setObjectName(QStringLiteral("spin"));
    // The range up to 999 leaves room for the two-digit value typed in the spin box row.
    spin->setRange(0, 999);
    // The form is shown and activated so the boxes can take focus, which typing() checks before it
    // sends any key.
    form->show();
    form->activateWindow();
}

// Each row names a box by object name. When keys is empty, the persian column is typed instead, so
// one row can feed Persian letters directly.
void TestKeyboard::typing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");    // Latin keys, sent as a Latin layout sends them
    QTest::addColumn<QString>("persian"); // typed as a Persian layout sends them, or empty
    QTest::addColumn<QString>("expected");
    // Four Latin keys give the four letters of the word, one letter per key.
    QTest::newRow("word") << "rtl"
                          << "sghl" << QString() << QStringLiteral("سلام");
    QTest::newRow("gaf keh and waw") << "rtl"
                                     << "'g,d" << QString() << QStringLiteral("گلوی");
    QTest::newRow("shifted letters") << "rtl"
                                     << "Hf" << QString() << QStringLiteral("آب");
    // Seven keys give seven characters: the shifted B gives the zero-width non-joiner U+200C
    // between the word and its suffix.
    QTest::newRow("non-joiner") << "rtl"
                                << ";jhfBih" << QString() << QString::fromUtf8("کتاب\u200Cها");
    QTest::newRow("digits become Persian") << "rtl"
                                           << "12" << QString() << QStringLiteral("۱۲");
    QTest::newRow("editable combo box") << "combo"
                                        << "sghl" << QString() << QStringLiteral("سلام");
    QTest::newRow("memo") << "memo"
                          << "fhvhk" << QString() << QStringLiteral("باران");
    // keys is empty here, so typing() sends the Persian text, and it must come out unchanged.
    QTest::newRow("already Persian")
        << "rtl" << QString() << QStringLiteral("دریا") << QStringLiteral("دریا");
    // The left-to-right, digit-only and spin box rows expect the Latin keys to stay as they are.
    QTest::newRow("left-to-right box") << "ltr"
                                       << "mail" << QString() << QStringLiteral("mail");
    QTest::newRow("digit-only box") << "digits"
                                    << "123" << QString() << QStringLiteral("123");
    QTest::newRow("spin box") << "spin"
                              << "42" << QString() << QStringLiteral("42");
}

void TestKeyboard::typing() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, persian);
    QFETCH(QString, expected);
    QWidget *w = form->findChild<QWidget *>(box);
    QVERIFY(w);
    QWidget *target = w;
    // A spin box shows 0 from its range, and clearing it first leaves only the typed digits in its
    // text.
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->clear();
    target->setFocus();
    QApplication::setActiveWindow(form);
    // The row stops here if focus did not land on the box, so a later mismatch is about the
    // mapping and not about focus.
    QCOMPARE(QApplication::focusWidget(), target);
    if (!keys.isEmpty())
        QTest::keyClicks(target, keys);
    else
        TypeText(target, persian);
    QString got;
    // The spin box is read through its inner line edit's text rather than its value, so any change
    // to the typed digits would show. The spin box and combo box are tested first because they are
    // not line edits themselves.
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        got = spin->findChild<QLineEdit *>()->text();
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        got = combo->currentText();
    else if (auto *e = qobject_cast<QLineEdit *>(target))
        got = e->text();
    else if (auto *m = qobject_cast<QTextEdit *>(target))
        got = m->toPlainText();
    QCOMPARE(got, expected);
    // The box is emptied after the compare so the next row on the same box starts with no text.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->clear();
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(QString());
    if (auto *m = qobject_cast<QTextEdit *>(w))
        m->clear();
}

void TestKeyboard::toggleAndBadge() {
    auto *rtl = form->findChild<QLineEdit *>(QStringLiteral("rtl"));
    rtl->clear();
    rtl->setFocus();
    QApplication::setActiveWindow(form);
    // The badge is a label on the form found by object name. It is visible and reads فا while a
    // right-to-left box has focus and the mapping is on.
    auto *badge = form->findChild<QLabel *>(QStringLiteral("KeyboardBadge"));
    QVERIFY(badge);
    QVERIFY(badge->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("فا"));
    // Ctrl+Space turns the mapping off, and the badge switches to EN. Latin keys then pass through
    // unchanged.
    QTest::keyClick(rtl, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!TPersianKeyboard::Instance()->Enabled());
    QCOMPARE(badge->text(), QStringLiteral("EN"));
    QTest::keyClicks(rtl, QStringLiteral("ab"));
    QCOMPARE(rtl->text(), QStringLiteral("ab"));
    QTest::keyClick(rtl, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(TPersianKeyboard::Instance()->Enabled());
    QCOMPARE(badge->text(), QStringLiteral("فا"));
    QTest::keyClicks(rtl, QStringLiteral("a"));
    // A second Ctrl+Space turns the mapping back on, so "a" is appended as ش after the "ab" typed
    // while it was off.
    QCOMPARE(rtl->text(), QStringLiteral("abش"));
    // Not shown where the mapping does not apply.
    form->findChild<QLineEdit *>(QStringLiteral("digits"))->setFocus();
    QVERIFY(!badge->isVisible());
}

// A path typed into the file dialog's name box on a Latin layout is a path,
// not Persian letters.
void TestKeyboard::fileNameTypedAsItIs() {
    QFileDialog dlg(form);
    // Without the native dialog, the dialog's own widgets exist, including the name box looked up
    // by object name below.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.show();
    auto *name = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->clear();
    name->setFocus();
    // The dialog is made the active window so the name box's focus counts while the keys are sent.
    QApplication::setActiveWindow(&dlg);
    QTest::keyClicks(name, QStringLiteral("/tmp/book.txt"));
    QCOMPARE(name->text(), QStringLiteral("/tmp/book.txt"));
    // dlg lives on the stack and is destroyed when the function returns, so it is only hidden
    // here.
    dlg.hide();
}

// QTest runs the private slots in the order they are declared: initTestCase first, then each row
// of typing, then the badge and file dialog tests.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
