// Emitters, strings, labels and remarks.
#include "sail/compiler/output.h"

#include "sail/compiler/lexer.h"
#include "sail/runtime/code.h"
#include "sail/runtime/decoded_code.h"

#include <cstring>

namespace kelm {

using sailc::error;

// Appends instruction words to prg at addrp and keeps the source positions, strings, labels and
// remarks that go with them. prepare_output must run first, since it sizes the tables that the
// emitters index. Jumps go out with an open operand, which assign_references fills once the labels
// are set; destroy_references then ends the life of the label pointers. index_strings moves the
// collected strings into the runtime list.
std::vector<std::unique_ptr<tlab>> labels;
std::vector<std::unique_ptr<tremark>> remarks;
std::vector<std::string> strlst;
std::vector<int32_t> code_module;
std::vector<int32_t> code_line;
std::vector<uint8_t> code_breakpoint;

namespace {

// Room for the instruction, and the source of its first cell.
void begin_instruction(int32_t words) {
    // Tested for the whole instruction before its first word is written, so the error never leaves
    // half an instruction behind.
    if (addrp + words > kMaxCodeWords) error("program too long (more than 262144 code words)");
    record_cell_source();
}

void put(int32_t w) {
    prg[static_cast<size_t>(addrp++)] = w;
}

} // namespace

// Only the first cell of an instruction is marked; prepare_output leaves 0 in the operand cells.
void record_cell_source() {
    code_module[static_cast<size_t>(addrp)] = module_number;
    code_line[static_cast<size_t>(addrp)] = line;
}

void prepare_output() {
    SAIL_code_changed();
    addrp = 0;
    prg.assign(kMaxCodeWords, 0);
    code_module.assign(kMaxCodeWords, 0);
    code_line.assign(kMaxCodeWords, 0);
    code_breakpoint.assign(kMaxCodeWords, 0);
    remarks.clear();
}

void out0(int32_t kod) {
    begin_instruction(1);
    put(kod);
}

void out1i(int32_t kod, int32_t p) {
    begin_instruction(2);
    put(kod);
    put(p);
}

void out1r(int32_t kod, double x) {
    begin_instruction(3);
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    put(kod);
    // The low word goes first: 1.0 becomes 0, then 0x3FF00000.
    put(static_cast<int32_t>(static_cast<uint32_t>(bits)));
    put(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

void out1s(int32_t kod, const std::string& s) {
    begin_instruction(2);
    put(kod);
    put(new_string(s));
}

void out3ii(int32_t kod, int32_t p1, int32_t p2) {
    begin_instruction(4);
    put(kod);
    put(p1);
    put(p2);
    ++addrp;
}

void out4i(int32_t kod, int32_t p) {
    begin_instruction(4);
    put(kod);
    put(p);
    put(0);
    put(0);
}

void nop(int32_t kod) {
    const int32_t words = instruction_length(kod);
    begin_instruction(words);
    put(kod);
    for (int32_t i = 1; i < words; ++i)
        put(0);
}

int32_t new_string(const std::string& s) {
    if (static_cast<int32_t>(strlst.size()) >= kMaxStrings) error("too many strings");
    strlst.push_back(s);
    // The size is read after the push, so numbers start at 1 and string n ends up in strings[n -
    // 1]. Equal texts get separate numbers.
    return static_cast<int32_t>(strlst.size());
}

void index_strings() {
    strings.clear();
    strings.reserve(strlst.size());
    for (auto& s : strlst)
        strings.push_back(strtomystr(s));
    strlst.clear();
}

void destroy_strings() {
    strings.clear();
    strlst.clear();
}

tlab* new_label() {
    labels.push_back(std::make_unique<tlab>());
    return labels.back().get();
}

void new_reference(tlab* lab, int32_t a) {
    lab->ref.push_back(a);
}

void set_label(tlab* lab, int32_t v) {
    lab->defined = true;
    lab->value = v;
}

// A label that was never set leaves its jumps at -1.
void assign_references() {
    for (auto& lab : labels)
        if (lab->defined)
            for (int32_t a : lab->ref)
                prg[static_cast<size_t>(a)] = lab->value;
}

void destroy_references() {
    labels.clear();
}

void jump(int32_t kod, tlab* lab) {
    // Recorded before out1i moves addrp: a jump at 100 has its operand at 101.
    new_reference(lab, addrp + 1);
    out1i(kod, -1);
}

void new_remark() {
    if (!remarks.empty()) {
        tremark& open = *remarks.back();
        // The words read since the previous call belong to the remark opened then, so a remark
        // gets its text one call late.
        open.s = code_remark;
        open.line = currline;
        open.module = module_number;
    }
    auto r = std::make_unique<tremark>();
    r->adr = addrp;
    remarks.push_back(std::move(r));
    code_remark.clear();
}

void destroy_remarks() {
    remarks.clear();
}

} // namespace kelm
