// The building animation file "buildings_anim.bin": the phases of every building type
// (construction, main, working and occupied phases) with the effect points of each of the six
// facing directions. The BUILDINGS_ANIM section only says "load it now"; the file must match the
// building table read before it.
//
// Layout (little-endian; i16 signed 16-bit, i32 signed 32-bit, byte unsigned):
//   i32 version 4 | i16 type count (= nbuildings)
//   per type b = 1..count:  i16 b | i16 anim_cfg_done | i16 highest phase maxp (-1 none)
//     per phase p = 0..maxp: i16 p | byte "B" | i16 w | i16 o | byte "M" | byte "W" | byte "O"
//                            | i16 1234 | byte direction flag (0: no points at all)
//                            | flag != 0: per direction 0..5: i16 n (0..21), n points of 30 bytes
//                            | i16 4321
//     i16 7777
//   point: i16 x y z efect efstyle mode | byte ifoccupy ifworking | i16 i_max i_min par1..par6
//
// Nothing read is trusted: every count, phase number and point count is checked against its
// table and against the bytes that remain before anything is stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t c_buildings_anim_bin_ver = 4;
// The markers of the file's records.
constexpr int16_t bldanim_phase_mark = 1234;
constexpr int16_t bldanim_phase_end = 4321;
constexpr int16_t bldanim_type_end = 7777;
constexpr size_t tdbpoint_file_size = 30;

// The BUILDINGS_ANIM section: loads the file of the current mode, then skips the section text.
void read_defbuildings_anim();
// Reads the file from the archive stacks into the phases of types 1..nbuildings; false when it
// is missing or not version 4.
bool read_defbuildings_anim_bin(const std::string& name);
// The same over bytes in memory.
bool read_defbuildings_anim_bytes(const std::vector<uint8_t>& data);
// Writes the phases of types 1..nbuildings in the file's layout.
std::vector<uint8_t> write_defbuildings_anim_bytes();
// Releases every phase and point of types 0..nbuildings.
void FreedefBuildings_anim();

} // namespace kelm
