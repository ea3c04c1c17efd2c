// Small routines of the global module used across the program: integer helpers, the beep, the
// console hook, byte counts as text, the memory-status object and folder clean-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

// The system's default beep (the terminal bell when there is a terminal; nothing otherwise).
void Pip();

int32_t CheckMax(int32_t n, int32_t max);
int32_t min(int32_t a, int32_t b);
int32_t max(int32_t a, int32_t b);
int32_t min3(int32_t a, int32_t b, int32_t c);
int32_t max3(int32_t a, int32_t b, int32_t c);
uint8_t nand(uint8_t a, uint8_t b);
int32_t BoolToInt(bool b);

// The Lua developer window installs its console here; without one lines are dropped.
using ConsoleAddLineProc = void (*)(const std::string& line);
extern ConsoleAddLineProc ConsoleAddLineHook;
void ConsoleAddLine(const std::string& text);

// n with a unit: "1.50M" for one and a half megabytes, "1024B" for 1024 bytes.
std::string BytesToString(int64_t n);

// The memory-status object: " MA: " allocated, " MO: " overhead, " LM: " the main Lua state's
// memory (the Lua host installs the query; 0 without one).
class TMemoryStatus {
public:
    std::string GetAlocated() const;
};
using LuaMemoryProc = int64_t (*)();
extern LuaMemoryProc MainLuaMemoryHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_STARTUP_GLOBAL_ROUTINES_SINGLE_HOOKS(X)                                          \
    X(kelm, ConsoleAddLineHook)                                                                    \
    X(kelm, MainLuaMemoryHook)
extern std::unique_ptr<TMemoryStatus> TM;

// Deletes every file of the folder, not its sub-folders.
void Promaz_Soubory(const std::string& folder);
// Deletes the folder's sub-folders (recursively), then its files, then the folder itself.
void Promaz_Pod_Adresare(const std::string& folder);

} // namespace kelm
