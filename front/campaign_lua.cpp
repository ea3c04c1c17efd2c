// The campaign functions of the interface scripts' Lua API: opening the campaign screen, a click
// on a save, running and deleting, the difficulty, and a campaign's definition as a Lua table.
#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "front/campaign_screen.h"
#include "front/dialogs_init.h"
#include "front/game_screen.h"
#include "front/main_window.h"
#include "front/start_flows.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "platform/dialog.h"
#include "platform/utf.h"
#include "sail/campaign/camp_save.h"
#include "session/control/game_session.h"
#include "session/tick/game_tick_hooks.h"

#include <algorithm>
#include <exception>
#include <lua5.2/lua.h>

namespace kelm {

namespace {

// Connects the campaign screen to the interface scripts: the functions read their arguments from
// the Lua stack, act on the campaign globals shared with the screen, and mostly answer by sending
// a FROMQV_ statement instead of returning a value. L_loadcampaign builds the save tree that
// clicks, runs and deletions then work on. Exceptions from reading a campaign are caught and
// reported through SError, so they do not pass through Lua's own call frames.
std::string NoElement(int32_t id) {
    return "Unable to find Element with ID <" + std::to_string(id) + ">";
}

int L_loadcampaign(lua_State* L) {
    const int args = lua_gettop(L);
    const int32_t treeId = LuaInt(L, 1);
    TKGUI_Element* tree = KGUI_Registry.GetElement(treeId);
    if (!tree) {
        SError("QV_LoadCampaign", NoElement(treeId), L);
        return 0;
    }
    tree->DeleteChildren();
    KGUI_Registry.SendDeletedIDsToLUA();
    // Campaign_Redraw finds its elements again by these ids. The text id stays -1 until the third
    // argument has proved to name an element.
    CAMP_ELE = treeId;
    CAMP_ELE2 = -1;
    CAMP_NATION = LuaText(L, 2);
    if (CAMP_NATION.empty()) {
        SError("QV_LoadCampaign", "Campaign ID can not be empty", L);
        return 0;
    }
    // The dummy node belongs to the old tree, so it has to go before read_campaign replaces that
    // tree.
    if (new_save) delete_one_camp_save(new_save);
    new_save = nullptr;
    // Reading the campaign makes a new tree: no node of the old one may stay referenced.
    akt_save = nullptr;
    CAMP_CLICKED = nullptr;
    tcampsave* newest = nullptr;
    try {
        read_campaign(CAMP_NATION);
        newest = read_save_tree();
    } catch (const std::exception& e) {
        SError("QV_LoadCampaign", e.what(), L);
        return 0;
    }
    // Campaign_MakeGUI only sets marks, so rows of the previous campaign would keep their texts
    // without this.
    kresleno.fill(false);
    // The selection starts on the newest save, or on the node at position (0, 0.5) when
    // read_save_tree names none.
    akt_save = newest ? newest : get_camp_save_by_xy(0, 0.5);
    // A dummy follows only a mission that has successors; at the end of a branch new_save stays
    // null.
    if (akt_save && campaign.missions[static_cast<size_t>(akt_save->mission)].nnext != 0)
        new_save = create_dummy_next_saves(akt_save);
    CAMP_OFFSET = args >= 4 ? LuaInt(L, 4) : 220;
    Campaign_MakeGUI(tree, CAMP_OFFSET, 20, savetree, false);
    // The third argument is optional. If it names no element, the call ends with the tree already
    // drawn but without texts.
    if (args > 2) {
        const int32_t textId = LuaInt(L, 3);
        TKGUI_Element* texts = KGUI_Registry.GetElement(textId);
        if (!texts) {
            SError("QV_LoadCampaign", NoElement(textId), L);
            return 0;
        }
        texts->DeleteChildren();
        KGUI_Registry.SendDeletedIDsToLUA();
        CAMP_ELE2 = textId;
    }
    // Without a text element of their own, the icons go into the tree element.
    TKGUI_Element* texts = CAMP_ELE2 >= 0 ? KGUI_Registry.GetElement(CAMP_ELE2) : nullptr;
    Campaign_MakeText(texts ? texts : tree);
    if (akt_save && akt_save->dif >= 1 && akt_save->dif <= 3)
        CampLua("FROMQV_SET_CAMP_DIFF(" + std::to_string(akt_save->dif) + ");");
    if (akt_save) {
        CampLua("FROMQV_SET_CAMP_RUN_BUTTON_VIS(true);");
        // The button's text id is 506 while the campaign goes on from this save and 505 when its
        // mission is the last.
        const bool continues = campaign.missions[static_cast<size_t>(akt_save->mission)].nnext != 0;
        CampLua("FROMQV_SET_CAMP_RUN_BUTTON(" + std::to_string(continues ? 506 : 505) + ")");
    } else {
        CampLua("FROMQV_SET_CAMP_RUN_BUTTON_VIS(false);");
    }
    return 0;
}

int L_campclick(lua_State* L) {
    // Only records the click: akt_save and the tree stay as they are until CampaignCheck handles
    // it. A name that matches no node leaves null, which hides the run button.
    CAMP_CLICKED = get_camp_save_by_fname(LuaText(L, 1));
    CampLua(CAMP_CLICKED ? "FROMQV_SET_CAMP_RUN_BUTTON_VIS(true);"
                         : "FROMQV_SET_CAMP_RUN_BUTTON_VIS(false);");
    return 0;
}

int L_camprun(lua_State*) {
    RunCamp();
    return 0;
}

int L_campdiff(lua_State* L) {
    // Difficulties run from 1 to 3, so 0 becomes 1 and 7 becomes 3. RunCamp copies the value into
    // the game.
    CAMP_DIFF = std::clamp(LuaInt(L, 1), 1, 3);
    return 0;
}

int L_campdelete(lua_State* L) {
    // The script gets true only when the deletion went through, and false when the player declined
    // or no save was selected.
    lua_pushboolean(L, ButDeleteClick() ? 1 : 0);
    return 1;
}

// Appends one "KEY=value," pair of a Lua table constructor. The value must already be a Lua
// expression, since no quotes are added here; the trailing comma is legal in Lua.
void Field(std::string& entry, const char* key, const std::string& value) {
    entry += key;
    entry += '=';
    entry += value;
    entry += ',';
}

int L_camp_read(lua_State* L) {
    // The definition goes into a local record, so the campaign being played is not replaced by the
    // one the script asks about.
    tcampaign record;
    try {
        reada_campaign(record, LuaText(L, 1));
    } catch (const std::exception& e) {
        SError("QV_CAMP_READ", e.what(), L);
        return 0;
    }
    std::string entries;
    for (size_t k = 0; k < record.missions.size(); ++k) {
        const tcampmission& m = record.missions[k];
        std::string e;
        Field(e, "NAME", SafeString_UTF8(m.name));
        Field(e, "ASKSTAYLEAVE", LUASTR_BOOLTOSTR(m.askstayleave));
        Field(e, "DECISION", LUASTR_BOOLTOSTR(m.decision));
        Field(e, "EMAIL", LUASTR_BOOLTOSTR(m.email));
        Field(e, "FINISHSEQ", SafeString_UTF8(m.finishseq));
        Field(e, "MAP", SafeString_UTF8(m.map));
        Field(e, "NNEXT", std::to_string(m.nnext));
        Field(e, "PREVM", std::to_string(m.prevm));
        Field(e, "QUERY", SafeString_UTF8(m.query));
        Field(e, "SEQNAME", SafeString_UTF8(m.seqname));
        Field(e, "SUBCAMP", std::to_string(m.subcamp));
        Field(e, "VIDEO", LUASTR_BOOLTOSTR(m.video));
        Field(e, "VIDEONAME", SafeString_UTF8(m.videoname));
        // Lua arrays count from 1, so missions[0] becomes entry [1]. PREVM and NNEXT are passed on
        // unshifted.
        entries += "[" + std::to_string(k + 1) + "]={" + e + "},";
    }
    CampLua("FROMQV_CAMP_READ({MISSIONS={" + entries + "},NAME=" + SafeString_UTF8(record.name) +
            ",SIDE=" + std::to_string(record.side) + ",MUSIC=" + std::to_string(record.music) +
            ",})");
    return 0;
}

} // namespace

void BindCampaignLuaFunctions() {
    // Lua names are case sensitive, and the click callbacks written by Campaign_MakeGUI call
    // QV_campclick in exactly this spelling.
    SetLuaApiFunction("QV_loadcampaign", L_loadcampaign);
    SetLuaApiFunction("QV_campclick", L_campclick);
    SetLuaApiFunction("QV_camprun", L_camprun);
    SetLuaApiFunction("QV_campdiff", L_campdiff);
    SetLuaApiFunction("QV_CAMPDELETE", L_campdelete);
    SetLuaApiFunction("QV_CAMP_READ", L_camp_read);
}

} // namespace kelm
