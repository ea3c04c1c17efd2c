// The two global data stores and their keyword file.
#include "sail/world/global_data.h"

#include "core/archive/pak.h"
#include "core/archive/pak_writer.h"
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "map/face_portrait.h"
#include "platform/path.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "sail/runtime/script_state.h"
#include "sail/world/world_builtins.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kelm {

namespace {

// The stores live in a function-local static, so they are built on first use and do not depend on
// the order in which other globals are initialised.
std::array<TGlobalStore, 2>& stores() {
    static std::array<TGlobalStore, 2> s;
    return s;
}

// A fault of the file's contents, reported with the line it stands on.
[[noreturn]] void file_fault(const tsoubor& f, const std::string& what) {
    throw Exception("Global data file, line " + std::to_string(f.line) + ": " + what);
}

// The end of the text comes back from the word reader as a word of its own, not as an error. So
// each read that needs a word must test for it, or the marker would be taken for data.
bool at_end(const std::string& w) {
    return w == ENDOFFILE_WORD;
}

std::string word(tsoubor& f) {
    return cti_slovo(f);
}

// Reads one word as a decimal integer and faults on anything else. The end is tested before the
// conversion so that a cut-off file is reported as such and not as a bad number.
int32_t integer(tsoubor& f) {
    const std::string w = word(f);
    int32_t v = 0;
    if (at_end(w)) file_fault(f, "the file ends inside a block");
    if (!TryStrToInt(w, v)) file_fault(f, "a number expected instead of \"" + w + "\"");
    return v;
}

// A count from the file: it bounds a loop that also stops at the end of the text, so it never
// sizes an allocation.
int32_t count(tsoubor& f) {
    const int32_t n = integer(f);
    if (n < 0) file_fault(f, "a negative count");
    return n;
}

// Reads one of the three numbers after HUMAN, which is why the message names that keyword. The
// range is checked before the cast, since 256 would otherwise turn silently into 0. Other
// byte-sized fields make their own check with their own message.
uint8_t byte_value(tsoubor& f) {
    const int32_t v = integer(f);
    if (v < 0 || v > 255) file_fault(f, "HUMAN value " + std::to_string(v) + " outside 0..255");
    return static_cast<uint8_t>(v);
}

// Writes a value as a type tag followed by its data, the form read_value takes apart. A list of
// the integer 5 and the string abc becomes the words L 2, I 5, S abc; the items follow the count
// and may be lists themselves. A new tag needs a branch in both functions.
void write_value(tsoubor& f, const tvalue& v) {
    switch (v.typ) {
    case value_undef:
        // The dash matches none of the reader's tags, and so it reads back as an empty value.
        zapis_radek(f, "-");
        break;
    case value_int:
        zapis_slovo(f, "I");
        zapis_integer(f, v.intval);
        ukonci_radek(f);
        break;
    case value_real:
        zapis_slovo(f, "R");
        zapis_real(f, v.realval());
        ukonci_radek(f);
        break;
    case value_addr:
        zapis_slovo(f, "A");
        zapis_integer(f, v.addrtype);
        zapis_integer(f, v.addrval());
        ukonci_radek(f);
        break;
    case value_string: {
        // Strings without a line break go out as they are, backslashes included, and the reader
        // does not unescape them under "S". Only the "E" form is escaped, so the two tags must not
        // be swapped.
        const std::string& chars = v.text().chars;
        if (chars.find_first_of("\r\n") == std::string::npos) {
            zapis_slovo(f, "S");
            zapis_radek(f, chars);
            break;
        }
        // A word keeps no line break (the reader turns one into a blank): such a string is
        // written under "E", its backslashes and line breaks as "\\", "\n" and "\r".
        zapis_slovo(f, "E");
        zapis_radek(f, escape_line_breaks(chars));
        break;
    }
    case value_list: {
        zapis_slovo(f, "L");
        zapis_integer(f, v.listcount());
        ukonci_radek(f);
        odsad(f, 2);
        for (const tvalue& e : list_items(v))
            write_value(f, e);
        prisad(f, 2);
        break;
    }
    }
}

// Reads one tagged value into v, whose old contents are dropped first. The depth is the number of
// lists around this value: read_store passes 0 and each list passes one more to its items.
void read_value(tsoubor& f, tvalue& v, int32_t depth) {
    finalize_var(v);
    const std::string w = word(f);
    if (at_end(w)) file_fault(f, "the file ends inside a value");
    if (w == "I") {
        set_int(v, integer(f));
    } else if (w == "R") {
        const std::string r = word(f);
        // The conversion reports a bad word by throwing; the exception is turned into a file fault
        // so that the message carries the line number.
        try {
            set_real(v, real_from_word(r));
        } catch (const std::exception&) {
            file_fault(f, "a real number expected instead of \"" + r + "\"");
        }
    } else if (w == "A") {
        const int32_t kind = integer(f);
        const int32_t number = integer(f);
        // The kind is held in 8 bits, so it is checked before the cast: 200 would otherwise be
        // stored as -56.
        if (kind < -128 || kind > 127) file_fault(f, "address kind outside -128..127");
        set_address(v, static_cast<int8_t>(kind), number);
    } else if (w == "S") {
        const std::string s = word(f);
        if (at_end(s)) file_fault(f, "the file ends inside a value");
        set_string(v, s);
    } else if (w == "E") {
        const std::string s = word(f);
        if (at_end(s)) file_fault(f, "the file ends inside a value");
        std::string chars;
        if (!unescape_line_breaks(s, chars))
            file_fault(f, "a string with line breaks expected instead of \"" + s + "\"");
        set_string(v, chars);
    } else if (w == "L") {
        // The file decides how deep the recursion goes, so it is bounded here. The outermost list
        // has depth 0, which allows kMaxListDepth levels of lists, one inside another.
        if (depth >= kMaxListDepth) file_fault(f, "lists nested too deep");
        const int32_t n = count(f);
        // Made a list before the loop, so that "L 0" reads back as an empty list and not as an
        // empty value. Items are then added one by one, without reserving room for the count.
        empty_list(v);
        for (int32_t i = 0; i < n; ++i) {
            tvalue e;
            read_value(f, e, depth + 1);
            add_item_at_end(v, e);
        }
    }
    // Any other word reads as an empty value.
}

// Writes one entry of a character set as a block of keywords, each followed by its values in a
// fixed order. The reader takes those values by position, so a change of order or number here must
// be matched in read_character. The side and the hit points are not written; the reader fills in
// fixed ones.
void write_character(tsoubor& f, const tcharacterlist& c) {
    // A dead entry still takes one word in the file. This keeps the entry count right and the
    // later entries at their positions, by which copy_global_character_parametres finds them.
    if (!c.alive) {
        zapis_radek(f, "DEAD");
        return;
    }
    const thumancreate& hc = c.hc;
    zapis_radek(f, "DEFINE");
    odsad(f, 2);
    zapis_slovo(f, "NAME");
    zapis_radek(f, hc.njmeno);
    zapis_slovo(f, "HUMAN");
    zapis_integer(f, hc.npoh);
    zapis_integer(f, hc.npov);
    zapis_integer(f, hc.unitcr.nnat);
    ukonci_radek(f);
    zapis_slovo(f, "ATTR");
    zapis_integer(f, hc.nattr[1]);
    zapis_integer(f, hc.nattr[2]);
    ukonci_radek(f);
    zapis_slovo(f, "SKILLS");
    // The skill arrays are used from index 1, and the two numbers of a skill stand side by side:
    // nbsk[1], nzad[1], nbsk[2], nzad[2] and so on.
    for (size_t k = 1; k <= 4; ++k) {
        zapis_integer(f, hc.nbsk[k]);
        zapis_integer(f, hc.nzad[k]);
    }
    ukonci_radek(f);
    zapis_slovo(f, "LAST_MISSION");
    zapis_integer(f, hc.nlastmission);
    ukonci_radek(f);
    zapis_slovo(f, "CHAR");
    zapis_slovo(f, std::string(1, hc.herec));
    zapis_integer(f, hc.nimp);
    zapis_integer(f, hc.nagres);
    ukonci_radek(f);
    zapis_slovo(f, "RANDSEED");
    zapis_integer(f, hc.nrandomseed);
    ukonci_radek(f);
    zapis_slovo(f, "VOICE");
    zapis_integer(f, hc.Voice);
    // One of three face forms is written. A character of type 2 that has no portrait data falls
    // through to RANDFACE and so comes back from the file as type 0.
    if (hc.ntypxichtu == 2 && hc.nxichtdata) {
        hc.nxichtdata->UlozSe(f);
    } else if (hc.ntypxichtu == 1) {
        zapis_slovo(f, "GALLERY");
        zapis_slovo(f, hc.ngalery);
        zapis_integer(f, hc.ncxichtu);
        ukonci_radek(f);
    } else {
        zapis_radek(f, "RANDFACE");
    }
    prisad(f, 2);
    zapis_radek(f, "END_OF_DEFINE");
}

// Reads a block up to END_OF_DEFINE; the DEFINE before it has already been taken by read_store.
// The keywords may come in any order, a repeated one overrides the earlier, and a missing one
// leaves the default of a fresh entry.
void read_character(tsoubor& f, tcharacterlist& c) {
    c = tcharacterlist{};
    c.alive = true;
    thumancreate& hc = c.hc;
    // These three are not in the file. Whatever side a character had when it was stored, it has
    // side 1 once it has been loaded.
    hc.setexp = true;
    hc.unitcr.side = 1;
    hc.unitcr.nhp = 1000;
    for (;;) {
        const std::string w = word(f);
        if (at_end(w)) file_fault(f, "END_OF_DEFINE expected before the end of the file");
        if (w == "END_OF_DEFINE") return;
        if (w == "NAME") {
            hc.njmeno = word(f);
            if (at_end(hc.njmeno)) file_fault(f, "the file ends inside a character");
        } else if (w == "HUMAN") {
            hc.npoh = byte_value(f);
            hc.npov = byte_value(f);
            hc.unitcr.nnat = byte_value(f);
        } else if (w == "ATTR") {
            hc.nattr[1] = integer(f);
            hc.nattr[2] = integer(f);
        } else if (w == "SKILLS") {
            for (size_t k = 1; k <= 4; ++k) {
                hc.nbsk[k] = integer(f);
                hc.nzad[k] = integer(f);
            }
        } else if (w == "LAST_MISSION") {
            hc.nlastmission = integer(f);
        } else if (w == "CHAR") {
            const std::string h = word(f);
            if (at_end(h)) file_fault(f, "the file ends inside a character");
            // An empty word has no first character to take, so it stands for the zero character.
            hc.herec = h.empty() ? '\0' : h[0];
            const int32_t imp = integer(f);
            // Checked before the narrowing cast, which would turn 256 into 0. The writer stays
            // within this range because the field is a byte.
            if (imp < 0 || imp > 255) file_fault(f, "importance outside 0..255");
            hc.nimp = static_cast<uint8_t>(imp);
            hc.nagres = integer(f);
        } else if (w == "PORTRET") {
            auto p = std::make_shared<TXichtPortret>();
            // A portrait whose face type is missing here leaves the character a random face;
            // the rest of its block is passed over as unknown words.
            if (p->NactiSe(f, false)) {
                hc.ntypxichtu = 2;
                hc.nxichtdata = std::move(p);
            } else {
                hc.ntypxichtu = 0;
                hc.nxichtdata.reset();
            }
        } else if (w == "GALLERY") {
            hc.ngalery = word(f);
            if (at_end(hc.ngalery)) file_fault(f, "the file ends inside a character");
            hc.ncxichtu = integer(f);
            // The type and the portrait change together: a gallery or random face drops a portrait
            // read earlier in the same block, so type 1 or 0 does not carry stale data.
            hc.ntypxichtu = 1;
            hc.nxichtdata.reset();
        } else if (w == "RANDFACE") {
            hc.ntypxichtu = 0;
            hc.nxichtdata.reset();
        } else if (w == "RANDSEED") {
            hc.nrandomseed = integer(f);
        } else if (w == "VOICE") {
            const int32_t voice = integer(f);
            if (voice < 0 || voice > 255) file_fault(f, "voice outside 0..255");
            hc.Voice = static_cast<uint8_t>(voice);
        }
        // Any other word is passed over.
    }
}

// Writes the variables, then the character sets, then END. Each section starts with its number of
// entries and each set with the length of its chain; the reader relies on these counts, as the
// entries have no closing word of their own.
void write_store(tsoubor& f, const TGlobalStore& st) {
    zapis_slovo(f, "VARIABLES");
    zapis_integer(f, static_cast<int32_t>(st.savedvalues.size()));
    ukonci_radek(f);
    odsad(f, 2);
    for (const auto& [name, value] : st.savedvalues) {
        zapis_slovo(f, name);
        write_value(f, value);
    }
    prisad(f, 2);
    zapis_slovo(f, "CHARACTERS");
    zapis_integer(f, static_cast<int32_t>(st.savedcharacters.size()));
    ukonci_radek(f);
    odsad(f, 2);
    for (const auto& [name, chain] : st.savedcharacters) {
        zapis_slovo(f, name);
        zapis_integer(f, static_cast<int32_t>(chain.size()));
        ukonci_radek(f);
        odsad(f, 2);
        for (const tcharacterlist& c : chain)
            write_character(f, c);
        prisad(f, 2);
    }
    prisad(f, 2);
    zapis_radek(f, "END");
}

std::string name_word(tsoubor& f) {
    const std::string n = word(f);
    if (at_end(n)) file_fault(f, "the file ends inside a block");
    return n;
}

// Reads sections until END. The text may also simply stop between sections, while an end inside
// one is a fault. The store is not cleared here, and entries go in as they are read, so a fault
// leaves the earlier ones in place.
void read_store(tsoubor& f, TGlobalStore& st) {
    for (;;) {
        const std::string w = word(f);
        if (at_end(w) || w == "END") return;
        if (w == "VARIABLES") {
            // The count must match the entries. With "VARIABLES 1" and two variables a and b, the
            // loop stops after a, and b is then taken for a section keyword and reported as a
            // fault.
            const int32_t n = count(f);
            for (int32_t i = 0; i < n; ++i) {
                const std::string name = name_word(f);
                tvalue v;
                read_value(f, v, 0);
                // A name that occurs twice keeps the value read last.
                st.savedvalues.insert_or_assign(name, std::move(v));
            }
        } else if (w == "CHARACTERS") {
            const int32_t n = count(f);
            for (int32_t i = 0; i < n; ++i) {
                const std::string name = name_word(f);
                const int32_t entries = count(f);
                std::vector<tcharacterlist> chain;
                for (int32_t e = 0; e < entries; ++e) {
                    // DEFINE is followed by a block, DEAD by nothing. For DEAD the entry stays as
                    // constructed and is still added, so the chain keeps its length.
                    const std::string k = word(f);
                    tcharacterlist c;
                    if (k == "DEFINE")
                        read_character(f, c);
                    else if (k != "DEAD")
                        file_fault(f, "DEFINE or DEAD expected instead of \"" + k + "\"");
                    chain.push_back(std::move(c));
                }
                st.savedcharacters.insert_or_assign(name, std::move(chain));
            }
        } else {
            file_fault(f, "VARIABLES, CHARACTERS or END expected instead of \"" + w + "\"");
        }
    }
}

} // namespace

// Orders names without regard to letter case: "Score" and "SCORE" are neither less than the other,
// so a container sorted by this treats them as one name. The characters are taken as unsigned
// because toupper is undefined for negative values other than EOF.
bool TGlobalNameLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::toupper(x) < std::toupper(y); });
}

// The store number is 0 or 1, and anything else throws. The functions below reach the stores
// through here, so this one check covers them.
TGlobalStore& global_store(int32_t store) {
    if (store < 0 || store > 1) throw Exception("Global data store " + std::to_string(store));
    return stores()[static_cast<size_t>(store)];
}

void init_global_data() {
    clear_global_data(0);
    clear_global_data(1);
}

// Only empties the stores; they remain usable afterwards.
void destroy_global_data() {
    init_global_data();
}

void clear_global_data(int32_t store) {
    TGlobalStore& st = global_store(store);
    st.savedvalues.clear();
    st.savedcharacters.clear();
}

// Stores a copy of the value under the name, replacing an older one. The result tells whether the
// name was already there, not whether the call succeeded.
bool add_variable_to_global_data(const std::string& name, const tvalue& value, int32_t store) {
    TGlobalStore& st = global_store(store);
    auto it = st.savedvalues.find(name);
    const bool existed = it != st.savedvalues.end();
    // A new name first gets an empty value, so that copy_value has a constructed target in both
    // cases.
    if (!existed) it = st.savedvalues.emplace(name, tvalue{}).first;
    copy_value(it->second, value);
    return existed;
}

// Stores a snapshot of the listed units as a character set and returns whether the name was
// already taken. The chain is complete before the store is touched, so an exception on the way
// leaves the old set. A list without living humans still stores a set, an empty one.
bool add_character_set_to_global_data(const std::string& name, const tvalue* units, int32_t store) {
    TGlobalStore& st = global_store(store);
    std::vector<tcharacterlist> chain;
    for (int32_t n : list_ints(units)) {
        const TQVHuman* h = as_human(unit_by_number(n));
        // Numbers that give no human and humans without health are skipped, so positions in the
        // set can differ from those in the list: with units 4, 7, 9 and 7 dead, unit 9 becomes the
        // second entry.
        if (!h || h->health <= 0) continue;
        tcharacterlist c;
        c.alive = true;
        thumancreate& hc = c.hc;
        hc.unitcr.ncislo = 0;
        hc.unitcr.nplaced = false;
        hc.unitcr.sm = h->smer;
        hc.unitcr.side = h->strana;
        hc.unitcr.nnat = h->narod;
        // A fixed value, not the unit's current health: wounds are not carried over into the set.
        hc.unitcr.nhp = 1000;
        hc.njmeno = h->jmeno;
        hc.npoh = h->pohlavi;
        hc.npov = h->povolani;
        // Limited to what a byte holds, so 300 is stored as 255 instead of wrapping to 44.
        hc.nimp = static_cast<uint8_t>(std::clamp<int32_t>(h->dulezitost, 0, 255));
        hc.nrandomseed = h->randomseed;
        // Types 0 and 2 are both stored as a portrait, so a unit whose face was chosen at random
        // keeps that face later. Any other type is stored as a gallery picture.
        if (h->typxichtu == 0 || h->typxichtu == 2) {
            hc.ntypxichtu = 2;
            // The entry owns a copy of the portrait, so the set does not depend on the unit living
            // on. Without a portrait the type is still 2 and the data stays null, which
            // write_character and copy_global_character_parametres both test for.
            if (h->portret)
                hc.nxichtdata = std::shared_ptr<TXichtPortret>(h->portret->VytvorKopii());
        } else {
            hc.ntypxichtu = 1;
            hc.ngalery = h->galery;
            hc.ncxichtu = h->cxichtu;
        }
        for (size_t k = 1; k <= 2; ++k)
            hc.nattr[k] = h->attr[k];
        for (size_t k = 1; k <= 4; ++k) {
            hc.nbsk[k] = h->bskills[k];
            hc.nzad[k] = h->experiences[k];
        }
        hc.setexp = true;
        hc.nlastmission = h->last_mission;
        hc.nagres = h->agresivita;
        hc.herec = h->Herec;
        hc.Voice = h->Voice;
        chain.push_back(std::move(c));
    }
    auto it = st.savedcharacters.find(name);
    const bool existed = it != st.savedcharacters.end();
    if (existed)
        it->second = std::move(chain);
    else
        st.savedcharacters.emplace(name, std::move(chain));
    return existed;
}

// Returns whether there was anything to delete; an absent name is no error.
bool delete_global_variable(const std::string& name, int32_t store) {
    return global_store(store).savedvalues.erase(name) > 0;
}

bool delete_global_character(const std::string& name, int32_t store) {
    return global_store(store).savedcharacters.erase(name) > 0;
}

bool test_global_variable(const std::string& name, int32_t store) {
    return global_store(store).savedvalues.contains(name);
}

bool test_global_character(const std::string& name, int32_t store) {
    return global_store(store).savedcharacters.contains(name);
}

// Copies the stored value out. When the name is absent, the caller's value is left as it was.
bool get_global_variable(const std::string& name, tvalue& value, int32_t store) {
    const TGlobalStore& st = global_store(store);
    const auto it = st.savedvalues.find(name);
    if (it == st.savedvalues.end()) return false;
    copy_value(value, it->second);
    return true;
}

// Counts the living entries only. An unknown name and a set without living entries both give 0;
// test_global_character tells them apart.
int32_t get_global_character_set_size(const std::string& name, int32_t store) {
    const TGlobalStore& st = global_store(store);
    const auto it = st.savedcharacters.find(name);
    if (it == st.savedcharacters.end()) return 0;
    return static_cast<int32_t>(
        std::count_if(it->second.begin(), it->second.end(), [](auto& c) { return c.alive; }));
}

// Fills hc from entry n of a set, counted from 1 along the whole chain, dead entries included. A
// chain of three accepts 1 to 3. On false hc is untouched. The side is not set here, so the value
// the caller put into hc remains.
bool copy_global_character_parametres(const std::string& name, thumancreate& hc, int32_t n,
                                      int32_t store) {
    const TGlobalStore& st = global_store(store);
    const auto it = st.savedcharacters.find(name);
    // The test for n below 1 has to be there: 0 would pass the size comparison, and the index n -
    // 1 would then lie before the first entry.
    if (it == st.savedcharacters.end() || n < 1 || static_cast<size_t>(n) > it->second.size())
        return false;
    const thumancreate& e = it->second[static_cast<size_t>(n - 1)].hc;
    hc.unitcr.ncislo = 0;
    hc.unitcr.nplaced = false;
    hc.unitcr.nident.clear();
    // The direction is drawn anew and the stored one ignored. Each successful call thus takes one
    // number from the random stream, and a failed call takes none.
    hc.unitcr.sm = static_cast<uint8_t>(rand_sail(6));
    hc.unitcr.nnat = e.unitcr.nnat;
    hc.njmeno = e.njmeno;
    hc.npoh = e.npoh;
    hc.npov = e.npov;
    hc.nimp = e.nimp;
    hc.nrandomseed = e.nrandomseed;
    hc.unitcr.nhp = 1000;
    // All face fields are reset before the copy, because hc may still hold the portrait or gallery
    // of a character it was used for earlier.
    hc.nxichtdata.reset();
    hc.ntypxichtu = e.ntypxichtu;
    hc.ngalery.clear();
    hc.ncxichtu = 0;
    if (e.ntypxichtu == 2 && e.nxichtdata)
        hc.nxichtdata = std::shared_ptr<TXichtPortret>(e.nxichtdata->VytvorKopii());
    else if (e.ntypxichtu == 1) {
        hc.ngalery = e.ngalery;
        hc.ncxichtu = e.ncxichtu;
    }
    hc.setexp = e.setexp;
    hc.nlastmission = e.nlastmission;
    hc.nattr = e.nattr;
    hc.nbsk = e.nbsk;
    hc.nzad = e.nzad;
    hc.nagres = e.nagres;
    hc.herec = e.herec;
    hc.Voice = e.Voice;
    hc.njeuvnitr = nullptr;
    hc.nplizi = false;
    return true;
}

namespace {

// The archive beside a data file: its path with the extension ".qvp".
std::filesystem::path archive_of(const std::filesystem::path& data) {
    // Works on a copy, as replace_extension changes the path in place: "saves/heroes.dat" gives
    // "saves/heroes.qvp".
    std::filesystem::path p = data;
    return p.replace_extension(".qvp");
}

// Whether the path lies below the user-profiles folder (letter case ignored).
bool under_profiles(const std::string& path) {
    // Without a profiles folder nothing counts as below it, and save_global_data then writes a
    // loose file.
    if (ProfilesPath.empty()) return false;
    // weakly_canonical accepts a path whose last parts do not exist yet, as on a first save. The
    // error code keeps it from throwing; a failure gives an empty path, which the size test below
    // turns into false.
    std::error_code ec;
    const std::string base =
        std::filesystem::weakly_canonical(platform::ResolvePath(ProfilesPath), ec).string();
    const std::string full = std::filesystem::weakly_canonical(path, ec).string();
    if (base.empty() || full.size() <= base.size()) return false;
    return std::equal(base.begin(), base.end(), full.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Writes the store as a loose text file, creating the missing folders on the way.
void write_file(const std::string& path, const TGlobalStore& st) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // Written beside the target and moved over it whole, so a failure leaves the old file.
    const std::string temp = path + ".tmp";
    {
        // The inner block ends the file's life before the rename. It has to be closed and fully
        // written by then, and some systems refuse to move a file that is still open.
        tsoubor f;
        otevri_soubor_pro_zapis(f, temp);
        write_store(f, st);
        zavri_soubor(f);
    }
    std::filesystem::rename(temp, target);
}

// Packs the data file into the archive beside it: written into a "temp" folder, the archive built
// from that folder, the folder removed. A loose file of the name goes first.
void write_packed(const std::string& path, const TGlobalStore& st) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path() / "temp";
    // Leftovers of an interrupted save would otherwise be packed too, since the archive is built
    // from the folder as a whole.
    std::filesystem::remove_all(folder);
    // Inside the folder the file keeps its bare name, the name under which read_packed asks the
    // archive for it.
    write_file((folder / target.filename()).string(), st);
    std::filesystem::remove(target);
    // The archive replaces an older one only once it is whole.
    PackFolder(folder.string(), archive_of(target).string());
    std::filesystem::remove_all(folder);
}

// The data file's bytes from the archive beside it, by its bare name; false without an archive.
bool read_packed(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string resolved = path;
    if (GameFileHooks.AbsoluteName) resolved = GameFileHooks.AbsoluteName(path);
    // The name within the archive is the native path's last component ("\\" is no separator
    // on every system).
    const std::filesystem::path native = platform::ResolvePath(resolved);
    const std::filesystem::path archive = archive_of(native);
    if (!platform::FileExists(archive.string())) return false;
    std::filesystem::path stem = archive;
    stem.replace_extension();
    TPak pak("GlobalDataPak", "", "|" + stem.string());
    // An archive that lacks the file gives empty bytes and still returns true. load_global_data
    // then leaves the store empty and does not look for a loose file.
    auto body = pak.GetMemAndReadFile(native.filename().string());
    bytes = body ? std::move(*body) : std::vector<uint8_t>();
    return true;
}

} // namespace

// Saves one store, packed only if the caller asks for it and the path lies below the profiles
// folder; otherwise as a loose file.
void save_global_data(const std::string& file, int32_t store, bool pack) {
    const TGlobalStore& st = global_store(store);
    // Starts as the name given, so the message below has something to show even when resolving the
    // path is what failed.
    std::string path = file;
    try {
        path = GameFileHooks.AbsoluteName ? GameFileHooks.AbsoluteName(file) : file;
        // The game's names use "\": the file system's paths are made of native components.
        path = platform::ResolvePath(path);
        if (pack && under_profiles(path))
            write_packed(path, st);
        else
            write_file(path, st);
    } catch (const std::exception& e) {
        throw Exception("save_global_data() - <" + path + "> - <" + file + "> : " + e.what());
    }
}

// Replaces the contents of a store with those of a file. The store is emptied before anything is
// opened, so nothing old is mixed in, and a file that cannot be loaded leaves it empty without an
// exception.
void load_global_data(const std::string& file, int32_t store) {
    TGlobalStore& st = global_store(store);
    clear_global_data(store);
    tsoubor f;
    std::vector<uint8_t> packed;
    if (read_packed(file, packed)) {
        // The copy inside the archive is read, not a loose file of the same name.
        if (packed.empty()) return;
        // The text is parsed from the bytes in memory; the name is passed along with them. The
        // packed buffer is declared outside this branch and so lives until reading is finished.
        otevri_soubor_z_pameti(f, file, packed);
    } else {
        otevri_soubor(f, file);
    }
    if (f.notloaded) return;
    try {
        read_store(f, st);
    } catch (...) {
        // The file is closed on the failing path as well, and the fault goes on to the caller.
        // Entries read before it stay in the store.
        zavri_soubor(f);
        throw;
    }
    zavri_soubor(f);
}

} // namespace kelm
