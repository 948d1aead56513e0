// SPDX-License-Identifier: GPL-3.0-or-later
#include "FLibrary_.h"

#include "Library.h"
#include "common/Background.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/DataSet.h"
#include "common/FileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

// The window used by OpenLibrary; it must be set before OpenLibrary is called, as that function
// uses it without checking.
TFLibrary *FLibrary = nullptr;

namespace {

// The table's and the buttons' positions are worked out from these two. The table runs from y 58
// and is 460 - 58 - 88 = 314 pixels tall, and the button row starts at 460 - 78 = 382.
constexpr int kWidth = 720;
constexpr int kHeight = 460;

// Formats a count in the Persian (Iran) locale, so its digits and grouping follow that locale
// rather than the system's.
QString Number(qint64 n) {
    return QLocale(QLocale::Persian, QLocale::Iran).toString(n);
}

// An invalid time stands for a book never read: an empty LastRead field parses to one. Otherwise
// the Persian date, a Persian comma and the 24-hour time are passed through PersianDigits
// together.
QString When(const QDateTime &time) {
    if (!time.isValid())
        return QStringLiteral("هنوز خوانده نشده");
    return PersianDigits(GetPersianDate(time.date()) + QStringLiteral("، ") +
                         time.toString(QStringLiteral("HH:mm")));
}

// The flags leave out ItemIsEditable, so a cell can't be edited in place whatever the edit
// triggers are. Vertical centring is always added to the alignment given.
QTableWidgetItem *Cell(const QString &text, Qt::Alignment alignment) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Links AddBook and OpenLibrary. OpenLibrary resets it to 0 before the window opens, and each
// successful AddBook overwrites it. When the window closes it holds the key of the book added last
// in that visit, or 0 if none was added.
int LastAddedKey = 0;

} // namespace

TFLibrary::TFLibrary(QWidget *parent) : TForm(parent) {
    SetUpFixedWindow(QStringLiteral("FLibrary"), QStringLiteral("کتابخانهٔ من"), kWidth, kHeight);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    sLabelFX1 = new TGlowLabel(this, QStringLiteral("sLabelFX1"));
    sLabelFX1->setText(QStringLiteral(
        "کتاب‌های خودتان، برای خواندن در تمرین‌ها"));
    sLabelFX1->setFont(DesignFont(QStringLiteral("B Nazanin"), 24, true));
    sLabelFX1->SetGlow(QColor(255, 255, 160), 2);
    // Leading: against the right edge of this right-to-left window.
    sLabelFX1->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The label spans 720 - 24 = 696 pixels, leaving a 12-pixel margin on each side.
    Place(sLabelFX1, 12, 8, kWidth - 24, 44);

    Books = new QTableWidget(0, 4, this);
    Books->setObjectName(QStringLiteral("Books"));
    Books->setHorizontalHeaderLabels({QStringLiteral("عنوان"), QStringLiteral("واژه‌ها"),
                                      QStringLiteral("خوانده‌شده"),
                                      QStringLiteral("آخرین خواندن")});
    Books->setFont(DesignFont(QStringLiteral("B Nazanin"), 19));
    Books->horizontalHeader()->setFont(DesignFont(QStringLiteral("B Nazanin"), 18, true));
    // The title column takes whatever width the three sized-to-contents columns leave.
    Books->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        Books->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    Books->verticalHeader()->hide();
    // With one whole row selectable, SelectedBook can find the key in that row's column-0 cell.
    Books->setSelectionBehavior(QAbstractItemView::SelectRows);
    Books->setSelectionMode(QAbstractItemView::SingleSelection);
    Books->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Books->setWordWrap(false);
    Place(Books, 12, 58, kWidth - 24, kHeight - 58 - 88);
    // Rename and remove follow the selection; UpdateButtons enables them only while a book is
    // chosen.
    connect(Books, &QTableWidget::itemSelectionChanged, this, &TFLibrary::UpdateButtons);

    // Gives all four buttons the same font. NoFocus keeps keyboard focus off them.
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new TSkinButton(this, name, caption);
        b->setFont(DesignFont(QStringLiteral("B Nazanin"), 20, true));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BtnAdd = button(QStringLiteral("BtnAdd"), QStringLiteral("افزودن کتاب"));
    BtnRename = button(QStringLiteral("BtnRename"), QStringLiteral("تغییر نام"));
    BtnRemove = button(QStringLiteral("BtnRemove"), QStringLiteral("حذف"));
    sBitBtn6 = button(QStringLiteral("sBitBtn6"), QStringLiteral("خروج"));
    // From the right, where a right-to-left reader starts: add, rename,
    // remove; leaving at the far left as in every window.
    const int top = kHeight - 78;
    // Laid out right to left: add at 720 - 12 - 150 = 558, rename at 558 - 10 - 130 = 418, remove
    // at 418 - 10 - 110 = 298. The exit button sits at x 12.
    Place(BtnAdd, kWidth - 12 - 150, top, 150, 65);
    Place(BtnRename, kWidth - 12 - 150 - 10 - 130, top, 130, 65);
    Place(BtnRemove, kWidth - 12 - 150 - 10 - 130 - 10 - 110, top, 110, 65);
    Place(sBitBtn6, 12, top, 121, 65);
    connect(BtnAdd, &QPushButton::clicked, this, &TFLibrary::BtnAddClick);
    connect(BtnRename, &QPushButton::clicked, this, &TFLibrary::BtnRenameClick);
    connect(BtnRemove, &QPushButton::clicked, this, &TFLibrary::BtnRemoveClick);
    connect(sBitBtn6, &QPushButton::clicked, this, &TForm::Close);

    // The same dialog object is reused for every addition, so it stays at the folder the user last
    // browsed to.
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    KeepCompletionsWithDialog(OpenDialog);
    // ExistingFile lets the user pick one file that already exists, so selectedFiles holds at most
    // one path.
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setWindowTitle(QStringLiteral("افزودن کتاب"));
    OpenDialog->setNameFilters({QStringLiteral("کتاب‌ها (*.txt *.epub *.pdf)"),
                                QStringLiteral("همهٔ فایل‌ها (*)")});
    CentreOnScreen();
}

// The list is rebuilt on every showing, so places and reading times saved elsewhere since the last
// visit show up.
void TFLibrary::FormShow() {
    Fill();
}

void TFLibrary::Fill() {
    // The selection is kept by key rather than by row, because the books are re-sorted by recency
    // and rows can move.
    const int keep = SelectedBook();
    QVector<TLibraryBook> books;
    // If the database can't be read, the error is logged and the table is left empty rather than
    // stale.
    try {
        books = LibraryBooks();
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("library"), e.Message);
    }
    // Dropping to zero rows first discards every old item before the table is sized for the new
    // list.
    Books->setRowCount(0);
    Books->setRowCount(int(books.size()));
    for (int r = 0; r < books.size(); ++r) {
        const TLibraryBook &b = books[r];
        QTableWidgetItem *title = Cell(b.Title, Qt::AlignRight);
        // The book's key is stored only in the title cell; SelectedBook and SelectBook both read
        // it from there.
        title->setData(Qt::UserRole, b.Key);
        title->setToolTip(b.Title);
        Books->setItem(r, 0, title);
        Books->setItem(r, 1, Cell(Number(b.Words), Qt::AlignCenter));
        Books->setItem(
            r, 2,
            Cell(PersianDigits(QString::number(b.Percent())) + QChar(0x066A), Qt::AlignCenter));
        Books->setItem(r, 3, Cell(When(b.LastRead), Qt::AlignCenter));
    }
    // If the kept book is gone, or none was selected, SelectBook leaves nothing selected. The
    // buttons are then set to match.
    SelectBook(keep);
    UpdateButtons();
}

int TFLibrary::SelectedBook() const {
    // selectedItems returns every cell of the selected row, but only the column-0 cell carries the
    // key.
    const QList<QTableWidgetItem *> items = Books->selectedItems();
    for (const QTableWidgetItem *item : items)
        if (item->column() == 0)
            return item->data(Qt::UserRole).toInt();
    return 0;
}

void TFLibrary::SelectBook(int key) {
    Books->clearSelection();
    for (int r = 0; r < Books->rowCount(); ++r)
        if (Books->item(r, 0)->data(Qt::UserRole).toInt() == key && key > 0) {
            Books->setCurrentCell(r, 0,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            Books->scrollToItem(Books->item(r, 0));
        }
}

void TFLibrary::UpdateButtons() {
    const bool chosen = SelectedBook() > 0;
    BtnRename->setEnabled(chosen);
    BtnRemove->setEnabled(chosen);
}

// The prefix that starts every refusal message.
int TFLibrary::AddBook(const QString &path) {
    const QString refused = QStringLiteral("کتاب به کتابخانه افزوده نشد.") + u'\n';
    try {
        // The folder is resolved here, before the background work begins, because it comes from
        // the current user's database row.
        const QString folder = CurrentLibraryFolder();
        std::optional<TStoredBook> stored;
        const bool finished =
            RunInBackground(this, QStringLiteral("در حال خواندن کتاب…"),
                            [&](TProgress &p) { stored = StoreBook(path, folder, &p); });
        // A cancel that comes after StoreBook has already written the text leaves stored set. That
        // file is deleted here so no orphan stays behind. An empty stored means nothing was
        // written at all.
        if (!finished || !stored) {
            // Cancelled once the text was written: nothing of it stays.
            if (stored)
                QFile::remove(QDir(folder).filePath(stored->FileName));
            return 0;
        }
        // If ListBook throws, it has already removed the stored text before the error reaches the
        // catch arms below.
        const int key = ListBook(*stored, folder);
        LastAddedKey = key;
        Fill();
        // Fill restores the old selection, so the new book is selected explicitly afterwards.
        SelectBook(key);
        return key;
    } catch (const EBookFault &e) {
        const QString msg = BookFaultMessage(e.Fault, path);
        LogError(QStringLiteral("library import"), msg);
        PersianMessageDlg(refused + msg, mbOK, TMsgDlgType::mtError);
    } catch (const EDatabaseError &e) {
        ReportNotSaved(QStringLiteral("کتاب"), e.Message);
    } catch (const std::exception &e) {
        const QString msg = QString::fromUtf8(e.what());
        LogError(QStringLiteral("library import"), msg);
        PersianMessageDlg(refused + msg, mbOK, TMsgDlgType::mtError);
    }
    return 0;
}

void TFLibrary::BtnAddClick() {
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    const QStringList files = OpenDialog->selectedFiles();
    // Only the first path is used, which is the single file ExistingFile allows.
    if (!files.isEmpty())
        AddBook(files.first());
}

void TFLibrary::BtnRenameClick() {
    const int key = SelectedBook();
    // The book is looked up again in the table, so the title compared below is the stored one. A
    // book removed meanwhile returns early.
    const std::optional<TLibraryBook> book = key ? FindLibraryBook(key) : std::nullopt;
    if (!book)
        return;
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("RenameDialog"));
    ask.setLayoutDirection(Qt::RightToLeft);
    ask.setWindowTitle(QStringLiteral("تغییر نام"));
    ask.setLabelText(QStringLiteral("نام تازهٔ کتاب:"));
    ask.setOkButtonText(QStringLiteral("تأیید"));
    ask.setCancelButtonText(QStringLiteral("انصراف"));
    ask.setFont(DesignFont(QStringLiteral("B Nazanin"), 19));
    ask.setTextValue(book->Title);
    ask.resize(420, ask.sizeHint().height());
    if (ask.exec() != QDialog::Accepted)
        return;
    // simplified() trims the ends and collapses inner runs of whitespace, so "  My   Book "
    // becomes "My Book". left(255) matches the cap StoreBook puts on imported titles. An empty or
    // unchanged result writes nothing.
    const QString title = ask.textValue().simplified().left(255);
    if (title.isEmpty() || title == book->Title)
        return;
    try {
        RenameLibraryBook(key, title);
    } catch (const EDatabaseError &e) {
        ReportNotSaved(QStringLiteral("نام تازهٔ کتاب"), e.Message);
    }
    // The list is refilled even after a failed rename, so it shows what is actually stored.
    Fill();
}

void TFLibrary::BtnRemoveClick() {
    const int key = SelectedBook();
    const std::optional<TLibraryBook> book = key ? FindLibraryBook(key) : std::nullopt;
    if (!book)
        return;
    // Only an explicit Yes continues. The reading place is stored in the book's row, so deleting
    // the row loses it too.
    if (PersianMessageDlg(QStringLiteral("کتاب «%1» از کتابخانه حذف شود؟ جای خواندن آن هم فراموش "
                                         "می‌شود.")
                              .arg(book->Title),
                          mbYes | mbNo, TMsgDlgType::mtConfirmation) != mrYes)
        return;
    try {
        RemoveLibraryBook(key);
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("library remove"), e.Message);
        PersianMessageDlg(QStringLiteral("کتاب حذف نشد.") + u'\n' + e.Message, mbOK,
                          TMsgDlgType::mtError);
    }
    Fill();
}

// ---- TTextChoice --------------------------------------------------------------

TTextChoice::TTextChoice(QWidget *parent, const QString &name) : QComboBox(parent) {
    setObjectName(name);
    setFont(DesignFont(QStringLiteral("B Nazanin"), 18, true));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // Data 0 marks the program's texts. FindLibraryBook treats any key of 0 or below as no book.
    addItem(QStringLiteral("متن‌های برنامه"), 0);
}

void TTextChoice::Refresh() {
    // Remembers the chosen key before clear() empties the list.
    const int keep = BookKey();
    QVector<TLibraryBook> books;
    try {
        books = LibraryBooks();
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("library"), e.Message);
    }
    clear();
    addItem(QStringLiteral("متن‌های برنامه"), 0);
    for (const TLibraryBook &b : std::as_const(books))
        addItem(b.Title + QStringLiteral(" (") + PersianDigits(QString::number(b.Percent())) +
                    QChar(0x066A) + u')',
                b.Key);
    // If the remembered book no longer exists, SetBookKey falls back to the program's texts.
    SetBookKey(keep);
}

int TTextChoice::BookKey() const {
    return currentData().toInt();
}

void TTextChoice::SetBookKey(int key) {
    const int at = findData(key);
    // findData returns -1 when no item has this key; that case selects item 0, the program's
    // texts.
    setCurrentIndex(at < 0 ? 0 : at);
}

void OpenLibrary(TTextChoice *choice) {
    // Reset before the window opens, so a book added in an earlier visit isn't chosen again.
    LastAddedKey = 0;
    FLibrary->ShowModal();
    // A null choice is allowed: the library is just shown.
    if (!choice)
        return;
    choice->Refresh();
    // Only a book added in this visit overrides the choice Refresh kept.
    if (LastAddedKey)
        choice->SetBookKey(LastAddedKey);
}
