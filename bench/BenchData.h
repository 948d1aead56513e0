// SPDX-License-Identifier: GPL-3.0-or-later
// A data folder of the delivered content for a benchmark, with the data
// module connected to it.
#pragma once

#include "common/Paths.h"
#include "data/DataModule1_.h"

#include <QProcess>
#include <QTemporaryDir>

// Lays out the database below dir (without media), makes it the program's
// and connects a new DataModule1 to it.
inline void ConnectBenchData(const QTemporaryDir &dir) {
    QProcess mk;
    mk.start(QStringLiteral(TIZBIN_MKDATA),
             {QStringLiteral("--db-only"), QStringLiteral(TIZBIN_CONTENT_DIR), dir.path()});
    mk.waitForFinished(120000);
    InitAppPath(dir.path() + u'/');
    DataModule1 = new TDataModule1();
    DataModule1->Connect(AppPath);
}
