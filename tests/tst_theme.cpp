// SPDX-License-Identifier: GPL-3.0-or-later
// The look shared by every window: Persian digits in the Persian design
// fonts, and window captions exactly as set.

#include "TestSupport.h"
#include "common/Form.h"
#include "common/Theme.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        InitTestEnvironment();
        ApplyTheme(*qApp);
    }
    void digits_data();
    void digits();
    void digitsKeepTheirOrder_data();
    void digitsKeepTheirOrder();
    void emptyCaption();
};

namespace {

QImage Drawn(QWidget *w) {
    return w->grab().toImage();
}

// A control of the given kind showing text in a font of the design.
QWidget *Make(const QString &kind, const QString &family, const QString &text) {
    QWidget *w = nullptr;
    if (kind == u"glow") {
        auto *l = new TGlowLabel();
        l->SetGlow(Qt::yellow, 2);
        l->setText(text);
        w = l;
    } else if (kind == u"label") {
        w = new QLabel(text);
    } else if (kind == u"panel") {
        // A label drawn as a skinned panel, with a Persian word before the
        // numbers (the position of a question).
        w = new QLabel(QStringLiteral("سئوال ") + text);
        w->setProperty("skinSection", QStringLiteral("PANEL"));
    } else {
        w = new QPushButton(text);
    }
    w->setFont(DesignFont(family, 21, true));
    w->setLayoutDirection(Qt::RightToLeft);
    w->resize(180, 40);
    return w;
}

} // namespace

void TestTheme::digits_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("persian");
    for (const char *kind : {"glow", "label", "panel", "button"}) {
        QTest::addRow("%s B Nazanin", kind) << kind << "B Nazanin" << true;
        QTest::addRow("%s B Titr", kind) << kind << "B Titr" << true;
        QTest::addRow("%s B Mitra", kind) << kind << "B Mitra" << true;
        QTest::addRow("%s Tahoma", kind) << kind << "Tahoma" << false;
    }
}

void TestTheme::digits() {
    QFETCH(QString, kind);
    QFETCH(QString, family);
    QFETCH(bool, persian);
    const QString ascii = QStringLiteral("00 : 12 : 59");
    const QString farsi = QStringLiteral("۰۰ : ۱۲ : ۵۹");
    std::unique_ptr<QWidget> a(Make(kind, family, ascii));
    std::unique_ptr<QWidget> p(Make(kind, family, farsi));
    // What the control holds stays as it was set.
    if (auto *l = qobject_cast<QLabel *>(a.get()))
        QVERIFY(l->text().endsWith(ascii));
    else
        QCOMPARE(qobject_cast<QPushButton *>(a.get())->text(), ascii);
    QCOMPARE(Drawn(a.get()) == Drawn(p.get()), persian);
}

void TestTheme::digitsKeepTheirOrder_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("align");
    QTest::newRow("glow label, centred") << "glow" << int(Qt::AlignCenter);
    QTest::newRow("glow label, left") << "glow" << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("label, centred") << "label" << int(Qt::AlignCenter);
    QTest::newRow("glow label, narrow") << "narrow" << int(Qt::AlignCenter);
}

void TestTheme::digitsKeepTheirOrder() {
    // A left-to-right clock in a right-to-left window, drawn in Persian
    // digits, still reads from the left: "1 : 8" shows the narrow one first.
    QFETCH(QString, kind);
    QFETCH(int, align);
    // As in the program: the whole application is right to left.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    QGroupBox box(QStringLiteral(" "), &window);
    QWidget *clock = Make(kind == u"narrow" ? QStringLiteral("glow") : kind,
                          QStringLiteral("B Nazanin"), QStringLiteral("00 : 1 : 8"));
    if (kind == u"narrow") {
        clock->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
        clock->resize(91, 32);
    }
    clock->setParent(&box);
    clock->setLayoutDirection(Qt::LeftToRight);
    static_cast<QLabel *>(clock)->setAlignment(Qt::Alignment(align));
    // Drawn as part of its window, as the screen shows it.
    window.resize(clock->width() + 40, clock->height() + 40);
    box.setGeometry(5, 5, clock->width() + 30, clock->height() + 30);
    clock->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage img = box.grab().toImage().copy(clock->geometry());
    const QRgb bg = img.pixel(0, 0);
    const auto inked = [&](int x) {
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < qGray(bg) - 60)
                return true;
        return false;
    };
    // The width of the first and of the last glyph, by their inked columns.
    int first = 0, last = 0, x = 0;
    while (x < img.width() && !inked(x))
        ++x;
    while (x < img.width() && inked(x))
        ++first, ++x;
    x = img.width() - 1;
    while (x >= 0 && !inked(x))
        --x;
    while (x >= 0 && inked(x))
        ++last, --x;
    QVERIFY2(first > 0 && first < last,
             qPrintable(QStringLiteral("first %1, last %2").arg(first).arg(last)));
}

void TestTheme::emptyCaption() {
    // A window without a caption must not show the program's file name.
    TForm plain;
    plain.setWindowTitle(QString());
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(plain.windowTitle().isEmpty());
    QVERIFY(plain.windowHandle()->title().trimmed().isEmpty());
    QVERIFY(!plain.windowHandle()->title().isEmpty());

    TForm named;
    named.setWindowTitle(QStringLiteral("صفحه اصلی"));
    named.show();
    QVERIFY(QTest::qWaitForWindowExposed(&named));
    QCOMPARE(named.windowHandle()->title(), QStringLiteral("صفحه اصلی"));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
