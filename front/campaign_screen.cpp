// The campaign screen and the campaign's flow; see campaign_screen.h.
#include "front/campaign_screen.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/diag/debug_log.h"
#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "core/text/lang_texts.h"
#include "front/game_screen.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_strings.h"
#include "platform/path.h"
#include "platform/utf.h"
#include "sail/campaign/camp_save.h"
#include "sail/world/battle_flags_scores.h"
#include "sail/world/global_data.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/orders/global_orders.h"
#include "session/tick/game_tick.h"
#include "sound/game_music.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace kelm {

// Draws the campaign's saves as a tree of interface elements and moves the player through it:
// choosing a node, starting the mission after it, recording a win as a new save and deleting a
// branch. The selection lives in globals shared with the Lua functions: akt_save is the current
// node, new_save a dummy for the mission to come, CAMP_CLICKED a click waiting for CampaignCheck.
// A start passes through RunCamp, CampGo, an optional sequence and RunCampSave. Campaign_MakeGUI
// has to run before Campaign_MakeText, which relies on the rows it marked.
int32_t CAMP_ELE = -1;
// With -1 there is no separate text element, and the row icons go into the tree element.
int32_t CAMP_ELE2 = -1;
std::string CAMP_NATION;
int32_t CAMP_DIFF = 2;
int32_t CAMP_OFFSET = 220;
tcampsave* akt_save = nullptr;
tcampsave* new_save = nullptr;
tcampsave* CAMP_CLICKED = nullptr;
// Marks the rows (ylevel) that hold a drawn node; Campaign_MakeText uses the same index to look up
// the mission.
std::array<bool, 31> kresleno{};
static_assert(std::tuple_size_v<decltype(kresleno)> == kCampMissionMax + 1);
int32_t VideoCurrentAnswer = 1;
// What follows a sequence. CampGo sets it before it calls PlaySeq, so it is in place however soon
// the sequence ends.
std::function<void()> SeqOnFinish;
TCampaignHooks CampaignHooks;

namespace {

// The leave-game hook a campaign game replaced, given back when the game is left.
// A mission CampGo started runs (until the player leaves it).
bool campaignGameRuns = false;

TKGUI_Element* Element(int32_t id) {
    return id >= 0 ? KGUI_Registry.GetElement(id) : nullptr;
}

std::string TreePicture(const std::string& piece) {
    return "camp\\" + CAMP_NATION + "\\tree\\" + piece + ".png";
}

// One image piece of the tree; w and h of 0 take the picture's size when it loads.
TKGUI_Element* MakeImageElement(TKGUI_Element* E, double X, double Y, bool Tile,
                                const std::string& Filename, double H, double W) {
    TKGUI_Element* e = KGUI_Registry.CreateElement(TYPE_ELEMENT, E->FID);
    if (!e) return nullptr;
    e->SetTexture(TreePicture(Filename));
    e->FTile = Tile;
    // H comes before W in the parameters here: a vertical line passes (length, 4), a horizontal
    // one (4, width).
    e->SetXYWH(X, Y, W, H);
    // Lines, medals and marks must not catch the mouse, as some lie over a node; Campaign_MakeGUI
    // switches the events on again for the node picture alone.
    e->FNoMouseEvent = true;
    return e;
}

// A vertical line of the tree from y1 to y2 at x, ending in a junction when asked.
void VerticalLine(TKGUI_Element* E, int32_t x, int32_t y1, int32_t y2, bool junction, bool shd) {
    // A junction takes the last 2 pixels: the stub from y+13 to y+17 is 4 long, of which the line
    // fills 2.
    const int32_t length = y2 - y1 - (junction ? 2 : 0);
    if (length > 0) MakeImageElement(E, x - 2, y1, true, "V2", length, 4);
    // The shadow variant of a junction or corner sits 2 pixels right of and below the normal one,
    // the same shift the node's shadow has.
    if (junction) {
        if (shd)
            MakeImageElement(E, x, y2 + 2, false, "Ts", 0, 0);
        else
            MakeImageElement(E, x - 2, y2, false, "T", 0, 0);
    }
}

// A horizontal line at y from the parent's x1 to a child's x2, with its corner over the child.
void HorizontalLine(TKGUI_Element* E, int32_t y, int32_t x1, int32_t x2, bool shd) {
    // A child straight below needs no bar or corner, since its vertical line starts at the
    // junction.
    if (x1 == x2) return;
    if (x2 < x1) {
        if (shd)
            MakeImageElement(E, x2 + 1, y + 1, false, "LTs", 0, 0);
        else
            MakeImageElement(E, x2 - 1, y - 1, false, "LT", 0, 0);
    } else {
        if (shd)
            MakeImageElement(E, x2 - 1, y + 1, false, "RTs", 0, 0);
        else
            MakeImageElement(E, x2 - 3, y - 1, false, "RT", 0, 0);
    }
    // The bar stops 2 pixels short at both ends to leave room for junction and corner: from x1 =
    // 100 to x2 = 160 it starts at 102 and is 56 wide, ending at 158.
    const int32_t left = std::min(x1, x2);
    const int32_t width = std::abs(x2 - x1) - 4;
    if (width > 0) MakeImageElement(E, left + 2, y - 2, true, "H2", 4, width);
}

// Nodes and the lines leading to them both take their x from here, so rounding cannot shift one
// against the other.
int32_t NodeX(const tcampsave& s, int32_t xs) {
    return static_cast<int32_t>(std::lround(s.xlevel * dx_save_position + xs));
}

int32_t NodeY(const tcampsave& s, int32_t ys) {
    return s.ylevel * dy_save_position + ys;
}

void SetRunButton(bool continues) {
    CampLua("FROMQV_SET_CAMP_RUN_BUTTON(" + std::to_string(continues ? 506 : 505) + ")");
}

// A mission with nnext 0 has no successor, and CampGo ends the campaign there.
bool MissionContinues(const tcampsave& s) {
    return campaign.missions[static_cast<size_t>(s.mission)].nnext != 0;
}

// Every node of the subtree at root (root first, depth first).
void Subtree(tcampsave* root, std::vector<tcampsave*>& out) {
    out.push_back(root);
    // next leads to the first child and alt to the next sibling, so this loop visits the children
    // of one node.
    for (tcampsave* c = root->next; c; c = c->alt)
        Subtree(c, out);
}

int32_t Ask(const std::u16string& question) {
    const std::vector<std::u16string> answers = {LangGetString(483), LangGetString(484)};
    // The result is the index of the chosen answer, counted from 0. Without a dialog hook it is 0,
    // the first answer.
    return CampaignHooks.GameDialog ? CampaignHooks.GameDialog(question, answers) : 0;
}

// "%s" replaced by a number.
std::u16string WithCount(int32_t id, size_t count) {
    std::u16string text = LangGetString(id);
    // Only the first "%s" is replaced, and a text without one comes back unchanged.
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, platform::Utf8ToUtf16(std::to_string(count)));
    return text;
}

} // namespace

bool CampaignGameRuns() {
    return campaignGameRuns;
}

void LeaveCampaignGame() {
    campaignGameRuns = false;
    BackToMenu();
    // The request is cleared before the sequence is asked for, so it plays once, after the menu is
    // back.
    if (play_special_video) {
        play_special_video = false;
        CampLua("FROMQV_PLAYSEQ(0," + SafeString_UTF8(std::string("reject.seq")) + ")");
    }
}

namespace {

void PlaySeq(const std::u16string& name) {
    int32_t side = 0;
    // The first two letters of the save's name choose the side, in either case: a name starting
    // with "ru" gives 2. Unknown or shorter names keep 0, the same as "AM". akt_save therefore has
    // to be set before this is called.
    if (akt_save && akt_save->fname.size() >= 2) {
        const std::string code = platform::AsciiUpper(akt_save->fname.substr(0, 2));
        const char* const sides[] = {"AM", "AR", "RU", "AP", "X1", "X2"};
        for (int32_t k = 0; k < 6; ++k)
            if (code == sides[k]) side = k;
    }
    CampLua("FROMQV_PLAYSEQ(" + std::to_string(side) + "," + SafeString_UTF8(name) + ")");
}

} // namespace

void CampLua(const std::string& statement) {
    RunInGameLua(statement);
}

void BackToMenu() {
    CampLua("FROMQV_BACKTOMENU();");
}

std::string CampaignOfDescription(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    // The first line that contains CAMPAIGN decides; later lines are not tried even if it is
    // malformed. The second word after the keyword is the result, so "CAMPAIGN 2 am01" gives
    // "am01". Reading by words also drops a carriage return at the line's end. "CHYBA" stands for
    // no name found.
    while (std::getline(lines, line)) {
        const size_t at = line.find("CAMPAIGN");
        if (at == std::string::npos) continue;
        const size_t after = line.find("CAMPAIGN ");
        if (after == std::string::npos) return "CHYBA";
        std::istringstream words(line.substr(after + 9));
        std::string first, second;
        if (words >> first >> second) return second;
        return "CHYBA";
    }
    return "CHYBA";
}

// A saved game is either a folder with description.txt in it or an archive holding that file.
// Every failure, exceptions included, ends as "CHYBA", so one unreadable game does not stop
// ButDeleteClick's walk through the others.
std::string GameSaveCampaignName(const std::string& path) {
    // A description larger than this is not a save's description.
    constexpr std::streamsize kLimit = 64 * 1024;
    try {
        if (platform::DirectoryExists(path)) {
            std::ifstream in(platform::ResolvePath(path + "\\description.txt"), std::ios::binary);
            if (!in) return "CHYBA";
            std::string text(static_cast<size_t>(kLimit), '\0');
            in.read(text.data(), kLimit);
            // A file shorter than the limit ends the read early, and gcount gives the bytes that
            // really arrived. A longer one is cut at 64 KB here, whereas an archive's entry over
            // the limit is refused.
            text.resize(static_cast<size_t>(in.gcount()));
            return CampaignOfDescription(text);
        }
        std::string name = path;
        const std::string ext = platform::FileExtension(name);
        // The archive is opened by its name without the extension: "a.qvp" becomes "a".
        if (!ext.empty()) name.resize(name.size() - ext.size());
        TPak pak("CampaignGameSave", "", "|" + platform::ToNativeSeparators(name));
        const std::optional<std::vector<uint8_t>> body = pak.GetMemAndReadFile("description.txt");
        if (!body || body->size() > static_cast<size_t>(kLimit)) return "CHYBA";
        return CampaignOfDescription(std::string(body->begin(), body->end()));
    } catch (const std::exception& e) {
        DebugLog(LOG_DX, "Cannot read the saved game " + path + ": " + e.what());
        return "CHYBA";
    }
}

// Draws the node at root, then the lines to its children, and calls itself for each child. xs and
// ys shift the whole tree. With shd set it draws the shadow pieces and makes no node clickable. An
// empty tree or a missing element draws nothing.
void Campaign_MakeGUI(TKGUI_Element* E, int32_t xs, int32_t ys, tcampsave* root, bool shd) {
    if (!E || !root) return;
    const int32_t x = NodeX(*root, xs);
    const int32_t y = NodeY(*root, ys);
    if (shd) {
        MakeImageElement(E, x - 15, y - 10, false, "Shadow", 0, 0);
    } else {
        // Stays "Empty" for a dif outside 0 to 3.
        const char* piece = "Empty";
        switch (root->dif) {
        case 0:
            piece = "First";
            break;
        case 1:
            piece = "Green";
            break;
        case 2:
            piece = "Yellow";
            break;
        case 3:
            piece = "Red";
            break;
        default:
            break;
        }
        // The current node and one with dif 255 are drawn 2 pixels further up and left: at x = 100
        // the picture starts at 81 instead of 83.
        const int32_t up = root == akt_save || root->dif == 255 ? 2 : 0;
        if (TKGUI_Element* node =
                MakeImageElement(E, x - 17 - up, y - 12 - up, false, piece, 0, 0)) {
            node->FNoMouseEvent = false;
            // The click carries the save's file name, not a pointer, so L_campclick looks the node
            // up afresh and a name that is gone simply finds nothing.
            node->FCallbacks[CALLBACK_MOUSECLICK] =
                "QV_campclick(" + SafeString_UTF8(root->fname) + ");";
        }
        if (root == akt_save) MakeImageElement(E, x - 17 - up, y - 12 - up, false, "Act", 0, 0);
        if (root->dif >= 1 && root->dif <= 3) {
            // Medals stand 9 pixels apart: for x = 100 they start at 87, 96 and 105. Each has its
            // own picture, M1 onwards.
            for (int32_t k = 1; k <= root->medals; ++k)
                MakeImageElement(E, x - 13 + 9 * (k - 1), y - 9, false, "M" + std::to_string(k), 0,
                                 0);
            if (root->star) MakeImageElement(E, x - 6, y + 7, false, "Star", 0, 0);
        }
    }
    // A row outside the array is drawn but gets no text.
    if (root->ylevel >= 0 && root->ylevel <= kCampMissionMax)
        kresleno[static_cast<size_t>(root->ylevel)] = true;
    tcampsave* child = root->next;
    if (!child) return;
    // A lone child gets one straight line at the parent's x, with no junction or corner.
    if (!child->alt) {
        VerticalLine(E, x, y + 13, NodeY(*child, ys) - 12, false, shd);
        Campaign_MakeGUI(E, xs, ys, child, shd);
        return;
    }
    // With several children a short stub leads to a bar at y+17, and from there each child gets
    // its own piece of bar and its own line down.
    VerticalLine(E, x, y + 13, y + 17, true, shd);
    for (tcampsave* c = child; c; c = c->alt) {
        const int32_t cx = NodeX(*c, xs);
        HorizontalLine(E, y + 17, x, cx, shd);
        VerticalLine(E, cx, y + 17, NodeY(*c, ys) - 12, false, shd);
        Campaign_MakeGUI(E, xs, ys, c, shd);
    }
}

void Campaign_MakeText(TKGUI_Element* E) {
    for (int32_t j = 0; j <= kCampMissionMax; ++j) {
        // Rows without a drawn node are skipped, so the texts name only missions visible in the
        // tree.
        if (!kresleno[static_cast<size_t>(j)]) continue;
        const int32_t y = dy_save_position * j + 6;
        const tcampmission& m = campaign.missions[static_cast<size_t>(j)];
        // One icon fits in a row, and a decision takes precedence over a video. Without an element
        // the icon is left out, but the text is still sent.
        if (E && (m.decision || m.video)) {
            TKGUI_Element* icon =
                MakeImageElement(E, 0, y, false, m.decision ? "question" : "camera", 25, 30);
            if (icon) icon->FTile = false;
        }
        CampLua("FROMQV_CAMP_TREE_MAKE_TEXT(38," + std::to_string(y) + "," +
                SafeString_UTF8(m.name) + ");");
    }
}

void Campaign_Redraw() {
    TKGUI_Element* tree = Element(CAMP_ELE);
    TKGUI_Element* texts = Element(CAMP_ELE2);
    if (tree) tree->DeleteChildren();
    if (texts) texts->DeleteChildren();
    // The scripts hear of the deleted ids before the new elements are made, so they hold no stale
    // ones while the tree is rebuilt.
    KGUI_Registry.SendDeletedIDsToLUA();
    kresleno.fill(false);
    Campaign_MakeGUI(tree, CAMP_OFFSET, 20, savetree, false);
    Campaign_MakeText(texts ? texts : tree);
    if (akt_save && akt_save->dif >= 1 && akt_save->dif <= 3)
        CampLua("FROMQV_SET_CAMP_DIFF(" + std::to_string(akt_save->dif) + ");");
}

// Handles the click that L_campclick stored. A click on the dummy starts the game; one on another
// node makes that node current, gives it a dummy of its own if its mission continues, and redraws
// the tree.
void CampaignCheck() {
    if (!CAMP_CLICKED) return;
    if (CAMP_CLICKED == new_save) {
        CAMP_CLICKED = nullptr;
        RunCamp();
        return;
    }
    // The clicked node was compared with new_save above, so this does not delete the node about to
    // become current.
    if (new_save) delete_one_camp_save(new_save);
    akt_save = CAMP_CLICKED;
    CAMP_CLICKED = nullptr;
    if (MissionContinues(*akt_save)) {
        new_save = create_dummy_next_saves(akt_save);
        SetRunButton(true);
    } else {
        SetRunButton(false);
    }
    Campaign_Redraw();
}

void RunCamp() {
    if (!akt_save) return;
    game_difficulty = static_cast<uint8_t>(CAMP_DIFF);
    // The dummy leaves the tree before the game starts, unless it is the very node to be started,
    // which CampGo still needs.
    if (new_save && new_save != akt_save) delete_one_camp_save(new_save);
    new_save = nullptr;
    CampLua("setVisible(menu,false);");
    CampGo(akt_save);
    new_save = nullptr;
    CAMP_CLICKED = nullptr;
}

// Goes on from a save. A last mission leads to its closing sequence, if it has one, and the menu;
// otherwise the next mission's sequence is played, if it has one, and RunCampSave starts the game.
void CampGo(tcampsave* Save) {
    akt_save = Save;
    if (!Save) return;
    if (VolumeMusic <= -5000 && music_class_play == 5) music_class = 0;
    DisableMenuMusic = true;
    MusicTick(true);
    VideoCurrentAnswer = 1;
    if (new_save && new_save != akt_save) delete_one_camp_save(new_save);
    new_save = nullptr;
    campaignGameRuns = true;
    // Drops the follow-up of an earlier sequence, so only one set below can take effect.
    SeqOnFinish = nullptr;
    const tcampmission& m = campaign.missions[static_cast<size_t>(Save->mission)];
    if (m.nnext == 0) {
        if (!m.finishseq.empty()) {
            SeqOnFinish = BackToMenu;
            PlaySeq(m.finishseq);
        } else {
            BackToMenu();
        }
        return;
    }
    // Successors are counted from 1, and the sequence is that of the first.
    const int32_t n = m.nextm[1];
    const tcampmission& next = campaign.missions[static_cast<size_t>(n)];
    if (!next.seqname.empty()) {
        SeqOnFinish = RunCampSave;
        PlaySeq(next.seqname);
    } else {
        RunCampSave();
    }
}

// Adds a node under the save the won mission was started from and writes its files. Returns false
// when no node could be made or a write threw an exception.
bool CampaignMissionWon(int32_t medals) {
    tcampsave* parent = get_camp_save_by_fname(current_camp_save);
    // The star marks a mission won without the player having saved during it.
    tcampsave* save =
        create_new_camp_save(parent, current_answer, game_difficulty,
                             static_cast<uint8_t>(std::clamp(medals, 0, 3)), !sejvovano, 0);
    if (!save) {
        DebugLog(LOG_DX, "No campaign save follows " + current_camp_save);
        return false;
    }
    // The new save's file carries the campaign's data on to the next mission. A profile's first
    // campaign has no folder of saves yet.
    try {
        platform::CreateDirectories(camp_save_folder());
        save_global_data(camp_save_folder() + save->fname + ".txt", 0, true);
        // The script chose which of the won mission's successors comes next: the save is pinned
        // to it, in its file beside the data.
        if (SetNextMissionUsed) {
            const int32_t answer = SetNextMission_answer;
            // The choice is used up here, so it cannot carry over to the next win.
            SetNextMissionUsed = false;
            SetNextMission_answer = 0;
            // Only answers 1 to 4 pick a successor. With another value snm keeps what the new node
            // came with, and the file is written all the same.
            if (answer >= 1 && answer <= 4)
                save->snm =
                    campaign.missions[static_cast<size_t>(save->mission)].nextm[size_t(answer)];
            Save_SNM(camp_save_folder() + save->fname + ".snm", save->snm);
        }
    } catch (const std::exception& e) {
        // Without its file the save cannot be continued: it leaves the tree again.
        DebugLog(LOG_DX, std::string("The campaign save cannot be written: ") + e.what());
        delete_one_camp_save(save);
        return false;
    }
    // The new save becomes current only once its files are written; until then akt_save is
    // untouched.
    akt_save = save;
    return true;
}

void RunCampSave() {
    if (!akt_save) return;
    if (campaign.missions[static_cast<size_t>(akt_save->mission)].askstayleave) {
        const std::vector<std::u16string> answers = {LangGetString(771), LangGetString(772)};
        const int32_t answer =
            CampaignHooks.GameDialog ? CampaignHooks.GameDialog(LangGetString(770), answers) : 0;
        // Dialog answers count from 0 and VideoCurrentAnswer from 1: the first button gives 1, as
        // does a missing dialog.
        VideoCurrentAnswer = answer + 1;
    }
    // The name has to be copied before akt_save is cleared, as the start hook receives only the
    // file name and the answer.
    const std::string file = akt_save->fname + ".txt";
    akt_save = nullptr;
    // Without a hook, or when the hook reports failure, the player lands in the menu.
    if (!CampaignHooks.StartSavedCampaign ||
        !CampaignHooks.StartSavedCampaign(file, VideoCurrentAnswer))
        BackToMenu();
}

// Deletes the current save with everything below it, along with the profile's saved games that
// belong to those saves. Nothing is removed until the questions are answered, and declining
// returns false with the tree unchanged.
bool ButDeleteClick() {
    if (!akt_save) return false;
    std::vector<tcampsave*> nodes;
    Subtree(akt_save, nodes);
    std::vector<std::string> names;
    // The dummy is not a save of the player's, so it counts neither in the question nor in the
    // search. Names are lowered because the comparison below ignores case.
    for (tcampsave* n : nodes)
        if (n != new_save) names.push_back(AsciiLower(n->fname));
    const std::u16string question =
        names.size() == 1 ? LangGetString(511) : WithCount(512, names.size());
    if (Ask(question) != 0) return false;

    const std::string folder = ProfilesPath + platform::Utf16ToUtf8(Profile()) + "\\GameSaves\\";
    std::vector<std::string> listed;
    for (const platform::DirEntry& e : platform::ListDirectory(folder)) {
        if (AsciiLower(platform::FileExtension(e.Name)) != ".qvp") continue;
        const std::string path = folder + e.Name;
        const std::string camp = CampaignHooks.GameSaveCampaign
                                     ? CampaignHooks.GameSaveCampaign(path)
                                     : GameSaveCampaignName(path);
        // A game belongs to the branch when the campaign save named in its description is among
        // those to be deleted.
        if (std::find(names.begin(), names.end(), AsciiLower(camp)) != names.end())
            listed.push_back(path);
    }
    if (!listed.empty()) {
        if (Ask(WithCount(513, listed.size())) == 1) return false;
        for (const std::string& path : listed) {
            if (platform::FileExists(path)) {
                platform::DeleteFile(path);
            } else {
                // A saved game can also be a folder. The error code form does not throw for a file
                // system error, so the remaining games are still handled.
                std::error_code ec;
                std::filesystem::remove_all(platform::ResolvePath(path), ec);
            }
        }
    }
    // The globals are cleared before the nodes go, so neither is left pointing into the deleted
    // branch; root keeps the start for the deletion itself.
    tcampsave* root = akt_save;
    akt_save = nullptr;
    new_save = nullptr;
    // A click the next frame has not handled yet must not name a node that goes (the tree's
    // root stays).
    if (CAMP_CLICKED != savetree &&
        std::find(nodes.begin(), nodes.end(), CAMP_CLICKED) != nodes.end())
        CAMP_CLICKED = nullptr;
    delete_camp_subtree(root);
    return true;
}

} // namespace kelm
