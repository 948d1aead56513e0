// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mending the text that comes out of a user's book before it is kept: the
// letter shapes ("presentation forms") that Persian PDFs carry instead of
// letters, lines whose letters came out back to front, the zero-width
// non-joiners that a PDF never keeps, and telling text that cannot be
// mended from prose.

#include <QString>
#include <QStringList>

// The text with every Arabic presentation form written as its letter (the
// yeh and kaf shapes as the Persian ی and ک), a zero-width non-joiner where
// the shapes show that a word was not joined (کتاب‌ها, می‌رود), a hamza
// above put back after the heh it belongs to, and the directional controls
// that text extraction adds taken out. Text without such shapes is only
// cleared of those controls.
QString NormalisePersian(const QString &text);

// Whether the letter shapes of a text say that its words run back to front
// (a word begins with a final shape and ends with an initial one): what a
// PDF gives when it stores the letters in the order they stand on the page.
bool ShapesReversed(const QString &text);

// Each line turned round, as it would read from right to left: the letters
// in reverse, but runs of Latin letters and digits kept as they read, and
// brackets mirrored.
QString TurnLinesAround(const QString &text);

// Page texts as extracted from a PDF, into paragraphs, one a line: a page's
// lines are joined into paragraphs (a short line that ends a sentence ends
// its paragraph), runs of blanks become one space, and a paragraph that goes
// on over a page break is joined again.
QString ReflowPages(const QStringList &pages);

// Why a text taken from a PDF is not prose that can be read.
enum class TProseFault {
    None,
    NoText,        // hardly any letters: pictures of pages, or nothing
    SingleLetters, // most words are single letters: spaces between letters
    Reversed,      // the words read back to front
    NoSpaces,      // most words run into each other
};
// pages: how many pages the text came from (an average of a few letters a
// page is a scanned book whose page numbers are text).
TProseFault CheckProse(const QString &text, int pages);
