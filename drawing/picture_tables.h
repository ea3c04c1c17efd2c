// The per-building-type picture tables: for every building type the picture sets and palettes of
// its six facing directions, their shadows, its three animations and its placement picture. They
// are indexed like the rules' building table and always have its length: the rules resize them
// and clear references (through UpdateArrays); loading and releasing the pictures themselves is
// this area's. A reference that is null means "not loaded".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kelm {

class TPicSet;
// A palette is referenced by its first colour (512 16-bit colours).
using TPalette16Ref = uint16_t*;

using TDirPics = std::array<TPicSet*, 6>;
using TDirPals = std::array<TPalette16Ref, 6>;
// [direction 0..5][animation 1..3]
using TDirAnimPics = std::array<std::array<TPicSet*, 4>, 6>;
using TDirAnimPals = std::array<std::array<TPalette16Ref, 4>, 6>;

extern std::vector<TDirPics> pg_budovy_new;
extern std::vector<TDirPics> pg_budovy_stin_new;
extern std::vector<TDirPals> pp_budovy_new;
extern std::vector<TDirAnimPics> pg_budovy_anim;
extern std::vector<TDirAnimPals> pp_budovy_anim;
extern std::vector<TPicSet*> pg_budovy_place;
extern std::vector<TPalette16Ref> pp_budovy_place;

// Resizes the seven tables to `size` entries; with FillAll clears the references of types
// 1..size-1, else those of the last entry only.
void update_picture_tables(int32_t size, bool FillAll);

// The picture unit's start: sizes the tables to the building table before any rules file is
// read, through the rules' UpdatePictureArraysHook, which the programs' wiring points at
// update_picture_tables.
void InitPictureTables();

} // namespace kelm
