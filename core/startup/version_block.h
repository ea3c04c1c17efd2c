// The program's version block. The build places it in the ELF section ".kelm_version" of every
// program that links this unit; the start-up reads it back from the program file and takes the
// version text from it, as the Windows build read its version resource.
//
// Layout (little-endian): "KELMVER1", u32 byte count of the entries that follow, then entries of
// u16 key length, key, u16 value length, value. The keys are those of a version resource:
// "VarFileInfo\Translation" (pairs of u16 language and u16 code page) and
// "StringFileInfo\<language><code page>\FileVersion" (the version text). Keys compare case-blind.
#pragma once

#include <string>

namespace kelm {

constexpr const char* kVersionSection = ".kelm_version";

// The FileVersion text of a version block: the first language and code page of the
// translation table, formatted "%.4x%.4x", name the string block; when that block has no
// FileVersion, "StringFileInfo\040504E2\FileVersion" is tried. Empty for a malformed block or
// one without a version text.
std::string ReadVersionFromBlock(const std::string& block);
// The version text of the named program file; empty when it has no version block.
std::string ReadVersionFromFile(const std::string& fileName);
// The version text of the running program.
std::string ReadVersion();
// When the program's version text is not empty, QV_VER_SHORT, QVED_VER and QV_VER become it.
void GetVersion();

// The version block this build embeds (for tests and tools).
std::string EmbeddedVersionBlock();

} // namespace kelm
