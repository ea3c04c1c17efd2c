// The node file "nodes.bin": the node values of a map in a file of their own beside the map
// stream, always binary, little-endian:
//   16-bit length (12), the 12 characters "VySvOdT1T2Oj" (MapSaveID);
//   16-bit nminy, 16-bit nmaxy;
//   per node row y = nminy..nmaxy and node x = nminx[y]..nmaxx[y], 8 bytes: vyska, svetlost,
//   odstin, trava1, trava2, objektek, selected, the low byte of texture (record k of the walk at
//   offset 18 + 8k).
// A file with another header loads nothing; a file whose rows differ from the map's is a load
// error; records are never taken from beyond the end of the file.
#pragma once

#include "core/text/soubor.h"

#include <string>

namespace kelm {

// Writes the map's nodes to the file (a disk path below the game folder, or an absolute path).
void save_nodes_BIN(const std::string& file);
// Reads the file through the archive stacks onto the map's nodes; false when the file is missing
// or not a node file.
bool Load_Nodes_Bin(const std::string& file);

} // namespace kelm
