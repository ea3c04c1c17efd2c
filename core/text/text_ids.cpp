// Look-up of the ident list by name, for the tool that builds texts.bin from readable sources.
#include "core/text/text_ids.h"

#include <array>
#include <string_view>

namespace kelm {

namespace {

struct NamedTextId {
    std::string_view Name;
    int32_t Value;
};

#define KELM_TEXT_ID_ENTRY(name, value) NamedTextId{#name, value},
constexpr std::array<NamedTextId, TextIdCount> TextIdNames{KELM_TEXT_IDS(KELM_TEXT_ID_ENTRY)};
#undef KELM_TEXT_ID_ENTRY

} // namespace

int32_t TextIdByName(std::string_view Name) {
    for (const auto& Entry : TextIdNames)
        if (Entry.Name == Name) return Entry.Value;
    return -1;
}

std::string_view TextIdName(int32_t Value) {
    for (const auto& Entry : TextIdNames)
        if (Entry.Value == Value) return Entry.Name;
    return {};
}

} // namespace kelm
