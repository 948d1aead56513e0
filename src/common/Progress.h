// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work (reading a book, a large document) runs off the window's thread;
// it tells how far it has come through a TProgress and stops when asked.

#include <atomic>

class TProgress {
public:
    // Done so far, in thousandths of the whole.
    void Set(double fraction) {
        permille.store(fraction <= 0 ? 0 : fraction >= 1 ? 1000 : int(fraction * 1000),
                       std::memory_order_relaxed);
    }
    int Permille() const { return permille.load(std::memory_order_relaxed); }
    void Cancel() { cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled.load(std::memory_order_relaxed); }

private:
    std::atomic<int> permille{0};
    std::atomic<bool> cancelled{false};
};
