// Language texts: every text the game shows is asked for by number (the TID_ constants of
// core/text/text_ids.h). The texts come from the table file "Texts\texts.bin" of the current
// language, read whole; the override files "Texts\Lang<LNG>.wri" (and the English ones as a
// fall-back) may replace single texts, for mods and translators. Before a text leaves, "*"
// becomes a vertical bar and "~" a carriage return, and in the third campaign (or when a script
// asks for it) the mineral's name, kelmite, becomes ostrite.
//
// texts.bin (little-endian):
//   u16 L            length of the version text in bytes (0 counts as 1)
//   L bytes          version text, compared with VersionOfThisFile
//   u32 N            number of texts
//   u32[N + 1]       byte offsets from the start of the file; text i runs from offset i to i + 1
//   ...              the texts, UTF-16 code units without terminators
#pragma once

#include "core/diag/exception.h"
#include "core/text/text_ids.h"
#include "core/text/unicode_string_list.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// Raised by the parameter form of LangGetString.
class ELangFormatException : public Exception {
    using Exception::Exception;
};

// ---- The table ----

// The whole table file; empty while none is loaded.
extern std::string LangData;
// Number of texts in the table.
extern int32_t LangNumItems;

// Takes a table file's bytes as the current table after checking that its header, its offset
// table and every text lie inside it. Returns false (and keeps no table) for a damaged file.
bool LangSetTable(std::string Data);
// The version text of the loaded table.
std::string LangTableVersion();
// Text ID of the table as stored (no markers turned, no overrides); empty outside 1..N.
std::u16string LangTableText(int32_t ID);

// Builds the bytes of a table file: Texts[0] is text 1.
std::string LangBuildTable(std::string_view Version, const std::vector<std::u16string>& Texts);

// ---- Override lists ----

struct TLangData {
    uint32_t ID = 0;
    std::u16string Data;
};

struct TLang {
    std::vector<TLangData> LangData;
    int32_t Count() const { return static_cast<int32_t>(LangData.size()); }
};

// Current language through the full archive stack / from the game archive only, and the English
// fall-backs the same two ways (both empty when the current language is English).
extern TLang Lang, LangOrig, LangENG, LangENGOrig;

// Reader of the override files: UTF-16 lines, control characters removed, empty lines dropped.
// Reading one through the game's file loader (LoadFromFile) sits with the language loading in
// core/startup/lang_load.h, above the archives it reads.
class TSUnicodeStringList {
public:
    // The bytes of a file: a byte-order mark, then UTF-16 text.
    void LoadFromStream(std::string_view Data);
    std::u16string GetLine(int32_t Index) const;
    void AddLine(const std::u16string& Line) { FLines.push_back(Line); }
    int32_t Count() const { return static_cast<int32_t>(FLines.size()); }

private:
    std::vector<std::u16string> FLines;
};

// Turns the lines of an override file into entries: "<number>=<text>".
void LangParseOverrides(TLang& List, const TSUnicodeStringList& Lines);

// Looks an ID up in Lang, LangOrig, LangENG, LangENGOrig in turn; a found empty text is a blank.
std::u16string GetLangStr(uint32_t ID, bool& Found);

// ---- Getting texts ----

// Text number ID of the current language; empty when there is none.
std::u16string LangGetString(int32_t ID);
std::u16string LangGetTextWithWri(int32_t ID, bool UseWri);
// The switch is a template so that a braced parameter list such as {7} never converts to it.
template <std::same_as<bool> Flag> std::u16string LangGetString(int32_t ID, Flag UseWri) {
    return LangGetTextWithWri(ID, UseWri);
}

// A parameter of the formatted form: an integer for "%d", a text for "%s"; other kinds are
// refused with "Invalid format parameters".
class LangArg {
public:
    enum class Kind { Integer, Int64, Real, Boolean, Char, ShortText, Text, WideText, Pointer };

    LangArg(int32_t V) : kind(Kind::Integer), integer(V) {}
    LangArg(int64_t V) : kind(Kind::Int64), int64(V) {}
    LangArg(double V) : kind(Kind::Real), real(V) {}
    LangArg(bool V) : kind(Kind::Boolean), boolean(V) {}
    LangArg(char V) : kind(Kind::Char), text(1, V) {}
    LangArg(const char* V) : kind(Kind::ShortText), text(V ? V : "") {}
    LangArg(std::string V) : kind(Kind::Text), text(std::move(V)) {}
    LangArg(const char16_t* V) : kind(Kind::WideText), wide(V ? V : u"") {}
    LangArg(std::u16string V) : kind(Kind::WideText), wide(std::move(V)) {}
    LangArg(const void* V) : kind(Kind::Pointer), pointer(V) {}

    Kind kind;
    int32_t integer = 0;
    int64_t int64 = 0;
    double real = 0;
    bool boolean = false;
    std::string text;
    std::u16string wide;
    const void* pointer = nullptr;
};

// Text ID with its "%d" and "%s" replaced by the parameters in order.
std::u16string LangGetString(int32_t ID, std::initializer_list<LangArg> Params);
// The same for a given text (the texts of the table come here through the form above).
std::u16string LangFormat(const std::u16string& Text, std::initializer_list<LangArg> Params);

// ---- The ostrite mode ----

// Set by the script function that switches the ostrite mode.
extern bool ForceKelm2Ostr;
// The current mission's campaign number; bound by the unit model. Unset: not the third campaign.
using GetMissCampProc = int32_t (*)();
extern GetMissCampProc GetMissCamp;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_TEXT_LANG_TEXTS_SINGLE_HOOKS(X) X(kelm, GetMissCamp)
// Texts TID_KelmitCap and TID_KelmitLow, read after each start of the table.
extern std::u16string MultiLangSibCap, MultiLangSibLow;
// Pairs of lines from "Texts\KelmOstr.wri" (to find, to put in its place); loaded by the engine.
extern std::unique_ptr<TUnicodeStringList> KelmOstrWri;
// The display-name lists, pairs of lines (a key, its translation), loaded by the engine from
// "Texts\BNames.wri" (building names) and "Texts\CharName.wri" (character names); with the
// Japanese text mode also the first-name and surname lists "Texts\AllSurName.wri",
// "Texts\AllMaleName.wri" and "Texts\AllFemaleName.wri". Empty (null) while the engine is closed.
extern std::unique_ptr<TUnicodeStringList> BNames, CharNames;
extern std::unique_ptr<TUnicodeStringList> CharSurNames, CharMaleNames, CharFemaleNames;

// Reads the mineral's two names from the table (after every InitLang).
void LangReadMineralNames();
// The text with the mineral's name changed when the ostrite mode applies, else unchanged.
std::u16string Kelm2Ostr(const std::u16string& Text);

// ---- The translators' dump ----
// (Loading the table and the override files from the archives, and writing the dump to a file,
// are in core/startup/lang_load.h.)

// Vertical bar back to "*", carriage return back to "~".
std::u16string CleanWideString(const std::u16string& Text);
// The bytes of the translators' dump: texts 1 to 1016 of the table as "<n>=<text>" lines,
// UTF-16 with a byte-order mark.
std::string LangBinTxtData();

} // namespace kelm
