// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the help documents' markup sources into the rich-text files the data
// tool loads into the database:
//
//   tizbin-helpdoc SOURCE_DIR OUT_DIR
//
// reads SOURCE_DIR/{CHIST,Help,Nokte100}.md and writes OUT_DIR/<name>.rtf.
// The markup: "# " a title, "## " and "### " headings, paragraphs separated
// by blank lines, **bold**, "1. " numbered and "- " bulleted items. Every
// paragraph is right-to-left and right-aligned; Persian text is written as
// \uN? escapes, so the files are plain ASCII.
//
// After editing a source, regenerate the files with
//   cmake --build build --target help-rtf

#include "common/UtilityFuncs.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

const char *const kHeader =
    "{\\rtf1\\ansi\\ansicpg1256\\deff0\\uc1\\deflang1065\n"
    "{\\fonttbl{\\f0\\fnil\\fcharset178 B Nazanin;}{\\f1\\fnil\\fcharset178 B Titr;}"
    "{\\f2\\fnil\\fcharset0 Tahoma;}}\n"
    "{\\colortbl;\\red29\\green47\\blue74;\\red23\\green63\\blue120;\\red37\\green92\\blue166;}\n";

// Paragraph and character settings of each kind of line.
const char *const kTitle = "\\pard\\rtlpar\\qc\\sb120\\sa240\\plain\\f1\\fs40\\cf2 ";
const char *const kHeading = "\\pard\\rtlpar\\qr\\sb240\\sa120\\plain\\f1\\fs32\\cf2 ";
const char *const kSubheading = "\\pard\\rtlpar\\qr\\sb160\\sa80\\plain\\f0\\fs30\\b\\cf3 ";
const char *const kBody = "\\pard\\rtlpar\\qr\\sa120\\plain\\f0\\fs28\\cf1 ";
const char *const kItem = "\\pard\\rtlpar\\qr\\ri454\\sa80\\plain\\f0\\fs28\\cf1 ";

// RTF text of plain text: ASCII as it is (with \ { } escaped), every other
// character as \uN? with N the signed 16-bit code. Lines are broken after an
// escape once they grow long; the reader ignores line breaks.
class TRtfWriter {
public:
    QByteArray Out;
    void Raw(const char *s) {
        Out += s;
        column += int(qstrlen(s));
    }
    void Text(const QString &s) {
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                Out += '\\';
                Out += char(u);
                column += 2;
            } else if (u >= 0x20 && u < 0x7F) {
                Out += char(u);
                ++column;
            } else {
                const int code = u > 0x7FFF ? int(u) - 0x10000 : int(u);
                const QByteArray esc = "\\u" + QByteArray::number(code) + '?';
                Out += esc;
                column += int(esc.size());
                if (column > 100) {
                    Out += '\n';
                    column = 0;
                }
            }
        }
    }
    // Text with **bold** stretches.
    void Inline(const QString &s) {
        const QStringList parts = s.split(QStringLiteral("**"));
        for (int i = 0; i < parts.size(); ++i) {
            if (i % 2 == 1)
                Raw("{\\b ");
            Text(parts[i]);
            if (i % 2 == 1)
                Raw("}");
        }
    }
    void Paragraph(const char *settings, const QString &text) {
        Raw(settings);
        Inline(text);
        Out += "\\par\n";
        column = 0;
    }

private:
    int column = 0;
};

QByteArray Convert(const QString &markup) {
    TRtfWriter w;
    w.Raw(kHeader);
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\.\\s+(.*)$"));
    QString paragraph; // body lines gathered until a blank line
    const auto flush = [&] {
        if (!paragraph.isEmpty())
            w.Paragraph(kBody, paragraph);
        paragraph.clear();
    };
    for (QString line : markup.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty()) {
            flush();
            continue;
        }
        const QRegularExpressionMatch m = numbered.match(line);
        if (line.startsWith(QStringLiteral("### "))) {
            flush();
            w.Paragraph(kSubheading, line.mid(4));
        } else if (line.startsWith(QStringLiteral("## "))) {
            flush();
            w.Paragraph(kHeading, line.mid(3));
        } else if (line.startsWith(QStringLiteral("# "))) {
            flush();
            w.Paragraph(kTitle, line.mid(2));
        } else if (m.hasMatch()) {
            flush();
            w.Paragraph(kItem, PersianDigits(m.captured(1)) + QStringLiteral(". ") + m.captured(2));
        } else if (line.startsWith(QStringLiteral("- "))) {
            flush();
            w.Paragraph(kItem, QStringLiteral("\u2022 ") + line.mid(2));
        } else {
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    flush();
    w.Out += "}\n";
    return w.Out;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tizbin-helpdoc SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    for (const char *name : {"CHIST", "Help", "Nokte100"}) {
        QFile in(args[0] + u'/' + QString::fromLatin1(name) + QStringLiteral(".md"));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tizbin-helpdoc: cannot read %s\n", qPrintable(in.fileName()));
            return 1;
        }
        const QByteArray rtf = Convert(QString::fromUtf8(in.readAll()));
        QFile out(args[1] + u'/' + QString::fromLatin1(name) + QStringLiteral(".rtf"));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(rtf) != rtf.size()) {
            std::fprintf(stderr, "tizbin-helpdoc: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        std::printf("%s\n", qPrintable(out.fileName()));
    }
    return 0;
}
