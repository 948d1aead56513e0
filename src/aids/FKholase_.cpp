// SPDX-License-Identifier: GPL-3.0-or-later
#include "FKholase_.h"

#include "app/FLogin_.h"
#include "common/Background.h"
#include "common/ErrorLog.h"
#include "common/Paths.h"
#include "common/PersianMessageDlg.h"
#include "common/TextFiles.h"
#include "common/TextView.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/DataSet.h"
#include "display/FDisplay_.h"
#include "library/FLibrary_.h"
#include "library/Library.h"
#include "common/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFKholase *FKholase = nullptr;

namespace {

constexpr int kLibraryTexts = 28;
constexpr int kTopHeight = 65;
constexpr int kBottomHeight = 73;
// Longer texts go to the view: a text box lays out and keeps every line of
// what it holds, several times the text's own size, and takes seconds to
// take in a book.
constexpr qsizetype kBoxChars = 1000000;

// A text or book that could not be read: told in Persian with the reason,
// kept in the log; the text shown stays.
void TellNotRead(const QString &topic, const QString &message, const std::exception &e) {
    const QString reason = QString::fromUtf8(e.what());
    LogError(topic, reason);
    PersianMessageDlg(message + u'\n' + reason, mbOK, TMsgDlgType::mtError);
}

TGlowLabel *EffectLabel(QWidget *parent, const QString &name, const QString &text) {
    auto *l = new TGlowLabel(parent, name);
    l->setText(text);
    l->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));
    l->SetGlow(QColor(255, 255, 160), 2);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// ---- TFKholase ------------------------------------------------------------

TFKholase::TFKholase(QWidget *parent) : TForm(parent) {
    setObjectName(QStringLiteral("FKholase"));
    setWindowTitle(QStringLiteral("خلاصه کتب"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(760, 300);
    resize(770, 433);
    setFont(DesignFontPt(QStringLiteral("Tahoma"), 8));
    KeyPreview = true;
    EscCloses = true;

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setProperty("skinSection", QStringLiteral("PANEL"));
    sLabel1 = new QLabel(QStringLiteral("انتخاب متن های موجود در کتابخانه نرم افزار"), sPanel1);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setFont(DesignFont(QStringLiteral("B Nazanin"), 16));
    sLabel1->setAlignment(Qt::AlignCenter);
    sLabel1->setWordWrap(true);
    sComboBox1 = new TNameComboBox(sPanel1);
    sComboBox1->setObjectName(QStringLiteral("sComboBox1"));
    sComboBox1->setFont(DesignFont(QStringLiteral("B Nazanin"), 16, true));
    sComboBox1->lineEdit()->setFont(sComboBox1->font());
    sBitBtn1 = new TSkinButton(sPanel1, QStringLiteral("sBitBtn1"), QStringLiteral("بازکردن "));
    sBitBtn2 = new TSkinButton(sPanel1, QStringLiteral("sBitBtn2"), QStringLiteral("پاک کردن"));
    BtnLibrary =
        new TSkinButton(sPanel1, QStringLiteral("BtnLibrary"), QStringLiteral("کتابخانهٔ من"));
    for (QPushButton *b : {sBitBtn1, sBitBtn2, BtnLibrary})
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 19, true));

    sMemo1 = new QPlainTextEdit(this);
    sMemo1->setObjectName(QStringLiteral("sMemo1"));
    sMemo1->setFont(DesignFont(QStringLiteral("B Nazanin"), 19));
    sMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sMemo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffff; }"));
    sMemo1->document()->setDefaultTextOption(PersianProse());
    sMemo1View = new TTextView(this);
    sMemo1View->setObjectName(QStringLiteral("sMemo1View"));
    sMemo1View->setFont(sMemo1->font());
    sMemo1View->setStyleSheet(QStringLiteral("TTextView { background: #ffffff; }"));
    sMemo1View->hide();

    sPanel2 = new QFrame(this);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    sPanel2->setProperty("skinSection", QStringLiteral("PANEL"));
    sLabelFX4 = EffectLabel(sPanel2, QStringLiteral("sLabelFX4"), QStringLiteral("سرعت : "));
    sSpinEditSpeed = new TSpinEdit(sPanel2, QStringLiteral("sSpinEditSpeed"), 100, 5000, 100);
    sLabelFX2 = EffectLabel(sPanel2, QStringLiteral("sLabelFX2"), QStringLiteral("کلمه در دقیقه"));
    sLabelFX1 = EffectLabel(sPanel2, QStringLiteral("sLabelFX1"), QStringLiteral("به مدت :"));
    sSpinEditTime = new TSpinEdit(sPanel2, QStringLiteral("sSpinEditTime"), 10, 10000, 500);
    sLabelFX3 = EffectLabel(sPanel2, QStringLiteral("sLabelFX3"), QStringLiteral("ثانیه"));
    for (QSpinBox *s :
         {static_cast<QSpinBox *>(sSpinEditSpeed), static_cast<QSpinBox *>(sSpinEditTime)})
        s->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
    sBitBtn3 = new TSkinButton(sPanel2, QStringLiteral("sBitBtn3"), QStringLiteral("شروع"));
    sBitBtn6 = new TSkinButton(sPanel2, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"));
    for (QPushButton *b : {sBitBtn3, sBitBtn6}) {
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
        b->setProperty("skinSection", QStringLiteral("BUTTON_HUGE"));
    }

    // Our own dialog rather than the desktop's: the same on every desktop,
    // right-to-left, and modal over this window.
    sOpenDialog1 = new QFileDialog(this);
    sOpenDialog1->setObjectName(QStringLiteral("sOpenDialog1"));
    sOpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    KeepCompletionsWithDialog(sOpenDialog1);
    sOpenDialog1->setFileMode(QFileDialog::ExistingFile);
    sOpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    sOpenDialog1->setNameFilter(QStringLiteral("Text Files(*.txt)"));

    connect(sComboBox1, &QComboBox::activated, this, &TFKholase::sComboBox1Change);
    connect(sComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TFKholase::sComboBox1Change);
    connect(sBitBtn1, &QPushButton::clicked, this, &TFKholase::sBitBtn1Click);
    connect(sBitBtn2, &QPushButton::clicked, this, &TFKholase::sBitBtn2Click);
    connect(BtnLibrary, &QPushButton::clicked, this, &TFKholase::BtnLibraryClick);
    connect(sBitBtn3, &QPushButton::clicked, this, &TFKholase::sBitBtn3Click);
    connect(sBitBtn6, &QPushButton::clicked, this, &TFKholase::sBitBtn6Click);
    setTabOrder(sComboBox1, sBitBtn1);
    setTabOrder(sBitBtn1, BtnLibrary);
    setTabOrder(BtnLibrary, sBitBtn2);
    setTabOrder(sBitBtn2, sMemo1);
    setTabOrder(sMemo1, sSpinEditSpeed);
    setTabOrder(sSpinEditSpeed, sSpinEditTime);
    setTabOrder(sSpinEditTime, sBitBtn3);
    setTabOrder(sBitBtn3, sBitBtn6);

    CentreOnScreen();
}

void TFKholase::resizeEvent(QResizeEvent *event) {
    TForm::resizeEvent(event);
    // The panels span the window; what they hold stays against the right
    // edge, where a right-to-left reader starts, and the two large buttons
    // against the left.
    const int w = width();
    Place(sPanel1, 0, 0, w, kTopHeight);
    Place(sMemo1, 0, kTopHeight, w, height() - kTopHeight - kBottomHeight);
    sMemo1View->setGeometry(sMemo1->geometry());
    Place(sPanel2, 0, height() - kBottomHeight, w, kBottomHeight);
    const auto right = [w](QWidget *c, int fromRight, int top, int cw, int ch) {
        Place(c, w - fromRight - cw, top, cw, ch);
    };
    right(sLabel1, 8, 5, 128, 55);
    right(sComboBox1, 148, 15, 170, 34);
    // «کتابخانهٔ من» beside «بازکردن»: the two ways to a text of one's own.
    right(sBitBtn1, 330, 11, 130, 42);
    right(BtnLibrary, 470, 11, 140, 42);
    right(sBitBtn2, 620, 11, 125, 42);
    right(sLabelFX4, 8, 16, 62, 40);
    right(sSpinEditSpeed, 74, 16, 90, 40);
    right(sLabelFX2, 168, 16, 115, 40);
    right(sLabelFX1, 292, 16, 72, 40);
    right(sSpinEditTime, 368, 16, 90, 40);
    right(sLabelFX3, 462, 16, 46, 40);
    Place(sBitBtn6, 6, 4, 121, 65);
    Place(sBitBtn3, 133, 4, 121, 65);
}

void TFKholase::FormShow() {
    FillList(-1);
}

void TFKholase::FillList(int keepIndex) {
    const int keepBook = keepIndex >= kLibraryTexts && keepIndex - kLibraryTexts < bookKeys.size()
                             ? bookKeys[keepIndex - kLibraryTexts]
                             : 0;
    sComboBox1->ClearAll();
    for (int k = 1; k <= kLibraryTexts; ++k)
        // Persian digits, as the rest of the window shows numbers and as the
        // Persian keyboard types them.
        sComboBox1->addItem(QStringLiteral("متن ") + PersianDigits(QString::number(k)));
    bookKeys.clear();
    try {
        for (const TLibraryBook &b : LibraryBooks()) {
            sComboBox1->addItem(b.Title);
            bookKeys << b.Key;
        }
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("library"), e.Message);
    }
    const int book = int(bookKeys.indexOf(keepBook));
    if (keepBook && book >= 0)
        sComboBox1->SetItemIndex(kLibraryTexts + book);
    else if (keepIndex >= 0 && keepIndex < kLibraryTexts)
        sComboBox1->SetItemIndex(keepIndex);
    else
        sComboBox1->SetText(QString());
}

bool TFKholase::LoadBook(int key) {
    try {
        const std::optional<TLibraryBook> book = FindLibraryBook(key);
        if (!book)
            throw std::runtime_error("این کتاب دیگر در کتابخانه نیست.");
        QString text;
        QVector<qsizetype> pieces;
        if (!RunInBackground(this, QStringLiteral("در حال خواندن کتاب…"), [&](TProgress &p) {
                if (std::optional<QString> t = LoadLibraryText(*book, &p)) {
                    text = std::move(*t);
                    if (text.size() > kBoxChars)
                        pieces = TextPieces(text);
                }
            }))
            return false;
        ShowText(text, pieces);
        shownBook = key;
        return true;
    } catch (const std::exception &e) {
        TellNotRead(QStringLiteral("summary book"),
                    QStringLiteral("کتاب خوانده نشد؛ متن قبلی بی‌تغییر ماند."), e);
        return false;
    }
}

void TFKholase::BtnLibraryClick() {
    OpenLibrary(nullptr);
    // The books may have changed: listed again, the text shown stays.
    FillList(sComboBox1->ItemIndex());
}

bool TFKholase::LoadFile(const QString &path) {
    try {
        QString text;
        QVector<qsizetype> pieces;
        if (QFileInfo(path).size() <= kReadInPlaceBytes)
            text = ReadTextFile(path);
        else if (!RunInBackground(this, QStringLiteral("در حال خواندن متن…"), [&](TProgress &p) {
                if (std::optional<QString> t = LoadTextFile(path, &p)) {
                    text = std::move(*t);
                    if (text.size() > kBoxChars)
                        pieces = TextPieces(text);
                }
            }))
            return false;
        ShowText(text, pieces);
        shownBook = 0;
        return true;
    } catch (const std::exception &e) {
        TellNotRead(QStringLiteral("summary text"),
                    QStringLiteral("متن خوانده نشد؛ متن قبلی بی‌تغییر ماند."), e);
        return false;
    }
}

void TFKholase::ShowText(const QString &text, const QVector<qsizetype> &pieces) {
    if (text.size() <= kBoxChars) {
        sMemo1View->Clear();
        sMemo1View->hide();
        sMemo1->setPlainText(text);
        sMemo1->show();
        return;
    }
    sMemo1->clear();
    sMemo1->hide();
    sMemo1View->SetText(text, pieces.isEmpty() ? TextPieces(text) : pieces);
    sMemo1View->show();
}

bool TFKholase::ShowsBook() const {
    return !sMemo1View->isHidden();
}

QString TFKholase::Text() const {
    return ShowsBook() ? sMemo1View->Text() : sMemo1->toPlainText();
}

void TFKholase::sComboBox1Change() {
    const int index = sComboBox1->ItemIndex();
    if (index < 0) {
        sMemo1->setReadOnly(false);
        return;
    }
    if (index >= kLibraryTexts) {
        if (index - kLibraryTexts < bookKeys.size() && LoadBook(bookKeys[index - kLibraryTexts]))
            sMemo1->setReadOnly(true);
        return;
    }
    const QString path = MediaPath(QStringLiteral("media\\text\\Text%1.txt").arg(index + 1));
    if (LoadFile(path))
        sMemo1->setReadOnly(true);
}

void TFKholase::sBitBtn1Click() {
    if (sOpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = sOpenDialog1->selectedFiles();
    if (files.isEmpty() || !LoadFile(files.first()))
        return;
    sComboBox1->ClearAll();
    sComboBox1Change();
}

void TFKholase::sBitBtn2Click() {
    sComboBox1->ClearAll();
    ShowText(QString(), {});
    shownBook = 0;
    sComboBox1Change();
    sMemo1->setFocus();
}

bool TFKholase::sBitBtn3Click() {
    const QString text = Text();
    if (text.trimmed().isEmpty()) {
        PersianMessageDlg(QStringLiteral("متنی جهت نمایش وجود ندارد."), mbOK, TMsgDlgType::mtError);
        return false;
    }
    if (FDisplay->Busy() || FDisplay->isVisible())
        return false;
    // A number still being typed counts as the box would take it on leaving.
    sSpinEditSpeed->interpretText();
    sSpinEditTime->interpretText();
    FDisplay->Show();
    FDisplay->SenderForm = this;
    FDisplay->MemoMaksChesm->setPlainText(text);
    // A book of the library goes on from where the user stopped, and keeps
    // where they came to; any other text starts at its top.
    const std::optional<TLibraryBook> book =
        shownBook ? FindLibraryBook(shownBook) : std::optional<TLibraryBook>();
    FDisplay->ExerciseBook = book ? book->Key : 0;
    FDisplay->TextStart = book ? book->Place : 0;
    FDisplay->TextPlace = FDisplay->TextStart;
    const bool done =
        FDisplay->ShowHoroofDarHarkatOnMemo(sSpinEditSpeed->value(), sSpinEditTime->value());
    FDisplay->KeepBookPlace();
    FDisplay->ExerciseBook = 0;
    if (FDisplay->isVisible())
        FDisplay->Close();
    return done;
}

void TFKholase::sBitBtn6Click() {
    Close();
}
