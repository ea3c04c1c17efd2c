// Loading a mission's text tables: the name and counter tables a mission may replace, the
// mission's own text lines and the hint texts.
#pragma once

#include "core/text/unicode_string_list.h"

#include <cstdint>
#include <string>

namespace kelm {

// Loads a table into the list: the mission folder's copy when the mod or the game holds one
// (localised in the language folder first), else "Texts\" + file, localised.
void LoadMissionWRI(const std::string& file, const std::string& folder, TUnicodeStringList& list);

// The mission's text file: "Campaigns\<code>\Txt<nn>.wri" for a campaign mission (code not
// empty), else the mission folder's "Texts.txt".
std::string mission_text_file(const std::string& folder, const std::string& campaign_code,
                              int32_t mission_number);

// Loads the tables, the mission's lines (sending them to the interface through the loader's
// hook) and the hints, for the mission in the folder ("Missions\<name>\").
void load_mission_texts(const std::string& folder, const std::string& campaign_code,
                        int32_t mission_number);

} // namespace kelm
