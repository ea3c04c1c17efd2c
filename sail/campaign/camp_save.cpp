// Campaign definitions and the campaign save tree; see camp_save.h.
#include "sail/campaign/camp_save.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "core/text/custom_save.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "core/text/uni_soubor.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "platform/utf.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace kelm {

// Filled by read_campaign. Save names take their map part from it and GetNextMissionNum its next
// missions, so it must match the tree in savetree.
tcampaign campaign;
// Doubles as the root node's fname and as the prefix that every save file name of the campaign
// starts with.
std::string akt_camp;
// The root, owned by Nodes() like the other nodes; null until init_save_tree has run and again
// after Close_save_tree.
tcampsave* savetree = nullptr;

namespace {

// Every node of the tree; the links between them are plain pointers into this list.
std::vector<std::unique_ptr<tcampsave>>& Nodes() {
    // Each node has its own allocation, so the plain pointers between nodes stay valid when the
    // vector grows or closes a gap.
    static std::vector<std::unique_ptr<tcampsave>> nodes;
    return nodes;
}

// Destroys the node but repairs no links, so callers take it out of its parent's list first.
void free_node(tcampsave* node) {
    auto& nodes = Nodes();
    std::erase_if(nodes, [node](const std::unique_ptr<tcampsave>& n) { return n.get() == node; });
}

// The word reader of a missions file: the end of the text is an error, never a word.
class CampaignWords {
public:
    explicit CampaignWords(TUniSoubor& s) : s_(s) {}
    bool AtEnd() const { return s_.Pos >= s_.Len; }
    std::u16string Word() {
        std::u16string w = cti_slovo(s_);
        // A lone NUL word counts as the end only when the position has reached the length. Without
        // the throw, the loops that wait for CAMPAIGN and END_OF_CAMPAIGN would never stop on a
        // truncated file.
        if (w.size() == 1 && w[0] == u'\0' && AtEnd())
            throw EReadException("the file ends before END_OF_CAMPAIGN");
        return w;
    }
    int32_t Integer() { return StrToInt(uni_word_to_8bit(Word())); }
    // The number is used as an index into the missions table, so it is checked here, before any
    // caller can use it.
    int32_t Mission() {
        const int32_t n = Integer();
        if (n < 0 || n > kCampMissionMax)
            throw EReadException("mission number " + std::to_string(n) + " is out of range 0.." +
                                 std::to_string(kCampMissionMax));
        return n;
    }
    // At most 3, because NEXTM stores its entries from slot 2 on: a count of 3 fills slots 2 to 4,
    // and 4 is the highest answer GetNextMissionNum accepts.
    int32_t Count(const char* keyword) {
        const int32_t c = Integer();
        if (c < 0 || c > 3)
            throw EReadException(std::string(keyword) + " count " + std::to_string(c) +
                                 " is out of range 0..3");
        return c;
    }

private:
    TUniSoubor& s_;
};

std::string campaign_file(const std::string& id) {
    return "Campaigns\\" + id + "\\missions.dat";
}

// The id becomes a folder in a path and a part of save file names, so anything but a plain file
// name is refused.
void check_campaign_id(const std::string& id) {
    if (!IsPlainFileName(id)) throw EReadException("Not a campaign id: \"" + id + "\"");
}

// Both passes over the unlocalised and the localised file; errors name the file.
void read_definition(tcampaign& record, const std::string& id) {
    check_campaign_id(id);
    // Starts from an empty record so that nothing of a previously loaded campaign survives; the
    // second pass then adds to the first without clearing it.
    record = tcampaign{};
    const std::string name = campaign_file(id);
    const std::string localised = GamePakLocalize(name);
    int pass = 0;
    for (const std::string& file : {name, localised}) {
        // When localising gives back the same name there is nothing to overlay, and the file is
        // not read twice.
        if (pass == 1 && file == name) break;
        std::vector<uint8_t> bytes;
        if (!GameFileHooks.ReadFile || !GameFileHooks.ReadFile(file, false, bytes)) {
            // Only the unlocalised file is required; a missing localised one leaves the first pass
            // as the result.
            if (pass == 0) throw EReadException("Campaign file not found: " + file);
            break;
        }
        try {
            read_campaign_bytes(record, bytes.data(), bytes.size(), pass == 1);
        } catch (const Exception& e) {
            throw EReadException(file + ": " + e.what());
        }
        ++pass;
    }
}

// Returns whether the histories differ within their common length, not which one is smaller; the
// order goes into cmp as -1, 0 or 1. A history that is the start of the other counts as equal: 0,
// 2 against 0, 2, 5 gives cmp 0.
bool history_less(const tcampsave& a, const tcampsave& b, int& cmp) {
    const int32_t n = std::min(a.nhist, b.nhist);
    for (int32_t k = 1; k <= n; ++k) {
        if (a.history[k] != b.history[k]) {
            cmp = a.history[k] < b.history[k] ? -1 : 1;
            return true;
        }
    }
    cmp = 0;
    return false;
}

// Positions are stored in the nodes, so this runs again after every change to the shape of the
// tree.
void layout() {
    if (savetree) count_tree_width(savetree, 0);
}

// Places a node read from disk by its history (see insert_camp_save).
void insert_by_history(tcampsave* node) {
    tcampsave* parent = savetree;
    tcampsave* after = nullptr;
    tcampsave* cur = parent->next;
    while (cur) {
        int cmp = 0;
        history_less(*node, *cur, cmp);
        if (cmp < 0) {
            after = cur;
            cur = cur->alt;
        } else if (cmp > 0) {
            break;
        } else {
            parent = cur;
            after = nullptr;
            cur = cur->next;
        }
    }
    node->prev = parent;
    if (after) {
        node->alt = after->alt;
        after->alt = node;
    } else {
        node->alt = parent->next;
        parent->next = node;
    }
}

// Removes a node from its parent's list of children.
void unlink(tcampsave* node) {
    tcampsave* parent = node->prev;
    if (!parent) return;
    // Walking the links rather than the nodes lets the first child, held in parent->next, be
    // removed in the same way as a later sibling.
    tcampsave** link = &parent->next;
    while (*link && *link != node)
        link = &(*link)->alt;
    if (*link) *link = node->alt;
    node->alt = nullptr;
}

// Only s is lowered, so tail must be given in lower case.
bool ends_with_ci(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && AsciiLower(s.substr(s.size() - tail.size())) == tail;
}

// A save node from a file name without the campaign id and extension ("01-0$2$A"); false for a
// name the game does not write.
bool parse_save_name(const std::string& rest, int32_t& mission, std::string& history,
                     char& letter) {
    // The shortest length that passes is two digits, a dash and a letter, which also keeps the
    // reads up to index 3 within the string.
    if (rest.size() < 4 || !IsAsciiDigit(rest[0]) || !IsAsciiDigit(rest[1])) return false;
    mission = (rest[0] - '0') * 10 + (rest[1] - '0');
    size_t at = 2;
    if (rest[at] == 'a' || rest[at] == 'b') {
        // The suffix adds to the two digits: "01a" is mission 5 and "01b" is mission 9.
        mission += rest[at] == 'a' ? 4 : 8;
        ++at;
    }
    if (mission > kCampMissionMax || rest[at] != '-') return false;
    ++at;
    // Needed for a name such as "01a-", which is long enough for the first check but has no letter
    // after the dash.
    if (rest.size() < at + 1) return false;
    history = rest.substr(at, rest.size() - at - 1);
    letter = rest.back();
    // The 24 letters cover 3 difficulties, 4 medal counts and the star on or off, as
    // camp_save_to_fname packs them.
    return letter >= 'A' && letter <= 'X';
}

// "0$12$" into history entries 1..n; false when malformed, empty or too long.
bool parse_history(const std::string& text, tcampsave& save) {
    save.nhist = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('$', at);
        // Each number must be closed by its own '$', and at most 6 digits keep the value below
        // 1000000, so it cannot overflow.
        if (end == std::string::npos || end == at || end - at > 6) return false;
        int32_t value = 0;
        for (size_t i = at; i < end; ++i) {
            if (!IsAsciiDigit(text[i])) return false;
            value = value * 10 + (text[i] - '0');
        }
        // Tested before the increment, so the write never goes past entry kCampHistoryMax. Entries
        // count from 1: "0$12$" gives history[1] = 0 and history[2] = 12.
        if (save.nhist == kCampHistoryMax) return false;
        save.history[++save.nhist] = value;
        at = end + 1;
    }
    return save.nhist > 0;
}

} // namespace

// Reads keyword by keyword into c. Mission keywords apply to the mission named by the last
// MISSION, or to mission 1 before the first one. With second set, the file overlays what an
// earlier pass left in c and changes only what it names.
void read_campaign_bytes(tcampaign& c, const uint8_t* data, size_t size, bool second) {
    TUniSoubor s;
    uni_soubor_from_bytes(s, data, size);
    CampaignWords in(s);
    // Words before the CAMPAIGN keyword are skipped; a file without it ends in the exception from
    // Word().
    while (in.Word() != u"CAMPAIGN") {
    }
    c.name = in.Word();
    int32_t m = 1;
    for (;;) {
        const std::u16string key = in.Word();
        tcampmission& ms = c.missions[static_cast<size_t>(m)];
        if (key == u"END_OF_CAMPAIGN") break;
        if (key == u"CAMPSIDE") {
            c.side = in.Integer();
        } else if (key == u"CAMPMUSIC") {
            c.music = in.Integer();
        } else if (key == u"MISSION") {
            m = in.Mission();
            // The second pass must not reset these fields, or a localised file that only
            // translates names would wipe the videos and flags read before.
            if (!second) {
                // A new reference is needed, because ms was bound before m changed and still
                // points at the previous mission.
                tcampmission& n = c.missions[static_cast<size_t>(m)];
                n.video = n.email = n.decision = n.askstayleave = false;
                n.videoname.clear();
                n.seqname.clear();
                n.finishseq.clear();
                n.name = u"Mission " + platform::Utf8ToUtf16(std::to_string(m));
            }
        } else if (key == u"NAME") {
            ms.name = in.Word();
        } else if (key == u"MAP") {
            const std::string map = uni_word_to_8bit(in.Word());
            // The map names a folder and is part of save file names: one plain name.
            if (!IsPlainFileName(map) || map.find('.') != std::string::npos ||
                map.find('$') != std::string::npos)
                throw EReadException("MAP \"" + map + "\" is not a plain folder name");
            ms.map = map;
        } else if (key == u"PREV") {
            ms.prevm = in.Integer();
        } else if (key == u"SUBCAMP") {
            ms.subcamp = in.Integer();
        } else if (key == u"NEXT") {
            ms.nnext = 1;
            ms.nextm[1] = in.Mission();
        } else if (key == u"VIDEO") {
            ms.video = in.Integer() == 1;
        } else if (key == u"EMAIL") {
            ms.email = in.Integer() == 1;
        } else if (key == u"VIDEONAME") {
            ms.videoname = in.Word();
        } else if (key == u"SEQNAME") {
            ms.seqname = in.Word();
            // Overrides an earlier VIDEO line of the same mission: a sequence name turns the video
            // on and an empty one turns it off.
            ms.video = !ms.seqname.empty();
        } else if (key == u"FINISHSEQ") {
            ms.finishseq = in.Word();
            ms.nnext = 0;
        } else if (key == u"ASKSTAYLEAVE") {
            ms.askstayleave = in.Integer() == 1;
        } else if (key == u"FINISH") {
            ms.nnext = 0;
        } else if (key == u"NEXTQ") {
            ms.decision = true;
            ms.query = in.Word();
            const int32_t count = in.Count("NEXTQ");
            ms.nnext = count;
            for (int32_t k = 1; k <= count; ++k) {
                ms.nextq[static_cast<size_t>(k)] = in.Word();
                ms.nextm[static_cast<size_t>(k)] = in.Mission();
            }
        } else if (key == u"NEXTM") {
            const int32_t count = in.Count("NEXTM");
            // The entries go to slots 2 and up, and slot 1 repeats the first of them: "NEXTM 2 5
            // 7" gives nextm[2] = 5, nextm[3] = 7 and nextm[1] = 5. So answer 1 leads to the same
            // mission as answer 2.
            for (size_t k = 2; k < static_cast<size_t>(count) + 2; ++k)
                ms.nextm[k] = in.Mission();
            ms.nextm[1] = ms.nextm[2];
            ms.nnext = 1;
        } else {
            throw EReadException("doRead_Campaign: " + uni_word_to_8bit(key) + " is not valid");
        }
    }
}

// Reads a definition into the caller's record without switching the current campaign, its id or
// the save tree.
void reada_campaign(tcampaign& record, const std::string& id) {
    read_definition(record, id);
}

void read_campaign(const std::string& id) {
    // Checked before akt_camp changes, so a refused id leaves the current campaign as it was.
    check_campaign_id(id);
    akt_camp = id;
    read_definition(campaign, id);
    // The tree comes after the definition because naming its nodes needs the maps of the missions.
    // Without a profile there is no save folder to scan, and the tree is just its root.
    if (!RealProfile.empty())
        read_save_tree();
    else
        init_save_tree();
}

// Frees every node at once, so any tcampsave pointer kept from before is invalid afterwards.
// read_save_tree and init_save_tree both come through here.
void Close_save_tree() {
    savetree = nullptr;
    Nodes().clear();
}

void init_save_tree() {
    Close_save_tree();
    auto root = std::make_unique<tcampsave>();
    root->fname = akt_camp;
    savetree = root.get();
    Nodes().push_back(std::move(root));
    layout();
}

std::string camp_save_folder() {
    return ProfilesPath + platform::Utf16ToUtf8(Profile()) + "\\CampaignSaves\\";
}

// Builds campaign id, map, dash, history and one letter. The root, known by its null prev, is just
// the campaign id, so prev must be set before a new node is named.
std::string camp_save_to_fname(const tcampsave& save) {
    if (save.prev == nullptr) return akt_camp;
    const tcampmission& m = campaign.missions[static_cast<size_t>(save.mission)];
    std::string name = akt_camp + m.map + "-";
    for (int32_t k = 1; k <= save.nhist; ++k)
        name += std::to_string(save.history[static_cast<size_t>(k)]) + "$";
    // Packs three values into one letter: 2 medals, difficulty 3 and a star give 64 + 6 + 3 + 12 =
    // 85, 'U'. Difficulty 255 wraps to 63, '?', which parse_save_name does not accept.
    const auto code = static_cast<uint8_t>(64 + 3 * save.medals + save.dif + (save.star ? 12 : 0));
    name += static_cast<char>(code);
    return name;
}

// Rebuilds the tree from the files in the save folder and returns the node of the newest one, or
// null when there is no profile, no campaign or no usable file.
tcampsave* read_save_tree() {
    init_save_tree();
    if (RealProfile.empty() || akt_camp.empty()) return nullptr;
    const std::string folder = camp_save_folder();
    const std::string prefix = AsciiLower(akt_camp);
    struct Found {
        std::string name;
        int64_t time;
    };
    std::vector<Found> found;
    const std::vector<platform::DirEntry> entries = platform::ListDirectory(folder);
    for (const char* ext : {".qvp", ".txt"}) {
        for (const platform::DirEntry& e : entries) {
            if (e.IsDirectory || AsciiLower(e.Name).rfind(prefix, 0) != 0 ||
                !ends_with_ci(e.Name, ext))
                continue;
            // The limit covers both extensions together, and .qvp files are collected first.
            if (found.size() == kCampSaveFilesMax) break;
            found.push_back({e.Name, e.ModTime});
        }
    }
    // Indices are sorted instead of the files, so that each file keeps its place in found for the
    // choice between equal times.
    std::vector<size_t> order(found.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&found](size_t a, size_t b) {
        return AsciiLower(found[a].name) < AsciiLower(found[b].name);
    });
    // The newest file the tree takes (the first found among equal times).
    tcampsave* result = nullptr;
    size_t resultAt = 0;
    for (size_t at : order) {
        const std::string& file = found[at].name;
        // The prefix was matched without regard to case, so it is cut off by length; the 4 is the
        // length of either extension.
        std::string rest = file.substr(akt_camp.size(), file.size() - akt_camp.size() - 4);
        for (size_t pos; (pos = rest.find("DEMO")) != std::string::npos;)
            rest.erase(pos, 4);
        int32_t mission = 0;
        std::string history;
        char letter = 0;
        auto node = std::make_unique<tcampsave>();
        // Files the game did not write are left out of the tree.
        if (!parse_save_name(rest, mission, history, letter) || !parse_history(history, *node))
            continue;
        // The .snm file beside a save holds a mission number that, when above 0, replaces the
        // campaign's own choice of the next mission.
        const std::string snm = folder + akt_camp + rest + ".snm";
        if (platform::FileExists(snm)) node->snm = Load_SNM(snm);
        // Undoes the packing in camp_save_to_fname: 'U' gives 20, so 20 / 12 = 1 is the star, and
        // the remainder 8 gives difficulty 8 % 3 + 1 = 3 and 8 / 3 = 2 medals.
        const int32_t v = letter - 'A';
        node->mission = mission;
        node->star = v / 12 == 1;
        node->dif = static_cast<uint8_t>((v % 12) % 3 + 1);
        node->medals = static_cast<uint8_t>((v % 12) / 3);
        tcampsave* raw = node.get();
        Nodes().push_back(std::move(node));
        insert_by_history(raw);
        // Named only after insertion, which sets prev; before it the node would be named like the
        // root.
        raw->fname = camp_save_to_fname(*raw);
        if (!result || found[at].time > found[resultAt].time ||
            (found[at].time == found[resultAt].time && at < resultAt)) {
            result = raw;
            resultAt = at;
        }
    }
    layout();
    return result;
}

// Adds a node in memory as the first child of parent and writes no file. Gives null without a
// parent, when the history is full or when no valid mission follows.
tcampsave* create_new_camp_save(tcampsave* parent, int32_t answer, uint8_t dif, uint8_t medals,
                                bool star, int32_t snm) {
    if (!parent || parent->nhist >= kCampHistoryMax) return nullptr;
    int32_t mission = 0;
    // A mission pinned by the parent's .snm number comes first, then mission 1 for a child of the
    // root, and only then the player's answer.
    if (parent->snm > 0)
        mission = parent->snm;
    else if (parent == savetree)
        mission = 1;
    else
        mission = GetNextMissionNum(*parent, answer);
    if (mission < 0 || mission > kCampMissionMax) return nullptr;
    auto node = std::make_unique<tcampsave>();
    node->mission = mission;
    node->snm = std::max(snm, 0);
    node->dif = dif;
    node->medals = medals;
    node->star = star;
    node->prev = parent;
    node->nhist = parent->nhist + 1;
    for (int32_t k = 1; k <= parent->nhist; ++k)
        node->history[static_cast<size_t>(k)] = parent->history[static_cast<size_t>(k)];
    // New children go in front, so the first child has the highest number: after children 1 and 0
    // the new one gets 2. This keeps the descending order that insert_by_history relies on.
    node->history[static_cast<size_t>(node->nhist)] =
        parent->next ? parent->next->history[static_cast<size_t>(node->nhist)] + 1 : 0;
    node->alt = parent->next;
    parent->next = node.get();
    tcampsave* raw = node.get();
    Nodes().push_back(std::move(node));
    raw->fname = camp_save_to_fname(*raw);
    layout();
    return raw;
}

// A placeholder for the mission that answer 1 leads to; difficulty 255 sets it apart from saves
// read from disk, whose difficulty is 1 to 3.
tcampsave* create_dummy_next_saves(tcampsave* parent) {
    return create_new_camp_save(parent, 1, 255, 0, false, 0);
}

// Removes the .txt and .qvp files of that name, if they exist; an .snm file beside them stays.
void delete_camp(const std::string& fname) {
    if (!IsPlainFileName(fname)) return;
    const std::string base = camp_save_folder() + fname;
    for (const char* ext : {".txt", ".qvp"})
        if (platform::FileExists(base + ext)) platform::DeleteFile(base + ext);
}

// Removes one save but keeps what was played after it. With siblings A, B, C and B holding X, Y,
// deleting B leaves A, X, Y, C. The moved nodes keep their history and file name. The root is
// refused.
void delete_one_camp_save(tcampsave*& save) {
    if (!save || save == savetree || !save->prev) return;
    tcampsave* parent = save->prev;
    // Its children, in their order, take its place, followed by its later siblings.
    tcampsave* replacement = save->alt;
    if (tcampsave* child = save->next) {
        tcampsave* last = child;
        for (tcampsave* c = child; c; c = c->alt) {
            c->prev = parent;
            last = c;
        }
        last->alt = save->alt;
        replacement = child;
    }
    tcampsave** link = &parent->next;
    while (*link && *link != save)
        link = &(*link)->alt;
    if (*link) *link = replacement;
    // The files go first, because the name is stored in the node that is freed next.
    delete_camp(save->fname);
    free_node(save);
    save = nullptr;
    layout();
}

void delete_camp_subtree(tcampsave* save) {
    if (!save) return;
    // Each call unlinks the child it is given, so save->next moves on to the next sibling until
    // none is left.
    while (save->next)
        delete_camp_subtree(save->next);
    // Tested after the loop, so calling this on the root empties the tree but keeps the root
    // itself.
    if (save == savetree || !save->prev) return;
    unlink(save);
    delete_camp(save->fname);
    free_node(save);
    layout();
}

tcampsave* get_camp_save_by_xy(int32_t y, double x) {
    std::vector<tcampsave*> stack;
    if (savetree) stack.push_back(savetree);
    while (!stack.empty()) {
        tcampsave* n = stack.back();
        stack.pop_back();
        // A node covers one row and the columns from xlevel up to but not including xlevel + 1, so
        // neighbours one column apart never both match.
        if (n->ylevel == y && n->xlevel <= x && x < n->xlevel + 1) return n;
        // Depth first: the node's children before its later siblings.
        if (n->alt && n != savetree) stack.push_back(n->alt);
        if (n->next) stack.push_back(n->next);
    }
    return nullptr;
}

tcampsave* get_camp_save_by_fname(const std::string& name) {
    std::string wanted = name;
    const std::string ext = platform::FileExtension(wanted);
    // The name may come with or without its extension; nodes store it without one.
    if (!ext.empty()) wanted.resize(wanted.size() - ext.size());
    wanted = AsciiLower(wanted);
    std::vector<tcampsave*> stack;
    if (savetree) stack.push_back(savetree);
    while (!stack.empty()) {
        tcampsave* n = stack.back();
        stack.pop_back();
        if (AsciiLower(n->fname) == wanted) return n;
        if (n->alt && n != savetree) stack.push_back(n->alt);
        if (n->next) stack.push_back(n->next);
    }
    return nullptr;
}

// Lays out the subtree from column x and returns its width in columns. A leaf takes one column and
// a parent stands midway between its first and last child: three leaves from column 0 stand at 0,
// 1 and 2, their parent at 1, and the width is 3.
int32_t count_tree_width(tcampsave* node, int32_t x) {
    int32_t width = 0;
    tcampsave* last = nullptr;
    for (tcampsave* c = node->next; c; c = c->alt) {
        // The width so far shifts each child to the right of its earlier siblings' subtrees.
        width += count_tree_width(c, x + width);
        last = c;
    }
    if (!node->next)
        node->xlevel = x;
    else
        node->xlevel = (node->next->xlevel + last->xlevel) / 2;
    node->ylevel = node->mission;
    return std::max(width, 1);
}

int32_t GetNextMissionNum(const tcampsave& save, int32_t answer) {
    // Comes before the check of the answer, so a pinned mission is returned whatever the answer
    // is.
    if (save.snm > 0) return save.snm;
    // The answer and the mission are both used as indices; -1 tells create_new_camp_save that no
    // mission follows.
    if (answer < 1 || answer > 4 || save.mission < 0 || save.mission > kCampMissionMax) return -1;
    return campaign.missions[static_cast<size_t>(save.mission)].nextm[static_cast<size_t>(answer)];
}

int32_t Load_SNM(const std::string& file) {
    // Only the first four bytes are read, whatever the file's size.
    std::ifstream in(platform::ResolvePath(file), std::ios::binary);
    uint8_t b[4] = {};
    // A missing or shorter file gives 0, which users of snm treat as no pinned mission because
    // they test for values above 0.
    if (!in.read(reinterpret_cast<char*>(b), 4)) return 0;
    // The bytes are stored lowest first. The top byte is widened to unsigned before the shift,
    // since shifting it as an int could reach the sign bit.
    const auto value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (b[1] << 8) |
                                            (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    // A number that names no mission pins nothing.
    return value >= 0 && value <= kCampMissionMax ? value : 0;
}

void Save_SNM(const std::string& file, int32_t number) {
    const auto v = static_cast<uint32_t>(number);
    // Lowest byte first, as Load_SNM expects: 300 is written as 2C 01 00 00 in hexadecimal.
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff),
                           static_cast<char>((v >> 24) & 0xff)};
    // The length is given explicitly because the bytes may contain zeros, which would otherwise
    // end the text early.
    platform::WriteFileAtomically(platform::ResolvePath(file), std::string_view(bytes, 4));
}

} // namespace kelm
