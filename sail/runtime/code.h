// The compiled script: one flat array of 32-bit code words, the string constants, the variable
// counts and names and the trigger records, and the reader of the code file "code.bin".
//
// An instruction is its opcode (1..81) followed by operand words whose number the opcode's form
// gives (instrparam). Every use of a variable, a built-in or a script function takes four
// words, so the linker can rewrite it in place. The numbers are a file-format constant.
//
// code.bin, all integers 32-bit little-endian signed:
//   nglob, nexp, nloc
//   blocks: { tag byte (1 starting, 2 final), 25-byte trigger head } ended by a tag byte 0
//   timed triggers: count, then that many 25-byte trigger heads
//   event handlers: { event number 1..75, 25-byte trigger head } ended by an int32 0
//   code: addrp, then addrp words
//   strings: count, then for each a length and that many bytes
//   names, three times (global, export, local): count, then per name a length byte and bytes
// Trigger head: start, mark, periode, offset (int32 each), enabled byte, 3 padding bytes,
// modnum (int32), the low 8 bits of the source line.
//
// Nothing read is trusted: every count and size is checked against what the file holds, and
// event numbers, trigger starts and counts against the fixed tables, before anything is
// allocated for them.
#pragma once

#include "core/diag/exception.h"
#include "sail/runtime/values.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

enum TSailOpcode : int32_t {
    IFFALSE = 1,
    IFTRUE,
    GO,
    TICKTEST,
    ENABLE,
    DISABLE,
    ENABLE_MARKED,
    DISABLE_MARKED,
    MARK,
    SYNC,
    ASYNC,
    PLUS,
    MINUS,
    NEG,
    MUL,
    DIV,
    MOD,
    DIVREAL,
    INC,
    DEC,
    EQUAL,
    LESS,
    LESSEQUAL,
    GREATER,
    GREATEREQUAL,
    NONEQUAL,
    AND,
    OR,
    XOR,
    NOT,
    LAND,
    LOR,
    LXOR,
    LNOT,
    EMPTY,
    LIST,
    ADD,
    STR,
    ARRAY,
    TIME,
    IN,
    UNION,
    ISECT,
    DIFF,
    DOUBLE,
    PUSH,
    POP,
    FOR_IN,
    FOR_TO,
    FOR_DOWNTO,
    PPUSH,
    PPOPN,
    LD_GLOB,
    LD_EXP,
    LD_LOC,
    LD_QVVAR,
    LD_VAR,
    LD_FROM_GLOB,
    LD_FROM_EXP,
    LD_FROM_LOC,
    LD_FROM_QVVAR,
    LD_FROM_VAR,
    LD_ADDR_GLOB,
    LD_ADDR_EXP,
    LD_ADDR_LOC,
    LD_ADDR_QVVAR,
    LD_ADDR_VAR,
    ST_TO_ADDR,
    LD_INT,
    LD_REAL,
    LD_STRING,
    CALL_QV,
    CALL,
    RET,
    END,
    NOP,
    NOP2,
    NOP3,
    NOP4,
    NOP5,
    NOP6,
};

constexpr int32_t kSailOpcodes = 81;
constexpr int32_t kMaxCodeWords = 0x40000;
constexpr int32_t kMaxStrings = 65536;
constexpr int32_t kMaxNameLength = 100;

// Opcode -> name and operand form; entry 0 is "" and ' '.
extern const char* const instrstrings[kSailOpcodes + 1];
extern const char instrparam[kSailOpcodes + 1];
// The number of words of an instruction with that opcode (1 for a number outside the set).
int32_t instruction_length(int32_t opcode);

class ESailLoadError : public Exception {
public:
    using Exception::Exception;
};

// The code words; prg.size() is at least addrp.
extern std::vector<int32_t> prg;
extern int32_t addrp;
// String constants, numbered from 1 (string k is entry k - 1).
extern std::vector<std::unique_ptr<tmystring>> strings;
// Variable counts of the three areas.
extern int32_t nglob, nexp, nloc;
// The variable names of a loaded code file, by area (global, export, local), in number order.
extern std::vector<std::string> loaded_names[3];

// Forgets the code, strings, names and triggers.
void clear_code();

// Reads code.bin from the archives (mod, community maps, game).
void SAIL_load_bin(const std::string& fileName);
// The same from a file image in memory.
void SAIL_load_bin_image(const uint8_t* data, size_t size);

// The code.bin image of the current code, strings, triggers and names (loaded_names).
std::vector<uint8_t> SAIL_write_bin_image();

// Code checksums: over every word, or over the first word of each instruction only.
void get_crc(int32_t& crc1, int32_t& crc2, int32_t& len, bool instr_only);

} // namespace kelm
