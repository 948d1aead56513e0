// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work that may take long (reading a book, laying out a large document) runs
// on a thread of its own while the windows go on repainting. For the first
// half second the user's clicks and keys wait until it is done; past that a
// progress window with a cancel button appears over the window that asked.

#include "Progress.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// Runs work and waits for it, the events flowing meanwhile. False when the
// user cancelled (work saw that through its TProgress and stopped early); an
// exception that work raised is raised again here.
bool RunInBackground(QWidget *parent, const QString &what,
                     const std::function<void(TProgress &)> &work);

// How long the work runs before the progress window appears (500 ms).
extern int BackgroundProgressDelayMs;

// A file this small is read where it is asked for, without a thread or a
// wait: a page of text takes a millisecond, and a handler that opens one
// (a keystroke choosing a library text) should not run the event loop.
constexpr qint64 kReadInPlaceBytes = 256 * 1024;
