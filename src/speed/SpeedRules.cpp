// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

int ReadingSpeed(int words, int seconds) {
    if (seconds <= 0)
        return 0;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    const double speed = std::nearbyint(double(words) * 60.0 / double(seconds));
    // A text of millions of empty items (commas) read in a second would not
    // fit in an int, nor in the column the result is stored in.
    constexpr double most = std::numeric_limits<qint32>::max();
    return speed >= most ? int(most) : int(speed);
}

QString ReadingPassage(const QStringList &words, int wanted) {
    QString passage;
    const int n = std::min<int>(wanted, int(words.size()));
    for (int i = 0; i < n; ++i)
        passage += words[i] + u' ';
    return passage;
}
