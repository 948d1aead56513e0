// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The delivered content of the database (comprehension texts and questions,
// puzzles, word pairs, help documents), read from the human-editable sources
// of a content folder. The data-folder tool uses it, and so does the program
// when it lays out a user's data folder.

#include <QString>

class TDbConnection;

// Tables whose rows are delivered with the program; the program only reads them.
const QStringList &ContentTables();

// Empties the content tables and fills them again from contentDir, in one
// transaction: a source that cannot be read leaves the old content in place
// and raises EDatabaseError. User rows are never touched.
void RefreshContent(TDbConnection &db, const QString &contentDir);
