// SPDX-License-Identifier: GPL-3.0-or-later
#include "FTamrinTondKhani_.h"

TReadingState TamrinState;
TFTamrinTondKhani *FTamrinTondKhani = nullptr;

TFTamrinTondKhani::TFTamrinTondKhani(QWidget *parent)
    : TReadingForm(QStringLiteral("FTamrinTondKhani"),
                   {QStringLiteral("تمرین تندخوانی"), QStringLiteral("تمرین تندخوانی"),
                    QSize(157, 51), false, true, QStringLiteral("نتیجهٔ تمرین تندخوانی")},
                   TamrinState, parent) {
    // Practice may be on a book of the user's own.
    OfferTextChoice = true;
}
