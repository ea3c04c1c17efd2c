// Trigger records: the starting, final and campaign blocks, the timed triggers (every N ticks
// from an offset) and the handlers of the 75 script events, with the event table that compiled
// code and the simulation refer to by number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct tmodule;

struct ttrigger {
    int32_t start = 0; // code index of the body
    int32_t mark = 0;
    int32_t periode = 0; // ticks, timed triggers
    int32_t offset = 0;  // ticks, timed triggers
    bool enabled = false;
    int32_t modnum = 0;
    int32_t linenum = 0;
    tmodule* module = nullptr;
};

constexpr int32_t kSailEvents = 75;

// Timed triggers in declaration order.
extern std::vector<std::unique_ptr<ttrigger>> triggers;
// Entry n (1..75) is the handler of event n or null; entry 0 is unused.
extern std::array<std::unique_ptr<ttrigger>, kSailEvents + 1> event_triggers;
extern std::unique_ptr<ttrigger> startingblock;
extern std::unique_ptr<ttrigger> finalblock;
extern std::unique_ptr<ttrigger> campaignblock;

// A new timed trigger appended to the list, with mark 0.
ttrigger* new_trigger(tmodule* module, int32_t start);
// Enables every timed trigger and every present event handler.
void clear_triggers();
// Frees the blocks, the timed triggers and the event handlers.
void destroy_triggers();

struct TSailEventInfo {
    const char* name;
    int32_t declared; // the number of parameters a handler declares
};
// Indexed 1..75; entry 0 is empty.
extern const TSailEventInfo sail_events[kSailEvents + 1];

// True and the number when the name is an event's name, whatever its letter case.
bool is_sail_event(const std::string& name, int32_t& number);

} // namespace kelm
