// The SAIL editor's hover hint.
#include "sail/ide/hover_hint.h"

#include "core/text/number_words.h"
#include "sail/compiler/constants.h"
#include "sail/compiler/idents.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"

#include <vector>

namespace kelm {

namespace {

// Turns a word into the text of its current value. The word is lowered once and tried as a
// constant, then as a built-in variable, then among the global, export and module variables, and
// the first hit wins. The scopes are searched through their identifier lists, whose addresses lead
// to the values, and one formatter renders each variable found.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A variable of a scope by its name (a module variable's without its prefix up to ":").
const tvalue* scope_value(const trange* range, const std::vector<tvalue>& values,
                          const std::string& name) {
    if (!range) return nullptr;
    for (const auto& ident : range->idents) {
        if (ident->typ != id_var && ident->typ != id_var_var) continue;
        std::string own = lower(ident->name);
        // Only the part after the first ":" is compared, so "$m:c" is found as "c".
        const size_t colon = own.find(':');
        if (colon != std::string::npos) own = own.substr(colon + 1);
        if (own != name) continue;
        // Addresses count from 1, so address 1 is values[0]. A matching name whose address has no
        // value ends the search of this scope with null, and hover_hint goes on to the next one.
        const auto index = size_t(ident->addr - 1);
        return ident->addr >= 1 && index < values.size() ? &values[index] : nullptr;
    }
    return nullptr;
}

} // namespace

std::string hint_value_text(const tvalue& v) {
    switch (v.typ) {
    case value_undef:
        return "---";
    case value_int:
        return std::to_string(v.intval);
    case value_real:
        return FloatToStr_DOT(v.payload.realval);
    case value_addr: {
        std::string kind;
        switch (v.addrtype) {
        case addr_qvvar:
            kind = "QV";
            break;
        case addr_global:
            kind = "GLOBAL";
            break;
        case addr_export:
            kind = "EXPORT";
            break;
        case addr_module:
            kind = "MODULE";
            break;
        default:
            // Other address kinds are shown by their number.
            kind = "VAR[" + std::to_string(v.addrtype) + "]";
            break;
        }
        return kind + " " + std::to_string(v.intval);
    }
    case value_string:
        return "\"" + mystrtostr(v.payload.stringval) + "\"";
    case value_list: {
        std::string out = "[";
        bool first = true;
        for (const tvalue& item : list_items(v)) {
            if (!first) out += ",";
            first = false;
            // Items are rendered by the same rules, so lists nest, as in [1,[2,"a"]], and the
            // quotes tell a string "1" from the number 1.
            out += hint_value_text(item);
        }
        return out + "]";
    }
    }
    // Reached by a value type without a case above.
    return "???";
}

std::string hover_hint(std::string_view word) {
    const std::string name = lower(word);
    if (name.empty()) return {};
    int32_t number = 0;
    if (is_sail_const(name, number)) return name + " = *" + std::to_string(number) + "*";
    if (is_sail_var(name, number)) {
        tvalue v;
        read_sail_variable(number, v);
        return name + " = " + hint_value_text(v);
    }
    // The order decides which variable is shown when scopes share a name: global before export
    // before module.
    for (const auto& [range, values] :
         {std::pair{global_range, &globvars}, {export_range, &expvars}, {local_range, &locvars}})
        if (const tvalue* v = scope_value(range, *values, name))
            return name + " = " + hint_value_text(*v);
    return {};
}

} // namespace kelm
