// The host's tick history (halving when full) and the client's store of early ticks.
#include "core/diag/assertion.h"
#include "net/tick_lists.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

// With 3 as the argument the list holds at most 6 ticks. Ticks 0 to 5 fill it; adding 6 first
// drops 0, 1 and 2, so 3, 4, 5 and the new 6 remain: start 3, count 4.
TEST(STickList, AFullHistoryDropsItsOlderHalf) {
    TSTickList list(3);
    EXPECT_EQ(list.Limit(), 6);
    for (int32_t t = 0; t <= 6; ++t)
        list.Add(t, uint32_t(t) * 100, uint32_t(t), "order " + std::to_string(t));
    EXPECT_EQ(list.Start(), 3);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItems(6).Tick, 6);
    // Lookup goes by tick number, not by position, so the kept ticks must still be found with
    // their own ID and text after the start has moved.
    for (int32_t t = 3; t <= 6; ++t) {
        EXPECT_EQ(list.GetItems(t).Tick, t);
        EXPECT_EQ(list.GetItems(t).ID, uint32_t(t) * 100);
        EXPECT_EQ(list.GetItems(t).Data(), "order " + std::to_string(t));
    }
    EXPECT_FALSE(list.Holds(2));
    EXPECT_FALSE(list.Holds(7));
    EXPECT_THROW(list.GetItems(2), EAssertionFailed);
    // Appending continues from the new start; the next halving comes when 6 are held again.
    for (int32_t t = 7; t <= 9; ++t)
        list.Add(t, 0, 0, {});
    // Ticks 7 and 8 bring the list back to six entries (3 to 8); 9 then drops 3, 4 and 5 and
    // leaves 6 to 9.
    EXPECT_EQ(list.Start(), 6);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItems(9).MsgCount, 0);
    EXPECT_FALSE(list.GetItems(9).Sent);
}

TEST(STickList, OrderDataGrowsOnlyWithinTheTick) {
    TSTickList list(10);
    list.Add(0, 1, 2, std::string(20, 'a'));
    TSTickListItem& item = list.GetItems(0);
    // The last argument decides how much is taken: 9 of the 12 characters, so 20 + 9 = 29.
    EXPECT_TRUE(list.AddToMsg(item, "bbbbbbbbbXYZ", 9));
    EXPECT_EQ(item.MsgCount, 29);
    EXPECT_EQ(item.Data(), std::string(20, 'a') + "bbbbbbbbb");
    // 29 + 571 lands exactly on 600, which is still accepted; one more byte is refused and leaves
    // the count as it was.
    EXPECT_TRUE(list.AddToMsg(item, std::string(571, 'c'), 571));
    EXPECT_EQ(item.MsgCount, 600);
    EXPECT_FALSE(list.AddToMsg(item, "d", 1)) << "the tick's 600 bytes are full";
    EXPECT_EQ(item.MsgCount, 600);
    EXPECT_FALSE(list.AddToMsg(item, "short", 9)) << "more than the text holds";
    // Add cuts its text at 255, while AddToMsg may carry a tick on to 600.
    list.Add(1, 0, 0, std::string(300, 'x'));
    EXPECT_EQ(list.GetItems(1).MsgCount, 255) << "a short string holds 255 characters";
}

TEST(SClientTickList, FreedSlotsAreReusedAndTheTopIsTrimmed) {
    TSClientTickList store;
    EXPECT_EQ(store.Highest(), -1);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(store.Add(10 + i, uint32_t(i), 0, "m"), i);
    store.SoftDelete(1);
    EXPECT_EQ(store.GetFreeID(), 1);
    store.SoftDelete(2);
    // A soft delete only marks the slot as free, so the top stays at 2 until CheckDeleted. That
    // call steps down over the free slots 2 and 1 and stops at 0, which is in use.
    EXPECT_EQ(store.Highest(), 2);
    store.CheckDeleted();
    EXPECT_EQ(store.Highest(), 0);
    store.SoftDelete(0);
    store.CheckDeleted();
    EXPECT_EQ(store.Highest(), -1);
}

TEST(SClientTickList, TheStoreGrowsByAHundredSlots) {
    TSClientTickList store;
    EXPECT_EQ(store.Limit(), 200);
    for (int32_t i = 0; i < 200; ++i)
        store.Add(i, 0, 0, {});
    EXPECT_EQ(store.Limit(), 200);
    // Slots 0 to 199 are taken, so this 201st order gets index 200 and forces the growth from 200
    // to 300.
    EXPECT_EQ(store.Add(500, 7, 8, "late order"), 200);
    EXPECT_EQ(store.Limit(), 300);
    const auto item = store.GetItem(200);
    EXPECT_TRUE(item.Used);
    EXPECT_EQ(item.Tick, 500);
    EXPECT_EQ(item.Text(), "late order");
    EXPECT_EQ(store.GetItem(199).Tick, 199) << "growing keeps the old slots";
}

TEST(SClientTickList, HasTickIgnoresFreeSlotsWithOldData) {
    TSClientTickList store;
    store.Add(5, 1, 0, "a");
    store.Add(6, 2, 0, "b");
    EXPECT_TRUE(store.HasTick(5));
    store.SoftDelete(0);
    EXPECT_FALSE(store.HasTick(5));
    EXPECT_EQ(store.GetItem(0).Tick, 5) << "the freed slot still holds its data";
    EXPECT_TRUE(store.HasTick(6));
    store.Clear();
    EXPECT_FALSE(store.HasTick(6));
    EXPECT_EQ(store.Highest(), -1);
    EXPECT_EQ(store.Add(9, 0, 0, {}), 0);
}

} // namespace
} // namespace kelm
