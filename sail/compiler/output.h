// The code generator's output: emitters that append instructions to the shared code area,
// the string list, labels with their reference lists for forward jumps, remarks (the source
// words behind each stretch of code), and the source of every instruction's first cell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct tlab {
    bool defined = false;
    int32_t value = 0;
    std::vector<int32_t> ref; // word indexes that receive the address
};

struct tremark {
    std::string s;
    int32_t adr = 0;
    int32_t line = -1;
    int32_t module = -1;
};

extern std::vector<std::unique_ptr<tlab>> labels;
extern std::vector<std::unique_ptr<tremark>> remarks; // in order; the last one is open
extern std::vector<std::string> strlst;
// Per code cell: the module number and the source line of the instruction that starts there (0
// in operand cells). The whole number is kept, so that module 256 + i is not taken for module i.
extern std::vector<int32_t> code_module;
extern std::vector<int32_t> code_line;
// Per code cell: the debugger's break mark (0 none, 1 breakpoint, 2 temporary stop).
extern std::vector<uint8_t> code_breakpoint;

// Stores the module and line of the cell at addrp; every emitter calls it first.
void record_cell_source();

void prepare_output();
void out0(int32_t kod);
void out1i(int32_t kod, int32_t p);
void out1r(int32_t kod, double x);
void out1s(int32_t kod, const std::string& s);
void out3ii(int32_t kod, int32_t p1, int32_t p2);
void out4i(int32_t kod, int32_t p);
void nop(int32_t kod);
int32_t new_string(const std::string& s);
void index_strings();
void destroy_strings();

tlab* new_label();
void new_reference(tlab* lab, int32_t a);
void set_label(tlab* lab, int32_t v);
void assign_references();
void destroy_references();
// A jump to the label: the reference, then the instruction with -1.
void jump(int32_t kod, tlab* lab);

void new_remark();
void destroy_remarks();

} // namespace kelm
