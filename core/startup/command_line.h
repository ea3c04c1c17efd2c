// The game's command line. Parameter 0 is the program; 1..ParamCount are the words. The words
// are not parsed once: each reader scans the parameters for its own words when its moment in
// the start-up comes. This unit holds the parameters and the start-up's two passes:
//
//   first pass (lower-cased compare): "singlecore", "multicore", "core" n
//   second pass (upper-cased compare, after the settings files, so it overrides them): LOG,
//     TICKLOG, SKIP, WINDOW, WINDOWFULL, WINDOWEX, BORDER, TIMEDEMO, DEVMODE, /H, /J, NOLISTING,
//     QVLINK, MPJOIN, CBTEST, TXTBINTOTXT, CLANBASEURL, CODEPAGE, CUSTOMRES, MULTISAMPLE,
//     CENTERWINDOW, LIMITMOUSE, LIMITMOUSE2, LIMITMOUSE3, MASKEXCEPTIONS, FORCEINSTLANG,
//     FORCEDUBBINGLANG, ENABLEFPSCOUNTER, DISABLEFPSCOUNTER, ENABLEVSYNC, DISABLEVSYNC,
//     COMMPANELFORCESHORTCUTS
//
// A switch reads its arguments from the parameters after it (a missing one reads as an empty
// text); where a switch skips its arguments they are not examined as words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// Ends the start-up with the fatal code, saying on standard error "Bad start-up value: " and why.
[[noreturn]] void BadStartupValue(const std::string& reason);

// The parameters come from the process (/proc/self/cmdline) until SetParams replaces them.
int32_t ParamCount();
// Parameter i; empty for an index outside 0..ParamCount.
std::string ParamStr(int32_t index);
// Replaces the parameters (element 0 is the program). The main block hands its argv here;
// tests hand their own vectors.
void SetParams(std::vector<std::string> params);
void SetParams(int argc, const char* const* argv);
// Back to the process's own parameters.
void ResetParams();

// True when a parameter (1..ParamCount) equals the word: case-blind, lower- or upper-cased.
bool FindParamLower(const std::string& word);
bool FindParamUpper(const std::string& word);

// The first pass; afterwards, when "singlecore" won, the process is pinned (ForceSingleCore).
void CommandLineFirstPass();
// The first pass without pinning.
void ScanFirstPass();

// The second pass. width and height are the resolution candidate, which "CUSTOMRES" replaces.
// A non-numeric CUSTOMRES or MULTISAMPLE value, or a MULTISAMPLE value outside 0..255, ends
// the start-up: the process ends without a message (exit code 2). An invalid "/J" address ends
// it with the address parser's message.
void CommandLineSecondPass(int32_t& width, int32_t& height);

} // namespace kelm
