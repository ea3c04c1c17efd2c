// The in-game hints' picture definitions; see game_hints.h.
#include "front/game_hints.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "front/game_screen.h"

namespace kelm {

std::array<THintParams, 256> GameHintsParams{};

namespace {

// The word shown in an error: the end of the text reads as an empty word.
std::string shown(const std::string& word) {
    return word == ENDOFFILE_WORD ? std::string() : word;
}

// The next word, which must be the keyword (compared without regard to case).
void expect(tsoubor& s, const char* keyword) {
    const int32_t line = s.line;
    const std::string word = cti_slovo(s);
    std::string low;
    for (char c : word)
        low += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (low != keyword)
        throw EReadException("\"" + std::string(keyword) + "\" expected, but \"" + shown(word) +
                             "\" found at line " + std::to_string(line));
}

} // namespace

std::string HintDefinitionFile() {
    std::string nation = InterfPath;
    if (!nation.empty() && nation.back() == '\\') nation.pop_back();
    return "Interface\\HintDef" + nation + ".txt";
}

void InitHints() {
    for (THintParams& p : GameHintsParams) {
        p.FName.clear();
        p.AnimCount = 0;
    }
    tsoubor s;
    otevri_soubor(s, HintDefinitionFile());
    struct Closer {
        tsoubor& s;
        ~Closer() { zavri_soubor(s); }
    } closer{s};
    expect(s, "fileformat");
    if (cti_integer(s) != 2) AssertionFailure("Udelej si novy EXE", __FILE__, __LINE__);
    for (;;) {
        const int32_t line = s.line;
        const std::string word = cti_slovo(s);
        if (word == ENDOFFILE_WORD) break;
        std::string low;
        for (char c : word)
            low += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (low != "id")
            throw EReadException("\"id\" expected, but \"" + word + "\" found at line " +
                                 std::to_string(line));
        const int32_t id = cti_integer(s);
        // The table has 256 types; a file naming another writes nowhere.
        if (id < 0 || id > 255)
            throw ERangeError("Hint type " + std::to_string(id) + " outside 0..255 at line " +
                              std::to_string(line));
        THintParams& p = GameHintsParams[size_t(id)];
        expect(s, "filename");
        const std::string name = cti_slovo(s);
        if (name != ENDOFFILE_WORD) p.FName = InterfPath2 + "GameScreen\\" + name;
        expect(s, "animcount");
        p.AnimCount = cti_integer(s);
        expect(s, "speed");
        p.Speed = cti_integer(s);
        expect(s, "loop");
        p.Loop = cti_integer(s);
    }
}

} // namespace kelm
