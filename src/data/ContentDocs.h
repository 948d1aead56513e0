// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help documents of table DOC, read from content/help/*.rtf.

#include <QString>

class TDbConnection;

// Appends one DOC row per document ("Nokte100", "Help", "CHIST"), its
// rich-text file stored as it is. Raises EDatabaseError naming the file when
// one cannot be read.
void LoadHelpDocuments(TDbConnection &db, const QString &contentDir);
