// One of a script thread's three stacks: at most kSailStackSize entries, made as the stack first
// reaches them. A mission may start thousands of threads in one tick (handlers that raise
// events), and almost all of them stay a few entries deep; making and clearing all 2048 entries
// of each stack for every thread cost far more than the scripts themselves.
//
// What the interpreter relies on:
// - entries [0, made()) exist; an entry comes into being as a default value (undefined, or 0
//   for the control stack), exactly what a fully made stack held there before anything wrote it;
// - the entries move when the stack grows (as a vector's do): a reference into a stack is good
//   only until that stack next grows, that is until the next push onto it or the first use of a
//   frame variable above its made entries;
// - reset() ends every made entry (releasing what it owns) and keeps the memory, so a used
//   stack reads as fresh.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm {

constexpr int32_t kSailStackSize = 2048;

template <typename T> class TSailStack {
public:
    // The first chunk of entries; each growth after it at least doubles the stack.
    static constexpr int32_t kChunk = 16;

    T& operator[](size_t i) { return entries_[i]; }
    const T& operator[](size_t i) const { return entries_[i]; }

    // How many entries exist (every index below can be used).
    int32_t made() const { return static_cast<int32_t>(made_); }
    // The same as an unsigned count, for index checks that also reject negative indexes.
    uint64_t made_unsigned() const { return made_; }

    // Makes entries [0, n) exist; false (nothing made) when n is beyond kSailStackSize.
    bool reach(int64_t n) {
        if (n <= made()) return true;
        if (n > kSailStackSize) return false;
        grow(static_cast<int32_t>(n));
        return true;
    }

    // Ends every made entry; the memory stays for the next use.
    void reset() {
        entries_.clear();
        made_ = 0;
    }

private:
    [[gnu::noinline]] void grow(int32_t n) {
        const int32_t wanted = std::max((n + kChunk - 1) / kChunk * kChunk, 2 * made());
        made_ = static_cast<uint64_t>(std::min(wanted, kSailStackSize));
        entries_.reserve(made_);
        entries_.resize(made_);
    }

    std::vector<T> entries_;
    uint64_t made_ = 0;
};

} // namespace kelm
