// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader of rich-text (RTF) documents, for the help documents.
//
// It understands what our documents use and what word processors commonly
// write: groups and control words, paragraphs and line breaks, bold, italic,
// underline, strike-through, hidden text, font sizes, the font and colour
// tables, alignment, paragraph direction, indents and spacing, list
// paragraphs (shown as indented paragraphs with the number or bullet text the
// writer put before them), \u escapes with their skip count, \'hh bytes in the
// code page of the document or of the font (Windows-1256 when the document
// names none), table cells as tab-separated text, and field results. Ignorable
// destinations, pictures, objects, headers, footers and the like are skipped.
//
// Whatever the input, it returns what it could read: a text without the RTF
// signature is shown as plain text, a broken document up to where it breaks.
// It never recurses and reads every byte at most once, so no input can make it
// crash or hang.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;

struct TRtfCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int HalfPoints = 24;   // font size in half points (12 pt)
    int Font = -1;         // index in the font table; -1: the document's default font
    int Color = 0;         // index in the colour table; 0: automatic
    int Background = 0;    // index in the colour table; 0: none
    int VerticalAlign = 0; // 0 normal, 1 superscript, -1 subscript
    bool operator==(const TRtfCharFormat &) const = default;
};

enum class TRtfAlign { Natural, Left, Right, Centre, Justify };
enum class TRtfDirection { Natural, LeftToRight, RightToLeft };

struct TRtfParagraphFormat {
    TRtfAlign Align = TRtfAlign::Natural;
    TRtfDirection Direction = TRtfDirection::Natural;
    // Indents and spacing in twips (1/1440 inch). Left and right are the
    // physical sides; a negative first-line indent is a hanging indent.
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    // Set for a paragraph of a numbered or bulleted list, with its level (0 first).
    bool InList = false;
    int ListLevel = 0;
    bool operator==(const TRtfParagraphFormat &) const = default;
};

struct TRtfRun {
    QString Text;
    TRtfCharFormat Format;
};

struct TRtfParagraph {
    TRtfParagraphFormat Format;
    QVector<TRtfRun> Runs;
    QString Text() const;
};

struct TRtfFont {
    QString Name;
    int CodePage = 0; // 0: the document's
};

struct TRtfDocument {
    QVector<TRtfParagraph> Paragraphs;
    QVector<TRtfFont> Fonts; // indexed by font number; unnamed numbers are empty
    QVector<QColor> Colors;  // invalid colour: automatic
    int DefaultFont = -1;
    int CodePage = 1256;
    bool IsRtf = false; // false: the input had no RTF signature and was read as plain text
    bool TooDeep = false; // groups nested deeper than the reader follows were left out
    bool Stopped = false; // reading was given up when asked (TProgress)

    QString PlainText() const; // paragraphs joined by '\n'
    QString FontName(int index) const;
    QColor ColorAt(int index) const;
};

class TProgress;

// Reads a document into its paragraphs. With a progress, tells how far it
// has come (the first half of the whole) and gives up when asked.
TRtfDocument ParseRtf(const QByteArray &rtf, TProgress *progress = nullptr);

// Replaces the content of doc by the document, formatted. With a progress,
// the second half; false when given up.
bool RtfToTextDocument(const TRtfDocument &rtf, QTextDocument *doc,
                       TProgress *progress = nullptr);

// ParseRtf and RtfToTextDocument in one.
void LoadRtf(const QByteArray &rtf, QTextDocument *doc);

// The text of one byte string in a Windows code page (1256, 1252, 932, ...);
// unknown code pages are read as Windows-1252.
QString DecodeCodePage(const QByteArray &bytes, int codePage);
