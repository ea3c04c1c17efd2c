// The profile and mod functions of the interface scripts (see profile_mod_lua.h).
#include "front/profile_mod_lua.h"

#include "core/archive/active_folders.h"
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/diag/serr.h"
#include "core/text/ascii_text.h"
#include "core/text/wide_string.h"
#include "front/game_sound.h"
#include "front/legacy_mod.h"
#include "front/main_window.h"
#include "front/mods.h"
#include "front/profiles.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "platform/dialog.h"

#include <lua5.2/lua.h>

namespace kelm {

namespace {

// Runs the body; an exception (a profile file that cannot be written, a refused name) is
// reported under the function's name and the function returns `failed` results.
template <class Body> int Guarded(lua_State* L, const char* Name, Body body) {
    try {
        TIgnoreErrorsScope HandledHere;
        return body();
    } catch (const std::exception& e) {
        SError(Name, e.what(), L);
    }
    // No results go back, whatever the body had already pushed, so a script that reads a result
    // gets nil. Functions that promise a value in every case push it after Guarded returns instead
    // of inside the body.
    return 0;
}

// The GUI's list box of an id, looked up again at every use: the element may be gone after a
// GUI restart.
class TKGUIModsListBox : public TModsListBox {
public:
    int32_t Id = 0;
    void SetRows(const std::string& Text) override {
        if (TKGUI_Listbox* Box = Get()) Box->SetText(Utf8ToUtf16(Text));
    }
    void SetSelectedRow(int32_t Row) override {
        if (TKGUI_Listbox* Box = Get()) Box->SetIndex(Row);
    }
    // Gives -1 when the element is gone, so a list box that vanished reads like one with no row
    // selected.
    int32_t SelectedRow() const override {
        const TKGUI_Listbox* Box = Get();
        return Box ? Box->FIndex : -1;
    }
    std::string RowText(int32_t Row) const override {
        const TKGUI_Listbox* Box = Get();
        return Box ? Utf16ToUtf8(Box->GetString(Row)) : std::string();
    }

private:
    // The cast gives null both for an id without an element and for an element of another kind,
    // and each method above then does nothing or returns its empty value.
    TKGUI_Listbox* Get() const {
        return dynamic_cast<TKGUI_Listbox*>(KGUI_Registry.GetElement(Id));
    }
};

} // namespace

TModsListBox* FindKGUIListBox(int32_t Id) {
    // One adapter serves every call, so a pointer returned earlier follows the id of the latest
    // call. A caller must not hold two of these as two different list boxes.
    static TKGUIModsListBox Adapter;
    if (Id < 0 || !dynamic_cast<TKGUI_Listbox*>(KGUI_Registry.GetElement(Id))) return nullptr;
    Adapter.Id = Id;
    return &Adapter;
}

namespace {

// Only the flag is raised here: the calling script function still runs to its end and returns
// normally.
void RequestGuiRestart() {
    KGUIRestartRequested = true;
}

int L_profile_init(lua_State* L) {
    return Guarded(L, "QV_profile_init", [&] {
        lua_pushinteger(L, ProfileForm ? ProfileForm->LoadProfiles() : 0);
        return 1;
    });
}

int L_profile_switch(lua_State* L) {
    return Guarded(L, "QV_profile_switch", [&] {
        if (ProfileForm) ProfileForm->SwitchProfile(Utf8ToUtf16(LuaText(L, 1)));
        // Runs after the switch, so the sound is set up with the new profile current. An exception
        // from the switch leaves the body first, and the sound then stays as it was.
        InicializaceSfx();
        return 0;
    });
}

// Does not use Guarded, because it also shows a message box and must hand back a string in every
// case. The assignment never happens when New throws, so an empty result covers a blank name, a
// failure and a missing manager alike.
int L_profile_new(lua_State* L) {
    std::string Folder;
    try {
        TIgnoreErrorsScope HandledHere;
        if (ProfileForm) Folder = ProfileForm->New(Utf8ToUtf16(LuaText(L, 1)));
    } catch (const std::exception& e) {
        // The error channel is off in the running game: the player who asked is told why no
        // profile appears.
        SError("QV_profile_new", e.what(), L);
        platform::MessageBox(e.what(), "Kelmfront", platform::MB_OK | platform::MB_ICONERROR);
    }
    lua_pushlstring(L, Folder.data(), Folder.size());
    return 1;
}

int L_profile_rename(lua_State* L) {
    Guarded(L, "QV_profile_rename", [&] {
        if (ProfileForm) ProfileForm->UpdateName(LuaText(L, 1), LuaText(L, 2));
        return 0;
    });
    // Pushed outside the guarded body, so the script gets true even after a refused folder name. A
    // failure shows only in the script error channel.
    lua_pushboolean(L, 1);
    return 1;
}

int L_profile_delete(lua_State* L) {
    // Starts as false and is set only when Delete returns, so an exception, a missing manager and
    // a declined question all give the script false.
    bool Deleted = false;
    Guarded(L, "QV_profile_delete", [&] {
        Deleted = ProfileForm && ProfileForm->Delete(Utf8ToUtf16(LuaText(L, 1)));
        return 0;
    });
    lua_pushboolean(L, Deleted);
    return 1;
}

// A blank name also gives true, so a script that asks before making a profile sees it as taken,
// which matches New making nothing for it.
int L_profile_exists(lua_State* L) {
    lua_pushboolean(L, ProfileForm && ProfileForm->Exists(Utf8ToUtf16(LuaText(L, 1))));
    return 1;
}

// The script chooses only the key and the value; the entry goes to the profile that is current at
// the call. A key "volume" is stored as "VOLUME", since SetData upper-cases it.
int L_profile_setdata(lua_State* L) {
    return Guarded(L, "QV_PROFILE_SETDATA", [&] {
        if (ProfileForm)
            ProfileForm->SetData(Utf16ToUtf8(RealProfile), LuaText(L, 1), LuaText(L, 2));
        return 0;
    });
}

int L_mods_getini(lua_State* L) {
    return Guarded(L, "QV_MODS_GETINI", [&] {
        // Without a mod list the handler is still called, with an empty table, so a script waiting
        // for FROMQV_MODS_GETINI gets an answer. The description comes through that call and not
        // as a result.
        const std::string Table = ModsForm ? ModsForm->GetModINIForLua(LuaText(L, 1)) : "{}";
        RunInGameLua("FROMQV_MODS_GETINI(" + Table + ");");
        return 0;
    });
}

int L_mods_init(lua_State* L) {
    const int32_t Id = LuaInt(L, 1);
    TModsListBox* ListBox = FindModsListBoxHook ? FindModsListBoxHook(Id) : nullptr;
    if (!ListBox) {
        // An unknown list box is reported before the mod list is touched, and the script gets its
        // own id back in place of a result from Init.
        SError("Mods_Init", "Unable to find ListBox with ID <" + std::to_string(Id) + ">", L);
        lua_pushinteger(L, Id);
        return 1;
    }
    return Guarded(L, "QV_mods_init", [&] {
        lua_pushinteger(L, ModsForm ? ModsForm->Init(ListBox) : 0);
        return 1;
    });
}

int L_mods_switch(lua_State* L) {
    Guarded(L, "QV_mods_switch", [&] {
        if (ModsForm) ModsForm->Switch();
        return 0;
    });
    // Stands outside the guarded body, so the restart is requested even when the switch threw or
    // there is no mod list.
    RequestGuiRestart();
    return 0;
}

int L_mods_initex(lua_State* L) {
    return Guarded(L, "QV_mods_initex", [&] {
        lua_pushinteger(L, ModsForm ? ModsForm->InitEx() : 0);
        return 1;
    });
}

int L_mods_switchex(lua_State* L) {
    Guarded(L, "QV_mods_switchex", [&] {
        if (ModsForm) ModsForm->SwitchEx(LuaInt(L, 1));
        return 0;
    });
    RequestGuiRestart();
    return 0;
}

// Expects the table on top of the stack. The pushed value moves it to -2, and lua_setfield pops
// the value again, so calls can follow each other without any stack care.
void SetBool(lua_State* L, const char* Key, bool Value) {
    lua_pushboolean(L, Value);
    lua_setfield(L, -2, Key);
}

int L_islegacymod(lua_State* L) {
    const TLegacyMod M = InspectActiveMod();
    lua_newtable(L);
    SetBool(L, "ISMOD", M.IsMod);
    // Without a mod the table holds ISMOD alone; the other keys read as nil, which Lua treats as
    // false. In the same way the button keys exist only when HASMIREL is true.
    if (!M.IsMod) return 1;
    SetBool(L, "HASLUA", M.HasLua);
    SetBool(L, "HASMIREL", M.HasMirel);
    SetBool(L, "HASMIRELMENUIMG", M.HasMirelMenuImg);
    if (M.HasMirel) {
        SetBool(L, "AMBUTTON", M.Buttons.Am);
        SetBool(L, "ARBUTTON", M.Buttons.Ar);
        SetBool(L, "RUBUTTON", M.Buttons.Ru);
        SetBool(L, "MULTIBUTTON", M.Buttons.Multi);
        SetBool(L, "CAMPBUTTON", M.Buttons.Camp);
    }
    SetBool(L, "HASSKIRMISH", M.HasSkirmish);
    // The flag at index k belongs to the code at index k, so LegacyCampaignCodes and HasCampaign
    // must keep the same order.
    for (size_t k = 0; k < LegacyCampaignCodes.size(); ++k) {
        std::string Key = std::string("HAS") + LegacyCampaignCodes[k];
        // Every key is upper case but the fourth's "p".
        if (k != 3) Key = AsciiUpper(Key);
        SetBool(L, Key.c_str(), M.HasCampaign[k]);
    }
    return 1;
}

} // namespace

// Lua names are case-sensitive, so the mixed spelling here has to match the scripts letter for
// letter.
void BindProfileModLua() {
    SetLuaApiFunction("QV_profile_init", L_profile_init);
    SetLuaApiFunction("QV_profile_switch", L_profile_switch);
    SetLuaApiFunction("QV_profile_new", L_profile_new);
    SetLuaApiFunction("QV_profile_rename", L_profile_rename);
    SetLuaApiFunction("QV_profile_delete", L_profile_delete);
    SetLuaApiFunction("QV_profile_exists", L_profile_exists);
    SetLuaApiFunction("QV_PROFILE_SETDATA", L_profile_setdata);
    SetLuaApiFunction("QV_MODS_GETINI", L_mods_getini);
    SetLuaApiFunction("QV_mods_init", L_mods_init);
    SetLuaApiFunction("QV_mods_switch", L_mods_switch);
    SetLuaApiFunction("QV_mods_initex", L_mods_initex);
    SetLuaApiFunction("QV_mods_switchex", L_mods_switchex);
    SetLuaApiFunction("QV_ISLEGACYMOD", L_islegacymod);
}

} // namespace kelm
