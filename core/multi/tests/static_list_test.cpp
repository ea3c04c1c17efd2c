// The fixed-slot list and the tick queue built on it: growth, slot reuse, order and the errors.
#include "core/diag/assertion.h"
#include "core/multi/mutex.h"
#include "core/multi/tick_list.h"

#include <gtest/gtest.h>
#include <thread>

namespace kelm {
namespace {

// Drives the slot list through TTickList, with records whose tick number tells them apart. Item
// derives the ID from the tick, and Ticks reads the list by position, so a comparison checks order
// as well as content. SlotOf and Size then show where a record landed and whether storage grew.
// The last test turns to TMutex, with two threads sharing one counter.
TTickListItem Item(int32_t tick, std::string_view text = {}) {
    TTickListItem item;
    item.Tick = tick;
    item.ID = uint32_t(tick) * 10;
    item.SetText(text);
    return item;
}

std::vector<int32_t> Ticks(TTickList& list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list.Count(); ++i)
        out.push_back(list.GetItem(i)->Tick);
    return out;
}

TEST(StaticList, SeventeenthItemDoublesTheSlotsAndKeepsTheOrder) {
    TTickList list("Ticks", 0);
    EXPECT_EQ(list.Size(), 16);
    // The fields take 4 + 4 + 4 + 1 + 1 + 255 = 269 bytes, padded to 272 for 4-byte alignment.
    EXPECT_EQ(list.ItemSize(), 272);
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 16; ++i) {
        list.Add(Item(i, "order " + std::to_string(i)));
        expected.push_back(i);
    }
    EXPECT_EQ(list.Size(), 16);
    list.Add(Item(16));
    expected.push_back(16);
    EXPECT_EQ(list.Size(), 32);
    EXPECT_EQ(list.Count(), 17);
    EXPECT_EQ(Ticks(list), expected);
    // Growth must carry over the stored bytes as well as the order.
    EXPECT_EQ(list.GetItem(7)->Text(), "order 7");
    EXPECT_EQ(list.GetItem(7)->ID, 70u);
}

TEST(StaticList, AFreedSlotIsReusedButTheNewItemIsLast) {
    TTickList list("Ticks", 4);
    for (int32_t i = 0; i < 3; ++i)
        list.Add(Item(i));
    list.Delete(0);
    EXPECT_EQ(Ticks(list), (std::vector<int32_t>{1, 2}));
    list.Add(Item(9));
    EXPECT_EQ(Ticks(list), (std::vector<int32_t>{1, 2, 9}));
    // The third position lies in slot 0, the lowest free one after the delete, so order and slot
    // number differ.
    EXPECT_EQ(list.SlotOf(2), 0);
    EXPECT_EQ(list.Size(), 4);
}

TEST(StaticList, ClearFreesEverySlot) {
    TTickList list("Ticks", 2);
    list.Add(Item(1));
    list.Add(Item(2));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add(Item(3));
    EXPECT_EQ(list.SlotOf(0), 0);
    // Both slots were free again, so adding needed no growth.
    EXPECT_EQ(list.Size(), 2);
}

TEST(StaticList, PositionsOutsideTheListAreReportedWithTheListName) {
    TTickList list("TickQueue", 0);
    // With one item, 0 is the only valid position and 1 is the first beyond the end.
    list.Add(Item(1));
    struct Case {
        int32_t index;
        bool del;
        const char* message;
    } cases[] = {
        {1, false, "TickQueue: Invalid index : 1 in GET"},
        {-1, false, "TickQueue: Invalid index : -1 in GET"},
        {1, true, "TickQueue: Invalid index : 1 in DELETE"},
        {-5, true, "TickQueue: Invalid index : -5 in DELETE"},
    };
    for (const auto& c : cases) {
        try {
            if (c.del)
                list.Delete(c.index);
            else
                list.GetItem(c.index);
            // Reached only when the call did not throw.
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // The refused deletes threw before changing anything.
    EXPECT_EQ(list.Count(), 1);
}

TEST(StaticList, TextsAreCutAtAShortStringsLength) {
    TTickListItem item;
    item.SetText(std::string(300, 'x'));
    // The cut must come before the length is stored in one byte, where 300 would wrap to 44.
    EXPECT_EQ(item.Text().size(), 255u);
}

TEST(Mutex, SerialisesTwoThreadsAndRefusesAnUnlockWithoutLock) {
    TMutex mutex;
    EXPECT_THROW(mutex.UnLock(), EAssertionFailed);
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            mutex.Lock();
            // A plain int, so only the lock keeps the two threads from losing increments; 2 times
            // 20000 must give 40000.
            ++counter;
            mutex.UnLock();
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_FALSE(mutex.Locked());
}

} // namespace
} // namespace kelm
