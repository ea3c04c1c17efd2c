// Fuzzes the shader include expansion: the input is split at NUL bytes into a top-level shader
// text and up to three files "a", "b" and "c" that include lines may name (so includes can nest
// and cycle). Expansion may refuse a cycle; it must never crash, hang or grow without bound.
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "core/text/string_list.h"
#include "render/shader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> files;

std::unique_ptr<kelm::TStream> Loader(const std::string& name, bool) {
    // "fx\a" .. "fx\c" (any case) are the fuzzed files.
    if (name.size() != 4 || name.compare(0, 3, "fx\\") != 0) return nullptr;
    const size_t index = static_cast<size_t>((name[3] | 0x20) - 'a') + 1;
    if (index < 1 || index >= files.size()) return nullptr;
    const std::string& text = files[index];
    return std::make_unique<kelm::TMemoryStream>(std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    files.clear();
    std::string part;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && files.size() < 3) {
            files.push_back(part);
            part.clear();
        } else {
            part.push_back(static_cast<char>(data[i]));
        }
    }
    files.push_back(part);
    kelm::CustomFileLoader = Loader;
    kelm::TStringList lines;
    lines.SetText(files[0]);
    std::string error;
    kelm::ParseShader(lines, "fx", error);
    return 0;
}
