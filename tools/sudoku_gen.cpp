// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the Sudoku puzzles Tizbin ships:
//
//   tizbin-sudoku-gen OUT_FILE
//
// 300 puzzles from easy to hard: the first keeps 36 given digits, the last
// 24, the number falling evenly in between. Every puzzle has exactly one
// solution. The tests run it again and compare its output with the
// delivered file.
//
// The generator is seeded with a fixed number and uses nothing whose result
// differs between standard libraries (no std::shuffle, no distributions), so
// the same source gives the same file everywhere.

#include "games/Sudoku.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <array>
#include <cstdio>
#include <random>

namespace {

constexpr int kPuzzles = 300;
constexpr int kMostGivens = 36;
constexpr int kFewestGivens = 24;

class TPicker {
public:
    explicit TPicker(std::uint32_t seed) : gen(seed) {}
    // 0 .. n - 1
    int Pick(int n) { return int(gen() % std::uint32_t(n)); }
    template <class T, size_t N> void Shuffle(std::array<T, N> &a) {
        for (int i = int(N) - 1; i > 0; --i)
            std::swap(a[size_t(i)], a[size_t(Pick(i + 1))]);
    }

private:
    std::mt19937 gen;
};

// A finished board: the classic shifted pattern, its digits relabelled, rows
// shuffled within their bands and the bands among themselves, the same for
// columns, and sometimes mirrored along the diagonal. Every such board is a
// valid one, and there are some 10^11 of them.
QString SolvedBoard(TPicker &p) {
    std::array<int, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
    p.Shuffle(digits);
    auto lines = [&p] {
        std::array<int, 3> bands{0, 1, 2};
        p.Shuffle(bands);
        std::array<int, 9> order{};
        for (int b = 0; b < 3; ++b) {
            std::array<int, 3> within{0, 1, 2};
            p.Shuffle(within);
            for (int i = 0; i < 3; ++i)
                order[size_t(b * 3 + i)] = bands[size_t(b)] * 3 + within[size_t(i)];
        }
        return order;
    };
    const std::array<int, 9> rows = lines();
    const std::array<int, 9> columns = lines();
    const bool mirror = p.Pick(2) == 1;
    QString board(kSudokuCells, u'.');
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            int pr = rows[size_t(r)], pc = columns[size_t(c)];
            if (mirror)
                std::swap(pr, pc);
            const int base = (pr * 3 + pr / 3 + pc) % 9;
            board[SudokuCell(r, c)] = QChar(u'0' + digits[size_t(base)]);
        }
    return board;
}

// Empties cells of solution in random order as long as one solution remains,
// until givens are left; an empty string when this order stalls above that.
QString Dig(const QString &solution, int givens, TPicker &p) {
    std::array<int, kSudokuCells> order{};
    for (int k = 0; k < kSudokuCells; ++k)
        order[size_t(k)] = k;
    p.Shuffle(order);
    QString puzzle = solution;
    int left = kSudokuCells;
    for (int cell : order) {
        if (left == givens)
            break;
        const QChar kept = puzzle[cell];
        puzzle[cell] = u'.';
        if (CountSudokuSolutions(puzzle, 2) == 1)
            --left;
        else
            puzzle[cell] = kept;
    }
    return left == givens ? puzzle : QString();
}

int GivensOf(int index) {
    // Evenly from the most to the fewest, rounded to the nearest.
    const int span = kMostGivens - kFewestGivens;
    return kMostGivens - (index * span * 2 + (kPuzzles - 1)) / (2 * (kPuzzles - 1));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tizbin-sudoku-gen OUT_FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "# Sudoku puzzles of the game, written by tools/sudoku_gen.cpp "
           "(tizbin-sudoku-gen); do not edit by hand.\n"
           "# One puzzle a line: the puzzle, a blank, its solution. 81 characters each, "
           "column by column\n"
           "# from the top left (cells 1-9 are the leftmost column, top to bottom); "
           "\".\" is an empty cell.\n"
           "# From easy (36 given digits) to hard (24); each has exactly one solution.\n";
    TPicker picker(14020915);
    QSet<QString> seen;
    for (int i = 0; i < kPuzzles; ++i) {
        const int givens = GivensOf(i);
        QString solution, puzzle;
        do {
            puzzle.clear();
            solution = SolvedBoard(picker);
            for (int attempt = 0; attempt < 4 && puzzle.isEmpty(); ++attempt)
                puzzle = Dig(solution, givens, picker);
        } while (puzzle.isEmpty() || seen.contains(puzzle));
        seen.insert(puzzle);
        out << puzzle << u' ' << solution << u'\n';
    }
    return 0;
}
