// Wild animals: the reactions of apemen, tigers, mastodons and the phororhacos to the units around
// them (fear, trust, fleeing, attacking, being tamed and changing hands), a tamed tiger following
// its noble, the animal a taming human may tame, and what an idle animal does on its own
// (strolling, turning, its animations).
#pragma once

#include "rules/unit_classes.h"

#include <array>
#include <cstdint>

namespace kelm {

constexpr int32_t maxtame = 30000;
constexpr int32_t maxreg = 20;

// The units of a reaction's evaluation, in unit-number order.
struct TAnimalRegister {
    std::array<TQVUnit*, maxreg + 1> Reg{}; // 1..20
    int32_t nReg = 0;
};
// The placed units other than the unit within range hexes (on-screen distance below
// range x 86 + 43), at most 20.
void Search_units_in_range(const TQVUnit& unit, int32_t range, TAnimalRegister& reg);

// What an animal made of the units around it.
struct TAnimalView {
    int32_t fear = 0, trust = 0;
    TQVHuman* tamer = nullptr;
    TQVUnit* nearest = nullptr;
};
// True when any unit counted.
bool Eval_apeman_fear_and_trust(const TQVHuman& apeman, TAnimalView& view);
bool Eval_tiger_fear_and_trust(const TQVHuman& tiger, TAnimalView& view);
bool Eval_mastodont_fear(const TQVVehicle& mastodon, TAnimalView& view);
bool Eval_phororhacos_fear(const TQVHuman& bird, TAnimalView& view);

void Process_reaction_of_apeman(TQVHuman& apeman);
void Process_reaction_of_tiger(TQVHuman& tiger);
void Process_tiger_following_noble(TQVHuman& tiger);
void Process_reaction_of_mastodont(TQVVehicle& mastodon);
void Process_reaction_of_phororhacos(TQVHuman& bird);
// The reaction of a unit of nature by its species (the shape of UnitSimHooks.animal_reaction).
void animal_reaction(TQVUnit& unit);

// A hex to flee to, away from what the animal fears.
void Get_safe_place(TQVUnit& animal, int32_t& x, int32_t& y);
// The animal a taming human may tame now: the wanted one when it is in reach, else the nearest.
TQVUnit* GetUnitCanTame(TQVHuman& human, TQVUnit* wanted);

// Idle routines.
void delej_apeman_blbosti(TQVHuman& apeman);
bool Delej_tygri_blbosti(TQVHuman& tiger, int32_t p, bool direct);
void Delej_phororhacos_blbosti(TQVHuman& bird);
void Delej_zabi_blbosti(TQVHuman& frog);
// A panicking baggie (its panic in stav1) flees: six direction scores start at random
// 0..2999, each unit of another side within 10 hexes adds (11 - its distance to the neighbour
// in that direction) x 1000, and the baggie steps in the direction of the lowest; the baggies
// it passes panic at least half as much. Nothing for a calm one.
void vyres_vakomysi_zalezitosti(TQVHuman& baggie);
void Delej_rybi_blbosti(TQVHuman& fish);
bool Delej_prakun_blbosti(TQVHuman& prakun, int32_t p, bool go_on);
void Delej_mastodonti_blbosti(TQVVehicle& mastodon);
// The idle routine of an animal by its class (the shape of UnitSimHooks.animal_idle).
void animal_idle(TQVHuman& animal);
// A tiger or prakun without tasks finishing a forward step tends to walk on
// (UnitSimHooks.runner_idle).
bool runner_idle(TQVHuman& animal);

} // namespace kelm
