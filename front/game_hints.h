// The in-game hints' picture definitions: per hint type (0..255) the picture of its element in
// the interface's hint bar, read from "Interface\HintDef" + the interface's nation folder +
// ".txt" at every interface side switch.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

struct THintParams {
    std::string FName; // the interface's game screen folder and the picture's file name
    int32_t AnimCount = 0, Speed = 0, Loop = 0;
};
extern std::array<THintParams, 256> GameHintsParams;

// The definition file of the current nation folder (InterfPath).
std::string HintDefinitionFile();
// Clears every entry and reads the definition file: "fileformat" 2, then entries of "id",
// "filename", "animcount", "speed" and "loop" until the end. A word other than the keyword
// expected (a missing file included) raises "\"id\" expected, but \"x\" found at line n"; a
// format other than 2 the assertion "Udelej si novy EXE"; an id outside 0..255 a range error.
// The entries read before an error stay.
void InitHints();

} // namespace kelm
