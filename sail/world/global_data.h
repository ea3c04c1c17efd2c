// The data a campaign carries from mission to mission: named script values (the player's
// choices, counters) and named sets of characters (the survivors with their skills, experience
// and faces), in two stores: 0 the running game's campaign data, 1 the campaign's start data.
// The stores read from and write to a keyword text file, and turn a stored character back into a
// human-creation record when a later mission creates the character again.
#pragma once

#include "rules/unit_create.h"
#include "sail/runtime/values.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelm {

// One entry of a character set; an entry that is not alive holds no data.
struct tcharacterlist {
    bool alive = false;
    thumancreate hc;
};

// Names compare without regard to letter case.
struct TGlobalNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct TGlobalStore {
    std::map<std::string, tvalue, TGlobalNameLess> savedvalues;
    std::map<std::string, std::vector<tcharacterlist>, TGlobalNameLess> savedcharacters;
};

// Store 0 and store 1; a store number outside 0..1 is refused with an error.
TGlobalStore& global_store(int32_t store);

void init_global_data();
void destroy_global_data();
void clear_global_data(int32_t store);
bool add_variable_to_global_data(const std::string& name, const tvalue& value, int32_t store);
// Files the living humans among the unit numbers of the list as the set.
bool add_character_set_to_global_data(const std::string& name, const tvalue* units, int32_t store);
bool delete_global_variable(const std::string& name, int32_t store);
bool delete_global_character(const std::string& name, int32_t store);
bool test_global_variable(const std::string& name, int32_t store);
bool test_global_character(const std::string& name, int32_t store);
bool get_global_variable(const std::string& name, tvalue& value, int32_t store);
int32_t get_global_character_set_size(const std::string& name, int32_t store);
// Fills the record from entry n (counted from 1 over living and dead entries) of the set; the
// record's side stays as the caller set it. False, the record unchanged, when there is none.
bool copy_global_character_parametres(const std::string& name, thumancreate& hc, int32_t n,
                                      int32_t store);

// The keyword file. Writing raises "save_global_data() - <path> - <file> : " and the reason on a
// failure; reading clears the store first, and a missing or empty file leaves it empty. A
// malformed file raises an error naming the fault (the store then holds what was read before it).
void save_global_data(const std::string& file, int32_t store, bool pack);
void load_global_data(const std::string& file, int32_t store);

} // namespace kelm
