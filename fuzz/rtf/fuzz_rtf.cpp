// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer driver of the rich-text reader: every input is read and turned
// into a text document, as the help viewer does. The reader must neither
// crash nor hang, whatever the bytes.

#include "aids/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Text documents need fonts, and fonts need an application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    LoadRtf(bytes, &doc);
    // Lay out what was read, as the viewer would show it; TIZBIN_FUZZ_NO_LAYOUT
    // leaves that out, for a faster run over the reader alone.
    static const bool layout = qEnvironmentVariableIsEmpty("TIZBIN_FUZZ_NO_LAYOUT");
    if (layout) {
        doc.setTextWidth(600);
        (void)doc.size();
    }
    return 0;
}
