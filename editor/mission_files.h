// The editor's mission file commands without their dialogs: save, save as, save a copy, a
// numbered backup, and a new mission from the wizard's answers. Every save stores the designer's
// fog choice and the remembered face seed in the state it writes and puts the editor's own values
// back afterwards; the mission's colour profile, when it has one, goes with it as "colors.txt".
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// What the wizard makes: a single-player mission of a campaign, a multiplayer or a skirmish map.
enum class TNewMissionKind { single_player, multiplayer, skirmish };
// Single-player campaigns of the wizard.
enum class TWizardCampaign { american, arabian, russian, x1, x2 };

// Remembers the face stream's seed and the fog type of the mission just loaded or made.
void remember_mission_state();
// The editor's face seed (the face stream's seed that saves write).
int32_t editor_face_seed();
// Makes the open map's face seed non-zero: a seed of 0 is replaced by a number drawn from a
// generator seeded from the clock (0 < n < 2147483647), kept as the map's face stream seed and
// as the editor's. The result is the warning for the user, empty when the seed was left alone.
std::string ensure_face_seed();

void file_save();
// Copies the open mission's files to the target, saves there and goes on under the target's name.
void file_save_as(const std::string& target);
// The same, but the editor goes on editing the mission it had open.
void file_save_copy(const std::string& target);
void file_create_backup();

// The cleaned short name: every character other than letters, digits, "-", "/", ":", "\" and "_"
// becomes "_".
std::string clean_mission_short_name(const std::string& name);
// A new mission of the kind with an empty map of x by y hexes (odd sizes rounded up, at most
// 320 by 400), saved at once with a "colors.txt" of its own; the result is its name. The fog
// choice is left on and the editor goes on without fog.
std::string new_mission(TNewMissionKind kind, TWizardCampaign campaign,
                        const std::string& short_name, int32_t x, int32_t y);

} // namespace kelm
