// SPDX-License-Identifier: GPL-3.0-or-later
// The process's own memory as the kernel counts it, for the benchmarks.
#pragma once

#include <QByteArray>
#include <QFile>

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 if unknown.
inline long StatusKb(const char *field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The peak resident size starts again from the present one.
inline void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
