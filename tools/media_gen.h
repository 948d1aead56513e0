// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
// Writes the program's pictures and sounds below mediaDir (which exists). Returns false and sets
// *error on failure.
bool GenerateMedia(const QString &mediaDir, QString *error);
// Writes the program's icon into an icon theme folder: hicolor/NxN/apps/<name>.png for the sizes
// from 16 to 256, and hicolor/scalable/apps/<name>.svg. Returns false and sets *error on failure.
bool GenerateIcons(const QString &themeDir, const QString &name, QString *error);
