// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comprehension texts and their questions. Each text is one source file
// in the comprehension folder of the content folder, written so that a
// teacher can edit it in a text editor (content/comprehension/README.md):
//
//   the text, paragraphs separated by a blank line
//   %%
//   ? a question
//   - a wrong choice
//   * the right choice
//   - ...
//
// Loaded into DarkText (one row per file, in file-name order) and DarkQues
// (its questions in the order they are written).

#include <QString>
#include <QStringList>
#include <QVector>

class TDbConnection;

struct TComprehensionQuestion {
    QString Ques;
    QStringList Choices; // the four choices as written
    int Answer = 0;      // 1..4: the one marked with *
};

struct TComprehensionText {
    QString Text; // paragraphs separated by an empty line, lines ending in CR LF
    QVector<TComprehensionQuestion> Questions;
};

// Reads one source. A fault raises EDatabaseError naming fileName and the
// line, so that whoever edits the file can find it.
TComprehensionText ParseComprehension(const QString &source, const QString &fileName);

// Appends every text of the comprehension folder below contentDir, with its
// questions, to DarkText and DarkQues. Every file is read before anything is
// written: one faulty file raises EDatabaseError and writes nothing.
void LoadComprehension(TDbConnection &db, const QString &contentDir);
