// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingForm.h"

#include "SpeedRules.h"
#include "common/Background.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/TextFiles.h"
#include "common/Theme.h"
#include "common/Timer.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"
#include "display/FDisplay_.h"
#include "progress/Practice.h"
#include "library/FLibrary_.h"
#include "library/Library.h"

#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

namespace {

const char *const kStartPrompt = "برای شروع SpaceBar را بفشارید.";

// Where, in the label's coordinates, the run of blanks after lead lies on the
// screen (the label is right to left and aligned to the right).
QRect TextGap(const QLabel *label, const QString &lead) {
    const QFontMetrics fm(label->font());
    const QString text = label->text();
    int blanks = int(lead.size());
    while (blanks < text.size() && text.at(blanks) == u' ')
        ++blanks;
    const int right = label->geometry().right();
    const int leadWidth = fm.horizontalAdvance(lead);
    const int gapWidth = fm.horizontalAdvance(text.left(blanks)) - leadWidth;
    return QRect(right - leadWidth - gapWidth, label->y(), gapWidth, label->height());
}

} // namespace

TGlowLabel *ReadingLabel(QWidget *parent, const QString &name, const QString &text, int px) {
    auto *l = new TGlowLabel(parent, name);
    l->setText(text);
    l->setFont(DesignFont(QStringLiteral("B Nazanin"), px, true));
    l->SetGlow(QColor(255, 255, 160), 2);
    return l;
}

// ---- TTimedReadingForm ----------------------------------------------------

TTimedReadingForm::TTimedReadingForm(const QString &name, const TReadingTexts &t, TReadingState &s,
                                     QWidget *parent)
    : TForm(parent), state(s), texts(t) {
    setObjectName(name);
    setWindowTitle(texts.Caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetClientSize(688, 529);
    KeyPreview = true;

    Timer1 = new TTimer(this, QStringLiteral("Timer1"), 1000);
    connect(Timer1, &TTimer::Timer, this, &TTimedReadingForm::Timer1Timer);

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanel1, 0, 0, 688, 81);
    sLabelFX1 = ReadingLabel(sPanel1, QStringLiteral("sLabelFX1"), texts.Heading, 27);
    Place(sLabelFX1, 688 - 12 - texts.HeadingSize.width(), (81 - texts.HeadingSize.height()) / 2,
          texts.HeadingSize.width(), texts.HeadingSize.height());

    sGroupBox1 = new QGroupBox(QStringLiteral(" "), sPanel1);
    sGroupBox1->setObjectName(QStringLiteral("sGroupBox1"));
    sLabelFX4 =
        ReadingLabel(sGroupBox1, QStringLiteral("sLabelFX4"), QStringLiteral("زمان : "), 21);
    LblTime =
        ReadingLabel(sGroupBox1, QStringLiteral("LblTime"), QStringLiteral("00 : 00 : 00"), 19);
    LblTime->setLayoutDirection(Qt::LeftToRight);
    LblTime->setAlignment(Qt::AlignCenter);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(DesignFont(QStringLiteral("B Nazanin"), 21));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Persian prose: right to left, justified, whatever the text begins with.
    QTextOption prose = Memo1->document()->defaultTextOption();
    prose.setTextDirection(Qt::RightToLeft);
    prose.setAlignment(Qt::AlignJustify);
    Memo1->document()->setDefaultTextOption(prose);
    Place(Memo1, 0, 81, 688, 367);

    sPanel2 = new QFrame(this);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    sPanel2->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanel2, 0, 448, 688, 81);
    sLabelFX5 =
        ReadingLabel(sPanel2, QStringLiteral("sLabelFX5"), QString::fromUtf8(kStartPrompt), 19);
    sLabelFX5->setAlignment(Qt::AlignCenter);
    sBitBtn6 = new TSkinButton(sPanel2, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"));
    sBitBtn6->setFont(DesignFont(QStringLiteral("B Nazanin"), 21, true));
    sBitBtn6->setFocusPolicy(Qt::NoFocus);
    Place(sBitBtn6, 8, 8, 121, 65);
    connect(sBitBtn6, &QPushButton::clicked, this, &TTimedReadingForm::sBitBtn6Click);

    MemoTemp = new QPlainTextEdit(this);
    MemoTemp->setObjectName(QStringLiteral("MemoTemp"));
    MemoTemp->hide();

    CentreOnScreen();
}

void TTimedReadingForm::Ready() {
    Memo1->setFocus();
    LblTime->setText(QStringLiteral("00 : 00 : 00"));
    Memo1->clear();
    state.Started = false;
    ended = false;
    sLabelFX5->setText(QString::fromUtf8(kStartPrompt));
}

void TTimedReadingForm::Space() {
    if (ended || state.WordCount == 0)
        return;
    if (!state.Started) {
        Memo1->setPlainText(MemoTemp->toPlainText());
        state.SecCounter = 0;
        Timer1->SetEnabled(true);
        state.Started = true;
        sLabelFX5->setText(texts.ReadingPrompt);
        return;
    }
    Timer1->SetEnabled(false);
    ended = true;
    sLabelFX5->setText(texts.EndPrompt);
    ReadingEnded(ReadingSpeed(state.WordCount, state.SecCounter));
}

void TTimedReadingForm::Timer1Timer() {
    ++state.SecCounter;
    LblTime->setText(ClockText(state.SecCounter, QStringLiteral(" : ")));
}

void TTimedReadingForm::FormCloseQuery(bool &canClose) {
    if (Timer1->Enabled()) {
        PersianMessageDlg(texts.CloseRefused, mbOK, TMsgDlgType::mtInformation);
        canClose = false;
    }
}

void TTimedReadingForm::FormKeyDown(QKeyEvent *event, bool &handled) {
    if (event->key() == Qt::Key_Space) {
        handled = true;
        if (!event->isAutoRepeat())
            Space();
    }
}

// ---- TReadingForm -----------------------------------------------------------

TReadingForm::TReadingForm(const QString &name, const TReadingKind &k, TReadingState &s,
                           QWidget *parent)
    : TTimedReadingForm(name,
                        {k.Caption, k.Heading, k.HeadingSize,
                         QStringLiteral("برای پایان SpaceBar را بفشارید."),
                         QStringLiteral("پایان تست."),
                         QStringLiteral("در هنگام اجرای تست امکان خروج وجود ندارد، ابتدا تست "
                                        "را به پایان برسانید.")},
                        s, parent),
      kind(k) {
    // Above the exercise surface in a lesson.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    EscCloses = kind.EscCloses; // the course's test ignores Esc

    Place(sGroupBox1, 6, 3, 393, 75);
    Place(sLabelFX4, 300, 4, 86, 32);
    Place(LblTime, 206, 4, 91, 32);
    sLabelFX2 = ReadingLabel(sGroupBox1, QStringLiteral("sLabelFX2"),
                             QStringLiteral("سرعت :            کلمه در دقیقه"), 21);
    Place(sLabelFX2, 150, 38, 236, 32);
    LblSpeed = ReadingLabel(sGroupBox1, QStringLiteral("LblSpeed"), QString(), 21);
    LblSpeed->setAlignment(Qt::AlignCenter);
    // The speed sits in the middle of the blank between "سرعت :" and "کلمه".
    const QRect gap = TextGap(sLabelFX2, QStringLiteral("سرعت :"));
    Place(LblSpeed, gap.center().x() - 35, 38, 70, 32);
    Place(sLabelFX5, 140, 20, 408, 40);
    TextChoice = new TTextChoice(sPanel2, QStringLiteral("TextChoice"));
    TextChoice->setFocusPolicy(Qt::NoFocus);
    Place(TextChoice, 688 - 8 - 200, 22, 200, 38);
    TextChoice->hide();
    connect(TextChoice, &QComboBox::activated, this, &TReadingForm::TextChoiceChange);
    CentreOnScreen();
}

void TReadingForm::FormShow() {
    TextChoice->setVisible(OfferTextChoice);
    // The prompt keeps the middle of what the choice leaves of the footer.
    Place(sLabelFX5, 140, 20, OfferTextChoice ? 330 : 408, 40);
    if (OfferTextChoice)
        TextChoice->Refresh();
    else
        TextChoice->SetBookKey(0);
    Randomize();
    Prepare(150 + Random(50));
}

void TReadingForm::TextChoiceChange() {
    if (!state.Started)
        Prepare(askedWords);
}

bool TReadingForm::PrepareBook(int key, int wordCount, QString &why) {
    try {
        const std::optional<TLibraryBook> found = FindLibraryBook(key);
        if (!found)
            throw std::runtime_error("این کتاب دیگر در کتابخانه نیست.");
        QString text;
        if (!RunInBackground(this, QStringLiteral("در حال خواندن کتاب…"), [&](TProgress &p) {
                if (std::optional<QString> t = LoadLibraryText(*found, &p))
                    text = std::move(*t);
            }))
            return false;
        // The next words from where the user stopped: the book is read on,
        // one passage after another.
        TPassage passage = PassageAt(text, found->Place, wordCount);
        state.Words = std::move(passage.Words);
        book = key;
        bookNext = passage.Next;
        return true;
    } catch (const std::exception &e) {
        why = QString::fromUtf8(e.what());
        LogError(QStringLiteral("reading book"), why);
        return false;
    }
}

bool TReadingForm::Prepare(int wordCount) {
    askedWords = wordCount;
    book = 0;
    QString why, path;
    state.Words.clear();
    const int chosen = OfferTextChoice ? TextChoice->BookKey() : 0;
    if (chosen > 0) {
        if (!PrepareBook(chosen, wordCount, why) && why.isEmpty())
            why = QStringLiteral("خواندن کتاب نیمه‌کاره ماند.");
    } else {
        path = FDisplay->GetRandomTextFilePath();
        QString text;
        try {
            // Only the start of the file: the passage is its first words,
            // and an exercise text may be a whole book.
            text = ReadTextFileStart(path, wordCount);
        } catch (const std::exception &e) {
            why = QString::fromUtf8(e.what());
            LogError(QStringLiteral("reading text"), why);
        }
        state.Words = WordList(text);
    }
    state.WordCount = std::min<int>(wordCount, int(state.Words.size()));
    MemoTemp->setPlainText(ReadingPassage(state.Words, state.WordCount));
    Ready();
    LblSpeed->setText(QString());
    if (state.WordCount > 0)
        return true;
    if (why.isEmpty())
        why = QStringLiteral("در این متن واژه‌ای برای خواندن نیست:") +
              u'\n' + LtrIsolate(QDir::toNativeSeparators(path));
    PersianMessageDlg(QStringLiteral("متن خواندن باز نشد.") + u'\n' + why, mbOK,
                      TMsgDlgType::mtError);
    // Back to where the reading was asked for, once this showing is done.
    QMetaObject::invokeMethod(
        this, [this] { done(mrCancel); }, Qt::QueuedConnection);
    return false;
}

void TReadingForm::ReadingEnded(int speed) {
    LblSpeed->setText(QString::number(speed));
    const int key = Store(speed);
    // The course's test is part of its lesson, which records it.
    Practised(TPracticeKind::Test, kind.IsTest ? kSpeedTest : kTimedReading, state.SecCounter, key);
    KeepBookPlace();
}

void TReadingForm::KeepBookPlace() {
    if (book <= 0)
        return;
    try {
        SaveLibraryPlace(book, bookNext);
    } catch (const EDatabaseError &e) {
        ReportNotSaved(QStringLiteral("جای خواندن در کتاب"), e.Message);
    }
    TextChoice->Refresh();
}

int TReadingForm::Store(int speed) {
    TDbTable *t = DataModule1->ADOTableSpeedRecord;
    try {
        t->Append();
        t->FieldByName(QStringLiteral("Date_")).SetValue(GetPersianDate());
        t->FieldByName(QStringLiteral("Speed")).SetValue(speed);
        t->FieldByName(QStringLiteral("IsTestFlag")).SetValue(kind.IsTest);
        t->Post();
        return t->FieldByName(QStringLiteral("Key")).AsInteger();
    } catch (const EDatabaseError &e) {
        t->Cancel();
        ReportNotSaved(kind.Result, e.Message);
        return 0;
    }
}

void TReadingForm::FormClose() {
    state.Words.clear();
}
