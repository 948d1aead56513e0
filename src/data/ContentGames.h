// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The delivered content of two games: the Sudoku puzzles (table sodoko) and
// the word pairs of the misspelled-word test (table Emla), each read from a
// plain-text file of the content folder.
//
//   content/sudoku/puzzles.txt  one puzzle a line: the puzzle, a blank, its
//                               solution; 81 characters each, column by
//                               column, "." for an empty cell
//   content/emla/pairs.txt      one pair a line: the correct form, a tab, a
//                               wrong form
//
// In both, blank lines and lines starting with "#" are notes. A line that
// breaks the form raises EDatabaseError naming the file and the line.

#include <QString>

class TDbConnection;

// Appends every puzzle of contentDir to table sodoko; returns how many.
int LoadSudokuPuzzles(TDbConnection &db, const QString &contentDir);
// Appends every word pair of contentDir to table Emla; returns how many.
int LoadEmlaPairs(TDbConnection &db, const QString &contentDir);
