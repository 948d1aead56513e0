// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sudoku boards as they are stored: 81 characters, cell k (0-based) standing
// in column k / 9 and row k % 9, so that a text runs column by column from the
// top left; a digit 1-9 is a given cell and "." an empty one. The solver and
// its solution counter serve the game, the puzzle generator and the tests.

#include <QString>

constexpr int kSudokuCells = 81;

// The index in a stored text of the cell at row and column (0..8), and back.
int SudokuCell(int row, int column);
int SudokuRow(int cell);
int SudokuColumn(int cell);

// Counts the solutions of a puzzle, stopping once limit are found; the first
// one found is written to *solution. A text that is not 81 characters of
// digits 1-9 and ".", or that repeats a digit in a row, column or box, has
// none.
int CountSudokuSolutions(const QString &puzzle, int limit = 2, QString *solution = nullptr);

// True for a finished board: 81 digits 1-9, each once in every row, column
// and 3 x 3 box.
bool IsSudokuSolution(const QString &text);

// True when a stored puzzle and its solution can be played: 81 characters
// each, the puzzle of digits 1-9 and ".", the solution a finished board that
// agrees with every given digit.
bool IsPlayableSudoku(const QString &puzzle, const QString &solve);

// The number of given (non-empty) cells of a puzzle.
int SudokuGivens(const QString &puzzle);
