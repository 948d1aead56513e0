// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small books made on the spot for the tests, the benchmark and the fuzz
// corpus: EPUBs written with libzip, PDFs written by Qt's PDF writer and, for
// the broken kinds Persian PDFs come in, by hand.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A zip of the given parts, in order (the first stored uncompressed, as an
// EPUB's "mimetype" must be).
QByteArray MakeZip(const QList<QPair<QString, QByteArray>> &parts);

// An EPUB of chapters (XHTML bodies, one per chapter, in spine order), with
// its title in the package's metadata. extra parts are added as they are.
QByteArray MakeEpub(const QString &title, const QStringList &chapterBodies,
                    const QList<QPair<QString, QByteArray>> &extra = {});

// A PDF from Qt's own writer: Persian paragraphs on pages of pageLines
// lines, with its title in the metadata.
QByteArray MakeQtPdf(const QString &title, const QStringList &paragraphs);
// A PDF of one picture and no text, as a scanned book is.
QByteArray MakePictureOnlyPdf();

// A PDF written by hand whose text layer gives each line's letters as
// Arabic presentation forms (the shapes) or as plain letters, stored back to
// front, as some Persian typesetting programs left them.
QByteArray MakeReversedPdf(const QStringList &lines, bool shapes);
// A PDF whose text needs a password.
QByteArray MakeLockedPdf();

// The presentation forms a simple shaper gives a Persian word: each letter
// in its isolated, initial, medial or final shape.
QString Shaped(const QString &text);

// Persian prose of about `words` words, made of a few sentences over and over.
QString PersianProse(int words);

bool WriteFile(const QString &path, const QByteArray &bytes);
