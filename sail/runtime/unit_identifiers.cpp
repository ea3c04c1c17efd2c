// The unit identifier table.
#include "sail/runtime/unit_identifiers.h"

#include "core/text/ascii_text.h"

#include <map>
#include <memory>

namespace kelm {

namespace {

std::unique_ptr<std::map<std::string, int32_t>> unit_identifiers;

} // namespace

std::function<void()> SailFillUnitIdentifiers;

void prepare_unit_identifiers() {
    if (!unit_identifiers) unit_identifiers = std::make_unique<std::map<std::string, int32_t>>();
    unit_identifiers->clear();
    if (SailFillUnitIdentifiers) SailFillUnitIdentifiers();
}

void destroy_unit_identifiers() {
    unit_identifiers.reset();
}

void add_unit_identifier(const std::string& name, int32_t unit) {
    if (!unit_identifiers) unit_identifiers = std::make_unique<std::map<std::string, int32_t>>();
    if (!name.empty()) unit_identifiers->emplace(AsciiLower(name), unit);
}

bool is_unit_identifier(const std::string& s, int32_t& unit) {
    if (!unit_identifiers) return false;
    auto it = unit_identifiers->find(AsciiLower(s));
    if (it == unit_identifiers->end()) return false;
    unit = it->second;
    return true;
}

} // namespace kelm
