// Quoting of texts for Lua; see lua_quote.h.
#include "core/text/lua_quote.h"

namespace kelm {

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

} // namespace

std::string SafeAnsiString(const std::string& text) {
    std::string inner = text;
    ReplaceAll(inner, "[=====[", "[====[");
    // Lowering every "]=====" (not just "]=====]") also stops a text ending in "]=====" from
    // closing the literal with the bracket added below and running the rest as code.
    while (inner.find("]=====") != std::string::npos)
        ReplaceAll(inner, "]=====", "]====");
    return "[=====[" + inner + "]=====]";
}

} // namespace kelm
