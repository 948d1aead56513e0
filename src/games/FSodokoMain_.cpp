// SPDX-License-Identifier: GPL-3.0-or-later
#include "FSodokoMain_.h"

#include "GameWidgets.h"
#include "Sudoku.h"
#include "common/ErrorLog.h"
#include "common/PersianMessageDlg.h"
#include "common/Theme.h"
#include "common/UtilityFuncs.h"
#include "data/DataModule1_.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

// The current puzzle: SodokoArr holds what the board shows, one character per cell, and SolveArr
// holds the solution. WinMsgOn decides whether a completed board announces a win.
TSodokoMainState SodokoMainState;
TFSodokoMain *FSodokoMain = nullptr;

namespace {

// Wider gaps after every third column and row mark the 3 x 3 boxes.
constexpr int kColumnX[9] = {8, 40, 72, 112, 144, 176, 216, 248, 280};
// Within a 3 x 3 box the columns are 32 pixels apart and the rows 43. Between boxes the gaps grow
// to 40 and 50.
constexpr int kRowY[9] = {8, 51, 94, 144, 187, 230, 280, 323, 366};

} // namespace

// ---- TSudokuCell ------------------------------------------------------------

TSudokuCell::TSudokuCell(QWidget *parent, const QString &name) : QWidget(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setFont(DesignFont(QStringLiteral("B Nazanin"), 24, true));
    setCursor(Qt::IBeamCursor);
}

// Only the first character is kept. Setting the same value again emits nothing, so textChanged,
// and through it sMaskEdit3Change, runs only on a real change.
void TSudokuCell::setText(const QString &text) {
    const QString v = text.left(1);
    if (v == value)
        return;
    value = v;
    update();
    emit textChanged(value);
}

// Disabled cells hold the given digits. A focused cell gets a 2-pixel border drawn 1 pixel inside
// its edge; an empty cell that can still be typed into shows "_".
void TSudokuCell::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Given digits stand on a tinted ground: they cannot be changed.
    p.fillRect(r, isEnabled() ? QColor(Qt::white) : QColor(226, 234, 246));
    p.setPen(QPen(hasFocus() ? QColor(62, 127, 207) : QColor(91, 134, 191), hasFocus() ? 2 : 1));
    p.drawRect(hasFocus() ? r.adjusted(1, 1, 0, 0) : r);
    p.setFont(font());
    if (!value.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter,
                   IsPersianDesignFont(font()) ? PersianDigits(value) : value);
    } else if (isEnabled()) {
        p.setPen(QColor(120, 120, 120));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("_"));
    }
}

// Deleting keys clear the cell, and arrow keys ask the form to move focus by one row or column
// step. Any other key is read as a digit through TDigitEdit::PlainDigit.
void TSudokuCell::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Space:
        setText(QString());
        return;
    case Qt::Key_Up:
        emit moveRequested(-1, 0);
        return;
    case Qt::Key_Down:
        emit moveRequested(1, 0);
        return;
    case Qt::Key_Left:
        emit moveRequested(0, -1);
        return;
    case Qt::Key_Right:
        emit moveRequested(0, 1);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    const QChar digit = typed.size() == 1 ? TDigitEdit::PlainDigit(typed[0]) : QChar();
    // A key that gives no digit, or one pressed with Ctrl or Alt, goes to QWidget unchanged.
    if (digit.isNull() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Typing 0 clears the cell, because the board has no zero.
    setText(digit == u'0' ? QString() : QString(digit));
}

// Clicking focuses the cell explicitly, so the focus border and keyboard input follow the mouse.
void TSudokuCell::mousePressEvent(QMouseEvent *event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// ---- TFSodokoMain -----------------------------------------------------------

TFSodokoMain::TFSodokoMain(QWidget *parent) : TForm(parent) {
    SetUpFixedWindow(QStringLiteral("FSodokoMain"), QStringLiteral("سودوکو"), 506, 424);
    Randomize();

    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setProperty("skinSection", QStringLiteral("PANEL"));
    Place(sPanel1, 5, 4, 321, 417);
    TSudokuCell *previous = nullptr;
    // Cell k is named "sMaskEdit" plus k, and its place comes from SudokuColumn and SudokuRow of k
    // - 1; sMaskEdit3Change reads k back out of the name.
    for (int k = 1; k <= kSudokuCells; ++k) {
        auto *cell = new TSudokuCell(sPanel1, QStringLiteral("sMaskEdit%1").arg(k));
        const int column = SudokuColumn(k - 1), row = SudokuRow(k - 1);
        Place(cell, kColumnX[column], kRowY[row], 33, 44);
        connect(cell, &TSudokuCell::textChanged, this, [this, cell] { sMaskEdit3Change(cell); });
        // The search walks in the requested direction and skips disabled cells, which hold given
        // digits. It stops at the edge of the board without wrapping, leaving focus where it was.
        connect(cell, &TSudokuCell::moveRequested, this, [this, row, column](int dr, int dc) {
            // To the next cell that can be typed into, if there is one.
            for (int r = row + dr, c = column + dc; r >= 0 && r < 9 && c >= 0 && c < 9;
                 r += dr, c += dc)
                if (TSudokuCell *next = Cell(SudokuCell(r, c) + 1); next->isEnabled()) {
                    next->setFocus(Qt::OtherFocusReason);
                    return;
                }
        });
        // The tab order of cell k is k - 1: down each column, column after column.
        if (previous)
            setTabOrder(previous, cell);
        previous = cell;
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(UiPixmap(QStringLiteral("menu.png")));
    Place(Image1, 340, 22, 153, 145);

    BtnNew = new TSkinButton(this, QStringLiteral("BtnNew"), QStringLiteral("بازی جدید"), true);
    sBitBtn1 =
        new TSkinButton(this, QStringLiteral("sBitBtn1"), QStringLiteral("مشاهده نتیجه"), true);
    sBitBtn6 = new TSkinButton(this, QStringLiteral("sBitBtn6"), QStringLiteral("خروج"), true);
    BtnNew->move(332, 198);
    sBitBtn1->move(332, 274);
    sBitBtn6->move(332, 350);
    for (QPushButton *b : {BtnNew, sBitBtn1, sBitBtn6})
        b->setFocusPolicy(Qt::NoFocus);
    connect(BtnNew, &QPushButton::clicked, this, &TFSodokoMain::BtnNewClick);
    connect(sBitBtn1, &QPushButton::clicked, this, &TFSodokoMain::sBitBtn1Click);
    connect(sBitBtn6, &QPushButton::clicked, this, &TFSodokoMain::sBitBtn6Click);
    CancelButton = sBitBtn6;
}

// Cells are found by name on each call; k runs from 1 to kSudokuCells.
TSudokuCell *TFSodokoMain::Cell(int k) const {
    return Find<TSudokuCell>(QStringLiteral("sMaskEdit%1").arg(k));
}

// showing is true only while the puzzle is set up from the show event, which tells NoPuzzle to
// hold its warning back.
void TFSodokoMain::FormShow() {
    showing = true;
    BtnNewClick();
    showing = false;
}

void TFSodokoMain::BtnNewClick() {
    TSodokoMainState &s = SodokoMainState;
    // The win message is switched on before the board is filled. A failure on the way turns it off
    // again in NoPuzzle.
    s.WinMsgOn = true;
    QString sodoko, solve;
    try {
        TDbTable *t = DataModule1->ADOTableSodoko;
        if (t->RecordCount() == 0) {
            NoPuzzle(QStringLiteral("هیچ جدول سودوکویی در بانک اطلاعاتی نیست."));
            return;
        }
        // The record number passed to SetRecNo is n + 1; an empty table has already been turned
        // away.
        const int n = Random(t->RecordCount());
        t->SetRecNo(n + 1);
        solve = t->FieldByName(QStringLiteral("Solve")).AsString();
        sodoko = t->FieldByName(QStringLiteral("Sodoko")).AsString();
    } catch (const EDatabaseError &e) {
        LogError(QStringLiteral("sudoku"), e.Message);
        NoPuzzle(QStringLiteral("جدول سودوکو از بانک اطلاعاتی خوانده نشد.") + u'\n' + e.Message);
        return;
    }
    // A puzzle that cannot be played is logged with both stored strings, and the board is cleared
    // rather than filled.
    if (!IsPlayableSudoku(sodoko, solve)) {
        LogError(QStringLiteral("sudoku"),
                 QStringLiteral("stored puzzle cannot be played: ") + sodoko + u' ' + solve);
        NoPuzzle(QStringLiteral("جدول سودوکوی انتخاب‌شده "
                                "درست ذخیره نشده است.\n"
                                "نمی‌توان آن را بازی کرد."));
        return;
    }
    FillSodokoArray(sodoko, solve);
    ShowSodoko();
    // The practice round begins only once a puzzle is on the board.
    Practice.Begin();
}

// Clearing the board emits textChanged for each cell that had a digit, and that runs CheckWin.
// With WinMsgOn off and SolveArr already empty, none of those calls can announce a win.
void TFSodokoMain::NoPuzzle(const QString &why) {
    TSodokoMainState &s = SodokoMainState;
    s.WinMsgOn = false;
    s.SolveArr.fill(QString());
    for (int k = 1; k <= kSudokuCells; ++k) {
        Cell(k)->setText(QString());
        Cell(k)->setEnabled(false);
    }
    s.SodokoArr.fill(QString());
    // Shown from the show event, the warning would come before the window
    // it speaks of; it waits until the window is up and then stands over it.
    if (showing) {
        // A zero-delay single shot runs once the event loop is back, after the window is shown.
        // The visibility check skips the warning if the form was closed in the meantime.
        QTimer::singleShot(0, this, [this, why] {
            if (isVisible())
                PersianMessageDlg(why, mbOK, TMsgDlgType::mtWarning, this);
        });
        return;
    }
    PersianMessageDlg(why, mbOK, TMsgDlgType::mtWarning, this);
}

// Each string is split one character per cell, in cell order; "." marks a blank cell, as
// ShowSodoko reads it.
void TFSodokoMain::FillSodokoArray(const QString &Sodoko, const QString &Solve) {
    TSodokoMainState &s = SodokoMainState;
    sPanel1->hide();
    for (int k = 1; k <= kSudokuCells; ++k) {
        s.SodokoArr[size_t(k - 1)] = Sodoko.mid(k - 1, 1);
        s.SolveArr[size_t(k - 1)] = Solve.mid(k - 1, 1);
    }
    sPanel1->show();
}

// A blank becomes an empty cell that can be typed into, and a given digit becomes a disabled cell.
// Each setText that changes a cell feeds the new text back into SodokoArr through
// sMaskEdit3Change.
void TFSodokoMain::ShowSodoko() {
    const TSodokoMainState &s = SodokoMainState;
    for (int k = 1; k <= kSudokuCells; ++k) {
        TSudokuCell *cell = Cell(k);
        const QString v = s.SodokoArr[size_t(k - 1)];
        if (v == QStringLiteral(".")) {
            cell->setText(QString());
            cell->setEnabled(true);
        } else {
            cell->setText(v);
            cell->setEnabled(false);
        }
    }
}

// An empty solution entry means no puzzle is loaded, so the board never counts as won. Otherwise
// every cell, given or typed, must match the solution.
bool TFSodokoMain::CheckWin() const {
    const TSodokoMainState &s = SodokoMainState;
    for (int k = 0; k < kSudokuCells; ++k)
        if (s.SolveArr[size_t(k)].isEmpty() || s.SodokoArr[size_t(k)] != s.SolveArr[size_t(k)])
            return false;
    return true;
}

// "sMaskEdit" has nine characters, so mid(9) leaves the number: "sMaskEdit27" gives 27 and index
// 26. A "." is stored as an empty cell.
void TFSodokoMain::sMaskEdit3Change(TSudokuCell *cell) {
    TSodokoMainState &s = SodokoMainState;
    QString v = cell->text().left(1);
    if (v == QStringLiteral("."))
        v.clear();
    // The cell's tab order, k - 1.
    const int index = cell->objectName().mid(9).toInt() - 1;
    if (index < 0 || index >= kSudokuCells)
        return;
    s.SodokoArr[size_t(index)] = v;
    // The round ends and the win is announced only while WinMsgOn is on.
    if (CheckWin() && s.WinMsgOn) {
        Practice.End();
        PersianMessageDlg(QStringLiteral("شما برنده شدید!"), mbOK, TMsgDlgType::mtInformation);
    }
}

void TFSodokoMain::sBitBtn1Click() {
    // The board is given away: the round is over.
    Practice.End();
    TSodokoMainState &s = SodokoMainState;
    // WinMsgOn is turned off before the solution is written, so the board it completes through
    // setText and sMaskEdit3Change is not announced as a win. Only the cells that differ from the
    // solution are rewritten.
    s.WinMsgOn = false;
    for (int k = 1; k <= kSudokuCells; ++k)
        if (s.SodokoArr[size_t(k - 1)] != s.SolveArr[size_t(k - 1)])
            Cell(k)->setText(s.SolveArr[size_t(k - 1)]);
}
