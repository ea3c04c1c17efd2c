// Reading the UTF-16 name tables.
#include "rules/name_tables.h"

#include "core/diag/assertion.h"
#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "core/text/lang_texts.h"
#include "core/text/number_words.h"
#include "core/text/text_ids.h"
#include "core/text/uni_soubor.h"
#include "platform/utf.h"
#include "rules/gameinit.h"

#include <algorithm>

namespace kelm {

// Reads display names from the UTF-16 word file flang into tables indexed by number, and
// exclamation subtitles into a list searched by key. The readers take words until the end marker,
// so flang must already be open on the matching table. Numbers are checked before they are used as
// an index. Subtitles are collected first, sorted once and then found by binary search, which
// works only on the sorted list.
std::array<std::u16string, maxnametable + 1> defTechNames;
std::array<std::u16string, maxnametable + 1> defBuildNames;
std::array<std::u16string, maxnametable + 1> defPeopleNames;
std::array<std::u16string, maxbonusnames + 1> defBonusNames;
std::array<std::array<std::u16string, maxnametable + 1>, 5> defVehicleNames;
std::unique_ptr<TExclamationsWri> defExclamationsWri;

namespace {

// The end marker is a word of one zero character. It needs the count constructor, since a string
// built from a zero-terminated literal would stop at that zero and come out with no characters.
const std::u16string kEnd(1, u'\0');

// Sort and Find must both order keys through this function, or the binary search would miss
// entries.
int compare_keys(const std::string& a, const std::string& b) {
    return AsciiLower(a).compare(AsciiLower(b));
}

// A number word of a table, within 0..max; the tables report no lines.
int32_t table_number(const std::u16string& word, int32_t max) {
    const std::string text = uni_word_to_8bit(word);
    const int32_t n = StrToInt(text);
    if (n < 0 || n > max)
        throw EReadException("Value " + text + " out of range 0.." + std::to_string(max) + " in " +
                             GameInit_FileName);
    return n;
}

// The highest number allowed is the last index, so defBonusNames takes 0..10 and the others
// 0..200. A number listed twice keeps its last text, and one not listed keeps what the table held.
template <size_t N> void read_numbered(std::array<std::u16string, N>& table) {
    for (;;) {
        const std::u16string word = cti_slovo(flang);
        if (word == kEnd) return;
        // The number is read in its own statement because in an assignment the right side is
        // evaluated first, which would take the text before the number.
        const int32_t i = table_number(word, static_cast<int32_t>(N) - 1);
        table[i] = cti_slovo(flang);
    }
}

} // namespace

// Entries go in unsorted; Sort has to run before the next Find.
void TExclamationsWri::Add(std::string key, std::u16string text) {
    entries_.push_back({std::move(key), std::move(text)});
}

void TExclamationsWri::Sort() {
    // Being stable, the sort keeps equal keys in file order, and Find returns the first of them,
    // so the earliest subtitle wins.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return compare_keys(a.key, b.key) < 0; });
}

// The result points into entries_ and does not outlast a later Add, Sort or Clear.
const TExclamationsWri::Entry* TExclamationsWri::Find(const std::string& key) const {
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const Entry& e, const std::string& k) { return compare_keys(e.key, k) < 0; });
    // lower_bound gives the first key not below the one sought, which may be a different key, so
    // equality is tested too.
    if (it == entries_.end() || compare_keys(it->key, key) != 0) return nullptr;
    return &*it;
}

void read_exclamations_wri() {
    if (!defExclamationsWri)
        defExclamationsWri = std::make_unique<TExclamationsWri>();
    else
        clear_exclamations_wri();
    // An existing list was emptied above; otherwise a second load would add its entries to the old
    // ones, and the old texts would win.
    for (;;) {
        const std::u16string key = cti_slovo(flang);
        if (key == kEnd) break;
        defExclamationsWri->Add(platform::Utf16ToUtf8(key), cti_slovo(flang));
    }
    defExclamationsWri->Sort();
}

void read_TechNames_wri() {
    read_numbered(defTechNames);
}
void read_BuildNames_wri() {
    read_numbered(defBuildNames);
}
void read_PeopleNames_wri() {
    read_numbered(defPeopleNames);
}
void read_BonusNames_wri() {
    read_numbered(defBonusNames);
}

// Each entry is a kind, a number and a text: Engine 3 followed by a name fills
// defVehicleNames[1][3]. Kind words must match exactly, letter case included.
void read_VehicleNames_wri() {
    for (;;) {
        const std::u16string kind = cti_slovo(flang);
        if (kind == kEnd) break;
        int k;
        if (kind == u"Chassis")
            k = 0;
        else if (kind == u"Engine")
            k = 1;
        else if (kind == u"Control")
            k = 2;
        else if (kind == u"Weapon")
            k = 3;
        else
            AssertionFailure("Assertion failure", __FILE__, __LINE__);
        const int32_t i = table_number(cti_slovo(flang), maxnametable);
        defVehicleNames[k][i] = cti_slovo(flang);
    }
    // Engine 0 is "no engine" in the player's language, whatever the table says.
    defVehicleNames[1][0] = LangGetString(TID_construct_No_engine);
}

void clear_exclamations_wri() {
    if (defExclamationsWri) defExclamationsWri->Clear();
}

// Unlike clear_exclamations_wri, which keeps the empty list for reuse, this leaves a null pointer,
// and exclamation_subtitle then returns an empty text.
void Free_exclamations_wri() {
    if (!defExclamationsWri) return;
    clear_exclamations_wri();
    defExclamationsWri.reset();
}

std::u16string exclamation_subtitle(const std::string& identifier) {
    if (!defExclamationsWri) return {};
    // Identifier "ab" is looked up as "EX_ab" and also finds an entry written "ex_AB".
    const TExclamationsWri::Entry* e = defExclamationsWri->Find("EX_" + identifier);
    return e ? e->text : std::u16string();
}

// Empties the numbered tables only; the subtitles are cleared by read_exclamations_wri or
// Free_exclamations_wri.
void reset_name_tables() {
    for (auto* t : {&defTechNames, &defBuildNames, &defPeopleNames})
        for (std::u16string& s : *t)
            s.clear();
    for (std::u16string& s : defBonusNames)
        s.clear();
    for (auto& kind : defVehicleNames)
        for (std::u16string& s : kind)
            s.clear();
}

} // namespace kelm
