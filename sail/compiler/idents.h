// Scopes, identifiers, identifier uses and the linker. Every name a module defines lives in a
// scope (global 1, export 2, module 3, local 4); every use is recorded while parsing with a
// four-word placeholder, and the linker writes the final load, address or call instruction
// over it once all modules are parsed, so a module may use what a later one defines.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelm {

enum : int32_t { range_global = 1, range_export = 2, range_module = 3, range_local = 4 };
enum : int32_t { id_fce = 1, id_var = 2, id_var_var = 3 };
enum : int32_t { use_call = 1, use_target = 2, use_value = 3, use_qv_call = 5 };

constexpr int32_t kMaxParams = 256;

struct trange;

struct tident {
    std::string name;
    int32_t typ = id_var;
    int32_t addr = 0;
    int32_t arity = 0;
    std::bitset<kMaxParams + 1> paramtypes; // 1-based: by-reference parameters
    trange* range = nullptr;
};

struct trange {
    int32_t typ = range_local;
    int32_t nvars = 0;
    int32_t level = 0;
    trange* overrange = nullptr;
    std::vector<std::unique_ptr<trange>> subranges;
    std::vector<std::unique_ptr<tident>> idents; // in definition order (the slot order)
    // The same identifiers by their lower-case name: a look-up costs the same however many names
    // a scope holds. (Only looked up, never walked, so its order decides nothing.)
    std::unordered_map<std::string, tident*> by_name;
};

struct tuse {
    std::string name;
    tident* ident = nullptr;
    int32_t typ = use_value;
    int32_t arity = 0;
    tuse* function_use = nullptr;
    int32_t param_number = 0;
    int32_t line = 0;
    int32_t modulenum = 0;
    int32_t addr1 = 0;
    trange* range = nullptr;
    std::string prefix;
    std::bitset<kMaxParams + 1> paramtypes; // 1-based: argument is a plain variable
};

extern std::unique_ptr<trange> root_range;
extern trange* global_range;
extern trange* export_range;
extern trange* local_range;
extern std::string akt_module_prefix;
extern std::vector<std::unique_ptr<tuse>> usings;

// Makes the three fixed scopes afresh.
void init_ranges();
void destroy_ranges();
trange* new_range(int32_t kind, trange* outer);
tident* define_ident(const std::string& name, int32_t kind, trange* range);
tident* find_ident(trange* range, const std::string& name);
tuse* new_using(trange* range, const std::string& name, int32_t kind, int32_t lineNumber);
tident* find_definition(const tuse& use);
bool function_type_pass(const tuse& use, const tident& ident);
bool qv_function_type_pass(const tuse& use, int32_t n);
bool link_usings();
void destroy_usings();
// The variable names of a scope in slot order (for code.bin and saved games).
std::vector<std::string> range_var_names(const trange* range);

} // namespace kelm
