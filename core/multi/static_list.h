// Lists that copy fixed-size records into reusable slots. The multiplayer layer keeps its tick
// queues in them: a slot freed by a taken tick is reused by the next one, so a running game does
// not allocate per tick, and the list only grows (doubling) when every slot is busy.
//
// The list itself has no lock: its users guard it with their own TMutex. Addresses handed out by
// GetPointer stay valid only until the next growth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TStaticList {
public:
    // An empty list of InitSize slots (16 when InitSize is 0). Name opens every error message.
    TStaticList(std::string AName, int32_t AItemSize, int32_t InitSize = 0);
    virtual ~TStaticList() = default;

    // Copies ItemSize bytes into the lowest free slot and appends that slot to the list, first
    // doubling the slot count when every slot is taken.
    void AddPointer(const void* item);
    // The storage of the item at a list position; "<Name>: Invalid index : <i> in GET" outside.
    uint8_t* GetPointer(int32_t index);
    const uint8_t* GetPointer(int32_t index) const;
    // Frees the item's slot and closes the gap; " in DELETE" outside the list.
    void Delete(int32_t index);
    void Clear();
    // Enlarges the slot storage to newSize slots, all new ones free; never shrinks.
    void Grow(int32_t newSize);

    int32_t Size() const { return Size_; }
    int32_t Count() const { return Count_; }
    int32_t ItemSize() const { return ItemSize_; }
    const std::string& Name() const { return Name_; }
    // The slot number of a list position (for tests of the slot reuse).
    int32_t SlotOf(int32_t index) const { return Idx[size_t(CheckedIndex(index, " in GET"))]; }

private:
    int32_t CheckedIndex(int32_t index, const char* where) const;

    int32_t Size_ = 0;
    std::vector<uint8_t> Data;
    std::vector<int32_t> Idx;
    std::vector<uint8_t> Used;
    int32_t Count_ = 0;
    int32_t ItemSize_ = 0;
    std::string Name_;
};

} // namespace kelm
