// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class server a seat works with: given once with --server, it is
// remembered in the user's settings after a login succeeds, and used at the
// next starts until --local forgets it. A password is never remembered: one
// written into the URI is taken out first.

#include <QString>

QString RememberedServer();
// Remembers DataModule1's server.
void RememberServer();
void ForgetServer();
// The URI without a password in it.
QString WithoutPassword(const QString &uri);
