// Testing a campaign mission from the editor; see campaign_test.h.
#include "editor/campaign_test.h"

#include "core/archive/pak_listing.h"
#include "core/archive/pak_stacks.h"
#include "core/text/ascii_text.h"
#include "core/text/custom_save.h"
#include "sail/campaign/camp_save.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kelm {

// Supports testing a campaign mission: it lists the campaigns to choose from and tracks the chosen
// save in the story tree. The two pointers belong together, the marker being the dummy node made
// for the selected save, so choose_camp_save and forget_camp_save change both. Other functions map
// between tree nodes and chooser pixels, and list the files of a branch together with the question
// asked before deleting it.
tcampsave* selected_camp_save = nullptr;
tcampsave* next_save_marker = nullptr;

std::vector<std::string> test_campaign_ids() {
    std::vector<std::string> ids(official_campaign_ids.begin(), official_campaign_ids.end());
    std::unique_ptr<TFileList> list;
    GamePakMakeDirList("Campaigns\\", "", "*", nullptr, nullptr, list);
    std::vector<std::string> found;
    for (const TFileInfo& info : list->Items) {
        const std::string& id = info.Name;
        if (!IsPlainFileName(id) || !DoesGamePakFileExist("Campaigns\\" + id + "\\missions.dat"))
            continue;
        // Ids are compared without regard to ASCII case, so a folder that differs from an official
        // id only in case is not listed twice.
        const bool known = std::any_of(ids.begin(), ids.end(), [&id](const std::string& o) {
            return AsciiLower(o) == AsciiLower(id);
        });
        if (!known) found.push_back(id);
    }
    // Only the found ids are sorted; the official ones keep their order at the front.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return AsciiLower(a) < AsciiLower(b);
    });
    ids.insert(ids.end(), found.begin(), found.end());
    return ids;
}

// A remembered campaign wins. Otherwise "__Abc\\m1" gives "Abc"; a mission without a separator, or
// with nothing between "__" and it, falls through to the default.
std::string default_test_campaign(const std::string& remembered, const std::string& mission) {
    if (!remembered.empty()) return remembered;
    if (mission.size() > 2 && mission.compare(0, 2, "__") == 0) {
        const size_t end = mission.find_first_of("\\/", 2);
        if (end != std::string::npos && end > 2) return mission.substr(2, end - 2);
    }
    return "Am";
}

void remove_next_save_marker() {
    if (next_save_marker) delete_one_camp_save(next_save_marker);
    next_save_marker = nullptr;
}

// The old marker goes first, while its pointer is still held. A null save leaves neither a
// selection nor a marker.
void choose_camp_save(tcampsave* save) {
    remove_next_save_marker();
    selected_camp_save = save;
    if (save) next_save_marker = create_dummy_next_saves(save);
}

// After a reread the marker pointer is only dropped; otherwise its node is deleted from the tree.
void forget_camp_save(bool tree_reread) {
    if (tree_reread)
        next_save_marker = nullptr;
    else
        remove_next_save_marker();
    selected_camp_save = nullptr;
}

TCampPoint camp_node_centre(const tcampsave& node) {
    return {camp_origin_x + static_cast<int32_t>(std::lround(node.xlevel * camp_cell)),
            camp_origin_y + node.ylevel * camp_cell};
}

// A node's area begins 12 pixels left of and above its centre. The column stays fractional, while
// the row is a whole number.
tcampsave* camp_save_at(int32_t x, int32_t y) {
    // The row rounds towards zero, as the chooser always counted it.
    return get_camp_save_by_xy((y - (camp_origin_y - 12)) / camp_cell,
                               double(x - (camp_origin_x - 12)) / camp_cell);
}

// Walks the branch with its own stack, parents before children: a save with children A and B,
// where A has child C, gives save, A, C, B. Siblings of the save itself are left out.
std::vector<std::string> camp_branch_files(const tcampsave& save, const tcampsave* marker) {
    std::vector<std::string> names;
    std::vector<const tcampsave*> stack{&save};
    while (!stack.empty()) {
        const tcampsave* n = stack.back();
        stack.pop_back();
        // The marker's name is left out, but its children would still be visited.
        if (n != marker) names.push_back(n->fname);
        // Children in their order: the later siblings go on the stack first.
        std::vector<const tcampsave*> children;
        for (const tcampsave* c = n->next; c; c = c->alt)
            children.push_back(c);
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            stack.push_back(*c);
    }
    return names;
}

std::string camp_delete_question(size_t count) {
    if (count == 1) return "Saved branch of the story be deleted.";
    return "Branch of story containing " + std::to_string(count) + " items will be deleted.";
}

} // namespace kelm
