#include "platform/large_tables.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace kelm::platform {

namespace {

constexpr size_t large_page = size_t{2} << 20;

size_t whole_pages(size_t bytes) {
    const size_t n = bytes == 0 ? 1 : bytes;
    if (n > SIZE_MAX - large_page) throw std::bad_alloc();
    return (n + large_page - 1) / large_page * large_page;
}

} // namespace

void* large_block(size_t bytes) {
    const size_t size = whole_pages(bytes);
    // One page more than asked for, so that a run of whole large pages lies inside; the rest on
    // both sides goes back at once.
    const size_t mapped = size + large_page;
    void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(at);
    const uintptr_t aligned = (start + large_page - 1) / large_page * large_page;
    if (aligned > start) munmap(at, aligned - start);
    if (const size_t after = start + mapped - (aligned + size); after > 0)
        munmap(reinterpret_cast<void*>(aligned + size), after);
    auto* block = reinterpret_cast<void*>(aligned);
    // Only advice: where the system has no large pages, the block works in small ones.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void free_large_block(void* block, size_t bytes) noexcept {
    if (block) munmap(block, whole_pages(bytes));
}

} // namespace kelm::platform
