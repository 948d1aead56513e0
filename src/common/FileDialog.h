// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFileDialog;

// The program's file dialogs are Qt's own (right-to-left, in Persian). Their
// name box completes as one types, from a folder listing that arrives a
// moment later: a name typed and taken with Enter before it arrives leaves
// the list of completions open over the window after the dialog has gone.
// This keeps the list with its dialog.
void KeepCompletionsWithDialog(QFileDialog *dialog);
