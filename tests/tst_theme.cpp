// The look shared by every window: Persian digits in the Persian design
// fonts, and window captions exactly as set.

#include "TestSupport.h"
#include "common/Form.h"
#include "common/Theme.h"

#include <QApplication>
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
    for (const char *kind : {"glow", "label", "button"}) {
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
        QCOMPARE(l->text(), ascii);
    else
        QCOMPARE(qobject_cast<QPushButton *>(a.get())->text(), ascii);
    QCOMPARE(Drawn(a.get()) == Drawn(p.get()), persian);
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
