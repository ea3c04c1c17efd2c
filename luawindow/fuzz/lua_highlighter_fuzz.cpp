// Fuzzes the Lua highlighter's scanner with the lines of any text (files from archives and mods):
// the tokens of every line cover it from start to end without gaps or overlaps, each at least
// one character long, and the range state carries from line to line. The same bytes as a file
// the window opens come back unchanged when it is written (a UTF-16 file of an odd length less
// its last byte).
#include "luawindow/frm_lua.h"
#include "luawindow/lua_highlighter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    kelm::TLuaRange range = kelm::TLuaRange::Normal;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string_view line(text.data() + start, end - start);
        const size_t nul = line.find(u'\0');
        const size_t length = nul == std::u16string_view::npos ? line.size() : nul;
        size_t next = 0;
        for (const kelm::TLuaToken& token : kelm::ScanLuaLine(line, range)) {
            if (token.Start != next || token.Length == 0) std::abort();
            next += token.Length;
        }
        if (next != length) std::abort();
        start = end + 1;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bool utf16 = false;
    const QString shown = kelm::LuaFileText(bytes, utf16);
    const std::string written = kelm::LuaFileBytes(shown, utf16);
    if (written != (utf16 && size % 2 ? bytes.substr(0, size - 1) : bytes)) std::abort();
    return 0;
}
