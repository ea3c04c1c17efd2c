// Raw binary files written and read item by item, little-endian: integers (4 bytes), reals
// (8-byte IEEE doubles), bytes, booleans (one byte), texts and UTF-16 texts. A text carries a
// one-byte length, or a four-byte length when the file's extension is ".bin2"; a UTF-16 text a
// two-byte count of its bytes. One output and one input file are open at a time.
//
// Input files come from elsewhere (maps, saved games): every length is checked against what is
// left of the file, and reading past its end raises EReadException instead of reading on.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// Texts carry four-byte lengths (set from the extension by both opening operations).
extern bool useBin2;

// Written under a temporary name and moved into place by bin_close_output_file.
void bin_open_output_file(const std::string& name);
void bin_close_output_file();
// Gives up the output file: the temporary file goes, an older file of the name stays.
void bin_abandon_output_file();
void bwri(int32_t value);
void bwrr(double value);
// ERangeError for a text over 255 bytes in a ".bin" file.
void bwrs(const std::string& text);
// ERangeError above 32767 characters.
void bwrws(const std::u16string& text);
void bwrb(uint8_t value);
void bwrl(bool value);

// Reads the whole file from the archive stacks; EInOutError when it is not there.
void bin_open_input_file(const std::string& name);
void bin_close_input_file();
int32_t brdi();
double brdr();
std::string brds();
std::u16string brdws();
uint8_t brdb();
bool brdl();
// Read position in the input file, in bytes from its start.
size_t bin_input_position();
bool bin_input_at_end();

// Whether a name ends in ".bin2" (letter case aside).
bool is_bin2_name(const std::string& name);

} // namespace kelm
