// The program file itself: its path, and named sections of its ELF image. Blocks that the build
// puts into the executable (the version block, for one) are read back from the file on disk
// through /proc/self/exe, exactly as a tool inspecting the file would see them.
#pragma once

#include <cstdint>
#include <string>

namespace kelm::platform {

// The absolute path of the running executable; empty when unknown.
std::string ExePath();

// Reads the contents of the named section of a 64-bit little-endian ELF file. False when the
// file cannot be read, is not such an ELF file, is truncated or has no section of that name.
// Every offset and size is checked against the file's real size.
bool ReadElfSection(const std::string& fileName, const std::string& sectionName,
                    std::string& contents);

} // namespace kelm::platform
