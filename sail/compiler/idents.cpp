// Scopes and the linker.
#include "sail/compiler/idents.h"

#include "core/text/ascii_text.h"
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/code.h"
#include "sail/runtime/qv_variables.h"

#include <cstring>

namespace kelm {

using sailc::error;

// Keeps a tree of scopes that owns the identifiers, records uses of names against the scope they
// stand in, and finally turns those uses into instructions in prg. Definitions and uses read addrp
// and akt_module_prefix at the moment of the call, so both must be current by then. link_usings
// resolves names from the inner scope outwards, then patches the code. Uses hold raw pointers into
// the tree, so linking has to come before destroy_ranges or a fresh init_ranges.
std::unique_ptr<trange> root_range;
trange* global_range = nullptr;
trange* export_range = nullptr;
trange* local_range = nullptr;
std::string akt_module_prefix;
std::vector<std::unique_ptr<tuse>> usings;

namespace {

// Definitions and look-ups cut at the same length, so long names that differ only past the limit
// count as one name.
std::string cut_name(const std::string& name) {
    return name.size() > static_cast<size_t>(kMaxNameLength) ? name.substr(0, kMaxNameLength)
                                                             : name;
}

// Writes the four words of an instruction over the placeholder.
void emit(const tuse& u, int32_t op, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
    const size_t a = static_cast<size_t>(u.addr1);
    prg[a] = op;
    prg[a + 1] = p1;
    prg[a + 2] = p2;
    prg[a + 3] = p3;
}

// The level variant of a variable instruction: _GLOB, _EXP, _LOC or _VAR.
void emit_var(const tuse& u, const tident& id, int32_t glob) {
    // For levels 0 to 2 the level is the opcode offset. Deeper variables pass a distance instead:
    // a use at level 4 of a level 3 variable gives 1, a use in the variable's own scope 0.
    const int32_t level = id.range->level;
    if (level <= 2)
        emit(u, glob + level, id.addr);
    else
        emit(u, glob + 4, u.range->level - level, id.addr);
}

// For script functions this reads the ident of the enclosing call, so that use must be resolved
// already. Positions count from 1: parameter 2 reads letters[1].
bool by_reference_position(const tuse& u) {
    const tuse* c = u.function_use;
    if (!c || u.param_number < 1 || u.param_number > kMaxParams) return false;
    if (c->typ == use_qv_call) {
        const int32_t n = std::atoi(c->name.c_str() + 1);
        const char* letters = n >= 1 && n <= kSailFunctions ? sail_function(n).params : "";
        return static_cast<size_t>(u.param_number) <= std::strlen(letters) &&
               letters[u.param_number - 1] == 'v';
    }
    return c->ident && c->ident->typ == id_fce && c->ident->paramtypes[u.param_number];
}

void call(const tuse& u, const tident& id) {
    const int32_t level = id.range->level;
    emit(u, CALL, id.addr, level > 1 ? level - 2 : 0, id.arity);
}

void build_code(const tuse& u) {
    auto fail = [&](const std::string& message) { linker_error(u.modulenum, u.line, message); };
    // Built-in names are '@' and a number and get no ident, so they must be finished before
    // u.ident is dereferenced below.
    if (u.name[0] == '@') {
        const int32_t n = std::atoi(u.name.c_str() + 1);
        if (u.typ == use_qv_call) {
            if (!qv_function_type_pass(u, n))
                fail("type of qv function '" + std::string(sail_function(n).name) +
                     "' don't match");
            emit(u, CALL_QV, n);
        } else if (by_reference_position(u)) {
            if (svar_readonly[n])
                fail("read only variable " + std::to_string(n) + " used as var parameter");
            emit(u, LD_ADDR_QVVAR, n);
        } else {
            emit(u, LD_QVVAR, n);
        }
        return;
    }
    const tident& id = *u.ident;
    switch (u.typ) {
    case use_call:
        if (id.typ != id_fce) fail("variable '" + u.name + "' used as a function");
        if (!function_type_pass(u, id)) fail("type of function '" + u.name + "' don't match");
        call(u, id);
        break;
    case use_target:
        if (id.typ == id_fce) fail("function '" + u.name + "' used as left value");
        // An id_var_var slot holds an address, so a plain load already yields the place to store
        // to; an id_var needs the address of its own slot.
        emit_var(u, id, id.typ == id_var ? LD_ADDR_GLOB : LD_GLOB);
        break;
    default:
        if (id.typ == id_fce) {
            if (!function_type_pass(u, id)) fail("function '" + u.name + "' type don't match");
            if (by_reference_position(u)) fail("function '" + u.name + "' used as var parameter");
            call(u, id);
        } else if (id.typ == id_var) {
            emit_var(u, id, by_reference_position(u) ? LD_ADDR_GLOB : LD_GLOB);
        } else {
            // By reference, the held address is passed on as it is; by value, LD_FROM_GLOB and its
            // variants read through it.
            emit_var(u, id, by_reference_position(u) ? LD_GLOB : LD_FROM_GLOB);
        }
        break;
    }
}

} // namespace

void init_ranges() {
    root_range = std::make_unique<trange>();
    root_range->typ = range_global;
    global_range = root_range.get();
    export_range = new_range(range_export, global_range);
    local_range = new_range(range_module, export_range);
}

void destroy_ranges() {
    root_range.reset();
    global_range = export_range = local_range = nullptr;
}

trange* new_range(int32_t kind, trange* outer) {
    auto r = std::make_unique<trange>();
    r->typ = kind;
    r->overrange = outer;
    r->level = outer ? outer->level + 1 : 0;
    trange* p = r.get();
    if (outer) outer->subranges.push_back(std::move(r));
    return p;
}

tident* define_ident(const std::string& name, int32_t kind, trange* range) {
    const std::string full = cut_name(range->typ == range_module ? akt_module_prefix + name : name);
    // Only this scope is searched, so an inner name may hide an outer one. Case is ignored: Foo
    // and foo clash.
    if (find_ident(range, full)) error("identifier redefined '" + full + "'");
    auto id = std::make_unique<tident>();
    id->name = full;
    id->typ = kind;
    id->range = range;
    // A function's address is the current end of the code, so it must be defined just where its
    // code starts. Variables get slots 1, 2, 3 in definition order.
    if (kind == id_fce)
        id->addr = addrp;
    else
        id->addr = ++range->nvars;
    range->by_name.emplace(AsciiLower(full), id.get());
    range->idents.push_back(std::move(id));
    return range->idents.back().get();
}

tident* find_ident(trange* range, const std::string& name) {
    const auto it = range->by_name.find(AsciiLower(name));
    return it == range->by_name.end() ? nullptr : it->second;
}

tuse* new_using(trange* range, const std::string& name, int32_t kind, int32_t lineNumber) {
    auto u = std::make_unique<tuse>();
    u->name = cut_name(name);
    u->typ = kind;
    u->range = range;
    u->line = lineNumber;
    u->modulenum = module_number;
    u->prefix = akt_module_prefix;
    // The patch address is the current end of the code, so the use must be recorded before its
    // four words are put out.
    u->addr1 = addrp;
    usings.push_back(std::move(u));
    return usings.back().get();
}

tident* find_definition(const tuse& use) {
    for (trange* r = use.range; r; r = r->overrange) {
        // Module names are stored with their prefix, so the prefix saved in the use is added here;
        // the other scopes hold bare names.
        const std::string key = r->typ == range_module ? cut_name(use.prefix + use.name) : use.name;
        if (tident* id = find_ident(r, key)) return id;
    }
    return nullptr;
}

bool function_type_pass(const tuse& use, const tident& ident) {
    if (use.arity != ident.arity) return false;
    // A by-reference parameter demands a plain variable, while a value parameter takes either kind
    // of argument.
    for (int32_t k = 1; k <= ident.arity && k <= kMaxParams; ++k)
        if (ident.paramtypes[k] && !use.paramtypes[k]) return false;
    return true;
}

bool qv_function_type_pass(const tuse& use, int32_t n) {
    if (n < 1 || n > kSailFunctions) return false;
    const char* letters = sail_function(n).params;
    if (use.arity != static_cast<int32_t>(std::strlen(letters))) return false;
    for (int32_t k = 1; k <= use.arity; ++k)
        if (letters[k - 1] == 'v' && !use.paramtypes[k]) return false;
    return true;
}

bool link_usings() {
    for (auto& u : usings) {
        if (!u->name.empty() && u->name[0] == '@') continue;
        u->ident = find_definition(*u);
        if (!u->ident)
            linker_error(u->modulenum, u->line, "undefined identifier '" + u->name + "'");
    }
    // This needs a pass of its own, because an argument looks at the ident of its enclosing call,
    // which may stand later in the list. A type error throws with the earlier uses already
    // patched.
    for (auto& u : usings)
        build_code(*u);
    return true;
}

void destroy_usings() {
    usings.clear();
}

// Entry i belongs to slot i + 1, since functions take no slot. A null scope gives an empty list.
std::vector<std::string> range_var_names(const trange* range) {
    std::vector<std::string> names;
    if (!range) return names;
    for (auto& id : range->idents)
        if (id->typ == id_var || id->typ == id_var_var) names.push_back(id->name);
    return names;
}

} // namespace kelm
