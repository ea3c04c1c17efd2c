// Testing a campaign mission from the editor: the campaigns the game offers, the save chosen to
// run on from with the placeholder standing for its next mission, the chooser's tree geometry
// and the branch a deletion removes. The save tree itself is the game's (sail/campaign).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct tcampsave;

// The ids of the campaign submenu: "Am", "Ar", "Ru", "Ap", "X1", "X2", then every further
// campaign the game's archives hold (a folder "Campaigns\<id>\" with a "missions.dat"), in name
// order.
constexpr std::array<const char*, 6> official_campaign_ids = {"Am", "Ar", "Ru", "Ap", "X1", "X2"};
std::vector<std::string> test_campaign_ids();
// The campaign the chooser reads when none is current: the remembered test campaign, else the
// one whose folder ("__<id>\...") holds the open mission, else "Am".
std::string default_test_campaign(const std::string& remembered, const std::string& mission);

// The save chosen for testing and the placeholder child created under it while it is chosen
// (difficulty 255); both belong to the game's save tree.
extern tcampsave* selected_camp_save;
extern tcampsave* next_save_marker;
// The placeholder leaves the tree (nothing when there is none).
void remove_next_save_marker();
// Chooses a save (or none): any placeholder goes, and a new one is created under the save.
void choose_camp_save(tcampsave* save);
// Forgets the choice after the tree was read anew (its nodes are gone) or when the campaign
// submenu opens: the placeholder, when the tree still holds it, goes first.
void forget_camp_save(bool tree_reread);

// The chooser's tree: 24-pixel cells, the origin at x 150, y 50, the rows of missions 0..30.
constexpr int32_t camp_cell = 24;
constexpr int32_t camp_origin_x = 150, camp_origin_y = 50;
constexpr int32_t camp_rows = 31;
struct TCampPoint {
    int32_t x = 0, y = 0;
};
// A node's centre: x 150 + round(xlevel * 24), y 50 + ylevel * 24.
TCampPoint camp_node_centre(const tcampsave& node);
// The node drawn under the point: row (y - 38) div 24, column (x - 138) / 24.
tcampsave* camp_save_at(int32_t x, int32_t y);

// The file names a deletion of the save's branch removes: the save and its descendants but the
// placeholder, depth first.
std::vector<std::string> camp_branch_files(const tcampsave& save, const tcampsave* marker);
// "Saved branch of the story be deleted." for one save, else the count of the branch.
std::string camp_delete_question(size_t count);

} // namespace kelm
