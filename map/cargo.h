// Cargo: who can carry what and how much more, a vehicle's cargo total, putting a carrier's load
// down as crates around it, artefact crates, and scattering a wreck's material as crates.
//
// A human carries one kind (`conese`), at most 10; a vehicle keeps amounts per kind in
// `Kolik_ceho_veze`[1..4] with their total in entry 0. Crates hold units of 10, at most 5.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;

constexpr int32_t mat_nic = 0;
constexpr int32_t mat_cans = 1;
constexpr int32_t mat_oil = 2;
constexpr int32_t mat_kelmium = 3;
constexpr int32_t mat_artefact = 4;
constexpr int32_t mat_multi = 5;

constexpr int32_t ev_artefact_put_down = 43;

// Artefact picture sets found by the picture loading; bounds the artefacts of one crate.
extern int32_t MaxArtifacts;

// Entry 0 a total, 1..3 the materials, 4 artefacts.
using tmaterial = std::array<int32_t, 5>;

bool unit_can_carry(const TQVUnit* obj);
bool unit_carry_mat(const TQVUnit* obj, int32_t mat);
bool unit_carry(const TQVUnit* obj, bool PlusArtefact);
bool Unit_can_carry_next(const TQVUnit* obj, int32_t Kolik);
bool Unit_can_carry_artefact(const TQVUnit* obj);
void Update_cargo(TQVUnit* obj);
void UnloadCargo(TQVUnit* obj);
void CreateArtefact(int32_t x, int32_t y, int32_t size);
void ReduceMaterialAfterExplosion(tmaterial& Material);
void MaterialOut(const tmaterial& Material, int32_t xs, int32_t ys, int32_t Distance);

} // namespace kelm
