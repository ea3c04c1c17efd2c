// Tables of megabytes that the simulation reads all over at once (the map's hexes and nodes, the
// fog counts, the sight walks it keeps). They are held in memory asked for in 2 MiB pages where
// the system gives those, so that reads spread over a table seldom miss the processor's address
// translations; their contents behave as those of a plain allocation of the same elements.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace kelm::platform {

// Zeroed memory of at least `bytes` bytes (at least one), aligned to its large pages; throws
// std::bad_alloc when the system has none to give.
void* large_block(size_t bytes);
// Gives back a block large_block made for the same `bytes`.
void free_large_block(void* block, size_t bytes) noexcept;

// n elements of T, value-initialised as new T[n]() leaves them, in one large block.
template <class T> class TLargeArray {
    static_assert(std::is_trivially_destructible_v<T>, "a large table's elements need no clean-up");

public:
    TLargeArray() = default;
    explicit TLargeArray(size_t n) : n_(n) {
        if (n > max_elements()) throw std::bad_alloc();
        data_ = static_cast<T*>(large_block(n * sizeof(T)));
        // The block comes zeroed: only elements whose value-initialisation is more than zeroes
        // are made, which leaves the pages of a table nobody writes unused.
        if constexpr (!std::is_trivial_v<T>) std::uninitialized_value_construct_n(data_, n);
    }
    TLargeArray(TLargeArray&& other) noexcept
        : n_(std::exchange(other.n_, 0)), data_(std::exchange(other.data_, nullptr)) {}
    TLargeArray& operator=(TLargeArray&& other) noexcept {
        if (this != &other) {
            release();
            n_ = std::exchange(other.n_, 0);
            data_ = std::exchange(other.data_, nullptr);
        }
        return *this;
    }
    TLargeArray(const TLargeArray&) = delete;
    TLargeArray& operator=(const TLargeArray&) = delete;
    ~TLargeArray() { release(); }

    T* get() const { return data_; }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    T& operator[](size_t i) const { return data_[i]; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    static constexpr size_t max_elements() { return (size_t{1} << 40) / sizeof(T); }
    void release() noexcept {
        if (data_) free_large_block(data_, n_ * sizeof(T));
        data_ = nullptr;
        n_ = 0;
    }
    size_t n_ = 0;
    T* data_ = nullptr;
};

} // namespace kelm::platform
