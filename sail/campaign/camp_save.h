// The campaigns and the player's progress through them: a campaign's definition (its missions
// file "Campaigns\<id>\missions.dat": up to 30 missions, their maps and successors), and the tree
// of campaign saves that the profile's "CampaignSaves" folder holds (one save per finished
// mission, each the child of the save it continued). The tree's nodes are owned here; callers
// hold plain pointers that stay valid until the node is deleted or the tree is read anew.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

// Mission numbers index the mission table directly; 0 is the tree's root (the campaign start).
constexpr int32_t kCampMissionMax = 30;
// The longest path from the root a save may have.
constexpr int32_t kCampHistoryMax = 30;
// The most save files one tree is built from (a folder holding more is read up to that count).
constexpr size_t kCampSaveFilesMax = 1000;

struct tcampmission {
    std::u16string name;
    std::string map; // the map folder, also the middle part of the save file names
    int32_t subcamp = 0;
    int32_t prevm = 0;
    int32_t nnext = 0; // successors; 0 ends the campaign after this mission
    std::u16string query;
    std::array<int32_t, 5> nextm{};        // [1..4]: the successor for each answer
    std::array<std::u16string, 4> nextq{}; // [1..3]: the answers offered
    bool video = false;
    bool email = false;
    std::u16string videoname, seqname, finishseq;
    bool decision = false;
    bool askstayleave = false;
};

struct tcampaign {
    std::u16string name;
    int32_t side = -1;
    int32_t music = -1;
    std::array<tcampmission, kCampMissionMax + 1> missions{};
};

struct tcampsave {
    std::string fname; // file name without folder and extension
    int32_t mission = 0;
    int32_t snm = 0; // the pinned next mission (0: none)
    int32_t nhist = 0;
    std::array<int32_t, kCampHistoryMax + 1> history{}; // [1..nhist]
    uint8_t medals = 0;
    bool star = false;
    uint8_t dif = 0; // 1..3; 0 the root; 255 a placeholder
    double xlevel = 0;
    int32_t ylevel = 0;
    tcampsave* prev = nullptr; // parent
    tcampsave* next = nullptr; // first (newest) child
    tcampsave* alt = nullptr;  // next sibling
};

// The current campaign, its short name (the campaign id) and the root of its save tree.
extern tcampaign campaign;
extern std::string akt_camp;
extern tcampsave* savetree;

// Makes the campaign current: reads its definition into `campaign` and, while a profile is
// active, its save tree. Raises EReadException for a bad definition or an id that is not one
// plain file name.
void read_campaign(const std::string& id);
// Reads a campaign's definition into a record of the caller (the tree is not touched).
void reada_campaign(tcampaign& record, const std::string& id);
// Reads a definition from the UTF-16 bytes of a missions file (second: the localised file's
// pass, which keeps what the first pass set).
void read_campaign_bytes(tcampaign& record, const uint8_t* data, size_t size, bool second);

// Frees the tree and makes the bare root.
void init_save_tree();
void Close_save_tree();
// The profile's folder of campaign saves, with a final separator.
std::string camp_save_folder();
// Builds the tree from the save files of `akt_camp` in the profile's folder; the newest save, or
// none when there is no save file.
tcampsave* read_save_tree();
// A new child of parent for an answer (1..4), laid out at once.
tcampsave* create_new_camp_save(tcampsave* parent, int32_t answer, uint8_t dif, uint8_t medals,
                                bool star, int32_t snm);
// The placeholder child offered for running on from a save (difficulty 255).
tcampsave* create_dummy_next_saves(tcampsave* parent);
std::string camp_save_to_fname(const tcampsave& save);
// Removes one save (its children move up into its place) and its files; the reference is
// cleared. The root stays.
void delete_one_camp_save(tcampsave*& save);
// Removes a save with all its descendants and their files (the root itself stays).
void delete_camp_subtree(tcampsave* save);
// Deletes the save's ".txt" and ".qvp" files in the profile's folder.
void delete_camp(const std::string& fname);
// The first node in depth-first order drawn at column x of row y.
tcampsave* get_camp_save_by_xy(int32_t y, double x);
// The first node whose file name (an extension is ignored) matches case-blind.
tcampsave* get_camp_save_by_fname(const std::string& name);
// Lays the tree out from x; the node's width in columns.
int32_t count_tree_width(tcampsave* node, int32_t x);
// The mission that follows a save for an answer (1..4): its pinned mission, else its mission's
// successor; -1 when the answer or the mission is out of range.
int32_t GetNextMissionNum(const tcampsave& save, int32_t answer);
// The ".snm" number files.
int32_t Load_SNM(const std::string& file);
void Save_SNM(const std::string& file, int32_t number);

} // namespace kelm
