// The SAIL parser and code generator: recursive descent over one module with the lexer's one
// token of look-ahead, emitting stack-machine code in the same pass. Uses of names become
// placeholders that the linker fills in.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

struct tlab;
struct trange;
struct tuse;

// Parses the module the lexer has open; campaign is false for a mission module.
bool module(bool campaign, const std::string& name);

bool expected(int32_t t);
bool expected2(int32_t t1, int32_t t2);
bool expected3(int32_t t1, int32_t t2, int32_t t3);
bool expected_string(int32_t t, const std::string& s);
bool next_is(int32_t t);
// Frees the module records (after linking).
void destroy_modules();

void expression(int32_t level, trange* range, bool& lvalue, int32_t nparam, tuse* fce);

// The priority levels of the operator tables (11 with the shipped tables).
extern int32_t npriorities;

} // namespace kelm
