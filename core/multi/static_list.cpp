// Fixed-slot list; see static_list.h.
#include "core/multi/static_list.h"

#include "core/diag/assertion.h"
#include "core/diag/exception.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {
// Keeps records in numbered slots and their order in a separate index. Idx maps a list position to
// a slot, Used marks the busy slots, and Data holds the bytes at slot times ItemSize_. Adding and
// deleting change the index and the marks but leave the other records in their slots. The first
// Count_ entries of Idx name distinct busy slots, and the methods depend on that.
constexpr int32_t DefaultSlots = 16;
}

TStaticList::TStaticList(std::string AName, int32_t AItemSize, int32_t InitSize)
    : ItemSize_(AItemSize), Name_(std::move(AName)) {
    KELM_ASSERT(AItemSize > 0);
    Grow(InitSize > 0 ? InitSize : DefaultSlots);
}

void TStaticList::Grow(int32_t newSize) {
    if (newSize <= Size_) return;
    Data.resize(size_t(newSize) * size_t(ItemSize_), 0);
    Idx.resize(size_t(newSize), 0);
    Used.resize(size_t(newSize), 0);
    Size_ = newSize;
}

void TStaticList::AddPointer(const void* item) {
    if (Count_ == Size_) Grow(Size_ * 2);
    // A free slot must exist here: Count_ slots are busy and Count_ is now below Size_.
    auto free = std::find(Used.begin(), Used.end(), uint8_t(0));
    KELM_ASSERT(free != Used.end());
    const auto slot = int32_t(free - Used.begin());
    *free = 1;
    Idx[size_t(Count_)] = slot;
    std::memcpy(Data.data() + size_t(slot) * size_t(ItemSize_), item, size_t(ItemSize_));
    ++Count_;
}

int32_t TStaticList::CheckedIndex(int32_t index, const char* where) const {
    if (index < 0 || index >= Count_)
        throw Exception(Name_ + ": Invalid index : " + std::to_string(index) + where);
    return index;
}

uint8_t* TStaticList::GetPointer(int32_t index) {
    CheckedIndex(index, " in GET");
    return Data.data() + size_t(Idx[size_t(index)]) * size_t(ItemSize_);
}

const uint8_t* TStaticList::GetPointer(int32_t index) const {
    CheckedIndex(index, " in GET");
    return Data.data() + size_t(Idx[size_t(index)]) * size_t(ItemSize_);
}

void TStaticList::Delete(int32_t index) {
    CheckedIndex(index, " in DELETE");
    const int32_t slot = Idx[size_t(index)];
    KELM_ASSERT(Used[size_t(slot)] == 1);
    Used[size_t(slot)] = 0;
    // Only slot numbers move: deleting position 0 of {0, 1, 2} leaves {1, 2}, with slot 0 free.
    std::copy(Idx.begin() + index + 1, Idx.begin() + Count_, Idx.begin() + index);
    --Count_;
}

void TStaticList::Clear() {
    std::fill(Used.begin(), Used.end(), uint8_t(0));
    Count_ = 0;
}

} // namespace kelm
