// Double-laser links and time-slowing fields. Double lasers of one side within reach of each
// other are linked by beams; every hex strictly between two linked units counts the beams that
// cross it (`LasersCount`). Time lapsers add a slowing field to the hexes around them
// (`TimeShifting`); a slowed unit gathers a share of a tick per tick and acts only once it has a
// whole one.
//
// A link is stored once, in a slot of the unit with the lower number; a unit holds at most four.
// Removing a link lowers exactly the counters that making it raised, never below 0.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;

// The time slow-down field of the attack queue.
constexpr uint8_t typutoku_TimeSlowDown = 21;

struct TFindLaserPath {
    TQVUnit* obj1 = nullptr;
    TQVUnit* obj2 = nullptr;
};

void Link_DoubleLaser(TQVUnit* obj1, TQVUnit* obj2);
// With obj2 none every link of obj1 (its own slots and the slots of others naming it) goes.
bool Unlink_DoubleLaser(TQVUnit* obj1, TQVUnit* obj2, bool DeleteLaser);
void Delete_DoubleLaser(TQVUnit* obj1, TQVUnit* obj2);
void Process_DoubleLaser(TQVUnit* obj);
TFindLaserPath Unit_is_in_DoubleLaser(const TQVUnit* obj);

// Whether a hex's time fields (`TimeShifting`, `TimeShiftingCount`) may have left 0: their
// writers set it and nothing clears it, so while it is false every hex still holds 0 and the
// tick's check of each unit need not read its hex.
extern bool time_fields_written;

void Place_TimeShifting(int32_t cilx, int32_t cily, int32_t Range, int32_t Intensity);
void Unplace_TimeShifting(int32_t cilx, int32_t cily, int32_t Range, int32_t Intensity);
void Place_TimeLapser(TQVUnit* obj);
void Unplace_TimeLapser(TQVUnit* obj);
void Process_TimeLapser(TQVUnit* obj);
void Update_TimeLapsers();
bool Unit_can_process_tick(TQVUnit* obj, bool NewTick);

} // namespace kelm
