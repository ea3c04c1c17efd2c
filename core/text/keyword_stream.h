// The keyword stream: the map, saved-game and computer-player state written and read as a
// sequence of items (keywords, integers, reals, hexadecimal numbers, booleans, bytes, texts and
// packed value strings). One writer and one reader serve two forms, chosen by `bin` before the
// stream is opened:
//   text   - a token text file with keywords as words, indented for people ("map.txt");
//   binary - a keyword is one byte, numbers are raw little-endian values; texts carry a one-byte
//            length in ".bin" files and a four-byte length in ".bin2" files.
// A text stream ends with the end of its text and a binary one with the byte 255; rdc reads
// both as 255 (C_END_OF_MAP_FILE), so a loader loops until it gets that.
// One stream is open at a time; the caller clears `bin` after closing.
#pragma once

#include "core/text/bin_file.h"
#include "core/text/keywords.h"
#include "core/text/soubor.h"

#include <cstdint>
#include <string>

namespace kelm {

// Form switch: false = text, true = binary.
extern bool bin;
// The text form's file; its line is the line of error messages.
extern tsoubor keyword_text_file;
// The packed value string being built or decoded (at most 200 characters) and the 1-based read
// position in it.
extern std::string tmps;
extern int32_t tmpi;
// Kept here for the saved-game sections.
extern bool small_save_version;

constexpr size_t kPackedStringMax = 200;

// Writing.
void openwr(const std::string& name);
void closewr();
// Gives up a stream being written: no file is left behind, an older one stays.
void abandonwr();
void wrc(int32_t keyword);
void wrcln(int32_t keyword);
void wri(int32_t value);
void wrr(double value);
void wrh(int32_t value, int32_t n);
void wrl(bool value);
void wrbln(uint8_t value);
void wrs(const std::string& text);
void ln();
void ind();
void unind();

// Reading.
void openrd(const std::string& name);
void closerd();
int32_t rdc();
uint8_t rdb();
int32_t rdi();
// An integer read and checked against lo..hi (a read error naming both otherwise).
int32_t rdi_range(int32_t lo, int32_t hi);
double rdr();
int32_t rdh();
bool rdl();
std::string rds();
char rdch();

// Packed value strings: runs of small values (0..255) in one text item.
void begs();
void addch(char c);
void addv(int32_t v);
void addp(char c, int32_t v);
void ends();
void begr();
char getch();
uint8_t getv();
bool endr();

// Errors of the sections (EReadException; the text form adds " at line <n>").
[[noreturn]] void error(const std::string& text);
[[noreturn]] void UnknownKeyword();
[[noreturn]] void UnexpectedKeyword(int32_t keyword);
[[noreturn]] void expected(const std::string& keyword);

} // namespace kelm
