// kelm_sail, the mission makers' tool that runs SAIL scripts without the game:
//   kelm_sail run [--ticks N] [--seed S] [--max-steps M] FILE...
//   kelm_sail compile --dir MISSION --sources "+main,-old" [--libs a,b] [--libdir DIR]
// run loads a compiled code.bin (or compiles SAIL sources, FILE.src, as the modules of one
// mission, writing nothing), runs the starting block at game tick 0 and then N more game ticks
// of script ticks, and writes each line the script writes to its script log to the output.
// Run-time errors and load errors go to the error stream; the exit code is then not 0.
// compile compiles a mission folder's sources and libraries and writes code.bin, crc.bin,
// output.txt and output.txt_lines.txt there.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kelm {

// 0 success, 1 the script reported errors or failed, 2 bad command line or unreadable file.
int RunSailTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kelm
