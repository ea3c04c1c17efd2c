// Fuzzes the token reader: any bytes split into words without reading past the text, and every
// word read (except the raw line ends only the first byte can give) survives the writer's
// quoting and a second reading unchanged.
#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "core/text/uni_soubor.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> g_text;

void InstallMemoryFile() {
    kelm::GameFileHooks.Exists = [](const std::string&) { return true; };
    kelm::GameFileHooks.AssignTextFile = [](kelm::TTextFile& txt, const std::string& name) {
        txt.AssignMemory(name, g_text);
    };
}

std::vector<std::string> ReadWords(const std::string& text, size_t limit) {
    g_text.assign(text.begin(), text.end());
    kelm::tsoubor s;
    kelm::otevri_soubor(s, "fuzz.txt");
    std::vector<std::string> words;
    for (std::string w = kelm::cti_slovo(s); w != kelm::ENDOFFILE_WORD; w = kelm::cti_slovo(s)) {
        words.push_back(w);
        if (words.size() > limit) __builtin_trap();
    }
    kelm::zavri_soubor(s);
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool installed = (InstallMemoryFile(), true);
    (void)installed;
    std::string text(reinterpret_cast<const char*>(data), size);
    // A text of n bytes cannot hold more than n words.
    std::vector<std::string> words = ReadWords(text, size);
    for (const std::string& w : words) {
        int32_t i;
        double d;
        kelm::TryStrToInt(w, i);
        kelm::TryStrToFloatDot(w, d);
        kelm::hexa_from_word(w);
        if (w.find_first_of("\t\r\n") != std::string::npos) continue;
        std::string again = "x " + kelm::quote_word(w) + " y";
        std::vector<std::string> back = ReadWords(again, again.size());
        if (back.size() != 3 || back[1] != w) __builtin_trap();
    }
    kelm::TUniSoubor u;
    kelm::uni_soubor_from_bytes(u, data, size);
    for (int n = 0; n <= u.Len; ++n) {
        if (kelm::cti_slovo(u) == std::u16string(1, u'\0')) break;
    }
    if (u.Pos > u.Len) __builtin_trap();
    return 0;
}
