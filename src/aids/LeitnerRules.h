// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the five-compartment Leitner box, without windows: the
// capacities, the counts by level, which cards a pass reviews, where an
// answered card goes, and how a typed answer is judged. The cards are the
// rows of table Leitner; every statement is run through a query of the data
// module, values bound.

#include <QString>

#include <array>

class TDbQuery;

// Capacities of boxes 1 to 5 (index 0 unused).
inline constexpr std::array<int, 6> BoxCapacity{0, 100, 200, 500, 800, 1400};

// Card counts of boxes 1 to 5 (index 0 unused). Level 6, learned, is no box.
using TBoxCounts = std::array<int, 6>;

// The counts of levels 1 to 5 in the file.
void CountCards(TDbQuery *query, TBoxCounts &counts);

// True if box 1 holds a released card (one that waits for review).
bool ReviewNeeded(TDbQuery *query);

// Opens on query the new cards of box 1 that are not released yet.
void OpenNewCards(TDbQuery *query);
// Releases every new card of box 1 for review, in one statement; returns how
// many were released.
int ReleaseNewCards(TDbQuery *query);

// Opens on query the cards a pass of the box reviews, by ascending ID: the
// released cards of box 1, or every card of boxes 2 to 5. The rows are read
// once: a card that changes box during the pass stays in the set.
void OpenReviewSet(TDbQuery *query, int box);

// Whether the card may be asked now in a pass of box: not while the next box
// is full. Box 5 has no next box.
bool NextBoxFull(int box, const TBoxCounts &counts);

// Where a card goes when it is answered: one box up (from box 5 to 6,
// learned) and not due, or back to box 1 and due at once.
struct TCardOutcome {
    int Level;
    bool RevNed;
};
TCardOutcome Outcome(int level, bool correct);

// Writes the outcome into the card with the given ID.
void WriteOutcome(TDbQuery *query, qint64 id, const TCardOutcome &outcome);

// The typed answer against the stored one: both without the white space at
// their ends, otherwise exactly, letter case included.
bool AnswerMatches(const QString &typed, const QString &stored);
