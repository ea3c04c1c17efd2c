// The unit identifier table.
#include "sail/runtime/unit_identifiers.h"

#include "core/text/ascii_text.h"

#include <map>
#include <memory>

namespace kelm {

namespace {

// By the name in lower case: the name as first added and its unit.
std::unique_ptr<std::map<std::string, std::pair<std::string, int32_t>>> unit_identifiers;

// Creates the table only when it is null. Null and empty are different states:
// unit_identifiers_exist reports true for an empty table and false only before the first build or
// after destroy_unit_identifiers.
void ensure_list() {
    if (!unit_identifiers)
        unit_identifiers =
            std::make_unique<std::map<std::string, std::pair<std::string, int32_t>>>();
}

} // namespace

std::function<void()> SailFillUnitIdentifiers;

void prepare_unit_identifiers() {
    ensure_list();
    // The old entries must go before the hook runs: add_unit_identifier keeps an existing entry,
    // so a stale name would win over the new unit. Without a hook the table stays empty.
    unit_identifiers->clear();
    if (SailFillUnitIdentifiers) SailFillUnitIdentifiers();
}

void destroy_unit_identifiers() {
    unit_identifiers.reset();
}

bool unit_identifiers_exist() {
    return unit_identifiers != nullptr;
}

void new_unit_identifiers() {
    ensure_list();
    unit_identifiers->clear();
}

void add_unit_identifier(const std::string& name, int32_t unit) {
    ensure_list();
    // emplace leaves an existing key alone: "Gate" with 3, then "GATE" with 7, keeps "Gate" and 3.
    if (!name.empty()) unit_identifiers->emplace(AsciiLower(name), std::make_pair(name, unit));
}

// unit is written only on success; a missing table or name leaves it as it was.
bool is_unit_identifier(const std::string& s, int32_t& unit) {
    if (!unit_identifiers) return false;
    auto it = unit_identifiers->find(AsciiLower(s));
    if (it == unit_identifiers->end()) return false;
    unit = it->second.second;
    return true;
}

std::vector<std::pair<std::string, int32_t>> unit_identifier_list() {
    std::vector<std::pair<std::string, int32_t>> out;
    if (unit_identifiers)
        for (const auto& [key, entry] : *unit_identifiers)
            out.push_back(entry);
    return out;
}

} // namespace kelm
