// Contacts and battles between sides: when two sides last exchanged fire, how intense the
// exchange has been in each direction, and whether they are in battle. Scripts ask for the
// contact time and the battle state, the music picks battle tracks from it, and script event 30
// fires when two sides meet after a long pause. Not part of saved games: a loaded game starts with
// no contacts.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

constexpr int32_t ev_sides_met = 30;
constexpr int32_t no_contact_time = 100000;

// Tick of the last shot, stored at [lower side][higher side]; 0 never.
extern std::array<std::array<int32_t, 10>, 10> contact;
// Directed intensity [attacking side][attacked side].
extern std::array<std::array<int8_t, 10>, 10> intensity;
// In battle, stored at [lower side][higher side].
extern std::array<std::array<bool, 10>, 10> battle;

void init_kontakt();
// A unit of side s1 fired at a unit of side s2.
void eviduj_kontakt(int32_t s1, int32_t s2);
// Once per game tick: battles cool down, units count their battle marks down.
void kontakt_tick();
int32_t ContactTime(int32_t s1, int32_t s2);
bool InBattle(int32_t s1, int32_t s2);
int32_t SideContactTime(int32_t s);
bool SideInBattle(int32_t s);

} // namespace kelm
