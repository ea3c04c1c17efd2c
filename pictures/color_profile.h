// Colour profiles: small texts of rules that recolour the registered palettes. Each rule holds
// conditions on what a palette belongs to (type, subtype, index, identifier) and colour commands
// (multiply, brightness, hue, saturation, added colour, contrast).
//
// Grammar, read as blank-separated words, keywords compared exactly: words up to "begin" are
// skipped; then until "end": "new" starts a rule; "?" adds a condition ("not"* then "type" name,
// "subtype" n, "index" n, "inident" word or "ident" word); "!" adds a command ("rgb" r g b, "all"
// k, "hue" k, "sat" k, "contr" k, "add" k colour-in-hex); any other word is ignored. Unknown
// condition kinds always hold; unknown command kinds do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelm {

// Condition kinds 1..5 and command kinds 21..26.
enum : uint8_t {
    CC_TYPE = 1,
    CC_SUBTYPE = 2,
    CC_INDEX = 3,
    CC_INIDENT = 4,
    CC_IDENT = 5,
    CC_RGB = 21,
    CC_ALL = 22,
    CC_HUE = 23,
    CC_SAT = 24,
    CC_ADD = 25,
    CC_CONTR = 26,
};

struct tcolorcom {
    bool neg = false;
    uint8_t typ = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    double paramr1 = 0;
    std::string params1;
};

struct tcolorrule {
    std::vector<tcolorcom> conditions;
    std::vector<tcolorcom> commands;
};

// A profile: its rules in order.
struct tcolorproc {
    std::vector<tcolorrule> rules;
};
using PColorProc = std::unique_ptr<tcolorproc>;

// Type numbers 1..10 and their names ("terrain" ... "crate"); 0 has none.
extern const char* const paltypename[11];
// Keyword and description of a condition or command kind; empty for other kinds.
std::string ccomname(uint8_t typ);
std::string ccomdescr(uint8_t typ);
// The type number of a name; 0 for a name not in the table.
int32_t paltype_of_name(const std::string& name);

// Parses one profile file of the archives; nil when it does not exist.
PColorProc read_coldef(const std::string& fname);

// The global profile (GlobalColorProfileName), read with the mission's profiles; nil until then.
extern PColorProc colorproc_global;
// The mission's profile: owned by the cache, or nil.
extern tcolorproc* colorproc_local;
extern std::vector<std::pair<std::string, PColorProc>> coldef_list;
extern std::string Lastcoldef;

constexpr const char* GlobalColorProfileName = "data\\GlobalColorProfile\\colors.txt";

void read_coldefs(const std::string& fname, bool clear, bool cacheonly);
void cache_coldef(const std::string& fname);
tcolorproc* findcoldef(const std::string& name);
void destroy_coldef(PColorProc& profile);
void destroy_coldefs();
void Clear_coldef_list();

} // namespace kelm
