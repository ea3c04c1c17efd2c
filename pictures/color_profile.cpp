// Reading and caching colour profiles; see color_profile.h.
#include "pictures/color_profile.h"

#include "core/text/soubor.h"

#include <algorithm>

namespace kelm {

// Parses rule texts into tcolorproc objects and caches them by file name. read_coldefs is the main
// entry: it looks in coldef_list, calls read_coldef on a miss and, unless only caching, points
// colorproc_local at the result. The cache owns those profiles, so colorproc_local is a borrowed
// pointer that has to be cleared before its profile is freed. The global profile is owned
// separately by colorproc_global.
const char* const paltypename[11] = {"",        "terrain", "grass",   "tree",     "single_tree",
                                     "boulder", "human",   "vehicle", "building", "weather",
                                     "crate"};

PColorProc colorproc_global;
tcolorproc* colorproc_local = nullptr;
std::vector<std::pair<std::string, PColorProc>> coldef_list;
std::string Lastcoldef;

namespace {

struct KindName {
    uint8_t typ;
    const char* name;
    const char* descr;
};
constexpr KindName kKinds[] = {
    {CC_TYPE, "type", "type"},       {CC_SUBTYPE, "subtype", "subtype"},
    {CC_INDEX, "index", "index"},    {CC_INIDENT, "inident", "inident"},
    {CC_IDENT, "ident", "ident"},    {CC_RGB, "rgb", "RGB"},
    {CC_ALL, "all", "Brightness"},   {CC_HUE, "hue", "Hue"},
    {CC_SAT, "sat", "Saturation"},   {CC_ADD, "add", "Add color"},
    {CC_CONTR, "contr", "Contrast"},
};

const KindName* FindKind(uint8_t typ) {
    for (const KindName& k : kKinds)
        if (k.typ == typ) return &k;
    return nullptr;
}

uint8_t KindOfWord(const std::string& word, bool command) {
    // Conditions and commands have separate vocabularies: "rgb" after "?" gives kind 0, and so
    // does "type" after "!".
    for (const KindName& k : kKinds)
        if (word == k.name && (k.typ >= CC_RGB) == command) return k.typ;
    return 0;
}

tcolorcom ReadCondition(tsoubor& f) {
    tcolorcom c;
    std::string word = cti_slovo(f);
    while (word == "not") {
        // Repeated "not" words don't cancel out; two of them still negate.
        c.neg = true;
        word = cti_slovo(f);
    }
    // An unknown keyword takes no parameters here. The words after it go back to the loop in
    // read_coldef, which skips them unless they are markers such as "new" or "?".
    c.typ = KindOfWord(word, false);
    switch (c.typ) {
    case CC_TYPE:
        c.param1 = paltype_of_name(cti_slovo(f));
        break;
    case CC_SUBTYPE:
    case CC_INDEX:
        c.param1 = cti_integer(f);
        break;
    case CC_INIDENT:
    case CC_IDENT:
        c.params1 = cti_slovo(f);
        break;
    default:
        break;
    }
    return c;
}

tcolorcom ReadCommand(tsoubor& f) {
    tcolorcom c;
    c.typ = KindOfWord(cti_slovo(f), true);
    switch (c.typ) {
    case CC_RGB:
        c.param1 = cti_integer(f);
        c.param2 = cti_integer(f);
        c.param3 = cti_integer(f);
        break;
    case CC_ALL:
    case CC_HUE:
    case CC_SAT:
    case CC_CONTR:
        c.param1 = cti_integer(f);
        break;
    case CC_ADD:
        c.param1 = cti_integer(f);
        c.param2 = cti_hexa(f);
        break;
    default:
        break;
    }
    return c;
}

} // namespace

std::string ccomname(uint8_t typ) {
    const KindName* k = FindKind(typ);
    return k ? k->name : "";
}

std::string ccomdescr(uint8_t typ) {
    const KindName* k = FindKind(typ);
    return k ? k->descr : "";
}

int32_t paltype_of_name(const std::string& name) {
    // Starts at 1 so that the empty name in slot 0 is not searched; 0 is left to mean not found.
    for (int32_t i = 1; i <= 10; ++i)
        if (name == paltypename[i]) return i;
    return 0;
}

PColorProc read_coldef(const std::string& fname) {
    tsoubor f;
    otevri_soubor(f, fname);
    if (f.notloaded) return nullptr;
    auto profile = std::make_unique<tcolorproc>();
    try {
        std::string word;
        do {
            word = cti_slovo(f);
        } while (word != "begin" && word != ENDOFFILE_WORD);
        // The first rule exists before any "new", so rules.back() is valid for a "?" or "!"
        // directly after "begin". A text that opens with "new" therefore keeps an empty first
        // rule.
        profile->rules.emplace_back();
        for (;;) {
            word = cti_slovo(f);
            if (word == "end" || word == ENDOFFILE_WORD) break;
            if (word == "new")
                profile->rules.emplace_back();
            else if (word == "?")
                profile->rules.back().conditions.push_back(ReadCondition(f));
            else if (word == "!")
                profile->rules.back().commands.push_back(ReadCommand(f));
        }
    } catch (...) {
        // Closes the file on a parse error too, then passes the exception on; the half-built
        // profile is freed by its unique_ptr.
        zavri_soubor(f);
        throw;
    }
    zavri_soubor(f);
    return profile;
}

namespace {

// Frees one cached profile, forgetting it as the mission's profile when it was that.
void DropCached(PColorProc& profile) {
    // Must come before the reset, or colorproc_local would point at freed memory.
    if (profile.get() == colorproc_local) colorproc_local = nullptr;
    profile.reset();
}

} // namespace

tcolorproc* findcoldef(const std::string& name) {
    // Null means either that the name is not cached or that its file did not exist when read,
    // since failed reads are cached as well.
    for (auto& [n, p] : coldef_list)
        if (n == name) return p.get();
    return nullptr;
}

void read_coldefs(const std::string& fname, bool clear, bool cacheonly) {
    if (clear) {
        // Read before the cache is emptied: if this throws, the old global profile and the cached
        // ones stay as they were.
        colorproc_global = read_coldef(GlobalColorProfileName);
        Lastcoldef.clear();
        Clear_coldef_list();
    }
    tcolorproc* profile = nullptr;
    auto it = std::find_if(coldef_list.begin(), coldef_list.end(),
                           [&](const auto& e) { return e.first == fname; });
    if (it != coldef_list.end()) {
        profile = it->second.get();
    } else {
        // Names the last file that was actually read; a cache hit leaves it unchanged.
        Lastcoldef = fname;
        PColorProc read = read_coldef(fname);
        // The pointer is taken before ownership moves into the list. It stays valid when the
        // vector grows, because only the unique_ptr moves and not the profile.
        profile = read.get();
        coldef_list.emplace_back(fname, std::move(read));
    }
    // A file that does not exist sets colorproc_local to null here, so the previous profile is no
    // longer in effect.
    if (!cacheonly) colorproc_local = profile;
}

void cache_coldef(const std::string& fname) {
    read_coldefs(fname, false, true);
}

void destroy_coldef(PColorProc& profile) {
    if (profile.get() == colorproc_local) colorproc_local = nullptr;
    profile.reset();
}

void destroy_coldefs() {
    destroy_coldef(colorproc_global);
}

void Clear_coldef_list() {
    // Pointers obtained earlier from findcoldef are dangling after this.
    for (auto& entry : coldef_list)
        DropCached(entry.second);
    coldef_list.clear();
}

} // namespace kelm
