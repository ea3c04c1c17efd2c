// Large tables: zeroed blocks aligned to their pages at every size, elements made as new T[n]()
// makes them, ownership that moves, and sizes the address space cannot hold refused.
#include "platform/large_tables.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <utility>
#include <vector>

namespace kelm::platform {
namespace {

constexpr size_t kLargePage = size_t{2} << 20;

TEST(LargeBlock, EverySizeIsZeroedWritableAndOnAPageBoundary) {
    for (const size_t bytes : {size_t{0}, size_t{1}, size_t{4095}, kLargePage - 1, kLargePage,
                               kLargePage + 1, 5 * kLargePage + 12345}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(large_block(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kLargePage, 0u);
        const size_t n = bytes == 0 ? 1 : bytes;
        // A byte of every small page and the last byte read zero and keep what is written.
        std::vector<size_t> probes;
        for (size_t at = 0; at < n; at += 4096)
            probes.push_back(at);
        probes.push_back(n - 1);
        for (const size_t at : probes)
            EXPECT_EQ(block[at], 0) << at;
        for (const size_t at : probes)
            block[at] = static_cast<unsigned char>(at / 4096 * 7 + 1);
        for (const size_t at : probes)
            EXPECT_EQ(block[at], static_cast<unsigned char>(at / 4096 * 7 + 1)) << at;
        free_large_block(block, bytes);
    }
}

TEST(LargeBlock, SizesPastTheAddressSpaceAreRefused) {
    for (const size_t bytes : {SIZE_MAX, SIZE_MAX - kLargePage + 1, SIZE_MAX / 2})
        EXPECT_THROW(large_block(bytes), std::bad_alloc) << bytes;
    EXPECT_THROW(TLargeArray<int64_t>(SIZE_MAX / 4), std::bad_alloc);
    EXPECT_THROW(TLargeArray<int64_t>(SIZE_MAX / 8 + 1), std::bad_alloc);
}

struct Filled {
    int32_t a = -7;
    uint8_t b = 200;
    void* p = nullptr;
};

TEST(LargeArray, ElementsAreValueInitialised) {
    const TLargeArray<int32_t> zeros(3 * kLargePage / sizeof(int32_t) + 5);
    const TLargeArray<Filled> filled(kLargePage / sizeof(Filled) + 3);
    for (size_t i = 0; i < zeros.size(); ++i)
        ASSERT_EQ(zeros[i], 0) << i;
    for (size_t i = 0; i < filled.size(); ++i) {
        ASSERT_EQ(filled[i].a, -7) << i;
        ASSERT_EQ(filled[i].b, 200) << i;
        ASSERT_EQ(filled[i].p, nullptr) << i;
    }
}

TEST(LargeArray, OwnershipMovesAndAnEmptyArrayHoldsNothing) {
    const TLargeArray<int32_t> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.get(), nullptr);

    // The arrays moved from end before the one that took their block is read: had they kept
    // the block, their end would have given it back under it.
    TLargeArray<int32_t> kept;
    int32_t* cells = nullptr;
    {
        TLargeArray<int32_t> first(1000);
        first[999] = 42;
        cells = first.get();
        TLargeArray<int32_t> second(std::move(first));
        TLargeArray<int32_t> third(10);
        third = std::move(second); // gives back the block of ten
        kept = std::move(third);
    }
    EXPECT_EQ(kept.get(), cells);
    EXPECT_EQ(kept.size(), 1000u);
    EXPECT_EQ(kept[999], 42);
    kept[0] = 7;
    auto& same = kept;
    kept = std::move(same);
    EXPECT_EQ(kept.get(), cells);
    EXPECT_EQ(kept[0], 7);
    EXPECT_EQ(kept[999], 42);
}

} // namespace
} // namespace kelm::platform
