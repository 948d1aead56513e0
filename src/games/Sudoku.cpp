// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sudoku.h"

#include <array>
#include <bit>
#include <cstdint>

int SudokuCell(int row, int column) {
    return column * 9 + row;
}

int SudokuRow(int cell) {
    return cell % 9;
}

int SudokuColumn(int cell) {
    return cell / 9;
}

namespace {

constexpr std::uint16_t kAllDigits = 0x3FE; // bits 1..9

int BoxOf(int cell) {
    return SudokuRow(cell) / 3 * 3 + SudokuColumn(cell) / 3;
}

// Digits used per row, column and box as bit sets; a plain backtracking
// search that always fills the cell with the fewest candidates first.
struct TBoard {
    std::array<int, kSudokuCells> Value{};
    std::array<std::uint16_t, 9> Rows{}, Columns{}, Boxes{};

    bool Fits(int cell, int digit) const {
        const std::uint16_t bit = std::uint16_t(1u << digit);
        return !(Rows[SudokuRow(cell)] & bit) && !(Columns[SudokuColumn(cell)] & bit) &&
               !(Boxes[BoxOf(cell)] & bit);
    }
    void Set(int cell, int digit) {
        const std::uint16_t bit = std::uint16_t(1u << digit);
        Value[cell] = digit;
        Rows[SudokuRow(cell)] |= bit;
        Columns[SudokuColumn(cell)] |= bit;
        Boxes[BoxOf(cell)] |= bit;
    }
    void Clear(int cell) {
        const std::uint16_t bit = std::uint16_t(~(1u << Value[cell]));
        Rows[SudokuRow(cell)] &= bit;
        Columns[SudokuColumn(cell)] &= bit;
        Boxes[BoxOf(cell)] &= bit;
        Value[cell] = 0;
    }
    std::uint16_t Candidates(int cell) const {
        return kAllDigits &
               ~(Rows[SudokuRow(cell)] | Columns[SudokuColumn(cell)] | Boxes[BoxOf(cell)]);
    }
    QString Text() const {
        QString s(kSudokuCells, u'.');
        for (int k = 0; k < kSudokuCells; ++k)
            if (Value[k])
                s[k] = QChar(u'0' + Value[k]);
        return s;
    }
};

// Reads a puzzle; false when it is malformed or breaks a rule.
bool Load(const QString &text, TBoard &board) {
    if (text.size() != kSudokuCells)
        return false;
    for (int k = 0; k < kSudokuCells; ++k) {
        const QChar ch = text[k];
        if (ch == u'.')
            continue;
        if (ch < u'1' || ch > u'9')
            return false;
        const int digit = ch.unicode() - u'0';
        if (!board.Fits(k, digit))
            return false;
        board.Set(k, digit);
    }
    return true;
}

void Search(TBoard &board, int limit, int &count, QString *solution) {
    int best = -1;
    std::uint16_t bestMask = 0;
    int bestCount = 10;
    for (int k = 0; k < kSudokuCells && bestCount > 1; ++k) {
        if (board.Value[k])
            continue;
        const std::uint16_t mask = board.Candidates(k);
        const int n = std::popcount(mask);
        if (n == 0)
            return; // a dead end
        if (n < bestCount) {
            best = k;
            bestMask = mask;
            bestCount = n;
        }
    }
    if (best < 0) {
        if (++count == 1 && solution)
            *solution = board.Text();
        return;
    }
    for (int digit = 1; digit <= 9 && count < limit; ++digit) {
        if (!(bestMask & (1u << digit)))
            continue;
        board.Set(best, digit);
        Search(board, limit, count, solution);
        board.Clear(best);
    }
}

} // namespace

int CountSudokuSolutions(const QString &puzzle, int limit, QString *solution) {
    TBoard board;
    if (limit < 1 || !Load(puzzle, board))
        return 0;
    int count = 0;
    Search(board, limit, count, solution);
    return count;
}

bool IsSudokuSolution(const QString &text) {
    TBoard board;
    return Load(text, board) && !text.contains(u'.');
}

bool IsPlayableSudoku(const QString &puzzle, const QString &solve) {
    if (puzzle.size() != kSudokuCells || !IsSudokuSolution(solve))
        return false;
    for (int k = 0; k < kSudokuCells; ++k) {
        const QChar ch = puzzle[k];
        if (ch != u'.' && ch != solve[k])
            return false;
    }
    return true;
}

int SudokuGivens(const QString &puzzle) {
    int n = 0;
    for (const QChar ch : puzzle)
        if (ch >= u'1' && ch <= u'9')
            ++n;
    return n;
}
