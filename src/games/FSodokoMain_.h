// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sudoku: a random stored puzzle to fill in, the win told the moment the
// board equals the solution, and a button that fills in the solution.

#include "common/Form.h"
#include "progress/Practice.h"

#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;

// One board at a time; entry k - 1 belongs to cell k.
struct TSodokoMainState {
    // A digit, "." for an empty cell as loaded, or nothing once a cell's
    // text has been cleared.
    std::array<QString, 81> SodokoArr;
    std::array<QString, 81> SolveArr; // the solution; empty while no puzzle is shown
    bool WinMsgOn = false;            // the win may be told
};
extern TSodokoMainState SodokoMainState;

// A cell of the board: one optional digit 1-9, shown as "_" while empty.
// Typing a digit replaces the cell's digit; Backspace, Delete, Space or 0
// clears it; the arrow keys move to the neighbouring cell.
class TSudokuCell : public QWidget {
    Q_OBJECT
public:
    TSudokuCell(QWidget *parent, const QString &name);
    QString text() const { return value; }
    // Keeps the first character only.
    void setText(const QString &text);

signals:
    void textChanged(const QString &text);
    // An arrow key: move by rows and columns on the board.
    void moveRequested(int rows, int columns);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString value;
};

class TFSodokoMain : public TForm {
    Q_OBJECT
public:
    explicit TFSodokoMain(QWidget *parent = nullptr);

    QFrame *sPanel1;
    QLabel *Image1;
    QPushButton *BtnNew;
    QPushButton *sBitBtn1;
    QPushButton *sBitBtn6;

    // Cell k (1..81), "sMaskEdit" + k.
    TSudokuCell *Cell(int k) const;

    void FillSodokoArray(const QString &Sodoko, const QString &Solve);
    void ShowSodoko();
    bool CheckWin() const;

    void BtnNewClick();
    void sBitBtn1Click();
    void sBitBtn6Click() { Close(); }
    void sMaskEdit3Change(TSudokuCell *cell);

    // A round of the game, from its start to its end.
    TPracticeRun Practice{TPracticeKind::Game, kSudokuGame};

protected:
    void FormShow() override;
    // A round left early is practised all the same.
    void FormHide() override { Practice.End(); }

private:
    // No puzzle to play: an empty board, and the user is told why.
    void NoPuzzle(const QString &why);
    // The window is being shown: it is not on the screen yet.
    bool showing = false;
};

extern TFSodokoMain *FSodokoMain;
